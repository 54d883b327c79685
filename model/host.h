// GameHost: every call of the rules out to the user interface. The shell installs the real host;
// tests install a recording one; tools without a window use the console host.
#pragma once

#include <cstdint>

#include "model/records.h"
#include "model/settings_record.h"  // OPT_, the switches IsOptionOn asks

struct ReplenishRequest;
struct BattleForecastRecord;
struct OrderRecord;

// Message box types and answers, as the platform layer's MessageBox has them.
inline constexpr std::uint32_t HOST_MB_OK = 0x0;
inline constexpr std::uint32_t HOST_MB_OKCANCEL = 0x1;
inline constexpr std::uint32_t HOST_MB_YESNO = 0x4;
inline constexpr std::uint32_t HOST_MB_ICONQUESTION = 0x20;
inline constexpr std::uint32_t HOST_MB_ICONEXCLAMATION = 0x30;
inline constexpr int HOST_IDOK = 1;
inline constexpr int HOST_IDCANCEL = 2;
inline constexpr int HOST_IDYES = 6;
inline constexpr int HOST_IDNO = 7;

class GameHost {
 public:
  virtual ~GameHost() = default;

  // A message box on the main frame; returns the button pressed.
  virtual int MessageBox(const char* text, const char* caption, std::uint32_t type) = 0;
  // The message of a code (string code + 21900) in a box with the caption.
  virtual void ShowMessage(const char* caption, int code) = 0;
  // Repaints the visible map, rebuilding the cell view records.
  virtual void RedrawMap() = 0;
  // Every tool window shows the game again (the selected cell among it).
  virtual void RefreshAllToolWindows() = 0;
  // The hourglass cursor while a file is written (on), and the cursor it replaced back (off).
  virtual void SetWaitCursor(int on) = 0;

  // ---- Sites, parties and the end of the game (capture, bombing, fuel, transport, production,
  // replenishment, outcome) ----
  // Redraws one map cell with its site after the site changed hands, fell or was repaired.
  virtual void RedrawCell(u16 x, u16 y) = 0;
  // Paints the cell of a captured or fallen capital as a large city of nobody.
  virtual void DrawCapitalAsCity(u16 x, u16 y) = 0;
  // The site event animation (SITE_EVENT_ kind) of a site as it stands before the change, with
  // the acting party's strength (0 for a repair). Capture points or durability of the site's
  // type may be 0: the animation must not divide by them.
  virtual void OpenEventAnimeDialog(int kind, const SiteRecord& site, u16 strength) = 0;
  // Asks the conqueror whether it accepts the surrender of a nation; 1 accepted.
  virtual int OpenSurrenderDialog(u16 conqueror, u16 surrendering) = 0;
  // The armament pack chosen for a party, 0..3, or 65535 when the person cancelled.
  virtual u16 SelArmsPack(u16 party) = 0;
  // The crash notice of a party that ran out of fuel (its record still whole).
  virtual void OpenFallDialog(u16 party, int autoClose) = 0;
  // The transport-complete notice of a delivered party (its record still whole).
  virtual void ShowTransportComplete(u16 party, int autoClose) = 0;
  // Scrolls a cell into view when it is hidden and blinks it once.
  virtual void BlinkCell(u16 x, u16 y) = 0;
  // The replenishment question to a person at this machine; 1 for OK.
  virtual int OpenReplenishDialog(const ReplenishRequest& request) = 0;
  // A network game: tells the peers of a party produced at this machine.
  virtual void SendProduction(u16 nation, u16 site, u16 weapon) = 0;
  // The game is decided: the frame closes it (at once off-line; through the peers in a network
  // game). The rules do nothing more with the game once they have asked.
  virtual void RequestGameOver() = 0;
  // The end-of-game jingle, for a victory or not.
  virtual void PlayJingle(int victory) = 0;

  // ---- The turn driver: the frame, music, the turn alert, the acting window, the tool windows
  // and the map view as phases, nations and turns change ----
  // 1 while a game is open in the frame.
  virtual int IsGameOpen() = 0;
  // 1 while the program is the active application.
  virtual int IsAppActive() = 0;
  virtual void StopMusic() = 0;
  // Selects the current nation's track and plays it when the program is active and no music plays.
  virtual void PlayNationMusic() = 0;
  // The turn alert's 500 ms timer on the frame, whose ticks flash the frame's caption: on starts it
  // (1 when it was made), off kills it.
  virtual int SetTurnAlertTimer(int on) = 0;
  virtual void StopFrameFlash() = 0;
  // Plays the turn chime once while the chime switch is on and counter is below the chime count,
  // then counter + 1; returns when the chime ended. 1 when it played.
  virtual int PlayChime(u32& counter) = 0;
  // The computer player's acting window: opened when a think turn starts; progress 0..100, 65535
  // closes it.
  virtual void OpenActingWindow() = 0;
  virtual void SetActingProgress(u16 progress) = 0;
  // 1 when the settings turn off centring the map on the current nation at its turn start.
  virtual int IsCentringOff() = 0;
  // Scrolls the map view so that the cell is shown.
  virtual void ScrollCellIntoView(u16 x, u16 y) = 0;
  // Scrolls the cell into view and blinks it twice.
  virtual void ScrollToHexAndBlink(u16 x, u16 y) = 0;
  // UM_NATION_CHANGED to the tool window with the current nation, and to every tool window with
  // the two parameters.
  virtual void NotifyNationChanged(u16 nation) = 0;
  virtual void NotifyNationChangedAll(u32 wParam, u32 lParam) = 0;
  // The income notice at a nation's turn start; shown only to a person here, from turn 2 on.
  virtual void PliceDialog(u16 nation) = 0;
  // Shows (1) or hides (0) the palettes and the MDI children around computer turns.
  virtual void ShowToolWindows(int on) = 0;
  // UM_ADVANCE_PHASE to the frame: the phase loop runs again once the current message is done.
  virtual void RequestPhaseAdvance() = 0;

  // ---- The map view's geometry ----
  // Scrolls the map view to the scroll origin (column, row) and redraws it.
  virtual void ScrollMapTo(u16 column, u16 row) = 0;
  // UM_HQ_VIEW_MOVED to the HQ map window, when it exists.
  virtual void NotifyHqViewMoved() = 0;

  // ---- Unit actions: the command window, the movement and explosion sounds, the map's status
  // text, marks and blinks, the weapon, target and carrier choices, the battle forecast, result
  // and scene, the option switches, and the peers ----
  // Shows (1) or hides (0) the command window beside the selected destination.
  virtual void SetCommandWindowVisible(int on) = 0;
  // The moving party's sound while it is selected, and its end.
  virtual void StartMoveSound(u16 party) = 0;
  virtual void StopMoveSound() = 0;
  virtual void PlayExplosionSound() = 0;
  // The dialog battle display's sounds: a unit type's fire sound "fire%02d.wav" (0..16; waits
  // until it has played) and the bombs' "bomb.wav", gated as every sound effect is.
  virtual void PlayFireSound(int number) = 0;
  virtual void PlayBombSound() = 0;
  // The map view's status pane.
  virtual void SetMapStatusText(const char* text) = 0;
  // The weapon slot a person chooses for an attack (fire 0) or a launch (fire 1); 65535 cancelled.
  virtual u16 SelWeapon(u16 attacker, u16 target, int fire) = 0;
  // Whether a launch on a cell holding a site and a party takes the site (1) or the party (0).
  virtual int SelShootTarget(u16 launcher, u16 target) = 0;
  // The carrier a person chooses to board; 65535 none.
  virtual u16 PlaceOnDialog(u16 party) = 0;
  // The battle forecast (the two parties and results only); 1 to go on, 0 cancelled.
  virtual int OpenTempBattleDialog(const BattleForecastRecord& forecast) = 0;
  // The simple battle result dialog, and the animated battle scene.
  virtual void OpenBattleResultDialog(const BattleForecastRecord& battle) = 0;
  virtual void ShowRealFight(const BattleForecastRecord& battle) = 0;
  // Centres the map on a cell and blinks it (where a stray shot came down).
  virtual void CentreAndBlink(u16 x, u16 y) = 0;
  // The flight and bombing animation of an attack (result 1, or 2 with an area blast).
  virtual void PutBomberPattern(const BattleForecastRecord& battle, int result) = 0;
  // An option switch (OPT_); 1 when on.
  virtual int IsOptionOn(int option) = 0;
  // The end of a command or move in a network game (nothing off-line).
  virtual void SyncEndOfAction() = 0;
  // A network host tells the peers of an order its computer player carried out.
  virtual void SendUnitAction(const OrderRecord& order) = 0;
  // A network host tells the peers that the phase changed (the nation, phase and turn now).
  virtual void SendPhaseChange(u16 nation, u16 phase, u16 turn) = 0;
};

// The console host: writes every message to standard error and answers OK (or Yes).
class ConsoleGameHost : public GameHost {
 public:
  int MessageBox(const char* text, const char* caption, std::uint32_t type) override;
  void ShowMessage(const char* caption, int code) override;
  void RedrawMap() override {}
  void RefreshAllToolWindows() override {}
  void SetWaitCursor(int) override {}

  void RedrawCell(u16, u16) override {}
  void DrawCapitalAsCity(u16, u16) override {}
  void OpenEventAnimeDialog(int, const SiteRecord&, u16) override {}
  int OpenSurrenderDialog(u16, u16) override { return 0; }  // nobody to accept it
  u16 SelArmsPack(u16) override { return NO_INDEX; }
  void OpenFallDialog(u16 party, int autoClose) override;
  void ShowTransportComplete(u16 party, int autoClose) override;
  void BlinkCell(u16, u16) override {}
  int OpenReplenishDialog(const ReplenishRequest&) override { return 1; }
  void SendProduction(u16, u16, u16) override {}
  void RequestGameOver() override;
  void PlayJingle(int) override {}

  int IsGameOpen() override { return 1; }
  int IsAppActive() override { return 1; }
  void StopMusic() override {}
  void PlayNationMusic() override {}
  int SetTurnAlertTimer(int) override { return 0; }
  void StopFrameFlash() override {}
  int PlayChime(u32&) override { return 0; }
  void OpenActingWindow() override {}
  void SetActingProgress(u16) override {}
  int IsCentringOff() override { return 0; }
  void ScrollCellIntoView(u16, u16) override {}
  void ScrollToHexAndBlink(u16, u16) override {}
  void NotifyNationChanged(u16) override {}
  void NotifyNationChangedAll(u32, u32) override {}
  void PliceDialog(u16) override {}
  void ShowToolWindows(int) override {}
  void RequestPhaseAdvance() override {}

  void ScrollMapTo(u16, u16) override {}
  void NotifyHqViewMoved() override {}

  void SetCommandWindowVisible(int) override {}
  void StartMoveSound(u16) override {}
  void StopMoveSound() override {}
  void PlayExplosionSound() override {}
  void PlayFireSound(int) override {}
  void PlayBombSound() override {}
  void SetMapStatusText(const char*) override {}
  u16 SelWeapon(u16, u16, int) override { return NO_INDEX; }  // nobody to choose
  int SelShootTarget(u16, u16) override { return 1; }
  u16 PlaceOnDialog(u16) override { return NO_INDEX; }
  int OpenTempBattleDialog(const BattleForecastRecord&) override { return 1; }
  void OpenBattleResultDialog(const BattleForecastRecord&) override {}
  void ShowRealFight(const BattleForecastRecord&) override {}
  void CentreAndBlink(u16, u16) override {}
  void PutBomberPattern(const BattleForecastRecord&, int) override {}
  int IsOptionOn(int) override { return 0; }  // no battle display without a window
  void SyncEndOfAction() override {}
  void SendUnitAction(const OrderRecord&) override {}
  void SendPhaseChange(u16, u16, u16) override {}
};

// The installed host; the console host until one is installed. SetGameHost(nullptr) goes back to
// the console host. The host must outlive its installation.
GameHost& GetGameHost();
void SetGameHost(GameHost* host);

// ShowMessage, SetWaitCursor and RefreshAllToolWindows of the installed host.
void ShowMessage(const char* caption, int code);
void SetWaitCursor(int on);
void RefreshAllToolWindows();

// Message codes of ShowMessage (string id = code + 21900).
enum : int {
  MSG_WRONG_DRIVE = 100,
  MSG_CANNOT_OPEN = 101,
  MSG_CANNOT_READ = 102,
  MSG_CANNOT_WRITE = 103,
  MSG_NOT_FOUND = 104,
  MSG_BAD_FILE_NAME = 105,
  MSG_AMBIGUOUS_FILE = 106,
  MSG_READ_SIZE = 107,
  MSG_WRITE_SIZE = 108,
  MSG_CANNOT_SEEK = 109,
  MSG_SEEK_SIZE = 110,
  MSG_CANNOT_LOAD_BITMAP = 111,
  MSG_NO_BITMAP_DC = 112,
  MSG_CANNOT_DRAW_BITMAP = 113,
  MSG_CANNOT_CREATE_DC = 114,
  MSG_CANNOT_CREATE_BITMAP = 115,
  MSG_CANNOT_CREATE_WINDOW = 116,
  MSG_NO_RESOURCE = 117,
  MSG_NO_PEN = 118,
  MSG_CANNOT_CREATE_FONT = 119,
  MSG_CANNOT_CREATE_DIALOG = 120,
  MSG_NO_MEMORY = 121,
};
inline constexpr int MESSAGE_STRING_BASE = 21900;
