/*
 * Turns the unit catalogue into the battle display's data set. WriteBattleData has the catalogue
 * read, BuildUnitData makes one record a unit type, and the art and sound makers add named files
 * to a list that WriteFiles saves. A unit's category gives its kind, the kind chooses a pattern
 * function, and the slot's kind and name choose the number inside it. The catalogue is read before
 * anything is written, so a faulty one leaves the output folder untouched.
 */
#include "battle_data.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>

#include "catalogue.h"
#include "model/unit_types.h"
#include "realfight/data_files.h"

namespace {

bool Named(const WeaponSlot& slot, const char* word) {
  // A name that fills its field has no NUL, so it is copied into a zeroed buffer one byte longer
  // before strstr reads it.
  char name[sizeof slot.name + 1] = {};
  std::memcpy(name, slot.name, sizeof slot.name);
  return std::strstr(name, word) != nullptr;
}

bool IsAircraft(int kind) { return kind == 0 || kind == 1 || kind == 6 || kind == 7; }
bool IsLargeAircraft(int kind) { return kind == 1 || kind == 7; }
bool IsGround(int kind) { return kind >= 10 && kind <= 14; }

// Large types have their own patterns for missiles and bombs: a bomb slot gives 6 for kind 1 or 7,
// but 5 for kind 0 or 6.
int AircraftPattern(int kind, const WeaponSlot& s) {
  const bool large = IsLargeAircraft(kind);
  switch (s.kind) {
    case 5: return large ? 2 : 1;   // air-to-air missiles
    case 10: return large ? 7 : 3;  // missiles against ships and the ground
    case 11: return large ? 6 : 5;  // bombs
    case 4: return 4;               // rockets
    case 3: return 39;              // anti-submarine weapons sink
    case 7: return 42;              // a defensive gun fires backwards
    default: return large ? 42 : 31;
  }
}

int HelicopterPattern(const WeaponSlot& s) {
  switch (s.kind) {
    case 10: return 2;
    case 4: return 4;
    case 5: return 1;
    case 3: return 39;
    default: return 32;
  }
}

int GroundPattern(const WeaponSlot& s) {
  switch (s.kind) {
    case 1:
      // The first word found wins, so the order of the tests counts: a name holding both words
      // gets 34, not 33.
      if (Named(s, "戦車砲")) return 34;
      if (Named(s, "対空")) return 33;
      return 43;
    case 2: return Named(s, "要塞") ? 36 : 35;
    case 4: return 17;
    case 5:
      if (Named(s, "携帯")) return 11;
      if (Named(s, "長射程")) return 10;
      return 9;
    case 7:
      if (Named(s, "ミサイル")) return Named(s, "艦") ? 26 : 24;
      return Named(s, "小銃") ? 55 : 44;
    case 10:
      if (Named(s, "携帯")) return 4;
      if (Named(s, "爆薬")) return 55;
      return 23;
    case 11: return 5;
    case 9: return 21;
    case 3: return 39;
    default: return 44;
  }
}

int ShipPattern(const WeaponSlot& s) {
  switch (s.kind) {
    case 1:
      if (Named(s, "艦砲")) return 36;
      if (Named(s, "近接防御")) return 31;
      return 32;
    case 5: return 12;
    case 7:
    case 10: return Named(s, "対地") ? 20 : 19;
    case 3: return Named(s, "ロケット") ? 41 : 30;
    case 9: return 22;
    default: return 36;
  }
}

int SubmarinePattern(const WeaponSlot& s) { return s.kind == 7 || s.kind == 10 ? 37 : 21; }

int BuildingPattern(const WeaponSlot& s) {
  switch (s.kind) {
    case 7: return Named(s, "ミサイル") ? (Named(s, "艦") ? 26 : 24) : 44;
    case 1: return Named(s, "対空") ? 33 : 43;
    case 5: return 10;
    default: return 36;
  }
}

bool WriteFiles(const std::filesystem::path& folder, const std::vector<battle_art::NamedFile>& files, std::string& error) {
  std::error_code ec;
  // A failure here gives no message of its own; opening the first file then fails and reports it.
  std::filesystem::create_directories(folder, ec);
  for (const battle_art::NamedFile& f : files) {
    std::ofstream out(folder / f.name, std::ios::binary | std::ios::trunc);
    out.write(f.bytes.data(), static_cast<std::streamsize>(f.bytes.size()));
    if (!out) {
      error = "cannot write " + (folder / f.name).string();
      return false;
    }
  }
  return true;
}

}  // namespace

int FightKindOfCategory(int category) {
  // Indexed by category, 0 to 53, the range ReadUnitRow accepts, so a new category needs an entry
  // here as well as a wider limit there. Category 3 gives kind 6, category 53 kind 32.
  static constexpr int kKinds[] = {
      0,  0,  0,  6,  1,  0,  7,  0,  7,  7,  1,  5,  5,  5,  5,  5,  5,  10, 10, 10, 10, 10, 13, 13, 13, 12, 12,
      12, 14, 14, 14, 31, 14, 10, 11, 11, 20, 20, 20, 20, 20, 22, 20, 20, 20, 22, 20, 20, 21, 30, 14, 20, 21, 32,
  };
  return category >= 0 && category < static_cast<int>(std::size(kKinds)) ? kKinds[category] : FIGHT_KIND_VEHICLES;
}

int FightPatternOfSlot(int kind, const WeaponSlot& slot) {
  // Tested before the kind, so an empty slot of a missile gives 0 and not 48. The pattern
  // functions never return 0 themselves, so BuildUnitData can take it as an arm without a muzzle.
  if (slot.kind == SLOTKIND_NONE || slot.kind == SLOTKIND_SUPPLIES) return 0;
  if (kind == FIGHT_KIND_MISSILES) return 48;
  if (IsAircraft(kind)) return AircraftPattern(kind, slot);
  if (kind == FIGHT_KIND_HELICOPTERS) return HelicopterPattern(slot);
  if (IsGround(kind)) return GroundPattern(slot);
  if (kind == FIGHT_KIND_SUBMARINE) return SubmarinePattern(slot);
  if (kind == FIGHT_KIND_SHIP || kind == FIGHT_KIND_BOAT) return ShipPattern(slot);
  return BuildingPattern(slot);
}

std::vector<UnitDataRecord> BuildUnitData(const std::vector<WeaponRecord>& weapons) {
  std::vector<UnitDataRecord> records(FIGHT_UNIT_DATA_COUNT);
  // Type 0 has no record: type 1 lands at index 0 and type 628 at 627.
  for (int type = 1; type <= FIGHT_UNIT_DATA_COUNT && type < static_cast<int>(weapons.size()); ++type) {
    const WeaponRecord& w = weapons[static_cast<std::size_t>(type)];
    if (w.category == CATEGORY_NONE) continue;
    UnitDataRecord& r = records[static_cast<std::size_t>(type - 1)];
    r.category = w.domain;
    r.kind = FightKindOfCategory(w.category);
    for (int a = 0; a < FIGHT_ARM_COUNT; ++a) {
      const WeaponSlot slot = w.slots[a];
      r.arms[a].pattern = FightPatternOfSlot(r.kind, slot);
      if (r.arms[a].pattern) battle_art::MuzzleOf(w.category, r.kind, r.arms[a].pattern, r.arms[a].muzzleX, r.arms[a].muzzleY);
    }
    // Counting from 1 keeps category 0, picture 1, apart from the 0 of an unlisted type.
    // WriteBattleData passes the same sum to UnitPictures, and the two must agree.
    r.picture = w.category + 1;
  }
  return records;
}

bool WriteBattleData(const std::string& dataDir, const std::string& outDir, std::string& error) {
  std::vector<WeaponRecord> weapons;
  if (!BuildWeaponTable(dataDir, weapons, error)) return false;
  const std::vector<UnitDataRecord> records = BuildUnitData(weapons);
  std::vector<battle_art::NamedFile> files;
  std::string table(FIGHT_UNIT_DATA_SIZE, '\0');
  // The records' memory is the file's content, so a change to UnitDataRecord's layout changes the
  // file format.
  std::memcpy(table.data(), records.data(), table.size());
  files.push_back({FIGHT_UNIT_DATA_FILE, table});
  int lastCategory = 0;
  std::set<int> drawn;
  for (const WeaponRecord& w : weapons) {
    if (w.category == CATEGORY_NONE) continue;
    lastCategory = std::max<int>(lastCategory, w.category);
    // Pictures belong to a category, so its first unit type has them drawn and later ones are
    // passed over.
    if (!drawn.insert(w.category).second) continue;
    for (battle_art::NamedFile& f : battle_art::UnitPictures(w.category, FightKindOfCategory(w.category), w.category + 1)) {
      files.push_back(std::move(f));
    }
  }
  for (std::vector<battle_art::NamedFile> more :
       {battle_art::WeaponAndEffectPictures(), battle_art::BattleScenePictures(lastCategory), BattleSounds()}) {
    for (battle_art::NamedFile& f : more) files.push_back(std::move(f));
  }
  // The dialog battle display's backgrounds lie in the program folder itself.
  return WriteFiles(std::filesystem::path(outDir) / "rf", files, error) &&
         WriteFiles(outDir, battle_art::ClassicBackgrounds(), error);
}
