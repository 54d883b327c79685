// The display state of each map cell (CellViewRecord, 64 x 64 in the game block), computed by the
// map drawing; the command rules set and clear the candidate bit.
#pragma once

#include "model/records.h"
#include "model/tables.h"

// CellViewRecord flags.
enum : u8 {
  CELLVIEW_ACTED = 0x1,       // the party shown has acted (a site's departure flag without one)
  CELLVIEW_CARRIES = 0x2,     // the party shown carries others
  CELLVIEW_SEEN = 0x4,        // seen by the viewing nation
  CELLVIEW_REACHABLE = 0x8,   // marked in the selected party's move grid
  CELLVIEW_HOLDS = 0x10,      // the site on the cell holds parties
  CELLVIEW_CANDIDATE = 0x20,  // candidate cell of the current command; kept by the recomputation
  CELLVIEW_EW_RANGE = 0x80,   // within 4 cells of the selected electronic-warfare aircraft
};

// The record of cell (x, y), 0 <= x, y < 64.
inline CellViewRecord* GetCellViewRecord(int x, int y) { return GetCellViewTable() + y * MAP_SIZE + x; }

// Whether the viewing nation sees a cell on a layer (65535 any): the human user's nation on the
// first turn, the view nation otherwise. A party of the user's side that is being moved by a
// person here stays seen on its cell.
int IsCellSeen(const MapCell& cell, u16 layer);
// Recomputes every record from the tables, the move grid and the selection; candidate bits stay.
void UpdateCellViewRecords();
// Clears the candidate bit of every cell.
void ClearMapMarks();
