/*
 * Passes the turn driver's calls on to the free think functions; production runs on the shared
 * move grid, with scratch memory starting WORK_BUFFER_AT bytes into the work area.
 */
#include "think/player.h"

#include "model/orders.h"
#include "model/tables.h"
#include "think/orders.h"
#include "think/production.h"
#include "think/think.h"

namespace {

constexpr std::size_t WORK_BUFFER_AT = 2048;

}  // namespace

int ThinkPlayer::StartThinkTurn(MoveGridCell* grid, u8* work) { return ::StartThinkTurn(grid, work); }

i16 ThinkPlayer::GoThink() { return ::GoThink(); }

void ThinkPlayer::GoThinkProduction() { ::GoThinkProduction(GetMoveGrid(), GetWorkArea() + WORK_BUFFER_AT); }

void InstallThinkPlayer() {
  static ThinkPlayer player;
  SetComputerPlayer(&player);
  SetThinkOrderExecutor(GoOrder);
}
