// The computer player as the turn driver sees it: a think turn is started in phase 0 (guided
// missiles) and in phase 5, the main loop runs one step per idle pass while the thinking flag is
// set, and the production phase hands a nation's production to it. The null player, installed
// until a real one is, has nothing to think about, so every such phase passes at once.
#pragma once

#include "model/records.h"

class ComputerPlayer {
 public:
  virtual ~ComputerPlayer() = default;

  // Starts a think turn of the current nation with the move grid and the work buffer (the work
  // area + 2048); 1 when it has something to think about.
  virtual int StartThinkTurn(MoveGridCell* grid, u8* work) = 0;
  // One step of the think turn: progress 0..100. The last step ends the turn with the end-of-turn
  // order.
  virtual i16 GoThink() = 0;
  // The current nation's production of the production phase.
  virtual void GoThinkProduction() = 0;
};

class NullComputerPlayer : public ComputerPlayer {
 public:
  int StartThinkTurn(MoveGridCell*, u8*) override { return 0; }
  i16 GoThink() override { return 100; }
  void GoThinkProduction() override {}
};

// The installed player; the null player until one is installed (null goes back to it). The
// player must outlive its installation.
ComputerPlayer& GetComputerPlayer();
void SetComputerPlayer(ComputerPlayer* player);

// StartThinkTurn of the installed player on the shared move grid and work buffer.
int StartThinkTurn();
