// The headless runner's pieces: a GameHost with no window that plays the person's side as a
// player who accepts every offer would, the invariants a running game must keep, and a hash of
// the game tables.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "model/host.h"
#include "model/tables.h"  // HashGameTables
#include "win/types.h"

// The first broken invariant of the tables, empty when they all hold: the tables pass the file
// validator (a save of them would load again), every party index names a slot of the table,
// cells and sites name parties that are there, carriers the parties they carry, and war funds lie
// in 0..99,999,999.
std::string CheckInvariants();

class SimHost;

// The hidden frame whose UM_ADVANCE_PHASE runs the phase loop.
HWND CreateSimFrame();
// The program's main loop until the game is closed: messages first, then a step of the computer
// player while it holds the turn, else the person's waiting phase is ended. A network host's idle
// pass runs the next phase step instead while the computer does not think. 0, or 1 after a broken
// invariant or a game that waits for nobody (said on standard error).
int RunSimLoop(SimHost& host);

// Every call the console host answers as the runner wants is left to it; the runner's own answers
// follow.
class SimHost : public ConsoleGameHost {
 public:
  int MessageBox(const char* text, const char* caption, std::uint32_t type) override;
  void ShowMessage(const char* caption, int code) override;
  void OpenFallDialog(u16, int) override {}
  void ShowTransportComplete(u16, int) override {}
  // The frame closes the finished game.
  void RequestGameOver() override { gameOpen = 0; }

  int IsGameOpen() override { return gameOpen; }
  int IsCentringOff() override { return 1; }
  // Closes the game once the turn passed the last one to run.
  void NotifyNationChangedAll(u32 nationChanged, u32 turnChanged) override;
  // The nation's line at its turn start, where the tables are checked too: a broken invariant
  // closes the game.
  void PliceDialog(u16 nation) override;
  void RequestPhaseAdvance() override { onPhaseAdvance(); }

  u16 SelWeapon(u16, u16, int) override { return 0; }

  // What a network host sends its peers: nothing unless a recorder listens.
  void SendUnitAction(const OrderRecord& order) override { onUnitAction(order); }
  void SendProduction(u16 nation, u16 site, u16 weapon) override { onProduction(nation, site, weapon); }

  int gameOpen = 1;
  bool print = true;      // the nations' lines on standard output
  unsigned lastTurn = 0;  // 0: to the end of the game
  std::string broken;     // the first broken invariant
  std::function<void()> onPhaseAdvance = [] {};
  std::function<void(const OrderRecord&)> onUnitAction = [](const OrderRecord&) {};
  std::function<void(u16, u16, u16)> onProduction = [](u16, u16, u16) {};
};

