/*
 * Builds Japanese sentences about a unit type from its flag words and the weapon table. Each maker
 * gathers fragments in a fixed order, joins them with a separator, adds the ending and copies the
 * result into the caller's buffer. Cargo and boarding are two views of the same carrierKinds
 * masks: one searches the table for types with a carrier's bit, the other names the carriers in
 * one type's mask.
 */
#include "windows/weapon_texts.h"

#include <cstdio>
#include <string>
#include <vector>

#include "model/tables.h"
#include "model/unit_types.h"
#include "windows/names.h"

namespace {

constexpr char kJoin[] = "･";

// Takes bare pointers, so each fragment must stay alive until the call. An empty list gives an
// empty text, which the callers use to leave out the ending.
std::string Join(const std::vector<const char*>& parts) {
  std::string text;
  for (const char* part : parts) {
    if (!text.empty()) text += kJoin;
    text += part;
  }
  return text;
}

char* Put(const std::string& text, char* out) {
  return CopyNameField(out, WEAPON_TEXT_SIZE, text.c_str(), text.size());
}

// Null for a number outside the table, and each maker then falls back to its own defaults.
const WeaponRecord* Weapon(u16 weapon) { return weapon < WEAPON_COUNT ? GetWeaponTable() + weapon : nullptr; }

// The carrier bit of the boarding masks that a category of carrier takes; 0 for one that carries
// nothing.
u16 CarrierBitOf(u16 category) {
  // The bits agree with the positions in MakeBoardText's name list: 0x4 is bit 2, the third name.
  // Categories 18 and 19 share bit 7, which has two names there.
  switch (category) {
    case 9: return 0x4;
    case 12: case 13: return 0x40;
    case 18: case 19: return 0x80;
    case 42: return 0x1;
    case 43: return 0x10;
    case 44: return 0x8;
    case 45: return 0x100;
    case 46: return 0x2;
    case 49: return 0x800;
    case 51: return 0x200;
    case 52: return 0x400;
    default: return 0;
  }
}

}  // namespace

char* MakeAbilityText(u16 abilities, char* out, u16 weapon) {
  const WeaponRecord* w = Weapon(weapon);
  // A type outside the table counts as high-flying without supply flags, so neither the crossings
  // nor VTOL are named for it.
  const u16 moveType = w ? w->moveType : u16{MOVETYPE_HIGH_AIR};
  const u16 supply = w ? w->supplyFlags : 0;
  std::vector<const char*> parts;
  if (abilities & ABILITY_CAPTURE) parts.push_back("占領");
  if (moveType != MOVETYPE_HIGH_AIR && moveType != MOVETYPE_LOW_AIR) {
    if (abilities & ABILITY_CROSS_RIVER) parts.push_back("渡河");
    if (abilities & ABILITY_CROSS_DEEP_RIVER) parts.push_back("渡河(深)");
    if (abilities & ABILITY_CROSS_SHALLOW_SEA) parts.push_back("渡浅海");
    if (abilities & ABILITY_CROSS_SHOAL) parts.push_back("渡浅瀬");
  }
  if (abilities & ABILITY_AIRBORNE) parts.push_back("空挺");
  // The engineer wording already includes destruction, so the plain wording is used only without
  // that ability.
  if (abilities & ABILITY_ENGINEER) {
    parts.push_back("建物の破壊･修復");
  } else if (abilities & ABILITY_DESTROY_BUILDINGS) {
    parts.push_back("建物の破壊");
  }
  if (abilities & ABILITY_BOMB_BUILDINGS) parts.push_back("建物を爆撃");
  if ((supply & SUPPLYFL_VTOL) && moveType == MOVETYPE_HIGH_AIR) parts.push_back("ＶＴＯＬ");
  std::string text = Join(parts);
  if (!text.empty()) text += "が可能";
  return Put(text, out);
}

// The flags come from the argument, not from the record. Flags 0x9 for a ground type that boards
// nothing give "収納中時･補給車の回りで補給可能".
char* MakeLoadText(u16 weapon, u16 supplyFlags, char* out) {
  if (!(supplyFlags & 0x1)) return Put("補給不可能", out);
  const WeaponRecord* w = Weapon(weapon);
  std::vector<const char*> parts;
  if (!w || w->category != CATEGORY_HEADQUARTERS) parts.push_back("収納中時");
  if (w && w->carrierKinds != 0) parts.push_back("搭載/着艦時");
  // Declared outside the block because parts keeps a pointer into it until Join has run.
  std::string place;
  if (supplyFlags & 0x8) {
    const u16 domain = w ? w->domain : u16{DOMAIN_GROUND};
    if (domain == DOMAIN_HIGH_AIR) {
      place = (supplyFlags & SUPPLYFL_VTOL) ? "補給車か空中給油機の回りで" : "空中給油機の回りで";
    } else if (domain == DOMAIN_SEA || domain == DOMAIN_UNDERWATER) {
      place = "補給艦の回りで";
    } else {
      place = "補給車の回りで";
    }
    parts.push_back(place.c_str());
  }
  return Put(Join(parts) + "補給可能", out);
}

// A kind is named when at least one type in the table may board this carrier, however many do.
char* MakeCargoText(u16 category, char* out, u16 capacity) {
  const u16 bit = CarrierBitOf(category);
  enum { HELI, VTOL, AIRCRAFT, GROUND, INFANTRY, KIND_COUNT };
  bool present[KIND_COUNT] = {};
  if (bit) {
    for (int i = 0; i < WEAPON_COUNT; ++i) {
      const WeaponRecord& w = GetWeaponTable()[i];
      if (w.category == CATEGORY_NONE || !(w.carrierKinds & bit)) continue;
      const u16 c = w.category;
      if (c >= 11 && c <= 16) {
        present[HELI] = true;
      } else if (c == 2) {
        if (w.supplyFlags & SUPPLYFL_VTOL) present[VTOL] = true;
      } else if (c <= 10) {
        present[AIRCRAFT] = true;
      } else if ((c >= 17 && c <= 30) || c == 32 || c == 33) {
        present[GROUND] = true;
      } else if (c == 34 || c == 35) {
        present[INFANTRY] = true;
      }
    }
  }
  // Ground units are left out for this carrier even when their masks allow it.
  if (category == CATEGORY_TROOP_HELI) present[GROUND] = false;
  std::vector<const char*> parts;
  if (present[HELI]) parts.push_back("ﾍﾘｺﾌﾟﾀｰ");
  if (present[VTOL]) parts.push_back("ＶＴＯＬ");
  if (present[AIRCRAFT]) parts.push_back("航空機");
  if (present[GROUND]) parts.push_back("地上部隊");
  if (present[INFANTRY]) {
    parts.push_back("歩兵");
    // Matches MakeBoardText, which does not name this carrier for civilians.
    if (category != CATEGORY_INFANTRY_FIGHTING_VEHICLE) parts.push_back("民間人");
  }
  if (parts.empty()) return Put("", out);
  std::string text = Join(parts) + "が、";
  // A capacity of 0 leaves the number out but keeps the rest of the sentence.
  if (capacity != 0) text += std::to_string(capacity);
  return Put(text + "部隊搭載可能です", out);
}

// Names carriers from the lowest bit up: mask 0x81 gives the name for bit 0 and then both names
// for bit 7. A type outside the table has mask 0, so w is not read when null.
char* MakeBoardText(u16 weapon, char* out) {
  const WeaponRecord* w = Weapon(weapon);
  const u16 mask = w ? w->carrierKinds : 0;
  static constexpr const char* kCarriers[] = {"空母",     "輸送艦",         "輸送機", "揚陸艦",     "軽空母",    "要塞",
                                              "輸送ヘリ", nullptr,          "LCAC",   "強襲揚陸艦", "特殊潜航艇"};
  std::vector<const char*> parts;
  for (int b = 0; b < 11; ++b) {
    if (!(mask & (1u << b))) continue;
    if (b == 7) {
      if (w->category != CATEGORY_CIVILIANS) parts.push_back("歩兵戦闘車");
      parts.push_back("兵員輸送車");
    } else {
      parts.push_back(kCarriers[b]);
    }
  }
  std::string text = Join(parts);
  if (!text.empty()) text += "に搭乗可能です";
  return Put(text, out);
}
