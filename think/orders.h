// The computer player's order builders and the helpers every tactic shares. A builder fills the
// one order record for the party under the cursor and hands it to the order executor. Between
// searches the move grid doubles as a scoring grid: score holds a cell's score (0 = no candidate),
// the entry-cost word the weapon slot of an attack on it, the accumulated-cost word a goal marker.
#pragma once

#include "model/commands.h"
#include "model/orders.h"
#include "model/records.h"
#include "think/think.h"

// Goal markers of the supply and carrier tactics (a party index below 1800 is a carrier).
inline constexpr u16 GOAL_SITE = 2000;
inline constexpr u16 GOAL_SUPPLY_PARTY = 4000;

OrderRecord& GetThinkOrder();

// Who carries the orders out (the order executor; tests install a recorder). Null: nobody.
using ThinkOrderExecutor = void (*)(OrderRecord& order);
void SetThinkOrderExecutor(ThinkOrderExecutor executor);

void PutEndTurnOrder();
void PutMoveOrder(u16 x, u16 y);
void PutBattleOrder(int move, u16 x, u16 y, u16 targetX, u16 targetY);
void PutDestroyOrder(int move, u16 x, u16 y, u16 targetX, u16 targetY);
void PutCaptureOrder(int move, u16 x, u16 y);
void PutRepairOrder(int move, u16 x, u16 y);
void PutStoreOrder(int move, u16 x, u16 y);
void PutLoadOrder(int move, u16 x, u16 y, u16 carrier);
void SetOrderCarrier();
void SetOrderDestination(u16 x, u16 y);

// The best cell of a mark (highest or lowest score; equal cells drawn by Random100): 1 with the
// cell, else 0 and x, y untouched.
int SelBestCell(u16 mark, int wantMaximum, u16& x, u16& y);
void ClearAlliedMarks(int alliesOnly);
void ClearScores();
u8 ScoreByDistance(u16 x1, u16 y1, u16 x2, u16 y2);
void ScoreCellsByDistance(u16 x, u16 y);
// The scoring of ScoreCellsByDistance on the grid of a search already made.
void ScoreReachedCells(u16 x, u16 y);
void MoveTowardCell(u16 allowance, u16 x, u16 y);
void ApproachCell(u16 x, u16 y);
// 0 none, 1 fuel or ammunition, 2 strength, for the party under the cursor.
int IsNeedSupply();

// A search from the cursor party's cell with a unit type into the think context's grid.
void SearchFromParty(const WeaponRecord& weapon, u16 allowance, int border, int ignoreZones);
// The cursor party's own search with an allowance (no border, zones counted), scores cleared.
void SearchOwnMove(u16 allowance);
// f(x, y, grid cell, map cell) for every cell of the map, rows outer.
template <class F>
void ForEachCell(F f) {
  MoveGridCell* grid = GetThinkContext().grid;
  const MapCell* cells = ThinkCell(0, 0);
  for (u16 y = 0; y < MAP_SIZE; ++y) {
    for (u16 x = 0; x < MAP_SIZE; ++x) f(x, y, grid[y * MAP_SIZE + x], cells[y * MAP_SIZE + x]);
  }
}
// A search from any cell, for a nation.
void SearchFrom(u16 x, u16 y, const WeaponRecord& weapon, u16 allowance, u16 nation, int border, int ignoreZones);
// The mark of a cell of the grid; 0 off the map.
u16 MarkAt(u16 x, u16 y);
// A free place in a list: one of the first capacity entries is 65535 (capacity clamped to the list).
int HasFreePlace(const u16* list, int listSize, int capacity);
int SiteHasFreePlace(const SiteRecord& site);
