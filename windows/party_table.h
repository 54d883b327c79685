// The rows of the unit table: the 200 party slots of a nation collected into a sort array, sorted
// by a column (used rows in the column's order, ties by slot number, empty rows last), and the
// tab-separated text of each row.
#pragma once

#include <string>

#include "model/records.h"

// One row: the slot 0..199 and the party's unit type, or 65535 for an empty row (a free slot, a
// site's weapon out for the turn, a guided missile in flight).
struct PartySortEntry {
  u16 slot;
  u16 weapon;
};
static_assert(sizeof(PartySortEntry) == 4);

inline constexpr int PARTY_TABLE_ROWS = PARTIES_PER_NATION;

// The columns, left to right.
enum : int {
  PARTYCOL_NUMBER = 0,  // NO
  PARTYCOL_CATEGORY,    // TP
  PARTYCOL_STATUS,
  PARTYCOL_POSITION,    // XY
  PARTYCOL_NAME,
  PARTYCOL_WEAPON,
  PARTYCOL_STRENGTH,
  PARTYCOL_LEVEL,
  PARTYCOL_READINESS,
  PARTYCOL_FUEL,
  PARTYCOL_COUNT,
};
enum : int { ALIGN_LEFT = 0, ALIGN_CENTRE = 1, ALIGN_RIGHT = 2 };
struct PartyColumn {
  const char* header;
  int left;
  int width;
  int align;
};
extern const PartyColumn kPartyColumns[PARTYCOL_COUNT];

// Fills the 200 rows of a nation in slot order; 200. A nation outside 1..9 (10: nobody views the
// table) gives 200 empty rows and reads no party.
int CollectNationParties(u16 nation, PartySortEntry* array);
// Sorts the rows by a column: by number (empty rows among the others), or used rows first in the
// column's order (numbers and names ascending, strength, level, readiness and fuel descending),
// ties by slot number, empty rows last in slot order. reverse turns the column's order and its
// tie-break round.
void SortPartyList(u16 nation, PartySortEntry* array, int column, bool reverse);
// How two rows compare in a column: 1 when i goes after j, 0 when it stays, 2 when they are equal.
int GetPartySortKey(u16 nation, const PartySortEntry& i, const PartySortEntry& j, int column, bool reverse);
// The text of a row: number, status, x and y, party and unit type names, strength, level mark,
// readiness and fuel, tab-separated ("--" for a position off the map); an empty row carries its
// number and blanks.
std::string FormatPartyRow(u16 nation, const PartySortEntry& entry);
// The rows that hold a party.
int CountPartyEntries(const PartySortEntry* array);
// The party of a row; 65535 for an empty row or a nation outside 1..9.
u16 PartyOfEntry(u16 nation, const PartySortEntry& entry);
