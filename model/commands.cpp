/*
 * Carries out the commands of the selected party, from the button press to the change in the party
 * table, the map cells and the action state. SetCommandButtons works out which buttons are open,
 * and OnCommandButton sends a press either to a command that runs at once or to one that marks
 * candidate cells and waits. The waiting ones are finished by the Exec functions, which take the
 * target from the action state. Orders, recognised by IsInputBlocked, follow the same paths but
 * take carrier and weapon slot from stored values instead of dialogs. ResetActionState comes late
 * in each path, because the steps before it still read the selected party and its coordinates.
 */
#include "model/commands.h"

#include <algorithm>
#include <cstring>

#include "model/action_state.h"
#include "model/attack.h"
#include "model/capture.h"
#include "model/cell_view.h"
#include "model/driver_flags.h"
#include "model/fog.h"
#include "model/fuel.h"
#include "model/game_outcome.h"
#include "model/game_start.h"
#include "model/hex.h"
#include "model/host.h"
#include "model/map_clicks.h"
#include "model/move_range.h"
#include "model/nations.h"
#include "model/selection.h"
#include "model/tables.h"
#include "model/transport_goal.h"
#include "model/victory.h"

namespace {

// Only the last entry starts at 1: it is cancel, 20052 - 20041 = 11. SetCommandButtons does not
// write that entry, so cancel stays open in every state.
u16 g_buttons[CMDBTN_COUNT] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
// A weapon slot, not a party or a cell. A person's choice is stored here, and an order reads it
// back unless its party has PARTYFL_AUTO.
u16 g_chosenSlot = 0;

// Null both for an index outside the table and for a record whose weapon is not a valid type, so
// NO_INDEX needs no test of its own. Ask again after any call that may delete the party.
PartyRecord* PartyOf(u16 party) {
  return party < PARTY_COUNT && GetPartyTable()[party].weapon < WEAPON_COUNT ? GetPartyTable() + party : nullptr;
}

ActionState& State() { return *GetActionState(); }

// Compares the two end points only, so a walk that comes back to its start counts as no move.
bool HasMoved() { return State().destX != State().startX || State().destY != State().startY; }

// Capped by the size of the cargo array, so loops up to this capacity stay inside it whatever the
// weapon table says.
u16 CargoCapacity(const PartyRecord& p) {
  return std::min<u16>(GetWeaponTable()[p.weapon].cargoCapacity, CARGO_COUNT);
}

// A party position held for the duration of a command.
struct HeldPosition {
  u16 party, x, y;
  // The new position takes effect in the party table at once; the map cells are not touched. There
  // is no destructor, so a path that wants the old position back must call Restore itself.
  HeldPosition(u16 p, u16 nx, u16 ny) : party(p), x(GetPartyTable()[p].x), y(GetPartyTable()[p].y) {
    GetPartyTable()[p].x = nx;
    GetPartyTable()[p].y = ny;
  }
  // Only a party that still exists gets its position back.
  void Restore() const {
    if (PartyOf(party)) {
      GetPartyTable()[party].x = x;
      GetPartyTable()[party].y = y;
    }
  }
};

// The command cell's party word as its saved copy had it, without the selected party.
void RestoreCommandCellParty() {
  u16 x = 0, y = 0;
  const MapCell* copy = GetCommandCell(x, y);
  if (!IsOnMap(x, y)) return;
  const u16 party = copy->party;
  // After boarding or stowing, the selected party no longer stands on the cell, so its own index
  // becomes NO_INDEX. Any other party found in the copy, such as the carrier just boarded, is put
  // back.
  GetMapCell(x, y)->party = party == State().selectedParty ? u16{NO_INDEX} : party;
}

// The sync comes before the reset, while the action state still describes the finished command.
void EndOfCommand() {
  GetGameHost().SyncEndOfAction();
  ResetActionState(1);
  GetGameHost().RedrawMap();
  RefreshAllToolWindows();
}

// Runs a command that acts on the party's own destination cell, so end and target are both set to
// the destination. Returns 0, with nothing changed, when no valid party is selected.
int RunImmediate(u32 mode) {
  ActionState& a = State();
  const u16 party = a.selectedParty;
  if (!PartyOf(party)) return 0;
  ClearMoveGrid();
  a.actionMode = mode;
  a.endX = a.destX;
  a.endY = a.destY;
  a.targetX = a.destX;
  a.targetY = a.destY;
  GetGameHost().SetCommandWindowVisible(0);
  // Ending the move first puts the party on its destination and marks it as having acted, so the
  // command below works from the final position.
  EndPartyMove();
  switch (mode) {
    case ACTION_MODE_CAPTURE: ExecCaptureCommand(); break;
    case ACTION_MODE_TRANSFORM: ExecTransformCommand(); break;
    case ACTION_MODE_REPAIR: ExecRepairCommand(); break;
    case ACTION_MODE_STOW: ExecStowCommand(); break;
    default: DestroySite(); break;
  }
  if (IsGameOver()) {
    ResetActionState(1);
    return 1;
  }
  // The command may have removed the party, hence the new lookup. EndPartyMove has already
  // revealed the path with the old weapon and mode; this repeats it with those the party has after
  // the capture or transformation.
  if (PartyOf(party) && (mode == ACTION_MODE_CAPTURE || mode == ACTION_MODE_TRANSFORM)) {
    const PartyRecord& p = GetPartyTable()[party];
    RevealAlongPath(p.weapon, p.mode, a.startX, a.startY, GetPathSteps(), GetActionWalkState()->pathLength, a.endX,
                    a.endY);
  }
  UseMoveFuel(party);
  // A stowed party leaves the map, so the cell gets its other occupant back before arrival and
  // victory are judged.
  if (mode == ACTION_MODE_STOW) {
    RestoreCommandCellParty();
    CheckTransportArrival();
    EvaluateVictory();
    if (IsGameOver()) return 1;
  }
  EndOfCommand();
  return 1;
}

// Enters the mode in which a click on the map picks the target. The predicates are called here for
// the cells they mark; their results are ignored.
int PressTargetCommand(u32 mode) {
  ActionState& a = State();
  GameHost& host = GetGameHost();
  const u16 party = a.selectedParty;
  if (!PartyOf(party)) {
    // Bombing alone can be entered without a selected party. Only the mode is set then, and no
    // candidates are marked.
    if (mode != ACTION_MODE_BOMB) return 0;
    a.actionMode = mode;
    ClearMoveGrid();
    host.RedrawMap();
    return 1;
  }
  if (mode == ACTION_MODE_ACCOMMODATE) host.SetCommandWindowVisible(0);
  a.actionMode = mode;
  ClearMapMarks();
  // Must come before the predicates, which mark cells only while this is on, and after the old
  // marks are cleared.
  SetCandidateMarksShown(1);
  UpdateCellViewRecords();
  u16 merge[CARGO_COUNT];
  switch (mode) {
    case ACTION_MODE_ATTACK: CanAttackAnything(party); break;
    case ACTION_MODE_FIRE: ScanFireTargets(party); break;
    case ACTION_MODE_MERGE: CanMerge(party, merge); break;
    case ACTION_MODE_ACCOMMODATE: CanAccommodate(party); break;
    default: {
      // The bombing targets were marked when the buttons were set; mark them again.
      CellInfo info{};
      GetCommandTargetInfo(info);
      CanBomb(party, info.site, info.x, info.y);
      break;
    }
  }
  if (HasMoved() && IsOnMap(a.destX, a.destY)) GetMapCell(a.destX, a.destY)->party = party;
  // Attack and fire by a fielded party also put the saved copy back on the start cell. Without a
  // walk, start and destination are one cell and the write above was skipped, so the copy alone
  // decides its contents.
  if ((mode == ACTION_MODE_ATTACK || mode == ACTION_MODE_FIRE) && (GetPartyTable()[party].status & PARTYST_FIELDED) &&
      IsOnMap(a.startX, a.startY)) {
    *GetMapCell(a.startX, a.startY) = *GetSavedCell(0);
  }
  ClearMoveGrid();
  host.RedrawMap();
  if (mode == ACTION_MODE_ACCOMMODATE) RefreshAllToolWindows();
  return 1;
}

int PressLoad() {
  ActionState& a = State();
  GameHost& host = GetGameHost();
  const u16 party = a.selectedParty;
  if (!PartyOf(party)) return 0;
  u16 carrier = NO_INDEX;
  if (IsInputBlocked()) {
    // An order names the carrier; it must stand where the party boards and be one it can board.
    const PartyRecord* c = PartyOf(a.targetParty);
    const bool here = c && c->x == a.destX && c->y == a.destY;
    carrier = here && CanLoadInto(party, a.targetParty, 0) ? a.targetParty : u16{NO_INDEX};
  } else {
    host.SetCommandWindowVisible(0);
    carrier = host.PlaceOnDialog(party);
  }
  // Reached when the dialog gives no carrier or an order's carrier fails the test. The action
  // state is left as it was and the window comes back, so another command can be given.
  if (!PartyOf(carrier)) {
    host.RedrawMap();
    RefreshAllToolWindows();
    host.SetCommandWindowVisible(1);
    return 0;
  }
  // Decides below whether fuel is charged: boarding from the start cell costs none.
  const bool moved = HasMoved();
  a.actionMode = ACTION_MODE_LOAD;
  a.targetParty = carrier;
  a.endX = a.destX;
  a.endY = a.destY;
  // The order matters: the party is first moved to the carrier's cell, then entered in its cargo,
  // and only then is the cell's party word set back to the carrier.
  EndPartyMove();
  BoardCarrier(carrier);
  RestoreCommandCellParty();
  if (moved) UseMoveFuel(party);
  ClearMoveGrid();
  CheckTransportArrival();
  EvaluateVictory();
  if (IsGameOver()) return 1;
  EndOfCommand();
  return 1;
}

int PressRearm() {
  ActionState& a = State();
  const u16 party = a.selectedParty;
  // The armament change itself happens in this condition. If it returns 0, the function leaves
  // before touching the action state.
  if (!PartyOf(party) || !ExecArmamentCommand()) return 0;
  ClearMoveGrid();
  a.actionMode = ACTION_MODE_REARM;
  a.targetX = a.destX;
  a.targetY = a.destY;
  GetGameHost().SetCommandWindowVisible(0);
  PartyRecord& p = GetPartyTable()[party];
  p.status = static_cast<u16>((p.status | PARTYST_ACTED) & ~PARTYST_MOVING);
  SelectCell(a.destX, a.destY, 0);
  // The saved copy goes back before PlacePartiesOnCells, which would otherwise have its result on
  // this cell overwritten.
  if (IsOnMap(a.startX, a.startY)) *GetMapCell(a.startX, a.startY) = *GetSavedCell(0);
  GetGameHost().StopMoveSound();
  GetGameHost().SyncEndOfAction();
  PlacePartiesOnCells();
  ResetActionState(1);
  GetGameHost().RedrawMap();
  RefreshAllToolWindows();
  return 1;
}

// Merging and taking aboard end the move when they succeed; otherwise the party may go on.
int EndTargetCommand(int done) {
  ActionState& a = State();
  ClearMapMarks();
  if (!done) {
    a.actionMode = ACTION_MODE_MOVE;
    GetGameHost().SetCommandWindowVisible(1);
    return 0;
  }
  a.endX = a.destX;
  a.endY = a.destY;
  FinishPartyMove();
  GetGameHost().SyncEndOfAction();
  ResetActionState(1);
  GetGameHost().RedrawMap();
  return 1;
}

// The first free entry among the carrier's capacity takes the party.
bool AddToCargo(PartyRecord& carrier, u16 carrierIndex, PartyRecord& party, u16 partyIndex) {
  const u16 capacity = CargoCapacity(carrier);
  for (int i = 0; i < capacity; ++i) {
    // Cargo can have gaps, so the free entry is searched for instead of taken from cargoCount.
    // With capacity 2 and cargo {65535, 40}, the party goes into entry 0 and the count rises from
    // 1 to 2.
    if (carrier.cargo[i] != NO_INDEX) continue;
    carrier.cargo[i] = partyIndex;
    carrier.cargoCount = static_cast<u16>(carrier.cargoCount + 1);
    carrier.status |= PARTYST_CARRYING;
    // Both ends of the link are written together: the carrier lists the party and the party names
    // the carrier. When no entry is free, neither record is changed.
    party.carrier = carrierIndex;
    party.status |= PARTYST_ABOARD;
    return true;
  }
  return false;
}

}  // namespace

void SetChosenTarget(u16 slot) { g_chosenSlot = slot; }
u16 GetChosenTarget() { return g_chosenSlot; }

void SetCommandButtons() {
  const ActionState& a = State();
  const u16 party = a.selectedParty;
  // Tells whether the commands other than rearm, stow, load and accommodate may be offered at all.
  bool free = a.actionMode == ACTION_MODE_MOVE;
  auto set = [](u16 id, int on) { g_buttons[id - CMDBTN_FIRST] = on ? 1 : 0; };
  set(CMDBTN_REARM, a.moveState == MOVE_STATE_SELECTED && CanChangeArmament(party));
  const bool stow = free && CanStowOrLand(party);
  set(CMDBTN_STOW, stow);
  const bool load = free && CanLoad(party);
  set(CMDBTN_LOAD, load);
  // Stow or load closes the other commands unless the command cell is empty or holds only the
  // party itself. A party standing on a carrier's cell can thus load but not attack, while one on
  // a site with no other occupant may stow and still have the rest.
  if (load || stow) free = false;
  if (!free) {
    CellInfo info{};
    GetCommandTargetInfo(info);
    if (info.party == NO_INDEX || info.party == party) free = true;
  }
  // Needed a second time, because the block above can set the flag in a mode other than move.
  if (a.actionMode != ACTION_MODE_MOVE) free = false;
  CellInfo info{};
  GetCommandTargetInfo(info);
  u16 merge[CARGO_COUNT];
  set(CMDBTN_ATTACK, free && CanAttackAnything(party));
  set(CMDBTN_MERGE, free && CanMerge(party, merge));
  set(CMDBTN_TRANSFORM, free && CanTransform(party));
  set(CMDBTN_CAPTURE, free && CanCapture(party));
  set(CMDBTN_REPAIR, free && CanRepair(party, info.site));
  set(CMDBTN_DESTROY, free && CanBomb(party, info.site, info.x, info.y));
  set(CMDBTN_FIRE, free && CanFire(party));
  // While another command waits for its target, its marks alone are shown.
  const int shown = GetCandidateMarksShown();
  if (a.actionMode != ACTION_MODE_MOVE && a.actionMode != ACTION_MODE_ACCOMMODATE) SetCandidateMarksShown(0);
  set(CMDBTN_ACCOMMODATE, CanAccommodate(party));
  SetCandidateMarksShown(shown);
}

u16 GetCommandButtonState(u16 id) {
  return id >= CMDBTN_FIRST && id < CMDBTN_FIRST + CMDBTN_COUNT ? g_buttons[id - CMDBTN_FIRST] : u16{0};
}

int OnCommandButton(u16 id) {
  if (id < CMDBTN_FIRST || id >= CMDBTN_FIRST + CMDBTN_COUNT) return 0;
  // An order (the computer's here or a peer's replayed) attacks and destroys as it was decided, so
  // that every machine plays it alike.
  const bool order = IsInputBlocked() != 0;
  if (GetCommandButtonState(id) == 0 && !(order && (id == CMDBTN_ATTACK || id == CMDBTN_DESTROY))) return 0;
  switch (id) {
    case CMDBTN_ATTACK: return PressTargetCommand(ACTION_MODE_ATTACK);
    case CMDBTN_FIRE: return PressTargetCommand(ACTION_MODE_FIRE);
    case CMDBTN_MERGE: return PressTargetCommand(ACTION_MODE_MERGE);
    case CMDBTN_ACCOMMODATE: return PressTargetCommand(ACTION_MODE_ACCOMMODATE);
    case CMDBTN_DESTROY: {
      const PartyRecord* p = PartyOf(State().selectedParty);
      // These abilities destroy the site on the party's own cell at once; other parties first pick
      // a target. With no valid party this is false, and PressTargetCommand handles that case for
      // bombing.
      const bool direct = p && (GetWeaponTable()[p->weapon].abilities & (ABILITY_ENGINEER | ABILITY_DESTROY_BUILDINGS));
      return direct ? RunImmediate(ACTION_MODE_BOMB) : PressTargetCommand(ACTION_MODE_BOMB);
    }
    case CMDBTN_CAPTURE: return RunImmediate(ACTION_MODE_CAPTURE);
    case CMDBTN_TRANSFORM: return RunImmediate(ACTION_MODE_TRANSFORM);
    case CMDBTN_REPAIR: return RunImmediate(ACTION_MODE_REPAIR);
    case CMDBTN_STOW: return RunImmediate(ACTION_MODE_STOW);
    case CMDBTN_LOAD: return PressLoad();
    case CMDBTN_REARM: return PressRearm();
    // Only cancel arrives here, as the range was checked above and the other eleven ids have their
    // own cases.
    default: CancelAction(); return 1;
  }
}

int ExecAttackCommand() {
  SetAttackInProgress(1);
  ActionState& a = State();
  const int r = RunAttackOnTarget();
  // No attack took place, for instance because no weapon was chosen. The mode stays on attack, so
  // another target can be picked.
  if (r == 0) {
    a.actionMode = ACTION_MODE_ATTACK;
    GetGameHost().StartMoveSound(a.selectedParty);
    SetAttackInProgress(0);
    return 0;
  }
  a.endX = a.destX;
  a.endY = a.destY;
  GetGameHost().PutBomberPattern(*GetBattleForecastRecord(), r);
  FinishMoveForAttack();
  GetGameHost().SyncEndOfAction();
  // Has to run before the reset, as it reads the selected party from the action state.
  if (GetPhase0Flag()) EraseDestroyedParty(a.selectedParty);
  ResetActionState(1);
  ClearMapMarks();
  GetGameHost().RedrawMap();
  SetAttackInProgress(0);
  return 1;
}

// Fights with both parties placed where the action state puts them, then gives the survivors their
// table positions back. Returns 0 when either party is invalid, both belong to one nation or no
// valid slot is chosen.
int RunAttackOnTarget() {
  const ActionState& a = State();
  const u16 attacker = a.selectedParty, target = a.targetParty;
  if (!PartyOf(attacker) || !PartyOf(target)) return 0;
  const HeldPosition heldA(attacker, a.destX, a.destY);
  const HeldPosition heldT(target, a.targetX, a.targetY);
  int result = 0;
  if (GetPartyNation(attacker) != GetPartyNation(target)) {
    u16 slot = NO_INDEX;
    if (IsInputBlocked()) {
      slot = (GetPartyTable()[attacker].flags & PARTYFL_AUTO) ? u16{0} : GetChosenTarget();
    } else {
      // The person's choice is kept: it travels with the action, and the peers fight with it.
      slot = GetGameHost().SelWeapon(attacker, target, 0);
      if (slot < WEAPON_SLOT_COUNT) SetChosenTarget(slot);
    }
    if (slot < WEAPON_SLOT_COUNT) result = ExecuteAttack(attacker, target, slot);
  }
  // Undone in reverse order, so the original position returns even if both indices name the same
  // party.
  heldT.Restore();
  heldA.Restore();
  return result;
}

int ExecFireCommand() {
  ActionState& a = State();
  if (!RunFireOnTarget()) {
    a.actionMode = ACTION_MODE_FIRE;
    return 0;
  }
  a.endX = a.destX;
  a.endY = a.destY;
  FinishMoveForAttack();
  GetGameHost().SyncEndOfAction();
  ResetActionState(1);
  ClearMapMarks();
  GetGameHost().RedrawMap();
  return 1;
}

int RunFireOnTarget() {
  ActionState& a = State();
  const u16 launcher = a.selectedParty;
  if (!PartyOf(launcher)) return 0;
  const HeldPosition held(launcher, a.destX, a.destY);
  u16 slot = NO_INDEX;
  if (IsInputBlocked()) {
    slot = (GetPartyTable()[launcher].flags & PARTYFL_AUTO) ? u16{0} : GetChosenTarget();
  } else {
    const u16 site = IsOnMap(a.targetX, a.targetY) ? GetMapCell(a.targetX, a.targetY)->site : u16{NO_INDEX};
    const bool isSite = site < SITE_COUNT && GetSiteTable()[site].type != NO_INDEX;
    // The target cell holds both a party and a site that can be fired at. The person is asked only
    // if that party is a detected, non-allied ground unit; otherwise the site is taken without
    // asking. A nonzero answer also means the site, shown by setting targetParty to NO_INDEX.
    if (PartyOf(a.targetParty) && isSite && CanFireAtSite(launcher, site)) {
      const u16 target = a.targetParty;
      const u16 nation = GetPartyNation(launcher);
      const bool choose = GetWeaponTable()[GetPartyTable()[target].weapon].domain == DOMAIN_GROUND &&
                          IsPartyDetectedBy(nation, target) && !IsAllied(GetPartyNation(target), nation);
      if (!choose || GetGameHost().SelShootTarget(launcher, target)) a.targetParty = NO_INDEX;
    }
    slot = GetGameHost().SelWeapon(launcher, a.targetParty, 1);
    if (slot < WEAPON_SLOT_COUNT) SetChosenTarget(slot);
  }
  int result = 0;
  if (slot < WEAPON_SLOT_COUNT) result = LaunchMissileParty(launcher, a.targetX, a.targetY, a.targetParty, slot);
  held.Restore();
  return result;
}

// Creates the missile as a party of its own on a free cell beside the launcher. RunFireOnTarget
// holds the launcher at its destination during this call, so the neighbours are those of the
// destination, not of the start.
int LaunchMissileParty(u16 launcher, u16 targetX, u16 targetY, u16 target, u16 slot) {
  PartyRecord* l = PartyOf(launcher);
  if (!l || slot >= WEAPON_SLOT_COUNT) return 0;
  const u16 weapon = GetWeaponTable()[l->weapon].slots[slot].launched;
  if (weapon == 0 || weapon >= WEAPON_COUNT) return 0;
  const u16 missile = FindFreePartySlot(GetPartyNation(launcher));
  CellInfo around[HEXDIR_COUNT];
  GetNeighbourCells(l->x, l->y, around);
  int best = -1;
  u16 bestDistance = 0;
  for (int i = 0; i < HEXDIR_COUNT; ++i) {
    if (!IsOnMap(around[i].x, around[i].y) || GetMapCell(around[i].x, around[i].y)->party != NO_INDEX) continue;
    const u16 d = GetHexDistance(around[i].x, around[i].y, targetX, targetY);
    // Picks the free neighbour nearest to the target. Only a strictly smaller distance replaces
    // the best, so the first direction wins a tie: distances 5, 4, 4 choose the second.
    if (best < 0 || d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  // Both failures are caught before any record is changed, so a launch without a free slot or cell
  // costs no ammunition.
  if (missile == NO_INDEX || best < 0) return 0;
  // Stays at 0 when already empty, where an unsigned subtraction would wrap to 65535.
  l->ammo[slot] = static_cast<u16>(l->ammo[slot] > 0 ? l->ammo[slot] - 1 : 0);
  const WeaponRecord& w = GetWeaponTable()[weapon];
  PartyRecord& m = GetPartyTable()[missile];
  std::memcpy(m.name, w.name, sizeof m.name);
  m.weapon = weapon;
  m.strength = FULL_STRENGTH;
  m.x = around[best].x;
  m.y = around[best].y;
  m.mode = 0;
  for (int s = 0; s < WEAPON_SLOT_COUNT; ++s) m.ammo[s] = w.modes[0].maxAmmo[s];
  m.fuel = w.modes[0].maxFuel;
  m.status = PARTYST_ACTED;
  m.experience = 0;
  m.readiness = MAX_READINESS;
  m.cargoCount = 0;
  m.weaponWord = w.partyWord;
  for (int i = 0; i < CARGO_COUNT; ++i) m.cargo[i] = NO_INDEX;
  m.carrier = NO_INDEX;
  m.victoryMark = 0;
  m.protectMark = 0;
  // Holds the index of the party aimed at, or NO_INDEX for a shot at the site; the target cell is
  // stored separately below.
  m.transportMark = target;
  m.targetX = targetX;
  m.targetY = targetY;
  // With this flag, an attack made as an order uses slot 0 and does not read the stored choice.
  m.flags = PARTYFL_AUTO;
  // The cell was found empty above; record and cell must name each other from here on.
  GetMapCell(m.x, m.y)->party = missile;
  return 1;
}

int ExecMergeCommand() { return EndTargetCommand(MergeIntoTarget()); }

int MergeIntoTarget() {
  const ActionState& a = State();
  const u16 source = a.selectedParty, target = a.targetParty;
  if (!PartyOf(source) || !PartyOf(target) || source == target) return 0;
  const HeldPosition heldS(source, a.destX, a.destY);
  const HeldPosition heldT(target, a.targetX, a.targetY);
  const PartyRecord& s = GetPartyTable()[source];
  const PartyRecord& t = GetPartyTable()[target];
  // Only parties of the same nation and weapon type merge. A refusal restores both positions,
  // while a merge leaves them, so any remainder of the source stays at its destination.
  if (GetPartyNation(source) != GetPartyNation(target) || s.weapon != t.weapon) {
    heldT.Restore();
    heldS.Restore();
    return 0;
  }
  DetachParty();
  MergeParties(source, target);
  return 1;
}

// Moves as much strength as fits from source to target and averages the other values by strength.
// The source survives with what does not fit, or is deleted when nothing is left.
void MergeParties(u16 source, u16 target) {
  PartyRecord* s = PartyOf(source);
  PartyRecord* t = PartyOf(target);
  if (!s || !t) return;
  GetGameHost().StopMoveSound();
  // Kept because the target's strength is overwritten before the averages that need the old value.
  const u16 old = t->strength;
  // With room for 3 and a source of 5, k is 3 and the source keeps 2. The inner max gives zero
  // room to a target already above full strength.
  const u16 k = static_cast<u16>(std::min<int>(std::max(FULL_STRENGTH - old, 0), s->strength));
  const u16 n = static_cast<u16>(old + k);
  if (n == 0) return;  // nothing to weigh
  t->strength = n;
  // Weighted by the strength that stays and the strength that arrives, rounded down. Strength 6
  // with fuel 40 joined by 2 with fuel 80 gives (240 + 160) / 8 = 50. The products are formed in
  // 32 bits, as they can exceed 16.
  auto mean = [&](u16 tv, u16 sv) { return static_cast<u16>((u32{old} * tv + u32{k} * sv) / n); };
  t->fuel = mean(t->fuel, s->fuel);
  t->experience = mean(t->experience, s->experience);
  t->readiness = mean(t->readiness, s->readiness);
  const WeaponRecord& tw = GetWeaponTable()[t->weapon];
  const WeaponRecord& sw = GetWeaponTable()[s->weapon];
  const ArmamentMode& tm = tw.modes[t->mode < ARMAMENT_MODE_COUNT ? t->mode : 0];
  const ArmamentMode& sm = sw.modes[s->mode < ARMAMENT_MODE_COUNT ? s->mode : 0];
  for (int i = 0; i < WEAPON_SLOT_COUNT; ++i) {
    // A slot is averaged only if both armament modes carry ammunition in it; otherwise the target
    // keeps its own amount.
    if (tm.maxAmmo[i] > 0 && sm.maxAmmo[i] > 0) t->ammo[i] = mean(t->ammo[i], s->ammo[i]);
  }
  s->status |= PARTYST_ACTED;
  t->status |= PARTYST_ACTED;
  s->strength = static_cast<u16>(s->strength > k ? s->strength - k : 0);
  if (s->strength == 0) {
    // The position is copied and the cell cleared while the record still exists.
    const u16 x = s->x, y = s->y;
    RemovePartyFromCell(x, y, source);
    DeleteParty(source, 0);
  }
  PlacePartiesOnCells();
}

int ExecTakeAboard() { return EndTargetCommand(TakeTargetAboard()); }

int TakeTargetAboard() {
  const ActionState& a = State();
  const u16 carrier = a.selectedParty, passenger = a.targetParty;
  PartyRecord* c = PartyOf(carrier);
  PartyRecord* q = PartyOf(passenger);
  if (!c || !q || carrier == passenger) return 0;
  if (!AddToCargo(*c, carrier, *q, passenger)) return 0;
  // The cell is cleared only if it still names the passenger, so another party entered there is
  // not wiped out.
  if (IsOnMap(q->x, q->y) && GetMapCell(q->x, q->y)->party == passenger) GetMapCell(q->x, q->y)->party = NO_INDEX;
  return 1;
}

// The reverse of TakeTargetAboard: here the selected party is the passenger. The map is not
// touched, so PressLoad corrects the cell afterwards.
int BoardCarrier(u16 carrier) {
  const u16 party = State().selectedParty;
  PartyRecord* p = PartyOf(party);
  PartyRecord* c = PartyOf(carrier);
  if (!p || !c || party == carrier) return 0;
  return AddToCargo(*c, carrier, *p, party) ? 1 : 0;
}

// Takes the position from endX and endY, so callers must set those first. RunImmediate and
// PressLoad do so before EndPartyMove.
void MoveCarriedParties(u16 carrier) {
  const PartyRecord* c = PartyOf(carrier);
  if (!c || c->cargoCount == 0) return;
  const ActionState& a = State();
  const u16 capacity = CargoCapacity(*c);
  for (int i = 0; i < capacity; ++i) {
    PartyRecord* q = PartyOf(c->cargo[i]);
    if (!q || c->cargo[i] == carrier) continue;
    q->x = a.endX;
    q->y = a.endY;
    // Passengers can be carriers themselves, so their cargo moves too. The search goes these two
    // levels deep and no further.
    const u16 inner = CargoCapacity(*q);
    for (int k = 0; k < inner; ++k) {
      if (PartyRecord* r = PartyOf(q->cargo[k])) {
        r->x = a.endX;
        r->y = a.endY;
      }
    }
  }
}

void EndPartyMove() {
  ActionState& a = State();
  const u16 party = a.selectedParty;
  PartyRecord* p = PartyOf(party);
  if (!p) return;
  GetGameHost().StopMoveSound();
  // Uses the path and the start from the action state, before the calls below change cells and
  // selection.
  RevealAlongPath(p->weapon, p->mode, a.startX, a.startY, GetPathSteps(), GetActionWalkState()->pathLength, a.destX,
                  a.destY);
  // Marks the party as having acted and no longer moving, leaving its other status bits alone.
  p->status = static_cast<u16>((p->status | PARTYST_ACTED) & ~PARTYST_MOVING);
  a.targetX = a.destX;
  a.targetY = a.destY;
  p->x = a.destX;
  p->y = a.destY;
  MoveCarriedParties(party);
  DetachParty();
  PlacePartiesOnCells();
  SelectCell(a.targetX, a.targetY, 0);
}

void UseMoveFuel(u16 party) {
  // Does nothing if the party no longer exists, so it can follow a command that may have used the
  // party up.
  if (PartyOf(party)) ChargeMoveFuel(party, static_cast<u16>(GetActionWalkState()->finalCost));
}
