/*
 * Holds the single selection and walk state, hands out typed views of the shared work area, and
 * answers which cell a command acts on. A selection starts at the start cell with saved copy 0;
 * after a walk the destination and copy 1 take over, so commands read the cells as they were
 * before the party was written there. The party records are the authority on positions: the repair
 * pass corrects the map's party links from them.
 */
#include "model/action_state.h"

#include "model/command_availability.h"
#include "model/hex.h"
#include "model/tables.h"

namespace {

// The values go by position, so a field added to or moved within ActionState must be matched here.
ActionState g_state = {NO_INDEX, NO_NATION, NO_CELL, NO_CELL, NO_CELL, NO_CELL, NO_CELL, NO_CELL,
                       MOVE_STATE_IDLE, ACTION_MODE_MOVE, NO_INDEX, NO_NATION, NO_CELL, NO_CELL, 0, 0};
ActionWalkState g_walk = {};

}  // namespace

ActionState* GetActionState() { return &g_state; }
ActionWalkState* GetActionWalkState() { return &g_walk; }

MoveStep* GetPathSteps() { return reinterpret_cast<MoveStep*>(GetWorkArea() + PATH_BUFFER_OFFSET); }

MapCell* GetSavedCell(int copy) { return reinterpret_cast<MapCell*>(GetWorkArea()) + (copy ? 1 : 0); }

// The target fields, the battle seed and the walk state keep their values even when full is set.
void ResetActionState(int full) {
  if (full) RepairCellPartyLinks();
  ActionState& s = g_state;
  s.selectedParty = NO_INDEX;
  s.selectedNation = NO_NATION;
  s.startX = s.startY = s.destX = s.destY = s.endX = s.endY = NO_CELL;
  s.moveState = MOVE_STATE_IDLE;
  s.actionMode = ACTION_MODE_MOVE;
  if (full) {
    s.surrenderAnswer = 0;
    SetCandidateMarksShown(0);  // the command that showed them is over
  }
}

void RepairCellPartyLinks() {
  MapCell* cells = GetMapCells();
  PartyRecord* parties = GetPartyTable();
  for (int i = 0; i < MAP_CELLS; ++i) {
    u16 p = cells[i].party;
    if (p == NO_INDEX) continue;
    if (p >= PARTY_COUNT) {  // names no slot at all
      cells[i].party = NO_INDEX;
      continue;
    }
    const PartyRecord& party = parties[p];
    if (party.weapon >= WEAPON_COUNT || (party.status & (PARTYST_ABOARD | PARTYST_STOWED))) {
      cells[i].party = NO_INDEX;
      continue;
    }
    const int x = i % MAP_SIZE, y = i / MAP_SIZE;
    if (party.x == x && party.y == y) continue;
    cells[i].party = NO_INDEX;
    // This overwrites whatever the party's own cell named. If that cell comes later in the loop,
    // the new link is checked again and passes, because the position now agrees.
    if (IsOnMap(party.x, party.y)) GetMapCell(party.x, party.y)->party = p;
  }
}

const MapCell* GetCommandCell(u16& x, u16& y) {
  const ActionState& s = g_state;
  if (s.moveState != MOVE_STATE_WALKED || (s.startX == s.destX && s.startY == s.destY)) {
    x = s.startX;
    y = s.startY;
    return GetSavedCell(0);
  }
  x = s.destX;
  y = s.destY;
  return GetSavedCell(1);
}

void GetCommandTargetInfo(CellInfo& out) {
  u16 x = 0, y = 0;
  const MapCell cell = *GetCommandCell(x, y);
  out.x = x;
  out.y = y;
  out.terrain = cell.terrain;
  out.roads = cell.roads;
  for (int k = 0; k < LAYER_COUNT; ++k) out.layerMasks[k] = cell.detect[k];
  // The indices come from the saved copy but are checked against the live tables, so a site or
  // party emptied since then reads as NO_INDEX.
  out.site = cell.site < SITE_COUNT && GetSiteTable()[cell.site].type != NO_INDEX ? cell.site : NO_INDEX;
  out.siteRecord = out.site != NO_INDEX ? GetSiteTable() + out.site : nullptr;
  out.party = cell.party < PARTY_COUNT && GetPartyTable()[cell.party].weapon < WEAPON_COUNT ? cell.party : NO_INDEX;
  out.partyRecord = nullptr;
  out.weaponRecord = out.party != NO_INDEX ? GetWeaponTable() + GetPartyTable()[out.party].weapon : nullptr;
}

int FindPartyOnCell(u16 x, u16 y) {
  const PartyRecord* parties = GetPartyTable();
  for (int i = 0; i < PARTY_COUNT; ++i) {
    const PartyRecord& p = parties[i];
    if (p.weapon < WEAPON_COUNT && p.x == x && p.y == y &&
        !(p.status & (PARTYST_ABOARD | PARTYST_STOWED | PARTYST_HANGAR))) {
      return i;
    }
  }
  return -1;
}

int IsMissileFlightOver(u16 party) {
  if (party >= PARTY_COUNT) return 1;
  const PartyRecord& p = GetPartyTable()[party];
  if (GetHexDistance(p.x, p.y, p.targetX, p.targetY) == 1) return 1;
  // Without a marked party the missile flies at a fixed cell, and only the distance test above
  // ends the flight.
  const u16 target = p.transportMark;
  if (target == NO_INDEX) return 0;
  if (target >= PARTY_COUNT) return 1;
  const PartyRecord& t = GetPartyTable()[target];
  if (t.weapon >= WEAPON_COUNT || (t.status & (PARTYST_ABOARD | PARTYST_STOWED | PARTYST_HANGAR))) return 1;
  if (!IsOnMap(t.x, t.y)) return 1;
  // Parties are numbered in blocks per nation, counted from 1, while the detection bits count from
  // 0: nation 3 tests bit 2. The flight is over once the missile's nation no longer detects the
  // target in its layer.
  const u16 nation = static_cast<u16>(party / PARTIES_PER_NATION + 1);
  const u16 layer = GetWeaponTable()[t.weapon].domain;
  return !((GetMapCell(t.x, t.y)->detect[layer < LAYER_COUNT ? layer : 0] >> (nation - 1)) & 1);
}
