/*
 * Builds the game's parameter files from text tables. BuildWeaponTable fills every record with the
 * unused form, then reads unit rows, slot rows and mode rows in that order, because the later two
 * may only name units already listed, and last checks the links between units. The row readers
 * share a TsvCursor, which keeps the message of a fault until the caller copies it out.
 * BuildThinkScript does the same for the think commands, and WriteParameterFiles saves the results
 * as raw memory images behind short headers.
 */
#include "catalogue.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "model/unit_types.h"
#include "tsv.h"
#include "win/text.h"

namespace {

const std::vector<std::string> kDomains = {"high_air", "low_air", "ground", "sea", "underwater"};
const std::vector<std::string> kMoveTypes = {"high_air", "low_air", "tracked", "wheeled",
                                             "infantry", "amphibious", "sea", "underwater"};

// Copies a UTF-8 name into a Shift-JIS field, NUL-padded; a name that fills the field has no NUL.
bool SetName(TsvCursor& c, const char* column, char* field, size_t size) {
  std::string utf8, sjis;
  if (!c.Text(column, utf8)) return false;
  if (utf8.empty()) return c.Fail(column, "empty name");
  if (!platform::Utf8ToSjis(utf8, sjis)) return c.Fail(column, "'" + utf8 + "' has no Shift-JIS form");
  // The limit counts Shift-JIS bytes, not UTF-8 ones: a kanji of three bytes in UTF-8 takes two
  // here, so ten of them fit a field of 20.
  if (sjis.size() > size) return c.Fail(column, "'" + utf8 + "' is longer than " + std::to_string(size) + " bytes");
  std::memset(field, 0, size);
  std::memcpy(field, sjis.data(), sjis.size());
  return true;
}

// The readers below return values; the packed records are assigned field by field, never
// through a reference to a packed field.
bool U16(TsvCursor& c, const char* column, long min, long max, u16& out) {
  // The cast below keeps the value only if the caller's limits lie within 0 to 65535. On failure
  // `out` is left as it was.
  long v;
  if (!c.Number(column, min, max, v)) return false;
  out = static_cast<u16>(v);
  return true;
}

// "a|b|c": the numbers joined.
bool Mask(TsvCursor& c, const char* column, u16& out) {
  std::string text;
  if (!c.Text(column, text)) return false;
  std::istringstream in(text);
  std::string piece;
  unsigned long mask = 0;
  while (std::getline(in, piece, '|')) {
    long v;
    if (!ParseNumber(piece, v) || v < 0 || v > 0xFFFF) return c.Fail(column, "'" + piece + "' is no 16-bit mask");
    // Each piece fits 16 bits, so the joined mask does too. Bits given twice do no harm: "1|4|4"
    // gives 5.
    mask |= static_cast<unsigned long>(v);
  }
  out = static_cast<u16>(mask);
  return true;
}

// Holds a row's layer values outside the packed record until the other columns have been read as
// well.
struct LayerValues {
  u16 v[LAYER_COUNT] = {};
};

// Five values by layer; the sixth layer holds the largest (sight) or 0 (attack, defence).
bool Layers(TsvCursor& c, const char* column, long max, bool sixthIsMax, LayerValues& out) {
  std::vector<long> v;
  if (!c.Numbers(column, 5, 0, max, v)) return false;
  long largest = 0;
  for (int i = 0; i < 5; ++i) {
    out.v[i] = static_cast<u16>(v[i]);
    largest = std::max(largest, v[i]);
  }
  // With the values 2, 3, 5, 3 and 0, sight stores 5 here and defence stores 0.
  out.v[5] = sixthIsMax ? static_cast<u16>(largest) : 0;
  return true;
}

// "-" for none, else a unit type index.
bool UnitIndex(TsvCursor& c, const char* column, u16& out) {
  std::string text;
  if (!c.Text(column, text)) return false;
  if (text == "-") {
    out = NO_INDEX;
    return true;
  }
  // The column is read a second time, now as a number. Index 0 is refused, which leaves 0 free to
  // mean "launches nothing" in a slot.
  return U16(c, column, 1, WEAPON_COUNT - 1, out);
}

// One bit a country, by its code: "0,2" gives 5, "-" gives 0 and "all" sets every bit below
// COUNTRY_COUNT, which must stay under 32 for the shift to be valid.
bool Countries(TsvCursor& c, const char* column, u32& out) {
  std::string text;
  if (!c.Text(column, text)) return false;
  if (text == "all") {
    out = (1u << COUNTRY_COUNT) - 1;
    return true;
  }
  out = 0;
  if (text == "-") return true;
  std::istringstream in(text);
  std::string piece;
  while (std::getline(in, piece, ',')) {
    long v;
    if (!ParseNumber(piece, v) || v < 0 || v >= COUNTRY_COUNT) return c.Fail(column, "'" + piece + "' is no country code");
    out |= 1u << v;
  }
  return true;
}

bool ReadUnitRow(TsvCursor& c, WeaponRecord& w) {
  long domain, move;
  u16 thinkClass, category, supply, abilities, cargo, carriers, merge, replenish, mode, picture, cost, transform,
      sound, icon, interval, production;
  u32 countries;
  LayerValues sight, defence;
  // The chain stops at the first bad column, so only the name has reached the record by then. The
  // upper limit of category must match the table in FightKindOfCategory.
  if (!SetName(c, "name", w.name, sizeof w.name) || !c.Word("domain", kDomains, domain) ||
      !c.Word("move", kMoveTypes, move) || !U16(c, "class", 0, 255, thinkClass) ||
      !U16(c, "category", 0, 53, category) || !U16(c, "supply", 0, 0xFFFF, supply) ||
      !U16(c, "abilities", 0, 0xFFFF, abilities) || !U16(c, "cargo", 0, CARGO_COUNT, cargo) ||
      !Mask(c, "carriers", carriers) || !U16(c, "merge", 0, 1, merge) || !Layers(c, "sight", 32, true, sight) ||
      !U16(c, "replenish", 0, FULL_STRENGTH, replenish) || !U16(c, "mode", 0, ARMAMENT_MODE_COUNT - 1, mode) ||
      !Layers(c, "defence", 999, false, defence) || !U16(c, "picture", 0, 999, picture) ||
      !U16(c, "cost", 0, 9999, cost) || !Countries(c, "countries", countries) ||
      !UnitIndex(c, "transform", transform) || !U16(c, "sound", 0, 255, sound) ||
      !U16(c, "icon", 0, 0xFFFF, icon) || !U16(c, "interval", 0, 255, interval) ||
      !U16(c, "production", 0, 3, production)) {
    return false;
  }
  w.domain = static_cast<u16>(domain);
  w.moveType = static_cast<u16>(move);
  w.thinkClass = thinkClass;
  w.category = category;
  w.supplyFlags = supply;
  w.abilities = abilities;
  w.cargoCapacity = cargo;
  w.carrierKinds = carriers;
  w.mergeable = merge;
  for (int i = 0; i < LAYER_COUNT; ++i) {
    w.sight[i] = sight.v[i];
    w.defence[i] = defence.v[i];
  }
  w.replenish = replenish;
  w.initialMode = mode;
  w.picture = picture;
  w.cost = cost;
  w.countries = countries;
  w.transform = transform;
  w.moveSound = sound;
  w.icon32 = icon;
  w.icon16 = icon;
  w.launchInterval = static_cast<u8>(interval);
  w.production = production;
  return true;
}

// Fills one slot of a unit that already has its row. The kind is what marks a slot as taken.
bool ReadSlotRow(TsvCursor& c, std::vector<WeaponRecord>& weapons, const std::vector<bool>& listed) {
  u16 unit, slot, range, kind, launched;
  LayerValues attack;
  if (!U16(c, "unit", 0, WEAPON_COUNT - 1, unit) || !U16(c, "slot", 0, WEAPON_SLOT_COUNT - 1, slot)) return false;
  if (!listed[unit]) return c.Fail("unit", std::to_string(unit) + " is not in weapons.tsv");
  WeaponSlot& s = weapons[unit].slots[slot];
  // Works because UnusedWeaponRecord gives every slot SLOTKIND_NONE at the start and ReadUnitRow
  // leaves the slots alone.
  if (s.kind != SLOTKIND_NONE) return c.Fail("slot", "slot " + std::to_string(slot) + " is given twice");
  if (!SetName(c, "name", s.name, sizeof s.name) || !U16(c, "range", 0, 64, range) ||
      !Layers(c, "attack", 999, false, attack) || !U16(c, "kind", 0, 65534, kind) ||
      !UnitIndex(c, "launched", launched)) {
    return false;
  }
  s.range = range;
  for (int i = 0; i < LAYER_COUNT; ++i) s.attack[i] = attack.v[i];
  s.kind = kind;
  s.launched = launched == NO_INDEX ? 0 : launched;  // 0: a gun, it launches nothing
  return true;
}

bool ReadModeRow(TsvCursor& c, std::vector<WeaponRecord>& weapons, const std::vector<bool>& listed,
                 std::vector<u8>& modeSeen) {
  u16 unit, mode, movement, fuel;
  std::vector<long> ammo;
  if (!U16(c, "unit", 0, WEAPON_COUNT - 1, unit) || !U16(c, "mode", 0, ARMAMENT_MODE_COUNT - 1, mode)) return false;
  if (!listed[unit]) return c.Fail("unit", std::to_string(unit) + " is not in weapons.tsv");
  // Zeros are valid values for a mode, so the record can't show whether a row was read; this byte
  // a unit does, with mode 2 as bit value 4. It has room for eight modes.
  if (modeSeen[unit] & (1u << mode)) return c.Fail("mode", "mode " + std::to_string(mode) + " is given twice");
  modeSeen[unit] |= static_cast<u8>(1u << mode);
  if (!c.Numbers("ammo", WEAPON_SLOT_COUNT, 0, 9999, ammo) || !U16(c, "move", 0, 255, movement) ||
      !U16(c, "fuel", 0, 9999, fuel)) {
    return false;
  }
  ArmamentMode& m = weapons[unit].modes[mode];
  for (int i = 0; i < WEAPON_SLOT_COUNT; ++i) m.maxAmmo[i] = static_cast<u16>(ammo[i]);
  m.movement = movement;
  m.maxFuel = fuel;
  return true;
}

// Checks that the rules can use every listed unit type as the catalogue means it.
bool CheckConsistency(const std::vector<WeaponRecord>& weapons, const std::vector<bool>& listed, std::string& error) {
  // Runs after all rows are in, since a unit may launch or transform into one that is listed
  // further down.
  for (int i = 0; i < WEAPON_COUNT; ++i) {
    if (!listed[i]) continue;
    const WeaponRecord& w = weapons[i];
    std::string where = "weapons.tsv: unit " + std::to_string(i) + ": ";
    for (int s = 0; s < WEAPON_SLOT_COUNT; ++s) {
      const WeaponSlot& slot = w.slots[s];
      bool anyAmmo = false;
      // Only ammunition without a weapon is a fault; a weapon that no mode gives ammunition
      // passes.
      for (const ArmamentMode& m : w.modes) anyAmmo |= m.maxAmmo[s] != 0;
      if (slot.kind == SLOTKIND_NONE && anyAmmo) {
        error = where + "slot " + std::to_string(s) + " is empty but a mode gives it ammunition";
        return false;
      }
      // UnitIndex has kept the index within the table, so both lookups are in range. Category 31
      // is the guided missiles.
      if (slot.launched != 0 && (!listed[slot.launched] || weapons[slot.launched].category != 31)) {
        error = where + "slot " + std::to_string(s) + " launches a unit type that is no guided missile";
        return false;
      }
    }
    // The link must run both ways: if unit 10 turns into 11, then 11 must name 10.
    if (w.transform != NO_INDEX && (!listed[w.transform] || weapons[w.transform].transform != i)) {
      error = where + "its transformation does not transform back";
      return false;
    }
    bool moves = false;
    // Movement and fuel must come from the same mode: one mode with movement 5 and no fuel beside
    // another with fuel 40 and no movement does not count.
    for (const ArmamentMode& m : w.modes) moves |= m.movement > 0 && m.maxFuel > 0;
    // Category 53 may stand still, and so may a unit type that can transform.
    bool fixedInPlace = w.category == 53 || w.transform != NO_INDEX;
    if (!moves && !fixedInPlace) {
      error = where + "no armament mode gives it movement and fuel";
      return false;
    }
    if (w.cost == 0 && w.production != 0) {
      error = where + "a unit type without cost cannot be producible";
      return false;
    }
  }
  return true;
}

bool WriteFile(const std::string& path, const std::string& bytes, std::string& error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing first flushes the buffer, so the test below also sees a write that fails only then,
  // such as on a full disk. A failed open ends in the same test.
  out.close();
  if (!out) {
    error = path + ": cannot be written";
    return false;
  }
  return true;
}

std::string HeaderBytes(const char* magic) {
  FileHeader h{};
  // At most size - 1 bytes are copied into the zeroed header, so the magic keeps a closing NUL.
  std::memcpy(h.magic, magic, std::min(std::strlen(magic), sizeof h.magic - 1));
  return std::string(reinterpret_cast<const char*>(&h), sizeof h);
}

}  // namespace

WeaponRecord UnusedWeaponRecord() {
  // Zero alone can't mean "unused": the tables accept category 0 and slot kind 0, so these fields
  // get values of their own.
  WeaponRecord w{};
  w.category = CATEGORY_NONE;
  w.transform = NO_INDEX;
  w.moveSound = 255;
  for (WeaponSlot& s : w.slots) s.kind = SLOTKIND_NONE;
  return w;
}

bool BuildWeaponTable(const std::string& dataDir, std::vector<WeaponRecord>& weapons, std::string& error) {
  weapons.assign(WEAPON_COUNT, UnusedWeaponRecord());
  std::vector<bool> listed(WEAPON_COUNT, false);
  TsvTable units, slots, modes;
  if (!ReadTsv(dataDir + "/weapons.tsv", units, error) || !ReadTsv(dataDir + "/weapon_slots.tsv", slots, error) ||
      !ReadTsv(dataDir + "/weapon_modes.tsv", modes, error)) {
    return false;
  }
  for (const TsvRow& row : units.rows) {
    TsvCursor c(units, row);
    u16 index;
    if (!U16(c, "index", 0, WEAPON_COUNT - 1, index)) return (error = c.error()), false;
    if (listed[index]) return (c.Fail("index", std::to_string(index) + " is listed twice"), error = c.error()), false;
    listed[index] = true;
    // The row goes into a record of its own, so the table receives it only when every column was
    // good.
    WeaponRecord w = UnusedWeaponRecord();
    if (!ReadUnitRow(c, w)) return (error = c.error()), false;
    weapons[index] = w;
  }
  for (const TsvRow& row : slots.rows) {
    TsvCursor c(slots, row);
    if (!ReadSlotRow(c, weapons, listed)) return (error = c.error()), false;
  }
  std::vector<u8> modeSeen(WEAPON_COUNT, 0);
  for (const TsvRow& row : modes.rows) {
    TsvCursor c(modes, row);
    if (!ReadModeRow(c, weapons, listed, modeSeen)) return (error = c.error()), false;
  }
  return CheckConsistency(weapons, listed, error);
}

bool BuildThinkScript(const std::string& dataDir, std::vector<u8>& image, std::string& error) {
  image.assign(THINK_SCRIPT_SIZE, 0);
  std::string path = dataDir + "/thinkcmd.txt";
  std::ifstream in(path);
  if (!in) {
    error = path + ": cannot be read";
    return false;
  }
  // The list begins at byte 768 and 64 commands of 6 bytes take 384, which ends exactly at the
  // image's 1152 bytes. The bytes before it stay zero.
  constexpr size_t kListAt = 768, kMaxCommands = 64;
  size_t count = 0;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t hash = line.find('#');
    if (hash != std::string::npos) line.resize(hash);
    std::istringstream fields(line);
    std::string letter;
    // A blank line or one with only a comment takes no place in the list, though it still counts
    // for line numbers.
    if (!(fields >> letter)) continue;
    long values[4];
    bool ok = letter.size() == 1 && letter[0] >= 'A' && letter[0] <= 'Z';
    // Once `ok` is false nothing more is read, so `v` is never tested unread.
    for (long& v : values) ok = ok && (fields >> v) && v >= 0 && v <= 255;
    std::string extra;
    if (!ok || (fields >> extra)) {
      error = path + ":" + std::to_string(number) + ": a command is <letter A-Z> <repeat> <p1> <p2> <p3>, 0..255";
      return false;
    }
    if (count == kMaxCommands) {
      error = path + ":" + std::to_string(number) + ": more than 64 commands";
      return false;
    }
    // The second command starts at 768 + 6 = 774. Its letter and four values fill five bytes and
    // the sixth stays zero.
    u8* command = image.data() + kListAt + 6 * count++;
    command[0] = static_cast<u8>(letter[0]);
    for (int i = 0; i < 4; ++i) command[1 + i] = static_cast<u8>(values[i]);
  }
  return true;
}

std::string WeaponFileImage(const std::vector<WeaponRecord>& weapons) {
  std::string image = HeaderBytes("RNWPNIN");
  // The length is fixed and the vector's size is not looked at, so the caller must pass the full
  // table that BuildWeaponTable makes.
  image.append(reinterpret_cast<const char*>(weapons.data()), WEAPON_TABLE_SIZE);
  return image;
}

// The product table holds only zeros; nothing from the catalogue enters it.
std::string ProductFileImage() { return HeaderBytes("RNPRDCT") + std::string(PRODUCT_TABLE_SIZE, '\0'); }

bool WriteParameterFiles(const std::string& dataDir, const std::string& outDir, std::string& error) {
  std::vector<WeaponRecord> weapons;
  std::vector<u8> script;
  // Both inputs are built before the folder is touched, so a fault in the tables leaves the
  // earlier files in place. A failed write further down does not undo the files already written.
  if (!BuildWeaponTable(dataDir, weapons, error) || !BuildThinkScript(dataDir, script, error)) return false;
  std::error_code ec;
  std::filesystem::create_directories(outDir, ec);
  return WriteFile(outDir + "/WEAPON.PRM", WeaponFileImage(weapons), error) &&
         WriteFile(outDir + "/THINKCMD.PRM", std::string(script.begin(), script.end()), error) &&
         WriteFile(outDir + "/product.rnp", ProductFileImage(), error);
}
