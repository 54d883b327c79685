// The state of the select, walk, confirm and command dialogue on the map: one instance, shared by
// the click handlers, the commands, the turn driver and the map drawing.
#pragma once

#include "model/hex.h"
#include "model/move_range.h"
#include "model/records.h"

enum : u32 {
  MOVE_STATE_IDLE = 0,
  MOVE_STATE_SELECTED = 1,
  MOVE_STATE_WALKED = 2,
};

// 0 a move; otherwise the pressed command's index + 1.
enum : u32 {
  ACTION_MODE_MOVE = 0,
  ACTION_MODE_ATTACK = 1,
  ACTION_MODE_FIRE = 2,
  ACTION_MODE_CAPTURE = 3,
  ACTION_MODE_TRANSFORM = 4,
  ACTION_MODE_BOMB = 5,
  ACTION_MODE_REPAIR = 6,
  ACTION_MODE_MERGE = 7,
  ACTION_MODE_STOW = 8,
  ACTION_MODE_LOAD = 9,
  ACTION_MODE_REARM = 10,
  ACTION_MODE_ACCOMMODATE = 11,
};

struct ActionState {
  u16 selectedParty;    // 65535 none
  u16 selectedNation;   // 10 none
  u16 startX, startY;   // where the party stood when selected (255 none)
  u16 destX, destY;     // the cell of the move click
  u16 endX, endY;       // where the walk ends
  u32 moveState;        // MOVE_STATE_
  u32 actionMode;       // ACTION_MODE_
  u16 targetParty;      // the party on a command's target cell (65535 none)
  u16 targetNation;
  u16 targetX, targetY;
  u16 surrenderAnswer;  // kept by the capture rule, restored by a replayed order
  u32 battleSeed;
};

// What the walk keeps beside the state.
struct ActionWalkState {
  u32 pathLength;  // steps in the path buffer
  u32 finalCost;   // accumulated cost of the cell where the last walk ended
  u32 walking;     // 1 while a path is being walked
  u32 encounter;   // 1 while an encounter battle runs
};

ActionState* GetActionState();
ActionWalkState* GetActionWalkState();

// The path buffer in the work area: MAX_PATH_STEPS steps and the terminator.
inline constexpr std::size_t PATH_BUFFER_OFFSET = 200;
MoveStep* GetPathSteps();
// The two saved map cells at the start of the work area: copy 0 the start cell as it was before
// the selection wrote the party into it, copy 1 the destination as it was when it was chosen.
MapCell* GetSavedCell(int copy);

// Clears the state; with full also the cell links first and the surrender answer.
void ResetActionState(int full);
// Every cell word that names an empty slot, a party aboard or stowed, or a party standing
// elsewhere is cleared; a party standing elsewhere is written into its own cell.
void RepairCellPartyLinks();

// The saved copy and position of the cell where the commands act: the start cell (copy 0) while
// the party has not walked or walked back to it, else the destination (copy 1).
const MapCell* GetCommandCell(u16& x, u16& y);
// The command cell as its saved copy shows it (the moving party itself is not seen there); the
// party record pointer stays null.
void GetCommandTargetInfo(CellInfo& out);
// The first party (in index order) with a unit type standing on (x, y) in the open; -1 when none.
int FindPartyOnCell(u16 x, u16 y);
// Whether a guided missile in flight has reached its target's neighbourhood or lost its target.
int IsMissileFlightOver(u16 party);
