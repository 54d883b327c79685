/*
 * Decides what the viewing nation sees and turns that into one display record for each map cell.
 * IsCellSeen is the gate: UpdateCellViewRecords asks it once for the cell as a whole and again for
 * the layer of the party standing there before copying that party's data. The recomputation reads
 * the party, site, weapon and move-grid tables and writes only the view records. Candidate bits
 * belong to the command rules, so they survive it until ClearMapMarks removes them.
 */
#include "model/cell_view.h"

#include "model/action_state.h"
#include "model/driver_flags.h"
#include "model/hex.h"
#include "model/move_range.h"
#include "model/nations.h"
#include "model/orders.h"
#include "model/unit_types.h"

int IsCellSeen(const MapCell& cell, u16 layer) {
  const GameStateRecord& g = *GetGameState();
  // A strict replay checks another machine's person against what that person saw: the acting
  // nation's view, not this machine's.
  const unsigned nation = IsStrictReplay() ? GetActionState()->selectedNation
                          : g.turn == 1    ? GetUserNation()
                                           : g.viewNation;
  // Each nation owns one bit of the detection masks, nation 1 bit 0 and nation 3 bit 2 (value 4).
  // A viewer outside 1..NATION_COUNT has no bit, so only the moving-party rule below can still
  // show the cell to it.
  if (nation >= 1 && nation <= NATION_COUNT) {
    const u16 bit = static_cast<u16>(1u << (nation - 1));
    if (layer == NO_INDEX) {
      for (int k = 0; k < LAYER_COUNT; ++k) {
        if (cell.detect[k] & bit) return 1;
      }
    } else if (layer < LAYER_COUNT && (cell.detect[layer] & bit)) {
      return 1;
    }
  }
  const u16 party = cell.party;
  if (party >= PARTY_COUNT || IsInputBlocked()) return 0;
  const PartyRecord& p = GetPartyTable()[party];
  return p.weapon < WEAPON_COUNT && (p.status & PARTYST_MOVING) && IsAllied(GetPartyNation(party), GetUserNation());
}

void UpdateCellViewRecords() {
  const PartyRecord* parties = GetPartyTable();
  const MoveGridCell* grid = GetMoveGrid();
  const int blocked = IsInputBlocked();
  for (int y = 0; y < MAP_SIZE; ++y) {
    for (int x = 0; x < MAP_SIZE; ++x) {
      CellViewRecord& v = *GetCellViewRecord(x, y);
      const MapCell& cell = *GetMapCell(x, y);
      // Keeping only the candidate bit also drops the old electronic-warfare range, so the early
      // returns after this loop leave no stale range on the map.
      v.flags = static_cast<u8>(v.flags & CELLVIEW_CANDIDATE);
      v.weapon = NO_INDEX;
      v.nation = 0;
      v.strength = 0;
      if (IsCellSeen(cell, NO_INDEX)) {
        if (cell.site < SITE_COUNT && GetSiteTable()[cell.site].type != NO_INDEX) {
          const SiteRecord& s = GetSiteTable()[cell.site];
          for (int i = 0; i < SITE_STOCK_COUNT; ++i) {
            if (s.stock[i] != NO_INDEX) v.flags |= CELLVIEW_HOLDS;
          }
          if (s.fielded & 1) v.flags |= CELLVIEW_ACTED;
        }
        v.flags |= CELLVIEW_SEEN;
        const u16 party = cell.party;
        if (party < PARTY_COUNT && parties[party].weapon < WEAPON_COUNT) {
          const PartyRecord& p = parties[party];
          // Detection on some other layer is not enough to show a party: a cell seen on the ground
          // layer alone is marked seen, yet a party of another domain on it stays hidden.
          if (IsCellSeen(cell, GetWeaponTable()[p.weapon].domain)) {
            v.nation = GetPartyNation(party);
            // A fielded party still reports its nation and strength, but the weapon stays
            // NO_INDEX.
            if (!(p.status & PARTYST_FIELDED)) v.weapon = p.weapon;
            if (p.status & PARTYST_ACTED) v.flags |= CELLVIEW_ACTED;
            v.strength = p.strength;
            if (p.status & PARTYST_CARRYING) v.flags |= CELLVIEW_CARRIES;
          }
        }
      }
      if (grid[y * MAP_SIZE + x].mark != MOVE_MARK_NONE && !blocked) v.flags |= CELLVIEW_REACHABLE;
    }
  }
  const u16 selected = GetActionState()->selectedParty;
  if (selected >= PARTY_COUNT || parties[selected].weapon >= WEAPON_COUNT) return;
  const PartyRecord& s = parties[selected];
  if (GetPartyNation(selected) != GetUserNation() || GetWeaponTable()[s.weapon].category != CATEGORY_EW_AIRCRAFT) return;
  for (int y = 0; y < MAP_SIZE; ++y) {
    for (int x = 0; x < MAP_SIZE; ++x) {
      CellViewRecord& v = *GetCellViewRecord(x, y);
      if (GetHexDistance(s.x, s.y, x, y) <= 4) {
        v.flags |= CELLVIEW_EW_RANGE;
      } else {
        v.flags = static_cast<u8>(v.flags & ~CELLVIEW_EW_RANGE);
      }
    }
  }
}

void ClearMapMarks() {
  CellViewRecord* v = GetCellViewTable();
  for (int i = 0; i < MAP_CELLS; ++i) v[i].flags = static_cast<u8>(v[i].flags & ~CELLVIEW_CANDIDATE);
}
