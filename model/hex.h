// The offset-row hex map: odd rows sit half a cell to the right of even rows. Two direction
// orders: the map order HEXDIR_ of the movement search and path steps, and the neighbour-list
// order of GetNeighbourCell(s), which runs the other way (index i = direction 5 - i).
#pragma once

#include "model/records.h"

enum : u16 {
  HEXDIR_SW = 0,
  HEXDIR_W = 1,
  HEXDIR_NW = 2,
  HEXDIR_NE = 3,
  HEXDIR_E = 4,
  HEXDIR_SE = 5,
};
inline constexpr int HEXDIR_COUNT = 6;

// Offsets of the map order: dx by row parity (0 even, 1 odd), dy.
inline constexpr i16 kHexDirDx[2][HEXDIR_COUNT] = {{-1, -1, -1, 0, 1, 0}, {0, -1, 0, 1, 1, 1}};
inline constexpr i16 kHexDirDy[HEXDIR_COUNT] = {1, 0, -1, -1, 0, 1};

// One cell with its records, as the neighbour functions hand it out (off the map: coordinates,
// terrain, masks, party and site 65535, pointers null).
struct CellInfo {
  u16 x;
  u16 y;
  u16 terrain;
  u16 layerMasks[LAYER_COUNT];
  u16 party;
  u16 site;
  PartyRecord* partyRecord;
  WeaponRecord* weaponRecord;
  SiteRecord* siteRecord;
  u16 roads;  // only filled by the command target query
};

constexpr bool IsOnMap(int x, int y) { return x >= 0 && x < MAP_SIZE && y >= 0 && y < MAP_SIZE; }

// The neighbour in map direction 0..5; both outputs 65535 when it lies off the map.
void GetNeighbourXY(i16 x, i16 y, unsigned direction, u16& nx, u16& ny);
// Moves (x, y) one cell in neighbour-list direction 0..5 (SE, E, NE, NW, W, SW); 0 and the
// coordinates unchanged when the step leaves the map.
int GetNeighbourCell(u16& x, u16& y, unsigned index);
// The six neighbours in neighbour-list order; off-map entries keep their places.
void GetNeighbourCells(u16 x, u16 y, CellInfo out[HEXDIR_COUNT]);
// Terrain, masks, site and party of cell (x, y); x, y and the road bits are left alone.
void GetCellInfo(u16 x, u16 y, CellInfo& out);
// The records of a party: 1 with both pointers set, else 0 with both null.
int FillCellPartyInfo(u16 party, PartyRecord*& partyRecord, WeaponRecord*& weaponRecord);

// Steps between two cells.
u16 GetHexDistance(u16 x1, u16 y1, u16 x2, u16 y2);
