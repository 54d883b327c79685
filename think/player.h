// The computer player behind the turn driver's interface: think turns on the interpreter and
// production by the map's profiles.
#pragma once

#include "model/computer_player.h"

class ThinkPlayer : public ComputerPlayer {
 public:
  int StartThinkTurn(MoveGridCell* grid, u8* work) override;
  i16 GoThink() override;
  void GoThinkProduction() override;
};

// Installs the one think player as the turn driver's computer player, with the order executor
// that carries its orders out.
void InstallThinkPlayer();
