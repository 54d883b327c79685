#include "model/action_state.h"

#include "model/hex.h"
#include "model/tables.h"

namespace {

ActionState g_state = {NO_INDEX, NO_NATION, NO_CELL, NO_CELL, NO_CELL, NO_CELL, NO_CELL, NO_CELL,
                       MOVE_STATE_IDLE, ACTION_MODE_MOVE, NO_INDEX, NO_NATION, NO_CELL, NO_CELL, 0, 0};
ActionWalkState g_walk = {};

}  // namespace

ActionState* GetActionState() { return &g_state; }
ActionWalkState* GetActionWalkState() { return &g_walk; }

MoveStep* GetPathSteps() { return reinterpret_cast<MoveStep*>(GetWorkArea() + PATH_BUFFER_OFFSET); }

MapCell* GetSavedCell(int copy) { return reinterpret_cast<MapCell*>(GetWorkArea()) + (copy ? 1 : 0); }

void ResetActionState(int full) {
  if (full) RepairCellPartyLinks();
  ActionState& s = g_state;
  s.selectedParty = NO_INDEX;
  s.selectedNation = NO_NATION;
  s.startX = s.startY = s.destX = s.destY = s.endX = s.endY = NO_CELL;
  s.moveState = MOVE_STATE_IDLE;
  s.actionMode = ACTION_MODE_MOVE;
  if (full) s.surrenderAnswer = 0;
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
    if (IsOnMap(party.x, party.y)) GetMapCell(party.x, party.y)->party = p;
  }
}
