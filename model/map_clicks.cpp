/*
 * Turns map clicks into the stages of one party's move, idle, selected, walked and idle again,
 * with moveState in the shared action state deciding which handler accepts a click.
 * MapClickDispatcher starts a selection with BeginPartyMove when idle and otherwise tries
 * ClickWithPartySelected, then ClickToConfirm. Saved cells 0 and 1 keep the start and destination
 * cells as they were before the walk, and confirming and cancelling both depend on those copies.
 * ShowPartyMoveArea has to fill the shared move grid before a walk, because the path and its cost
 * are read from there.
 */
#include "model/map_clicks.h"

#include <algorithm>
#include <vector>

#include "model/action_state.h"
#include "model/attack.h"
#include "model/capture.h"
#include "model/cell_view.h"
#include "model/command_availability.h"
#include "model/commands.h"
#include "model/driver_flags.h"
#include "model/fog.h"
#include "model/fuel.h"
#include "model/game_outcome.h"
#include "model/game_start.h"
#include "model/hex.h"
#include "model/host.h"
#include "model/move_range.h"
#include "model/nations.h"
#include "model/orders.h"
#include "model/selection.h"
#include "model/site_weapons.h"
#include "model/tables.h"
#include "model/transport_goal.h"
#include "model/victory.h"

namespace {

// Null for an index past the table and for a slot whose weapon is out of range, so a second call
// after ClearPartyRecord or a command tells whether the party still exists.
PartyRecord* PartyOf(u16 party) {
  return party < PARTY_COUNT && GetPartyTable()[party].weapon < WEAPON_COUNT ? GetPartyTable() + party : nullptr;
}

ActionState& State() { return *GetActionState(); }

bool IsAt(u16 x, u16 y, u16 cx, u16 cy) { return x == cx && y == cy; }

// The map test comes first, so an off-map click is simply unmarked and no view record is looked up
// for it.
bool HasCandidateMark(u16 x, u16 y) {
  return IsOnMap(x, y) && (GetCellViewRecord(x, y)->flags & CELLVIEW_CANDIDATE) != 0;
}

// Shared ending of a plain move and of a move that leads into an attack. It expects startX,
// startY, endX, endY and the walk's length and cost to be set, and does nothing when the selected
// party has no record left.
void EndMoveCommon(bool forAttack) {
  ActionState& a = State();
  ActionWalkState& w = *GetActionWalkState();
  const u16 party = a.selectedParty;
  PartyRecord* p = PartyOf(party);
  if (!p) return;
  GameHost& host = GetGameHost();
  const bool missile = (p->flags & PARTYFL_AUTO) != 0;
  // A fielded site weapon goes back into its site and is not placed on the map. A missile that is
  // attacking keeps its record until its flight is over. The remaining cases store the new
  // position and mark the party as having acted.
  if (p->status & PARTYST_FIELDED) {
    ReturnSiteWeaponParty(party);
  } else if (missile && forAttack) {
    if (IsMissileFlightOver(party)) ClearPartyRecord(party);
  } else {
    host.StopMoveSound();
    RevealAlongPath(p->weapon, p->mode, a.startX, a.startY, GetPathSteps(), w.pathLength, a.endX, a.endY);
    p->status = static_cast<u16>((p->status | PARTYST_ACTED) & ~PARTYST_MOVING);
    p->x = a.endX;
    p->y = a.endY;
    if (!missile) {
      MoveCarriedParties(party);
    } else if (IsMissileFlightOver(party)) {
      ClearPartyRecord(party);
    }
    PlacePartiesOnCells();
  }
  // The start cell is cleared only if it still names this party; a carrier or other occupant put
  // back during the walk must stay.
  if (IsOnMap(a.startX, a.startY) && GetMapCell(a.startX, a.startY)->party == party) {
    GetMapCell(a.startX, a.startY)->party = NO_INDEX;
  }
  // Looked up again because the branches above may have cleared the record; a party that is gone
  // must not be written into the end cell or charged fuel.
  const bool exists = PartyOf(party) != nullptr;
  if (exists && IsOnMap(a.endX, a.endY)) {
    DetachParty();
    GetMapCell(a.endX, a.endY)->party = party;
  }
  // An attack is charged by the number of path steps, a plain move by the grid's total cost for
  // the cell reached.
  if (exists) ChargeMoveFuel(party, static_cast<u16>(forAttack ? w.pathLength : w.finalCost));
  if (!forAttack) CheckTransportArrival();
  SelectCell(a.endX, a.endY, 1);
}

// Attack, fire, merge and accommodate on a clicked target; confirm: after a walk.
int RunTargetClick(u16 party, u16 x, u16 y, bool confirm) {
  ActionState& a = State();
  GameHost& host = GetGameHost();
  const bool blocked = IsInputBlocked();
  const u32 mode = a.actionMode;
  // Only a fire command given without a walk may aim at a cell with no party; the other cases need
  // a valid target here.
  if (mode != ACTION_MODE_FIRE || confirm) {
    if (!PartyOf(party)) {
      if (IsStrictReplay()) NoteReplayRefused();  // a peer's action on a cell with nobody to act on
      return 0;
    }
  }
  // Candidate marks bind the user's clicks and strict replays. With input blocked outside a strict
  // replay, the mark is not required.
  if ((!blocked || IsStrictReplay()) && !HasCandidateMark(x, y)) {
    if (IsStrictReplay()) NoteReplayRefused();
    return 0;
  }
  a.targetParty = PartyOf(party) ? party : u16{NO_INDEX};
  a.targetNation = PartyOf(party) ? GetPartyNation(party) : u16{NO_NATION};
  a.targetX = x;
  a.targetY = y;
  host.SetCommandWindowVisible(0);
  // The selection and start cell are copied before the command runs, because they are needed
  // afterwards to repair the start cell.
  const u16 selected = a.selectedParty;
  const bool fielded = PartyOf(selected) && (GetPartyTable()[selected].status & PARTYST_FIELDED);
  const u16 startX = a.startX, startY = a.startY;
  int ran = 0;
  if (mode == ACTION_MODE_ATTACK || mode == ACTION_MODE_FIRE) {
    host.ShowToolWindows(0);
    ran = mode == ACTION_MODE_ATTACK ? ExecAttackCommand() : ExecFireCommand();
    host.ShowToolWindows(1);
    if (!ran) host.SetCommandWindowVisible(1);
    // A site weapon party has gone back into its site: the cell names whom it named before.
    if (ran && confirm && fielded && IsOnMap(startX, startY)) {
      GetMapCell(startX, startY)->party = GetSavedCell(0)->party;
    }
  } else if (mode == ACTION_MODE_MERGE) {
    ran = ExecMergeCommand();
  } else {
    ran = ExecTakeAboard();
  }
  if (mode != ACTION_MODE_ACCOMMODATE && !IsGameOver()) EvaluateVictory();
  return ran;
}

// confirm: the click on the cell walked to.
int RunBombClick(u16 x, u16 y, bool confirm) {
  ActionState& a = State();
  GameHost& host = GetGameHost();
  if ((!IsInputBlocked() || IsStrictReplay()) && !HasCandidateMark(x, y)) {
    if (IsStrictReplay()) NoteReplayRefused();
    return 0;
  }
  const u16 party = a.selectedParty;
  ClearMoveGrid();
  a.actionMode = ACTION_MODE_BOMB;
  // BeginPartyMove sets the destination but not the end cell, so for bombing without a walk this
  // copy replaces an end cell left from an earlier move.
  a.endX = a.destX;
  a.endY = a.destY;
  host.SetCommandWindowVisible(0);
  EndPartyMove();
  // Ending the move points the target at the destination; the bombs fall on the clicked cell.
  a.targetX = x;
  a.targetY = y;
  DestroySite();
  if (IsGameOver()) {
    ResetActionState(1);
    return 1;
  }
  ClearMapMarks();
  SetCandidateMarksShown(0);
  UseMoveFuel(party);
  // The computer's bombing ends its move here: the move's fuel is paid above, once; the parties
  // it brought to their goal are delivered.
  if (confirm && IsInputBlocked() && CheckTransportArrival()) {
    EvaluateVictory();
    if (IsGameOver()) {
      ResetActionState(1);
      return 1;
    }
  }
  host.SyncEndOfAction();
  ResetActionState(1);
  host.RedrawMap();
  RefreshAllToolWindows();
  return 1;
}

// Finishes the walked move, then lets victory be judged on the new position. The game-over test is
// repeated because either step may have decided the game, and a decided game skips the
// synchronisation.
int Confirm() {
  FinishPartyMove();
  if (IsGameOver()) {
    ResetActionState(1);
    return 1;
  }
  EvaluateVictory();
  if (IsGameOver()) return 1;
  GetGameHost().SyncEndOfAction();
  State().moveState = MOVE_STATE_IDLE;
  ResetActionState(1);
  return 1;
}

}  // namespace

void ClearMoveGrid() {
  ClearMoveGridCosts(GetMoveGrid());
  ResetMoveGridMarks(GetMoveGrid());
}

// The allowance is the smaller of the mode's movement and the fuel: with movement 6 and fuel 4 the
// party reaches cells costing up to 4. A mode beyond the table falls back to mode 0, and an
// invalid party or cell leaves the grid untouched.
void ShowPartyMoveArea(u16 party, u16 x, u16 y) {
  const PartyRecord* p = PartyOf(party);
  if (!p || !IsOnMap(x, y)) return;
  const WeaponRecord& w = GetWeaponTable()[p->weapon];
  const u16 movement = w.modes[p->mode < ARMAMENT_MODE_COUNT ? p->mode : 0].movement;
  MoveRequest request{};
  request.grid = GetMoveGrid();
  request.startX = x;
  request.startY = y;
  request.weapon = &w;
  request.allowance = std::min(movement, p->fuel);
  request.nation = GetPartyNation(party);
  ComputeMoveRange(request);
}

// Refuses unless the dialogue is idle and the party belongs to the nation on turn and has not
// acted, is deployed and is not broken. Nothing is changed before the last of these tests passes.
int BeginPartyMove(u16 party, u16 x, u16 y) {
  ActionState& a = State();
  PartyRecord* p = PartyOf(party);
  if (a.moveState != MOVE_STATE_IDLE || !p || !IsOnMap(x, y)) return 0;
  if (GetPartyNation(party) != GetGameState()->nation) return 0;
  if (p->status & (PARTYST_ACTED | PARTYST_UNDEPLOYED | PARTYST_BROKEN)) return 0;
  if (!IsInputBlocked() && (p->flags & PARTYFL_AUTO)) return 0;  // only the computer flies missiles
  ActionWalkState& w = *GetActionWalkState();
  // Reset here so that a command given before any walk finds a path of no steps and no cost, not
  // the previous move's figures.
  w.pathLength = 0;
  w.finalCost = 0;
  a.moveState = MOVE_STATE_SELECTED;
  a.actionMode = ACTION_MODE_MOVE;
  a.selectedParty = party;
  a.selectedNation = GetPartyNation(party);
  a.startX = a.destX = x;
  a.startY = a.destY = y;
  *GetSavedCell(0) = *GetMapCell(x, y);
  // The cell was copied to saved cell 0 first, since this write replaces its occupant when the
  // party comes out of a carrier or site. CancelAction restores from that copy.
  GetMapCell(x, y)->party = party;
  p->status |= PARTYST_MOVING;
  GetGameHost().StartMoveSound(party);
  return 1;
}

int ClickWithPartySelected(u16 party, u16 x, u16 y) {
  ActionState& a = State();
  if (a.moveState != MOVE_STATE_SELECTED || !IsOnMap(x, y)) return 0;
  GameHost& host = GetGameHost();
  switch (a.actionMode) {
    case ACTION_MODE_ATTACK:
    case ACTION_MODE_FIRE:
    case ACTION_MODE_MERGE:
    case ACTION_MODE_ACCOMMODATE:
      RunTargetClick(party, x, y, false);
      return 0;
    case ACTION_MODE_BOMB:
      RunBombClick(x, y, false);
      return 0;
    case ACTION_MODE_REARM:
      return 0;
    default:
      break;
  }
  const u16 selected = a.selectedParty;
  const bool onStart = IsAt(x, y, a.startX, a.startY);
  const PartyRecord* there = PartyOf(party);
  u16 nation = there ? GetPartyNation(party) : u16{NO_NATION};
  // The start cell names the selected party since BeginPartyMove; if it was empty before that, it
  // counts as free.
  if (onStart && GetSavedCell(0)->party == NO_INDEX) nation = NO_NATION;
  const u16 layer = there ? GetWeaponTable()[there->weapon].domain : u16{ANY_LAYER};
  // An occupant the current nation cannot see counts as nobody, so the click is handled as a walk
  // to a free cell and the meeting is left to WalkMovePath.
  if (!IsCellVisibleToNation(x, y, GetGameState()->nation, layer)) nation = NO_NATION;
  const bool ownStart = a.actionMode == ACTION_MODE_MOVE && GetSavedCell(0)->party == selected && onStart;
  // A visible occupant makes the cell a destination only if the party can stow, land or load
  // there. The start cell is exempt when the party itself stood on it.
  if (nation != NO_NATION && !ownStart) {
    if (!IsCellInMoveRange(x, y)) return 0;
    const u16 oldX = a.destX, oldY = a.destY;
    a.destX = x;
    a.destY = y;
    *GetSavedCell(1) = *GetMapCell(x, y);
    // The state and destination are set provisionally because the two checks below receive only
    // the party number; both are put back when the checks refuse.
    a.moveState = MOVE_STATE_WALKED;
    if (!CanStowOrLand(selected) && !CanLoad(selected)) {
      a.destX = oldX;
      a.destY = oldY;
      a.moveState = MOVE_STATE_SELECTED;
      return 0;
    }
    a.endX = x;
    a.endY = y;
  } else {
    if (!IsCellInMoveRange(x, y)) return 0;
    a.destX = a.endX = x;
    a.destY = a.endY = y;
    a.moveState = MOVE_STATE_WALKED;
    *GetSavedCell(1) = *GetMapCell(x, y);
  }
  host.SetCommandWindowVisible(0);
  // Zero means no encounter, which includes a path without steps, and leaves the party waiting for
  // confirmation. After an encounter the move is already finished and this function returns 0.
  if (!WalkMovePath()) {
    ResetMoveGridMarks(GetMoveGrid());
    host.SetCommandWindowVisible(0);
    return 1;
  }
  host.SyncEndOfAction();
  host.SetCommandWindowVisible(0);
  return 0;
}

int ClickToConfirm(u16 party, u16 x, u16 y) {
  ActionState& a = State();
  if (a.moveState != MOVE_STATE_WALKED || !IsOnMap(x, y)) return 0;
  switch (a.actionMode) {
    case ACTION_MODE_MOVE: {
      const u16 selected = a.selectedParty;
      if (IsAt(a.endX, a.endY, a.startX, a.startY)) {
        // Confirming without having left the start needs a cell that was empty or held the party
        // itself. A party still standing on its carrier's cell cannot end its move there.
        const u16 held = GetSavedCell(0)->party;
        if (!IsAt(x, y, a.startX, a.startY) || (held != NO_INDEX && held != selected)) return 0;
      } else if (!IsAt(x, y, a.endX, a.endY) || GetSavedCell(1)->party != NO_INDEX) {
        // A destination that held another party before the walk cannot be confirmed as a plain
        // stop.
        return 0;
      }
      return Confirm();
    }
    case ACTION_MODE_ATTACK:
    case ACTION_MODE_FIRE:
    case ACTION_MODE_MERGE:
    case ACTION_MODE_ACCOMMODATE:
      return RunTargetClick(party, x, y, true);
    case ACTION_MODE_BOMB:
      return RunBombClick(x, y, true);
    default:
      if (!IsAt(x, y, a.endX, a.endY)) return 0;
      return Confirm();
  }
}

// Carries the party number from cell to cell, remembering whom it displaced and putting that
// occupant back when it steps off. The walk stops early at an undetected party or an enemy that
// can ambush it.
int WalkMovePath() {
  ActionState& a = State();
  ActionWalkState& w = *GetActionWalkState();
  GameHost& host = GetGameHost();
  MoveStep* steps = GetPathSteps();
  const u32 length = BuildMovePath(GetMoveGrid(), steps, a.endX, a.endY);
  w.pathLength = length;
  w.finalCost = 0;
  if (length == 0) return 0;
  const u16 party = a.selectedParty;
  if (!PartyOf(party)) return 0;
  const u16 current = GetGameState()->nation;
  const u16 user = GetUserNation();
  const bool viewing = GetGameState()->viewNation != 0;
  // When party 30 leaves carrier 12, saved cell 0 names 12, and the first step writes 12 back into
  // the start cell. A party that stood there itself leaves the cell empty.
  u16 occupant = GetSavedCell(0)->party == party ? u16{NO_INDEX} : GetSavedCell(0)->party;
  // The cells walked so far and their own occupants, for backing up off an occupied cell.
  std::vector<u16> xs{a.startX}, ys{a.startY}, occupants{occupant};
  w.walking = 1;
  u16 x = a.startX, y = a.startY;
  u16 partner = NO_INDEX;
  u32 entered = 0;
  for (u32 i = 0; i < length && partner == NO_INDEX; ++i) {
    MapCell& here = *GetMapCell(x, y);
    if (here.party == party) here.party = occupant;
    host.RedrawCell(x, y);
    const bool watched = viewing && CanNationSeeParty(party, GetMapCell(x, y)->detect, user);
    if (watched) host.RedrawMap();
    const int nx = x + steps[i].dx, ny = y + steps[i].dy;
    if (!IsOnMap(nx, ny)) break;
    MapCell& next = *GetMapCell(nx, ny);
    const u16 q = next.party;
    if (const PartyRecord* r = PartyOf(q); r && q != party) {
      const u16 layer = std::min<u16>(GetWeaponTable()[r->weapon].domain, LAYER_COUNT - 1);
      // Detection masks hold one bit per nation, starting at bit 0 for nation 1, so nation 3 tests
      // bit 2. A party already detected does not stop the walk.
      if (!((next.detect[layer] >> (current - 1)) & 1)) {
        // An undetected party: step back.
        partner = q;
        // The occupant was put back into this cell at the top of the loop, so a refused step has
        // to write the walker in again.
        here.party = party;
        if (watched) host.RedrawCell(x, y);
        break;
      }
    }
    occupant = q;
    next.party = party;
    x = static_cast<u16>(nx);
    y = static_cast<u16>(ny);
    entered = i + 1;
    xs.push_back(x);
    ys.push_back(y);
    occupants.push_back(occupant);
    if (watched) host.RedrawCell(x, y);
    if (!IsFogOfWarOn() && IsInputBlocked()) host.ScrollCellIntoView(x, y);
    // Under fog an enemy beside the cell just entered can also end the walk, provided the current
    // nation sees it on no layer and it is able to attack the walker.
    if (IsFogOfWarOn()) {
      CellInfo around[HEXDIR_COUNT];
      GetNeighbourCells(x, y, around);
      for (const CellInfo& c : around) {
        const PartyRecord* r = PartyOf(c.party);
        if (!r || !IsOnMap(c.x, c.y) || GetPartyNation(c.party) == current) continue;
        bool seen = false;
        for (int k = 0; k < LAYER_COUNT; ++k) seen |= ((c.layerMasks[k] >> (current - 1)) & 1) != 0;
        if (seen || !CanEncounterAttack(c.party, party)) continue;
        partner = c.party;
        break;
      }
    }
  }
  // The cost is that of the cell actually reached, which may lie short of the end cell.
  w.finalCost = GetMoveGrid()[y * MAP_SIZE + x].total;
  w.walking = 0;
  if (partner == NO_INDEX) return 0;

  // Never stop on a cell that holds another party: back up along the path to the last free one.
  // The ambush is still fought from the cell where the walker met the enemy.
  const u16 metX = x, metY = y;
  size_t at = xs.size() - 1;
  // With occupants none, none, 7 the loop gives the last cell back to 7 and puts the walker on the
  // middle one. It stops at index 0 at the latest, so the start cell is accepted even if occupied.
  while (at > 0 && occupants[at] != NO_INDEX) {
    GetMapCell(xs[at], ys[at])->party = occupants[at];
    --at;
    GetMapCell(xs[at], ys[at])->party = party;
  }
  x = xs[at];
  y = ys[at];
  w.finalCost = GetMoveGrid()[y * MAP_SIZE + x].total;
  a.destX = a.endX = x;
  a.destY = a.endY = y;
  GetPartyTable()[party].x = x;
  GetPartyTable()[party].y = y;
  // Counts the step that met the enemy as well: two cells entered out of five give a length of 3.
  // The cap matters when the encounter happens on the last cell.
  w.pathLength = std::min<u32>(entered + 1, length);
  const PartyRecord& p = GetPartyTable()[party];
  RevealAlongPath(p.weapon, p.mode, a.startX, a.startY, steps, w.pathLength, x, y);
  RunEncounterBattle(metX, metY, partner);
  // Runs after the battle and relies on the end cell set above; if the battle left the party
  // without a record, it returns at once.
  FinishPartyMove();
  if (IsGameOver()) return 1;
  host.SyncEndOfAction();
  a.moveState = MOVE_STATE_IDLE;
  ResetActionState(1);
  ClearMoveGrid();
  host.RedrawMap();
  return 1;
}

void FinishPartyMove() { EndMoveCommon(false); }
void FinishMoveForAttack() { EndMoveCommon(true); }

void CancelAction() {
  ActionState& a = State();
  GameHost& host = GetGameHost();
  const u16 party = a.selectedParty;
  // Drops only the waiting command: the party stays where it is, selected or walked, and the mode
  // returns to moving.
  if (a.actionMode != ACTION_MODE_MOVE) {
    host.SetCommandWindowVisible(0);
    ClearMapMarks();
    SetCandidateMarksShown(0);
    if (a.moveState == MOVE_STATE_WALKED && IsOnMap(a.destX, a.destY)) GetMapCell(a.destX, a.destY)->party = party;
    if (a.moveState == MOVE_STATE_SELECTED) ShowPartyMoveArea(party, a.destX, a.destY);
    host.RedrawMap();
    a.actionMode = ACTION_MODE_MOVE;
    host.SetCommandWindowVisible(1);
    return;
  }
  if (a.moveState == MOVE_STATE_SELECTED) {
    host.StopMoveSound();
    if (PartyRecord* p = PartyOf(party)) {
      p->status = static_cast<u16>(p->status & ~PARTYST_MOVING);
      // A fielded site weapon has a record only for this action, so cancelling the selection
      // deletes it.
      if (p->status & PARTYST_FIELDED) ClearPartyRecord(party);
    }
    host.SetCommandWindowVisible(0);
    // Restores the whole cell as it was before selection, including a carrier that the party's
    // number had replaced.
    if (IsOnMap(a.startX, a.startY)) *GetMapCell(a.startX, a.startY) = *GetSavedCell(0);
    ResetActionState(1);
    ClearMoveGrid();
    ClearMapMarks();
    host.RedrawMap();
    return;
  }
  if (a.moveState == MOVE_STATE_WALKED) {
    a.moveState = MOVE_STATE_SELECTED;
    host.SetCommandWindowVisible(0);
    // The destination gets back its contents from before the walk, then the party is written onto
    // the start cell again, so the number is not left on both.
    if (IsOnMap(a.destX, a.destY)) *GetMapCell(a.destX, a.destY) = *GetSavedCell(1);
    a.destX = a.startX;
    a.destY = a.startY;
    // The walk called off is no path: nothing is revealed or charged for it.
    GetActionWalkState()->pathLength = 0;
    GetActionWalkState()->finalCost = 0;
    if (IsOnMap(a.startX, a.startY)) GetMapCell(a.startX, a.startY)->party = party;
    // The marks were reset after the walk, so the reachable area has to be computed anew.
    ShowPartyMoveArea(party, a.startX, a.startY);
    ClearMapMarks();
    host.ScrollCellIntoView(a.startX, a.startY);
    host.RedrawMap();
    host.SetCommandWindowVisible(1);
  }
}

int MapClickDispatcher(u16 x, u16 y, u16 chosen) {
  if (GetThinkingFlag() || !IsOnMap(x, y)) return 0;
  SelectCell(x, y, 0);
  // While input is blocked a click only selects and blinks the cell; it never reaches the move
  // stages.
  if (IsInputBlocked()) {
    GetGameHost().BlinkCell(x, y);
    RefreshAllToolWindows();
    return 0;
  }
  GameHost& host = GetGameHost();
  const GameStateRecord& g = *GetGameState();
  if (g.phase != PHASE_ACTION) {
    host.BlinkCell(x, y);
    RefreshAllToolWindows();
    return 0;
  }
  ActionState& a = State();
  // A valid pick from the menu outranks the cell's own occupant, which may be the carrier the pick
  // is aboard.
  u16 party = PartyOf(chosen) ? chosen : GetMapCell(x, y)->party;
  if (a.actionMode == ACTION_MODE_MOVE) {
    host.BlinkCell(x, y);
    // A party picked from a carrier or site must be free to leave it.
    if (PartyOf(chosen) && (GetPartyTable()[chosen].status & PARTYST_ABOARD) && !CanCarriedPartyDeploy(chosen)) {
      SelectCellUnit(x, y, chosen, 1);
      return 0;
    }
    if (!PartyOf(party) && a.moveState == MOVE_STATE_IDLE) {
      const u16 site = GetMapCell(x, y)->site;
      // An empty cell with a site may field that site's weapon as a party. A negative result
      // leaves party invalid, and BeginPartyMove then refuses it.
      const int fielded = site < SITE_COUNT ? CreateSiteWeaponParty(x, y, NO_INDEX, site) : -1;
      if (fielded >= 0) party = static_cast<u16>(fielded);
    }
    RefreshAllToolWindows();
  }
  if (a.moveState == MOVE_STATE_IDLE) {
    if (!BeginPartyMove(party, x, y)) return 0;
    ShowPartyMoveArea(party, x, y);
    host.RedrawMap();
    host.SetCommandWindowVisible(1);
    return 1;
  }
  // A completed walk returns 1 here, which keeps the same click from falling through to
  // ClickToConfirm and confirming the move at once.
  if (ClickWithPartySelected(party, x, y)) {
    host.SetCommandWindowVisible(1);
    return 1;
  }
  if (ClickToConfirm(party, x, y)) {
    ClearMoveGrid();
    host.SetCommandWindowVisible(0);
    host.RedrawMap();
    return 1;
  }
  return 0;
}
