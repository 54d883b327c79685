// Letters E, F, G, H, W, X and the flight of guided missiles.
#include <algorithm>
#include <array>
#include <cstring>

#include "model/combat.h"
#include "model/driver_flags.h"
#include "model/hex.h"
#include "model/move_range.h"
#include "model/nations.h"
#include "model/tables.h"
#include "think/orders.h"
#include "think/tactics.h"
#include "think/think.h"

namespace {

bool IsMissileInFlight(const PartyRecord& p) { return (p.flags & PARTYFL_AUTO) != 0; }

bool IsCloseRangeKind(u16 kind) { return kind == 0 || kind == 1 || kind == 7 || kind == 9 || kind == 10; }

// False means that another party is the one shown on this party's cell, and F then gives no order
// to fire from there. A missing cell counts as true.
bool CellShowsNoneOrSelf(const PartyRecord& p) {
  const MapCell* cell = ThinkCell(p.x, p.y);
  return !cell || cell->party == NO_INDEX || cell->party == GetThinkContext().party;
}

// Scores one candidate cell with the best weapon slot against the party it shows.
void ScoreTargetCell(u16 x, u16 y, u16 minimum, bool filter) {
  MoveGridCell* g = GridCell(x, y);
  const MapCell* cell = ThinkCell(x, y);
  // Only border cells are weighed, so a search must have filled the grid before this runs.
  if (!g || !cell || g->mark != MOVE_MARK_BORDER) return;
  const u16 target = cell->party;
  const PartyRecord* t = GetUnit(target);
  if (!t) return;
  const ThinkContext& c = GetThinkContext();
  if (IsAllied(c.nation, GetPartyNation(target))) return;
  if (const WeaponRecord* tw = GetUnitType(*t)) {
    if (!IsCellDetected(*cell, tw->domain, c.nation, t->status)) return;
  }
  // A target that one of the nation's missiles is already flying at gets no score, which keeps
  // other parties from being spent on it.
  if (IsTargetOfOwnMissile(target)) return;
  const PartyRecord& a = CursorParty();
  const WeaponRecord& w = CursorType();
  const u16 d = GetHexDistance(a.x, a.y, x, y);
  int best = -1, bestSlot = 0;
  for (int s = 0; s < WEAPON_SLOT_COUNT; ++s) {
    // With the filter on, the slot must reach from where the party stands now, and an adjacent
    // target also needs a close range kind. At distance 3 a slot of range 2 is passed over.
    // Without the filter the distance is ignored, because the party is expected to move first.
    if (filter && (d > w.slots[s].range || (d == 1 && !IsCloseRangeKind(w.slots[s].kind)))) continue;
    if (!CanAttackWith(c.party, target, static_cast<unsigned>(s))) continue;
    AttackResult A{}, B{};
    A.slot = static_cast<u8>(s);
    EvaluateAttack(0, c.party, target, A, B, 0);
    const int score = A.forecastLosses & 0xFF;
    // Only a strictly better forecast replaces the slot, so the lowest slot wins among equals.
    if (score > best) {
      best = score;
      bestSlot = s;
    }
  }
  // A forecast of zero is not scored even when the minimum is 0. With a minimum of 4 and slot
  // forecasts of 3 and 6, the cell gets score 6 and the second of these slots.
  if (best > 0 && best >= minimum) {
    g->score = static_cast<u16>(best);
    // The cost word is reused for the winning slot, so on scored cells it no longer holds a
    // movement cost.
    g->entryCost = static_cast<u16>(bestSlot);
  }
}

void ScoreAllTargets(u16 minimum, bool filter) {
  for (u16 y = 0; y < MAP_SIZE; ++y) {
    for (u16 x = 0; x < MAP_SIZE; ++x) ScoreTargetCell(x, y, minimum, filter);
  }
  // The callers raise these global combat flags just before the scan. They are lowered here, in
  // one place, so that evaluations outside planning do not run under them.
  SetCombatUncappedFlag(0);
  SetCombatPlanningFlag(0);
}

// Takes a target out of the running. The loops of F and GX pick the best cell again on each pass
// and would get the same one forever without this.
void Drop(u16 x, u16 y) {
  if (MoveGridCell* g = GridCell(x, y)) {
    g->mark = MOVE_MARK_NONE;
    g->score = 0;
  }
}

// Lets the party's own cell count as reached. ReachableNeighbour can then find it when the party
// already stands beside its target, and GX stops there instead of moving on.
void MarkOwnCell() {
  const PartyRecord& p = CursorParty();
  if (MoveGridCell* g = GridCell(p.x, p.y)) g->mark = MOVE_MARK_REACH;
}

// The first neighbour of (x, y) in direction order with mark 1; with free, one that shows no party.
bool ReachableNeighbour(u16 x, u16 y, bool free, u16& nx, u16& ny) {
  for (unsigned d = 0; d < HEXDIR_COUNT; ++d) {
    u16 ax, ay;
    GetHexNeighbour(x, y, d, ax, ay);
    // The mark is tested before the cell is read, so ThinkCell is dereferenced only for a
    // neighbour that the search reached.
    if (MarkAt(ax, ay) != MOVE_MARK_REACH) continue;
    if (free && ThinkCell(ax, ay)->party != NO_INDEX) continue;
    nx = ax;
    ny = ay;
    return true;
  }
  return false;
}

// Of the neighbours of c with mark 1 and no party, the one nearest to the missile.
bool NearestFreeNeighbour(u16 cx, u16 cy, u16& nx, u16& ny) {
  const PartyRecord& p = CursorParty();
  int best = -1;
  for (unsigned d = 0; d < HEXDIR_COUNT; ++d) {
    u16 ax, ay;
    GetHexNeighbour(cx, cy, d, ax, ay);
    if (MarkAt(ax, ay) != MOVE_MARK_REACH || ThinkCell(ax, ay)->party != NO_INDEX) continue;
    const int dist = GetHexDistance(p.x, p.y, ax, ay);
    if (best < 0 || dist < best) {
      best = dist;
      nx = ax;
      ny = ay;
    }
  }
  return best >= 0;
}

// Whether a party of an unallied nation stands within range of p. A target can only be scored
// within the reach of the scan, so without one the scan is spared.
bool EnemyWithin(const PartyRecord& p, int range) {
  const u16 own = GetThinkContext().nation;
  const PartyRecord* all = GetPartyTable();
  for (u16 n = 1; n <= NATION_COUNT; ++n) {
    if (IsAllied(own, n)) continue;
    // Nations count from 1 and each owns one unbroken block of the party table: nation 3 starts at
    // index 2 * PARTIES_PER_NATION.
    for (int i = (n - 1) * PARTIES_PER_NATION, end = i + PARTIES_PER_NATION; i < end; ++i) {
      const PartyRecord& t = all[i];
      // Detection is not asked here. An unseen enemy can make this true, and the scan then rejects
      // it in ScoreTargetCell; the test only has to avoid missing a possible target.
      if (t.weapon < WEAPON_COUNT && IsOnMap(t.x, t.y) && GetHexDistance(p.x, p.y, t.x, t.y) <= range) return true;
    }
  }
  return false;
}

// The longest range of the party's slots.
int MaxSlotRange(const WeaponRecord& w) {
  int r = 0;
  for (const WeaponSlot& s : w.slots) r = std::max<int>(r, s.range);
  return r;
}

// The scored grid of F across an order: the order executor clears the shared grid after it.
std::array<MoveGridCell, MAP_CELLS> g_scored;

// A battle order without a move, after which the scan goes on over the same scores.
void FireAndKeepScores(u16 tx, u16 ty) {
  MoveGridCell* grid = GetThinkContext().grid;
  // The copy also holds the targets dropped so far, so restoring it keeps them out of the rest of
  // the loop. There is a single buffer, so these calls must not be nested.
  std::memcpy(g_scored.data(), grid, sizeof g_scored);
  PutBattleOrder(0, 0, 0, tx, ty);
  std::memcpy(grid, g_scored.data(), sizeof g_scored);
}

bool CanFight(const PartyRecord& p) { return GetWeaponCountTotal(GetThinkContext().party) > 0 && p.readiness > 0; }

// Steers a missile over the marks left by the search in F, which must still be in the grid.
// transportMark holds the target party, or NO_INDEX when the missile flies at the fixed cell in
// targetX and targetY. In both cases it strikes from a free neighbour of the target if one is
// reached, and otherwise only flies closer.
void FlyMissile() {
  PartyRecord& p = CursorParty();
  const u16 target = p.transportMark;
  u16 cx = p.targetX, cy = p.targetY;
  u16 nx = 0, ny = 0;
  if (target == NO_INDEX) {
    if (NearestFreeNeighbour(cx, cy, nx, ny)) {
      PutDestroyOrder(1, nx, ny, cx, cy);
    } else {
      MoveTowardMissileTarget();
    }
    return;
  }
  const MapCell* cell = ThinkCell(cx, cy);
  // The target is no longer shown on the remembered cell. If the nation still detects it
  // elsewhere, the new position is stored in the record, so the next flight starts from there.
  if (!(cell && cell->party == target)) {
    const PartyRecord* t = GetUnit(target);
    const WeaponRecord* tw = t ? GetUnitType(*t) : nullptr;
    const MapCell* at = t ? ThinkCell(t->x, t->y) : nullptr;
    if (!tw || !at || !IsCellDetected(*at, tw->domain, GetThinkContext().nation, t->status)) {
      // The target is gone or out of sight: a move order to the missile's own cell keeps it where
      // it is.
      PutMoveOrder(p.x, p.y);
      return;
    }
    cx = t->x;
    cy = t->y;
    p.targetX = cx;
    p.targetY = cy;
  }
  if (NearestFreeNeighbour(cx, cy, nx, ny)) {
    PutBattleOrder(1, nx, ny, cx, cy);
  } else {
    MoveTowardMissileTarget();
  }
}

}  // namespace

// Goes through the nation's whole block, because unused records can lie between used ones; the
// weapon index test passes over those. Without own units the answer is no.
int IsTargetOfOwnMissile(u16 party) {
  const PartyRecord* own = GetThinkUnits();
  if (!own) return 0;
  for (int i = 0; i < PARTIES_PER_NATION; ++i) {
    if (own[i].weapon < WEAPON_COUNT && IsMissileInFlight(own[i]) && own[i].transportMark == party) return 1;
  }
  return 0;
}

// Searches with the reference mover instead of the party's own type, so the candidate area does
// not depend on how the party itself moves. E passes extra 0 and gets only slots that reach from
// its place; H and W pass their approach distance, which switches the range filter off and the
// planning flag on.
void MarkAttackCells(u16 extra, u16 minimum) {
  const ThinkContext& c = GetThinkContext();
  SearchFromParty(c.weapons[REFERENCE_MOVER], static_cast<u16>(15 + extra), 1, 0);
  ClearAlliedMarks(1);
  // Scores are written only for cells that pass all tests. Old ones must go first, or SelBestCell
  // could choose a cell this scan rejected.
  ClearScores();
  SetCombatUncappedFlag(1);
  if (extra != 0) SetCombatPlanningFlag(1);
  ScoreAllTargets(minimum, extra == 0);
}

void MarkAttackCellsInRange(u16 allowance, u16 minimum) {
  // Low thresholds mean any positive forecast: 0 to 3 become 1, while 4 stays 4.
  if (minimum <= 3) minimum = 1;
  SearchFromParty(CursorType(), allowance, 1, 0);
  ClearAlliedMarks(1);
  ClearScores();
  SetCombatUncappedFlag(1);
  SetCombatPlanningFlag(1);
  ScoreAllTargets(minimum, false);
}

void ThinkCmdE() {
  const PartyRecord& p = CursorParty();
  const WeaponRecord& w = CursorType();
  const ThinkCommand& cmd = GetThinkContext().command;
  if (w.thinkClass < 3 || w.thinkClass > 5 || IsMissileInFlight(p) || IsNeedSupply() != 0) return;
  // In the attack letters param2 is the least strength a party needs and param1 the least forecast
  // a target must give.
  if (p.strength < cmd.param2 || !CanFight(p)) return;
  // A party inside a carrier or site may fire only while its cell shows no party at all, and only
  // if it is ready.
  if (p.status & (PARTYST_ABOARD | PARTYST_STOWED | PARTYST_HANGAR)) {
    const MapCell* cell = ThinkCell(p.x, p.y);
    if (!cell || cell->party != NO_INDEX || !IsUnitReady(p)) return;
  }
  if (!EnemyWithin(p, MaxSlotRange(w))) return;
  MarkAttackCells(0, cmd.param1);
  u16 x = 0, y = 0;
  // The leading 0 asks for no move, so the move cell is left at 0, 0.
  if (SelBestCell(MOVE_MARK_BORDER, 1, x, y)) PutBattleOrder(0, 0, 0, x, y);
}

// Works down the targets from the best score. Targets that need no move are fired at and dropped,
// and the loop goes on; the first one that needs a move ends the turn, since the party then leaves
// the cell from which the others were judged.
void ThinkCmdF() {
  const PartyRecord& p = CursorParty();
  const WeaponRecord& w = CursorType();
  const ThinkCommand& cmd = GetThinkContext().command;
  const bool phase0 = GetPhase0Flag() != 0;
  const bool missile = IsMissileInFlight(p);
  if (w.thinkClass > 2) return;
  // Missiles fly only in phase 0 and are spared the strength threshold there; the next test spares
  // them the supply check as well.
  if (!phase0 && p.strength < cmd.param2) return;
  if (!missile && IsNeedSupply() != 0) return;
  if (!CanFight(p) || !IsUnitReady(p)) return;
  // Phase 0 belongs to missiles alone and the other phases to all other parties.
  if (phase0 != missile) return;
  // A border cell can lie one step past the last cell the allowance pays for, hence the 1: with
  // move power 6 an enemy at distance 7 can still be attacked.
  if (!missile && !EnemyWithin(p, GetMovePower(p, w) + 1)) return;
  MarkAttackCellsInRange(GetMovePower(p, w), cmd.param1);
  MarkOwnCell();
  if (missile) {
    FlyMissile();
    return;
  }
  u16 tx = 0, ty = 0;
  while (SelBestCell(MOVE_MARK_BORDER, 1, tx, ty)) {
    const u16 slot = GetChosenTarget();
    // A slot with a range above 1 gets its order without a move. If another party is shown on this
    // cell, the target is dropped without an order.
    if (slot < WEAPON_SLOT_COUNT && w.slots[slot].range > 1) {
      if (CellShowsNoneOrSelf(p)) FireAndKeepScores(tx, ty);
      Drop(tx, ty);
      continue;
    }
    if (GetHexDistance(p.x, p.y, tx, ty) == 1 && CellShowsNoneOrSelf(p)) {
      FireAndKeepScores(tx, ty);
      Drop(tx, ty);
      continue;
    }
    u16 nx = 0, ny = 0;
    // The attacker must end on a cell that shows no party. If every reached neighbour is taken,
    // the target is dropped and the next best is tried.
    if (ReachableNeighbour(tx, ty, true, nx, ny)) {
      PutBattleOrder(1, nx, ny, tx, ty);
      return;
    }
    Drop(tx, ty);
  }
}

// Picks the free cell within one move that is nearest to the target, reading the marks and costs
// of the last search. The target party's present position goes before the stored cell. If no cell
// qualifies, no order is given.
void MoveTowardMissileTarget() {
  const PartyRecord& p = CursorParty();
  const u16 m = GetMovePower(p, CursorType());
  u16 gx = p.targetX, gy = p.targetY;
  if (const PartyRecord* t = GetUnit(p.transportMark)) {
    gx = t->x;
    gy = t->y;
  }
  if (!IsOnMap(p.x, p.y)) return;
  // The subtraction is done in int, so it can fall below zero and be clipped: a party at x 2 with
  // move power 5 scans from column 0, not from a wrapped value.
  const int y0 = std::max(0, p.y - m), y1 = std::min(MAP_SIZE - 1, p.y + m);
  const int x0 = std::max(0, p.x - m), x1 = std::min(MAP_SIZE - 1, p.x + m);
  int best = -1;
  u16 bx = 0, by = 0;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const MoveGridCell* g = GridCell(x, y);
      if (g->mark == MOVE_MARK_NONE || g->total > m || ThinkCell(x, y)->party != NO_INDEX) continue;
      const int d = GetHexDistance(static_cast<u16>(x), static_cast<u16>(y), gx, gy);
      if (best < 0 || d < best) {
        best = d;
        bx = static_cast<u16>(x);
        by = static_cast<u16>(y);
      }
    }
  }
  if (best >= 0) PutMoveOrder(bx, by);
}

void ThinkCmdGX() {
  const PartyRecord& p = CursorParty();
  const WeaponRecord& w = CursorType();
  const ThinkCommand& cmd = GetThinkContext().command;
  if (IsMissileInFlight(p) || w.thinkClass > 2 || p.strength < cmd.param2 || !CanFight(p) || !IsUnitReady(p)) return;
  // param3 stretches the search over several moves: move power 6 and param3 3 give 18, and enemies
  // up to distance 19 are considered.
  const u16 r = static_cast<u16>(GetMovePower(p, w) * cmd.param3);
  if (!EnemyWithin(p, r + 1)) return;
  MarkAttackCellsInRange(r, cmd.param1);
  MarkOwnCell();
  u16 tx = 0, ty = 0;
  while (SelBestCell(MOVE_MARK_BORDER, 1, tx, ty)) {
    u16 nx = 0, ny = 0;
    if (ReachableNeighbour(tx, ty, false, nx, ny)) {
      // The loop ends at the first target with a reached neighbour, even if that neighbour shows a
      // party and no move is ordered. Targets with lower scores are tried only when no neighbour
      // was reached.
      if (ThinkCell(nx, ny)->party == NO_INDEX) MoveTowardCell(r, tx, ty);
      return;
    }
    Drop(tx, ty);
  }
}

// G and X share one body and split the parties by domain, so a party is handled by just one of
// them. The supply check stands here because the shared body has none.
void ThinkCmdG() {
  if (CursorType().domain != DOMAIN_HIGH_AIR && IsNeedSupply() == 0) ThinkCmdGX();
}

void ThinkCmdX() {
  if (CursorType().domain == DOMAIN_HIGH_AIR && IsNeedSupply() == 0) ThinkCmdGX();
}

void ThinkCmdHW() {
  const PartyRecord& p = CursorParty();
  const WeaponRecord& w = CursorType();
  const ThinkCommand& cmd = GetThinkContext().command;
  if (w.thinkClass < 3 || w.thinkClass > 5 || IsMissileInFlight(p) || p.strength < cmd.param2 || !CanFight(p) ||
      !IsUnitReady(p)) {
    return;
  }
  const u16 extra = static_cast<u16>(GetMovePower(p, w) * cmd.param3);
  // One more than the allowance of 15 + extra used in MarkAttackCells, again for the border cells.
  // Move power 4 and param3 2 give extra 8, a search of 23 and a check up to 24.
  if (!EnemyWithin(p, 16 + extra)) return;
  MarkAttackCells(extra, cmd.param1);
  u16 tx = 0, ty = 0;
  if (SelBestCell(MOVE_MARK_BORDER, 1, tx, ty)) ApproachCell(tx, ty);
}

void ThinkCmdH() {
  if (CursorType().domain != DOMAIN_HIGH_AIR && IsNeedSupply() == 0) ThinkCmdHW();
}

void ThinkCmdW() {
  if (CursorType().domain == DOMAIN_HIGH_AIR && IsNeedSupply() == 0) ThinkCmdHW();
}
