/*
 * Keeps, in the detect words of the map cells, which nations see a cell on each layer.
 * MarkNationVisibility walks a nation's sites and parties and passes their ranges to
 * MarkVisibility, which paints a hexagon row by row. Marking only sets bits and no viewer's share
 * can be taken out alone, so both recalculations clear first and then mark again from the tables.
 * Marks carry the viewer's alliance mask, so allies share sight; the queries only test bits.
 */
#include "model/fog.h"

#include <algorithm>

#include "model/nations.h"
#include "model/tables.h"

namespace {

u16 AllianceMask(unsigned nation) {
  const NationRecord* n = GetNationRecord(nation);
  return n ? n->alliance : 0;
}

// How far a row dy rows away reaches to the left and right of x within range r: the rows in
// between carry sideways steps for free, half of them each way, the odd one by the row's parity.
void RowReach(int y, int dy, int r, int& left, int& right) {
  // With r 2, dy 1 and an odd y this gives left 1 and right 2, the four cells of that row; an even
  // y mirrors it to 2 and 1. The caller keeps dy within r, so neither reach turns negative.
  int roundUpRight = (y & 1) ? (dy + 1) / 2 : dy / 2;
  int roundUpLeft = (y & 1) ? dy / 2 : (dy + 1) / 2;
  left = r - dy + roundUpLeft;
  right = r - dy + roundUpRight;
}

void MarkFromType(int x, int y, u16 weapon, u16 mask) {
  if (weapon >= WEAPON_COUNT) return;
  const WeaponRecord& w = GetWeaponTable()[weapon];
  u16 ranges[LAYER_COUNT];
  for (int k = 0; k < LAYER_COUNT; ++k) ranges[k] = w.sight[k];
  MarkVisibility(x, y, ranges, mask);
}

}  // namespace

int IsFogOfWarOn() { return GetGameState()->fog != 0; }

void RecalcVisibility() {
  MapCell* cells = GetMapCells();
  const bool fog = IsFogOfWarOn();
  for (int i = 0; i < MAP_CELLS; ++i) {
    for (int k = 0; k < LAYER_COUNT; ++k) {
      // A word of 0xFE05 becomes 0xFE00 with fog on and 0xFFFF with fog off.
      u16 word = cells[i].detect[k];
      cells[i].detect[k] = fog ? static_cast<u16>(word & ~DETECT_ALL_NATIONS) : static_cast<u16>(word | DETECT_ALL_NATIONS);
    }
  }
  if (!fog) return;
  for (unsigned n = 1; n <= NATION_COUNT; ++n) MarkNationVisibility(n);
}

void MarkNationVisibility(unsigned nation) {
  if (!IsNationInPlay(nation)) return;
  const u16 mask = AllianceMask(nation);
  const SiteRecord* sites = GetSiteTable();
  for (int i = 0; i < SITE_COUNT; ++i) {
    const SiteRecord& s = sites[i];
    // An empty slot, another nation's site or one with durability 0 adds no sight.
    if (s.type == NO_INDEX || s.owner != nation || s.durability == 0) continue;
    u16 ranges[LAYER_COUNT];
    for (int k = 0; k < LAYER_COUNT; ++k) ranges[k] = s.params[k];
    MarkVisibility(s.x, s.y, ranges, mask);
  }
  // The slot count comes from the file: never beyond the nation's 200 slots.
  const int slots = std::min<int>(GetNationRecord(nation)->partySlots, PARTIES_PER_NATION);
  const PartyRecord* parties = GetPartyTable() + (nation - 1) * PARTIES_PER_NATION;
  for (int i = 0; i < slots; ++i) {
    const PartyRecord& p = parties[i];
    if (IsPartyOnMap(p)) MarkFromType(p.x, p.y, p.weapon, mask);
  }
}

void MarkVisibility(int x, int y, const u16 ranges[LAYER_COUNT], u16 mask) {
  if (!IsFogOfWarOn() || !IsOnMap(x, y)) return;
  mask &= DETECT_ALL_NATIONS;
  MapCell* cells = GetMapCells();
  for (int k = 0; k < LAYER_COUNT; ++k) {
    const int r = ranges[k];
    // Rows and columns are clamped to the map, so a hexagon at the edge is cut off and does not
    // wrap into the next row. Range 0 still marks the centre cell.
    for (int row = std::max(y - r, 0); row <= std::min(y + r, MAP_SIZE - 1); ++row) {
      int left, right;
      RowReach(y, row > y ? row - y : y - row, r, left, right);
      int last = std::min(x + right, MAP_SIZE - 1);
      for (int col = std::max(x - left, 0); col <= last; ++col) cells[row * MAP_SIZE + col].detect[k] |= mask;
    }
  }
}

void RevealAlongPath(u16 weapon, u16 mode, u16 startX, u16 startY, const MoveStep* steps, u32 count, u16 endX,
                     u16 endY) {
  if (weapon >= WEAPON_COUNT) return;
  const u16 mask = AllianceMask(GetGameState()->nation);
  // A type that turns into another and cannot move in this mode sees with the earlier of the two
  // types on the way and with the later one where it stands.
  u16 pathType = weapon, endType = weapon;
  const WeaponRecord& w = GetWeaponTable()[weapon];
  // Types 12 and 30 that turn into each other give path type 12 and end type 30, whichever of the
  // two was passed in.
  if (w.transform < WEAPON_COUNT && mode < ARMAMENT_MODE_COUNT && w.modes[mode].movement == 0) {
    pathType = std::min<u16>(weapon, w.transform);
    endType = std::max<u16>(weapon, w.transform);
  }
  int x = startX, y = startY;
  for (u32 i = 0; i < std::min<u32>(count, MAX_PATH_STEPS); ++i) {
    x += steps[i].dx;
    y += steps[i].dy;
    // Steps are relative, so once one leaves the map the rest are dropped; the end cell is still
    // marked below.
    if (!IsOnMap(x, y)) break;
    MarkFromType(x, y, pathType, mask);
  }
  MarkFromType(endX, endY, endType, mask);
}

void RecalcVisibilityForCurrentNation() {
  if (!IsFogOfWarOn()) return;
  const u16 side = AllianceMask(GetGameState()->nation) & DETECT_ALL_NATIONS;
  MapCell* cells = GetMapCells();
  for (int i = 0; i < MAP_CELLS; ++i) {
    for (int k = 0; k < LAYER_COUNT; ++k) cells[i].detect[k] = static_cast<u16>(cells[i].detect[k] & ~side);
  }
  // The bits of the whole side were cleared, so each of its nations must look again: side 0x005
  // marks from nations 1 and 3.
  for (unsigned n = 1; n <= NATION_COUNT; ++n) {
    if (side & (1u << (n - 1))) MarkNationVisibility(n);
  }
}

int IsCellVisibleToNation(u16 x, u16 y, unsigned nation, u16 layer) {
  // This answer comes before the map test, so with fog off even a cell off the map counts as
  // visible.
  if (!IsFogOfWarOn()) return 1;
  if (!IsOnMap(x, y)) return 0;
  const u16 mask = AllianceMask(nation);
  const MapCell* c = GetMapCell(x, y);
  if (layer == ANY_LAYER) {
    for (int k = 0; k < LAYER_COUNT; ++k) {
      if (c->detect[k] & mask) return 1;
    }
    return 0;
  }
  return layer < LAYER_COUNT && (c->detect[layer] & mask) != 0;
}

int IsCellVisibleToNationPacked(u32 cell, unsigned nation) {
  return IsCellVisibleToNation(static_cast<u16>(cell & 0xFFFF), static_cast<u16>(cell >> 16), nation, ANY_LAYER);
}

int IsPartyOnMap(const PartyRecord& party) {
  return party.weapon < WEAPON_COUNT && !(party.status & (PARTYST_ABOARD | PARTYST_STOWED | PARTYST_HANGAR));
}

int IsPartyDetectedBy(unsigned nation, u16 party) {
  if (party >= PARTY_COUNT || !GetNationRecord(nation)) return 0;
  const PartyRecord& p = GetPartyTable()[party];
  if (!IsPartyOnMap(p) || !IsOnMap(p.x, p.y)) return 0;
  // The domain is capped at the last layer to stay inside detect. There is no fog test here: with
  // fog off the result rests on RecalcVisibility having set every nation's bit.
  u16 layer = std::min<u16>(GetWeaponTable()[p.weapon].domain, LAYER_COUNT - 1);
  return (GetMapCell(p.x, p.y)->detect[layer] >> (nation - 1)) & 1;
}
