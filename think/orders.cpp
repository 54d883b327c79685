/*
 * Turns a decision about the party being thought about into one order record and hands it to the
 * installed executor, and finds the cell that such an order should lead to. A search fills the
 * move grid of the think context, the scoring functions clear occupied cells and rate the rest,
 * and SelBestCell picks one of them for a Put function. The grid and the order record are shared,
 * so each search or order overwrites the last. Scores must therefore follow the search they belong
 * to, and a target must be chosen before an attack is ordered.
 */
#include "think/orders.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "model/combat.h"
#include "model/commands.h"
#include "model/hex.h"
#include "model/move_range.h"
#include "model/nations.h"
#include "model/random100.h"
#include "model/site_weapons.h"
#include "model/supply.h"
#include "model/tables.h"
#include "think/think.h"

namespace {

constexpr u16 CATEGORY_SHOOTER = 30;

OrderRecord g_order{};
// While no executor is installed, orders are filled in but not carried out.
ThinkOrderExecutor g_executor = nullptr;
// The path of ApproachCell: the longest path the search can build, and its end pair.
std::array<MoveStep, MAX_PATH_STEPS + 1> g_path;
// The search of the party's move this turn, while ApproachCell looks farther.
std::array<MoveGridCell, MAP_CELLS> g_reach;

void Execute() {
  if (g_executor) g_executor(g_order);
}

// Looks through the first capacity entries, with capacity held between 0 and the list's size, so a
// bad capacity cannot lead outside the list.
int PlaceIn(const u16* list, int size, int capacity, u16 party) {
  const int n = std::clamp(capacity, 0, size);
  for (int i = 0; i < n; ++i) {
    if (list[i] == party) return i;
  }
  return NO_INDEX;
}

// Fields for which 0 would be a real index or coordinate get NO_INDEX instead. This has to run
// before the carrier and destination are set, because it wipes the whole record.
void Begin(i16 action) {
  const u16 party = GetThinkContext().party;
  std::memset(&g_order, 0, sizeof g_order);
  g_order.party = static_cast<i16>(party);
  g_order.action = action;
  g_order.carrier = NO_INDEX;
  g_order.slot = NO_INDEX;
  g_order.targetX = g_order.targetY = NO_INDEX;
  g_order.targetParty = NO_INDEX;
  g_order.weaponSlot = NO_INDEX;
}

// The destination: with move the given cell, else the party's own cell without a move.
void Destination(int move, u16 x, u16 y) {
  if (move) {
    SetOrderDestination(x, y);
    return;
  }
  const PartyRecord& p = CursorParty();
  SetOrderDestination(p.x, p.y);
  // SetOrderDestination has just set moveFirst to 1, so it is cleared after that call.
  g_order.moveFirst = 0;
}

void PutAttack(i16 action, int move, u16 x, u16 y, u16 tx, u16 ty) {
  Begin(action);
  SetOrderCarrier();
  Destination(move, x, y);
  g_order.targetX = tx;
  g_order.targetY = ty;
  const PartyRecord& p = CursorParty();
  // A party flagged PARTYFL_AUTO gets slot 0. Otherwise the slot is what SelBestCell stored when
  // it chose a border cell, so that choice must still be the latest.
  g_order.weaponSlot = (p.flags & PARTYFL_AUTO) ? 0 : GetChosenTarget();
  Execute();
}

void PutSimple(i16 action, int move, u16 x, u16 y) {
  Begin(action);
  SetOrderCarrier();
  Destination(move, x, y);
  Execute();
}

}  // namespace

OrderRecord& GetThinkOrder() { return g_order; }
void SetThinkOrderExecutor(ThinkOrderExecutor executor) { g_executor = executor; }

// Tells where the party is: aboard a carrier, stowed at a site, or on the map. Aboard is tested
// first and wins if both kinds of flag are set. The slot stays NO_INDEX when the carrier or site
// is not found or does not list the party.
void SetOrderCarrier() {
  const PartyRecord& p = CursorParty();
  g_order.containment = ORDER_ON_MAP;
  g_order.carrier = NO_INDEX;
  g_order.slot = NO_INDEX;
  if (p.status & PARTYST_ABOARD) {
    const PartyRecord* carrier = GetUnit(p.carrier);
    const WeaponRecord* type = carrier ? GetUnitType(*carrier) : nullptr;
    g_order.carrier = p.carrier;
    // A carrier that is itself stowed or in a hangar makes this a separate kind of containment.
    const bool stowed = carrier && (carrier->status & (PARTYST_STOWED | PARTYST_HANGAR));
    g_order.containment = stowed ? ORDER_ABOARD_STOWED : ORDER_ABOARD;
    if (carrier && type) {
      u16 cargo[CARGO_COUNT];
      std::memcpy(cargo, carrier->cargo, sizeof cargo);
      g_order.slot = static_cast<u16>(PlaceIn(cargo, CARGO_COUNT, type->cargoCapacity, GetThinkContext().party));
    }
  } else if (p.status & (PARTYST_STOWED | PARTYST_HANGAR)) {
    g_order.containment = ORDER_STOWED;
    const MapCell* cell = ThinkCell(p.x, p.y);
    const SiteRecord* site = cell ? GetSite(cell->site) : nullptr;
    if (site) {
      u16 stock[SITE_STOCK_COUNT];
      std::memcpy(stock, site->stock, sizeof stock);
      g_order.slot = static_cast<u16>(PlaceIn(stock, SITE_STOCK_COUNT, site->capacity, GetThinkContext().party));
    }
  }
}

void SetOrderDestination(u16 x, u16 y) {
  g_order.moveFirst = 1;
  g_order.destX = x;
  g_order.destY = y;
  g_order.destCellRef = 0;
  g_order.destSiteRef = 0;
}

// Fills the record without Begin, since ending the turn concerns no single party.
void PutEndTurnOrder() {
  std::memset(&g_order, 0, sizeof g_order);
  g_order.action = ORDER_END_TURN;
  g_order.party = -1;
  g_order.weaponSlot = NO_INDEX;
  // The executor may start another think turn; the record is not touched after it.
  Execute();
}

void PutMoveOrder(u16 x, u16 y) {
  Begin(ORDER_MOVE);
  SetOrderCarrier();
  SetOrderDestination(x, y);
  Execute();
}

// Shooting applies to the shooter category and to types from the missile base up to, but not
// including, the fortress. With base 590 and fortress 600, types 590 to 599 shoot and 600 does
// battle. If either of the two is not found, the category alone decides.
void PutBattleOrder(int move, u16 x, u16 y, u16 targetX, u16 targetY) {
  const WeaponRecord& w = CursorType();
  const u16 type = CursorParty().weapon;
  const u16 base = GetMissileBaseWeapon(), fortress = GetFortressWeapon();
  const bool shoots =
      w.category == CATEGORY_SHOOTER || (base != NO_INDEX && fortress != NO_INDEX && type >= base && type < fortress);
  PutAttack(shoots ? ORDER_SHOOT : ORDER_BATTLE, move, x, y, targetX, targetY);
}

void PutDestroyOrder(int move, u16 x, u16 y, u16 targetX, u16 targetY) {
  PutAttack(ORDER_DESTROY, move, x, y, targetX, targetY);
}

void PutCaptureOrder(int move, u16 x, u16 y) { PutSimple(ORDER_CAPTURE, move, x, y); }
void PutRepairOrder(int move, u16 x, u16 y) { PutSimple(ORDER_REPAIR, move, x, y); }
void PutStoreOrder(int move, u16 x, u16 y) { PutSimple(ORDER_STORE, move, x, y); }

void PutLoadOrder(int move, u16 x, u16 y, u16 carrier) {
  Begin(ORDER_LOAD);
  SetOrderCarrier();
  Destination(move, x, y);
  // The target is the given cell even without a move, when the destination is the party's own
  // cell.
  g_order.targetX = x;
  g_order.targetY = y;
  g_order.targetParty = carrier;
  Execute();
}

// Finds the highest or lowest score among the cells with the given mark. The starting value
// doubles as "nothing found", so a score of 0 in a maximum search or 255 in a minimum search is
// not taken. When it returns 0, x and y are unchanged.
int SelBestCell(u16 mark, int wantMaximum, u16& x, u16& y) {
  const MoveGridCell* grid = GetThinkContext().grid;
  const u16 start = wantMaximum ? 0 : 255;
  u16 best = start;
  for (int cy = 0; cy < MAP_SIZE; ++cy) {
    for (int cx = 0; cx < MAP_SIZE; ++cx) {
      const MoveGridCell& g = grid[cy * MAP_SIZE + cx];
      if (g.mark != mark) continue;
      const u16 score = g.score;
      bool take = wantMaximum ? score > best : score < best;
      // A tie is settled by a draw against the best so far. With an even draw, three equal cells
      // get the chances 1/4, 1/4 and 1/2 in scan order.
      if (!take && score == best && best != start) take = Random100() % 100 >= 50;
      if (!take) continue;
      best = score;
      x = static_cast<u16>(cx);
      y = static_cast<u16>(cy);
      // Stored again whenever a better cell is taken, so it belongs to the cell finally returned.
      if (mark == MOVE_MARK_BORDER) SetChosenTarget(g.entryCost & 0xFF);
    }
  }
  return best != start;
}

// Removes the marks of cells where units stand, so that none is chosen as a destination. With
// alliesOnly at 0 this covers every nation, the party's own included.
void ClearAlliedMarks(int alliesOnly) {
  const u16 own = GetThinkContext().nation;
  MoveGridCell* grid = GetThinkContext().grid;
  for (u16 n = 1; n <= NATION_COUNT; ++n) {
    if (alliesOnly && !IsAllied(own, n)) continue;
    const PartyRecord* p = GetPartyTable() + (n - 1) * PARTIES_PER_NATION;
    for (int i = 0; i < PARTIES_PER_NATION; ++i) {
      if (p[i].weapon >= WEAPON_COUNT || !IsUnitFree(p[i]) || !IsOnMap(p[i].x, p[i].y)) continue;
      grid[p[i].y * MAP_SIZE + p[i].x].mark = MOVE_MARK_NONE;
    }
  }
}

void ClearScores() {
  MoveGridCell* grid = GetThinkContext().grid;
  for (int i = 0; i < MAP_CELLS; ++i) grid[i].score = 0;
}

// Nearer cells score higher: distance 0 gives 126 and distance 10 gives 116. Below a distance of
// 126 the score stays above the 0 that SelBestCell passes over.
u8 ScoreByDistance(u16 x1, u16 y1, u16 x2, u16 y2) { return static_cast<u8>(126 - GetHexDistance(x1, y1, x2, y2)); }

// Off the map the grid is blanked, or the caller would read the marks of the search before.
void SearchFrom(u16 x, u16 y, const WeaponRecord& weapon, u16 allowance, u16 nation, int border, int ignoreZones) {
  MoveGridCell* grid = GetThinkContext().grid;
  if (!IsOnMap(x, y)) {
    // Nothing is reached from outside the map.
    for (int i = 0; i < MAP_CELLS; ++i) {
      grid[i].entryCost = 0;
      grid[i].mark = MOVE_MARK_NONE;
      grid[i].total = MOVE_UNREACHED;
    }
    return;
  }
  MoveRequest r{
      grid, x, y, &weapon, allowance, nation, static_cast<u16>(border ? 1 : 0), static_cast<u32>(ignoreZones ? 1 : 0)};
  ComputeMoveRange(r);
}

void SearchOwnMove(u16 allowance) {
  SearchFromParty(CursorType(), allowance, 0, 0);
  ClearScores();
}

void SearchFromParty(const WeaponRecord& weapon, u16 allowance, int border, int ignoreZones) {
  const PartyRecord& p = CursorParty();
  SearchFrom(p.x, p.y, weapon, allowance, GetThinkContext().nation, border, ignoreZones);
}

u16 MarkAt(u16 x, u16 y) {
  const MoveGridCell* g = GridCell(x, y);
  return g ? g->mark : u16{MOVE_MARK_NONE};
}

int HasFreePlace(const u16* list, int listSize, int capacity) {
  const int n = std::clamp(capacity, 0, listSize);
  for (int i = 0; i < n; ++i) {
    if (list[i] == NO_INDEX) return 1;
  }
  return 0;
}

int SiteHasFreePlace(const SiteRecord& site) {
  u16 stock[SITE_STOCK_COUNT];
  std::memcpy(stock, site.stock, sizeof stock);
  return HasFreePlace(stock, SITE_STOCK_COUNT, site.capacity);
}

void ScoreCellsByDistance(u16 x, u16 y) {
  const PartyRecord& p = CursorParty();
  SearchFromParty(CursorType(), GetMovePower(p, CursorType()), 0, 0);
  ScoreReachedCells(x, y);
}

// Expects a finished search in the grid and alters its marks. Cells that are not reachable, or are
// occupied, keep the score 0.
void ScoreReachedCells(u16 x, u16 y) {
  ClearAlliedMarks(0);
  ClearScores();
  MoveGridCell* grid = GetThinkContext().grid;
  for (int cy = 0; cy < MAP_SIZE; ++cy) {
    for (int cx = 0; cx < MAP_SIZE; ++cx) {
      MoveGridCell& g = grid[cy * MAP_SIZE + cx];
      if (g.mark == MOVE_MARK_REACH) g.score = ScoreByDistance(x, y, static_cast<u16>(cx), static_cast<u16>(cy));
    }
  }
}

// If no reachable free cell can be chosen, the party follows a longer path instead.
void MoveTowardCell(u16, u16 x, u16 y) {
  ScoreCellsByDistance(x, y);
  u16 bx = 0, by = 0;
  if (SelBestCell(MOVE_MARK_REACH, 1, bx, by)) {
    PutMoveOrder(bx, by);
  } else {
    ApproachCell(x, y);
  }
}

// Heads for a cell beyond this turn's reach along a path found with a far larger allowance. It
// gives no order when the party cannot move, a position is off the map or the target is already in
// reach.
void ApproachCell(u16 x, u16 y) {
  const PartyRecord& p = CursorParty();
  const WeaponRecord& w = CursorType();
  const u16 m = GetMovePower(p, w);
  if (m == 0 || !IsOnMap(x, y) || !IsOnMap(p.x, p.y)) return;
  // The search of this turn's move is needed three times: it is kept rather than run again.
  MoveGridCell* grid = GetThinkContext().grid;
  SearchFromParty(w, m, 0, 0);
  if (MarkAt(x, y) == MOVE_MARK_REACH) return;
  std::memcpy(g_reach.data(), grid, sizeof g_reach);
  SearchFromParty(w, 1000, 0, 0);
  // Zones may close off the target, so a second wide search ignores them. If that fails too, the
  // party goes to the reachable cell nearest in a straight line.
  if (MarkAt(x, y) == MOVE_MARK_NONE) SearchFromParty(w, 1000, 0, 1);
  u16 bx = 0, by = 0;
  if (MarkAt(x, y) == MOVE_MARK_NONE) {
    std::memcpy(grid, g_reach.data(), sizeof g_reach);
    ScoreReachedCells(x, y);
    if (SelBestCell(MOVE_MARK_REACH, 1, bx, by)) PutMoveOrder(bx, by);
    return;
  }
  // The path must be built from the wide search, before the next line puts this turn's reach back.
  const u32 steps = BuildMovePath(grid, g_path.data(), x, y);
  std::memcpy(grid, g_reach.data(), sizeof g_reach);
  int cx = p.x, cy = p.y;
  int px = cx, py = cy;
  // px and py trail one step behind. If the first three steps are in reach and the fourth is not,
  // they hold the third cell.
  for (u32 i = 0; i < steps && i < MAX_PATH_STEPS; ++i) {
    px = cx;
    py = cy;
    cx += g_path[i].dx;
    cy += g_path[i].dy;
    if (!IsOnMap(cx, cy) || MarkAt(static_cast<u16>(cx), static_cast<u16>(cy)) != MOVE_MARK_REACH) break;
  }
  if (px == p.x && py == p.y) return;
  // The last cell in reach may be occupied, so the nearest free one to it is chosen.
  ScoreReachedCells(static_cast<u16>(px), static_cast<u16>(py));
  if (SelBestCell(MOVE_MARK_REACH, 1, bx, by)) PutMoveOrder(bx, by);
}

// Gives 0 for no need, 1 for fuel, ammunition or supply stock, and 2 for low strength, which is
// tested last and overrides the rest.
int IsNeedSupply() {
  const u16 party = GetThinkContext().party;
  const PartyRecord& p = CursorParty();
  const WeaponRecord& w = CursorType();
  const ArmamentMode& mode = w.modes[p.mode % ARMAMENT_MODE_COUNT];
  const u32 percent = (w.domain == DOMAIN_HIGH_AIR || w.domain == DOMAIN_LOW_AIR) ? 60 : 50;
  // With a maxFuel of 40 the threshold is 24 in the air and 20 otherwise, so a tank with 19 needs
  // fuel and one with 20 does not.
  const u32 threshold = mode.maxFuel * percent / 100;
  int need = 0;
  if (p.fuel < threshold) {
    need = 1;
  } else {
    bool armed = false;
    // A mode that holds no ammunition must not count as having run out.
    for (int s = 0; s < WEAPON_SLOT_COUNT; ++s) armed |= mode.maxAmmo[s] > 0;
    if (armed && GetWeaponCountTotal(party) == 0) need = 1;
  }
  if (need == 0 && (w.category == 10 || w.category == 32 || w.category == 47) && GetSupplyStock(p) == 0) need = 1;
  if (p.strength <= 5) need = 2;
  return need;
}
