// The headless runner's pieces: a GameHost with no window that plays the person's side as a
// player who accepts every offer would, the invariants a running game must keep, and a hash of
// the game tables.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "model/host.h"
#include "win/types.h"

// The first broken invariant of the tables, empty when they all hold: every party index names a
// slot of the table, cells and sites name parties that are there, carriers the parties they
// carry, and war funds lie in 0..99,999,999.
std::string CheckInvariants();
// FNV-1a over the game tables that a saved game holds, and the labels.
std::uint64_t HashGameTables();

class SimHost;

// The hidden frame whose UM_ADVANCE_PHASE runs the phase loop.
HWND CreateSimFrame();
// The program's main loop until the game is closed: messages first, then a step of the computer
// player while it holds the turn, else the person's waiting phase is ended. 0, or 1 after a broken
// invariant or a game that waits for nobody (said on standard error).
int RunSimLoop(SimHost& host);

class SimHost : public GameHost {
 public:
  int MessageBox(const char* text, const char* caption, std::uint32_t type) override;
  void ShowMessage(const char* caption, int code) override;
  void RedrawMap() override {}
  void RefreshAllToolWindows() override {}
  void SetWaitCursor(int) override {}

  void RedrawCell(u16, u16) override {}
  void DrawCapitalAsCity(u16, u16) override {}
  void OpenEventAnimeDialog(int, const SiteRecord&, u16) override {}
  int OpenSurrenderDialog(u16, u16) override { return 0; }
  u16 SelArmsPack(u16) override { return NO_INDEX; }
  void OpenFallDialog(u16, int) override {}
  void ShowTransportComplete(u16, int) override {}
  void BlinkCell(u16, u16) override {}
  int OpenReplenishDialog(const ReplenishRequest&) override { return 1; }
  void SendProduction(u16, u16, u16) override {}
  // The frame closes the finished game.
  void RequestGameOver() override { gameOpen = 0; }
  void PlayJingle(int) override {}

  int IsGameOpen() override { return gameOpen; }
  int IsAppActive() override { return 1; }
  void StopMusic() override {}
  void PlayNationMusic() override {}
  int SetTurnAlertTimer(int) override { return 0; }
  void StopFrameFlash() override {}
  int PlayChime(u32&) override { return 0; }
  void OpenActingWindow() override {}
  void SetActingProgress(u16) override {}
  int IsCentringOff() override { return 1; }
  void ScrollCellIntoView(u16, u16) override {}
  void ScrollToHexAndBlink(u16, u16) override {}
  void NotifyNationChanged(u16) override {}
  // Closes the game once the turn passed the last one to run.
  void NotifyNationChangedAll(u32 nationChanged, u32 turnChanged) override;
  // The nation's line at its turn start, where the tables are checked too: a broken invariant
  // closes the game.
  void PliceDialog(u16 nation) override;
  void ShowToolWindows(int) override {}
  void RequestPhaseAdvance() override { onPhaseAdvance(); }

  void ScrollMapTo(u16, u16) override {}
  void NotifyHqViewMoved() override {}

  void SetCommandWindowVisible(int) override {}
  void StartMoveSound(u16) override {}
  void StopMoveSound() override {}
  void PlayExplosionSound() override {}
  void SetMapStatusText(const char*) override {}
  u16 SelWeapon(u16, u16, int) override { return 0; }
  int SelShootTarget(u16, u16) override { return 1; }
  u16 PlaceOnDialog(u16) override { return NO_INDEX; }
  int OpenTempBattleDialog(const BattleForecastRecord&) override { return 1; }
  void OpenBattleResultDialog(const BattleForecastRecord&) override {}
  void ShowRealFight(const BattleForecastRecord&) override {}
  void CentreAndBlink(u16, u16) override {}
  void PutBomberPattern(const BattleForecastRecord&, int) override {}
  int IsOptionOn(int) override { return 0; }
  void SyncEndOfAction() override {}
  void SendUnitAction(const OrderRecord&) override {}
  void SendPhaseChange(u16, u16, u16) override {}

  int gameOpen = 1;
  bool print = true;      // the nations' lines on standard output
  unsigned lastTurn = 0;  // 0: to the end of the game
  std::string broken;     // the first broken invariant
  std::function<void()> onPhaseAdvance = [] {};
};

