// The program's GameHost: the rules' calls out to the frame, its windows and dialogs, the sound, the
// battle display and the peers. shell_host.cpp holds the calls of the frame itself and the battle
// display's; each group of windows defines the calls that reach it in its own file (the stand-ins
// in pending/ until those windows exist).
#pragma once

#include "model/host.h"

class ShellGameHost : public GameHost {
 public:
  // shell_host.cpp: message boxes, the wait cursor, the frame's game state and timers, the settings.
  int MessageBox(const char* text, const char* caption, std::uint32_t type) override;
  void ShowMessage(const char* caption, int code) override;
  void SetWaitCursor(int on) override;
  void RequestGameOver() override;
  int IsGameOpen() override;
  int SetTurnAlertTimer(int on) override;
  void StopFrameFlash() override;
  int IsCentringOff() override;
  void RequestPhaseAdvance() override;
  void NotifyHqViewMoved() override;
  int IsOptionOn(int option) override;

  // The map windows and the tool-window manager.
  void RedrawMap() override;
  void RefreshAllToolWindows() override;
  void NotifyNationChanged(u16 nation) override;
  void NotifyNationChangedAll(u32 wParam, u32 lParam) override;
  void ShowToolWindows(int on) override;
  void ScrollMapTo(u16 column, u16 row) override;
  void SetCommandWindowVisible(int on) override;
  void SetMapStatusText(const char* text) override;
  void ScrollCellIntoView(u16 x, u16 y) override;
  void ScrollToHexAndBlink(u16 x, u16 y) override;
  void BlinkCell(u16 x, u16 y) override;
  void RedrawCell(u16 x, u16 y) override;
  void DrawCapitalAsCity(u16 x, u16 y) override;
  void CentreAndBlink(u16 x, u16 y) override;
  void PutBomberPattern(const BattleForecastRecord& battle, int result) override;

  // Sound and music.
  void StopMusic() override;
  void PlayNationMusic() override;
  int PlayChime(u32& counter) override;
  void PlayJingle(int victory) override;
  void StartMoveSound(u16 party) override;
  void StopMoveSound() override;
  void PlayExplosionSound() override;
  void PlayFireSound(int number) override;
  void PlayBombSound() override;
  int IsAppActive() override;

  // The game dialogs and notices.
  void OpenEventAnimeDialog(int kind, const SiteRecord& site, u16 strength) override;
  int OpenSurrenderDialog(u16 conqueror, u16 surrendering) override;
  u16 SelArmsPack(u16 party) override;
  void OpenFallDialog(u16 party, int autoClose) override;
  void ShowTransportComplete(u16 party, int autoClose) override;
  int OpenReplenishDialog(const ReplenishRequest& request) override;
  void PliceDialog(u16 nation) override;
  u16 SelWeapon(u16 attacker, u16 target, int fire) override;
  int SelShootTarget(u16 launcher, u16 target) override;
  u16 PlaceOnDialog(u16 party) override;
  int OpenTempBattleDialog(const BattleForecastRecord& forecast) override;
  void OpenBattleResultDialog(const BattleForecastRecord& battle) override;

  // The information windows.
  void OpenActingWindow() override;
  void SetActingProgress(u16 progress) override;

  // The battle display.
  void ShowRealFight(const BattleForecastRecord& battle) override;

  // The peers.
  void SendProduction(u16 nation, u16 site, u16 weapon) override;
  void SyncEndOfAction() override;
  void SendUnitAction(const OrderRecord& order) override;
  void SendPhaseChange(u16 nation, u16 phase, u16 turn) override;
};

// The one host of the program, installed by WinMain.
ShellGameHost& GetShellHost();
