/*
 * Sends the turn driver's think request to whichever computer player is installed, and to one
 * shared null player while the pointer is null.
 */
#include "model/computer_player.h"

#include "model/tables.h"

namespace {

constexpr std::size_t THINK_WORK_OFFSET = 2048;

ComputerPlayer* g_player = nullptr;

}  // namespace

ComputerPlayer& GetComputerPlayer() {
  static NullComputerPlayer none;
  return g_player ? *g_player : none;
}

void SetComputerPlayer(ComputerPlayer* player) { g_player = player; }

int StartThinkTurn() { return GetComputerPlayer().StartThinkTurn(GetMoveGrid(), GetWorkArea() + THINK_WORK_OFFSET); }
