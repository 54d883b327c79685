/*
 * Builds, sorts and prints the rows of a nation's party table. CollectNationParties has to fill
 * the array first; it writes a fixed number of entries, each with a slot and a weapon, and marks
 * the unused ones with NO_INDEX. SortPartyList then reorders those entries alone, while the
 * figures are read from the party table when needed. FormatPartyRow and PartyOfEntry turn an entry
 * back into a party from its slot and the nation, which counts from 1, so an entry means nothing
 * without the nation it was collected for.
 */
#include "windows/party_table.h"

#include <cstdio>
#include <utility>

#include "model/combat.h"
#include "model/tables.h"
#include "win/kernel.h"
#include "windows/names.h"
#include "windows/party_values.h"

// Each column begins one pixel before the end of the one to its left, as with 46 + 48 = 94 and the
// next at 93. A changed width therefore moves every column after it.
const PartyColumn kPartyColumns[PARTYCOL_COUNT] = {
    {"NO", 0, 24, ALIGN_RIGHT},          {"TP", 23, 24, ALIGN_LEFT},          {"状態", 46, 48, ALIGN_CENTRE},
    {"XY", 93, 48, ALIGN_CENTRE},        {"部隊名", 140, 272, ALIGN_LEFT},    {"兵器名", 411, 272, ALIGN_LEFT},
    {"機数", 682, 32, ALIGN_RIGHT},      {"ﾚﾍﾞﾙ", 713, 28, ALIGN_RIGHT},     {"士気", 740, 32, ALIGN_RIGHT},
    {"燃料", 771, 32, ALIGN_RIGHT},
};

namespace {

bool Used(const PartySortEntry& e) { return e.weapon != NO_INDEX; }

// Unchecked: the nation must be in 1..NATION_COUNT. Nation 2 with slot 5 gives index
// PARTIES_PER_NATION + 5.
const PartyRecord& Party(u16 nation, const PartySortEntry& e) {
  return GetPartyTable()[(nation - 1) * PARTIES_PER_NATION + e.slot];
}

// 1 to swap, 0 to keep, 2 equal; the reverse flag exchanges 0 and 1.
int Directed(int result, bool reverse) { return result == 2 ? 2 : reverse ? 1 - result : result; }

// Equality is reported as 2 whatever the direction, so that the sort can break the tie. With
// ascending false, 3 against 8 gives 1, a swap that brings the larger number to the front; reverse
// turns it into 0.
int ComparePartyNumbers(long a, long b, bool ascending, bool reverse) {
  if (a == b) return 2;
  return Directed(ascending ? (a > b ? 1 : 0) : (a < b ? 1 : 0), reverse);
}

int ComparePartyNames(const char* a, const char* b, bool reverse) {
  // lstrcmpA orders by the user's locale and not by byte values.
  const int r = lstrcmpA(a, b);
  if (r == 0) return 2;
  return Directed(r > 0 ? 1 : 0, reverse);
}

std::string Position(u16 v) { return v < MAP_SIZE ? std::to_string(v) : "--"; }

}  // namespace

int CollectNationParties(u16 nation, PartySortEntry* array) {
  const bool viewed = nation >= 1 && nation <= NATION_COUNT;
  for (int slot = 0; slot < PARTY_TABLE_ROWS; ++slot) {
    PartySortEntry& e = array[slot];
    e.slot = static_cast<u16>(slot);
    // Marked unused before the tests, so every continue below leaves a valid empty row. A nation
    // out of range gives nothing but such rows.
    e.weapon = NO_INDEX;
    if (!viewed) continue;
    const PartyRecord& p = Party(nation, e);
    if (p.weapon >= WEAPON_COUNT || (p.status & PARTYST_FIELDED) || (p.flags & PARTYFL_AUTO)) continue;
    e.weapon = p.weapon;
  }
  return PARTY_TABLE_ROWS;
}

namespace {

// The names of the rows of a sort by name, made once for the sort instead of at each comparison.
struct SortNames {
  // Indexed by slot and not by place in the array, so the swaps of a running sort leave the names
  // valid.
  NameText names[PARTY_TABLE_ROWS];
};

int SortKey(u16 nation, const PartySortEntry& i, const PartySortEntry& j, int column, bool reverse,
            const SortNames* cache) {
  // Handled before the test for unused rows, since it needs only the slots, which every entry has.
  if (column == PARTYCOL_NUMBER) return ComparePartyNumbers(i.slot, j.slot, true, reverse);
  if (!Used(i) || !Used(j) || nation < 1 || nation > NATION_COUNT) return 0;
  const PartyRecord& a = Party(nation, i);
  const PartyRecord& b = Party(nation, j);
  const WeaponRecord* weapons = GetWeaponTable();
  switch (column) {
    case PARTYCOL_CATEGORY:
      return ComparePartyNumbers(weapons[a.weapon].category, weapons[b.weapon].category, true, reverse);
    case PARTYCOL_STATUS:
      return ComparePartyNumbers(GetPartyStatusCodeOf(a.status), GetPartyStatusCodeOf(b.status), true, reverse);
    case PARTYCOL_POSITION: {
      const int r = ComparePartyNumbers(a.x, b.x, true, reverse);
      // Y counts only when X is equal.
      return r != 2 ? r : ComparePartyNumbers(a.y, b.y, true, reverse);
    }
    case PARTYCOL_NAME:
    case PARTYCOL_WEAPON:
      // The cache holds the names of the column being sorted, so both name columns can read it
      // alike.
      if (cache) return ComparePartyNames(cache->names[i.slot], cache->names[j.slot], reverse);
      return column == PARTYCOL_NAME
                 ? ComparePartyNames(PartyNameText(static_cast<u16>((nation - 1) * PARTIES_PER_NATION + i.slot)),
                                     PartyNameText(static_cast<u16>((nation - 1) * PARTIES_PER_NATION + j.slot)),
                                     reverse)
                 : ComparePartyNames(WeaponNameText(a.weapon), WeaponNameText(b.weapon), reverse);
    case PARTYCOL_STRENGTH: return ComparePartyNumbers(a.strength, b.strength, false, reverse);
    // Whole tens are compared, so experience 42 and 47 both give 4 and count as equal.
    case PARTYCOL_LEVEL: return ComparePartyNumbers(a.experience / 10, b.experience / 10, false, reverse);
    case PARTYCOL_READINESS: return ComparePartyNumbers(a.readiness, b.readiness, false, reverse);
    case PARTYCOL_FUEL: return ComparePartyNumbers(a.fuel, b.fuel, false, reverse);
    default: return 0;
  }
}

}  // namespace

int GetPartySortKey(u16 nation, const PartySortEntry& i, const PartySortEntry& j, int column, bool reverse) {
  return SortKey(nation, i, j, column, reverse, nullptr);
}

void SortPartyList(u16 nation, PartySortEntry* array, int column, bool reverse) {
  SortNames names;
  const SortNames* cache = nullptr;
  // The range test keeps a bad nation from indexing outside the party table while the names are
  // gathered.
  if ((column == PARTYCOL_NAME || column == PARTYCOL_WEAPON) && nation >= 1 && nation <= NATION_COUNT) {
    for (int slot = 0; slot < PARTY_TABLE_ROWS; ++slot) {
      const u16 party = static_cast<u16>((nation - 1) * PARTIES_PER_NATION + slot);
      names.names[slot] = column == PARTYCOL_NAME ? PartyNameText(party) : WeaponNameText(GetPartyTable()[party].weapon);
    }
    cache = &names;
  }
  for (int i = 0; i < PARTY_TABLE_ROWS - 1; ++i) {
    for (int j = i + 1; j < PARTY_TABLE_ROWS; ++j) {
      PartySortEntry& a = array[i];
      PartySortEntry& b = array[j];
      bool swap = false;
      if (column == PARTYCOL_NUMBER) {
        // A sort by number does not set unused rows apart; they keep their place among the others
        // by slot.
        swap = SortKey(nation, a, b, PARTYCOL_NUMBER, reverse, nullptr) != 0;
      } else if (!Used(a) && Used(b)) {
        // Unused rows sink to the end in either direction, because reverse is not consulted here.
        swap = true;
      } else if (Used(a) && Used(b)) {
        const int r = SortKey(nation, a, b, column, reverse, cache);
        // Equal values fall back to the number, in the same direction. Slots 4 and 2 with equal
        // strength are swapped to 2, 4, but stay 4, 2 under reverse.
        swap = r == 1 || (r == 2 && SortKey(nation, a, b, PARTYCOL_NUMBER, reverse, nullptr) != 0);
      }
      if (swap) std::swap(a, b);
    }
  }
}

std::string FormatPartyRow(u16 nation, const PartySortEntry& e) {
  char text[256];
  if (!Used(e) || nation < 1 || nation > NATION_COUNT) {
    // An unused row still carries its number, slot + 1, and its tabs, so its fields remain blank
    // columns.
    std::snprintf(text, sizeof text, "%3d\t%6s\t%2s %2s\t%16s\t%16s\t%2s\t%2s\t%2s\t%3s\t%2s\t%3s", e.slot + 1, "", "",
                  "", "", "", "", "", "", "", "", "");
    return text;
  }
  const u16 party = static_cast<u16>((nation - 1) * PARTIES_PER_NATION + e.slot);
  const PartyRecord& p = GetPartyTable()[party];
  char status[16], mark[8] = {};
  GetPartyStatusText(GetPartyStatusCodeOf(p.status), status, sizeof status);
  GetExperienceRank(party, mark);
  // The temporary strings behind the c_str() calls last until snprintf has copied them. A row
  // longer than the buffer is cut off.
  std::snprintf(text, sizeof text, "%d\t%s\t%2s %2s\t%s\t%s\t%d\t%s\t%d\t%d\t%d\t%3s\t", e.slot + 1, status,
                Position(p.x).c_str(), Position(p.y).c_str(), PartyNameText(party).c_str(),
                WeaponNameText(p.weapon).c_str(), p.strength, mark, p.readiness, p.fuel, p.weaponWord, "");
  return text;
}

int CountPartyEntries(const PartySortEntry* array) {
  int n = 0;
  // Goes through the whole array, so the count is the same before and after sorting.
  for (int i = 0; i < PARTY_TABLE_ROWS; ++i) n += Used(array[i]) ? 1 : 0;
  return n;
}

u16 PartyOfEntry(u16 nation, const PartySortEntry& entry) {
  // Refuses an unused row, a bad nation or a slot past the table, so a caller gets either a party
  // index or NO_INDEX.
  if (!Used(entry) || nation < 1 || nation > NATION_COUNT || entry.slot >= PARTY_TABLE_ROWS) return NO_INDEX;
  return static_cast<u16>((nation - 1) * PARTIES_PER_NATION + entry.slot);
}
