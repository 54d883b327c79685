// Where one party can go this turn: entry costs by terrain, roads, crossings and destroyed
// bridges, the blocked cells and zones of detected enemies, the cheapest cost to every cell within
// the allowance, and the path to a chosen cell. The result lives in a MoveGrid (the shared one for
// the move area). Also the passability of one cell, whether a carried party may leave its
// carrier, and the two alliance tests of the rules.
#pragma once

#include <cstdint>

#include "model/records.h"

enum : u16 {
  MOVE_MARK_NONE = 0,
  MOVE_MARK_REACH = 1,   // reachable
  MOVE_MARK_ZONE = 2,    // zone of an enemy party: may be entered, never passed through
  MOVE_MARK_BORDER = 3,  // unreachable cell beside a reachable one (border option only)
};

inline constexpr u16 MOVE_COST_BLOCKED = 65535;
inline constexpr u16 MOVE_UNREACHED = 65535;
inline constexpr int MAX_PATH_STEPS = 4095;

// The argument of the search. The search keeps its own queue.
struct MoveRequest {
  MoveGridCell* grid;
  u16 startX;
  u16 startY;
  const WeaponRecord* weapon;  // the moving party's type
  u16 allowance;               // compared as a signed value
  u16 nation;                  // the moving party's nation 1..9
  u16 borderOption;            // nonzero: mark border cells
  u32 ignoreZones;             // nonzero: no enemy pass (no blocked cells, no zones)
};

// One step of a path: the coordinate differences of the move, for the row it starts on.
struct MoveStep {
  std::int8_t dx;
  std::int8_t dy;
};
static_assert(sizeof(MoveStep) == 2);

// Fills the grid: costs, marks; every entry cost ends as 0 and the score words are left alone.
void ComputeMoveRange(const MoveRequest& request);
// The grid as the search floods it: entry costs (65535 = cannot be entered), accumulated costs
// 65535 but 0 at the start, and unless zones are ignored the enemies' cells blocked and their
// zones marked.
void PrepareMoveGrid(const MoveRequest& request);

void ResetMoveGridMarks(MoveGridCell* grid);
void ClearMoveGridCosts(MoveGridCell* grid);
// On the grid of the last search (the shared grid before any).
int IsCellInMoveRange(u16 x, u16 y);
int HasReachableNeighbour(u16 x, u16 y);

// The steps from the search's start to the target, followed by a (0, 0) pair; steps holds
// MAX_PATH_STEPS + 1 entries. 0 steps for a target the search did not reach.
u32 BuildMovePath(const MoveGridCell* grid, MoveStep* steps, u16 targetX, u16 targetY);

// The cost of entering terrain with a movement type, 65535 impassable; a destroyed bridge (site
// of type 42 with durability 0) is open to ships at the shallow-sea cost and to engineers and
// shallow-sea crossers at the normal one.
u16 TerrainMoveCost(u16 terrain, u16 moveType, const WeaponRecord& weapon, u16 site);

// Whether a party that may be aboard a carrier can be selected for a move.
int CanCarriedPartyDeploy(u16 party);
int CanCarriedPartyDeployAt(const PartyRecord& party);
// Whether an enemy party projects a zone against the moving type: it has ammunition and a slot
// usable against that domain at any distance.
int CanZoneParty(u16 party, const WeaponRecord& moving, u16 x, u16 y);

// Allied: the same nation, or the alliance mask of a names b. Nations outside 1..9 are nobody's
// allies.
int IsAllied(unsigned a, unsigned b);
// Only by the alliance mask: a nation is not its own ally by itself.
int IsAlliedByRelations(unsigned a, unsigned b);
