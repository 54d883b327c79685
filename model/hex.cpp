/*
 * Steps, looks up and measures on the hex map, taking the sideways offset from the parity of the
 * row being left. GetNeighbourCells tries each direction through GetNeighbourCell and fills the
 * on-map entries with GetCellInfo, which gets the party's records from FillCellPartyInfo. The
 * record pointers lead into the game's tables, so writing through them changes the game.
 */
#include "model/hex.h"

#include "model/tables.h"

void GetNeighbourXY(i16 x, i16 y, unsigned direction, u16& nx, u16& ny) {
  int d = static_cast<int>(direction % HEXDIR_COUNT);
  int tx = x + kHexDirDx[y & 1][d];
  int ty = y + kHexDirDy[d];
  if (!IsOnMap(tx, ty)) {
    nx = ny = NO_INDEX;
    return;
  }
  nx = static_cast<u16>(tx);
  ny = static_cast<u16>(ty);
}

int GetNeighbourCell(u16& x, u16& y, unsigned index) {
  int d = HEXDIR_COUNT - 1 - static_cast<int>(index % HEXDIR_COUNT);
  // A step to -1 wraps to 65535, so the upper-bound test alone also catches the left and top
  // edges.
  u16 nx = static_cast<u16>(x + kHexDirDx[y & 1][d]);
  u16 ny = static_cast<u16>(y + kHexDirDy[d]);
  if (nx >= MAP_SIZE || ny >= MAP_SIZE) return 0;
  x = nx;
  y = ny;
  return 1;
}

void GetNeighbourCells(u16 x, u16 y, CellInfo out[HEXDIR_COUNT]) {
  for (unsigned i = 0; i < HEXDIR_COUNT; ++i) {
    CellInfo& c = out[i];
    u16 nx = x, ny = y;
    if (x < MAP_SIZE && y < MAP_SIZE && GetNeighbourCell(nx, ny, i)) {
      GetCellInfo(nx, ny, c);
      c.x = nx;
      c.y = ny;
    } else {
      c.x = c.y = c.terrain = c.party = c.site = NO_INDEX;
      for (u16& m : c.layerMasks) m = NO_INDEX;
      c.partyRecord = nullptr;
      c.weaponRecord = nullptr;
      c.siteRecord = nullptr;
    }
    c.roads = 0;
  }
}

void GetCellInfo(u16 x, u16 y, CellInfo& out) {
  // The cell is read unchecked: x and y must be on the map, as GetNeighbourCells ensures.
  const MapCell cell = *GetMapCell(x, y);
  out.terrain = cell.terrain;
  for (int k = 0; k < LAYER_COUNT; ++k) out.layerMasks[k] = cell.detect[k];
  out.site = cell.site;
  out.siteRecord = cell.site < SITE_COUNT ? GetSiteTable() + cell.site : nullptr;
  if (!out.siteRecord) out.site = NO_INDEX;
  // The party number stays even when no record is found, so test partyRecord before using it.
  out.party = cell.party;
  FillCellPartyInfo(cell.party, out.partyRecord, out.weaponRecord);
}

int FillCellPartyInfo(u16 party, PartyRecord*& partyRecord, WeaponRecord*& weaponRecord) {
  partyRecord = nullptr;
  weaponRecord = nullptr;
  if (party >= PARTY_COUNT) return 0;
  PartyRecord* p = GetPartyTable() + party;
  u16 weapon = p->weapon;
  if (weapon >= WEAPON_COUNT) return 0;  // a cell word naming an emptied slot
  partyRecord = p;
  weaponRecord = GetWeaponTable() + weapon;
  return 1;
}

u16 GetHexDistance(u16 x1, u16 y1, u16 x2, u16 y2) {
  int dx = x1 > x2 ? x1 - x2 : x2 - x1;
  int dy = y1 > y2 ? y1 - y2 : y2 - y1;
  // Each row crossed may also carry the step one column sideways for free; which rows do depends
  // on the direction and the parity of the first row.
  bool roundUp = (y1 & 1) ? x1 < x2 : x1 > x2;
  // From (2,1) to (4,4), dx 2 and dy 3 round up to 2 free columns: 3 steps. From (2,2) to (4,5)
  // only 1 is free: 4 steps.
  int free = roundUp ? (dy + 1) / 2 : dy / 2;
  return static_cast<u16>(dx < free ? dy : dx + dy - free);
}
