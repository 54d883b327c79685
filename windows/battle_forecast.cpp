// The battle forecast dialog: the expected values and losses of both sides; OK goes on, Cancel
// calls the attack off, auto-play goes on by itself after half a second.
#include "model/driver_flags.h"
#include "model/host.h"
#include "shell/main_frame.h"
#include "shell/shell_host.h"
#include "shell/ui_windows.h"
#include "windows/battle_dialogs.h"
#include "windows/battle_drawing.h"
#include "windows/dialog_support.h"
#include "windows/party_dialogs.h"

namespace {

constexpr WORD TEMP_BATTLE_DIALOG = 151;

// It lives on the opening function's stack for the whole modal run: it borrows the record, which
// must outlive the dialog, and owns the two images.
struct TempBattle {
  const BattleForecastRecord* record;
  BattlePictures pictures;
};

INT_PTR TempBattleDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* d = DialogData<TempBattle>(dialog);
  switch (message) {
    case WM_INITDIALOG:
      d = reinterpret_cast<TempBattle*>(lParam);
      KeepDialogData(dialog, d);
      SizeBattleWindow(dialog);
      // The image has to be made and drawn here, because WM_PAINT only copies it and never draws
      // the battle itself.
      d->pictures.Create(dialog, "BATTEN");
      PaintTempBattle(dialog, d->pictures, *d->record);
      if (GetAutoPlay()) SetTimer(dialog, TIMER_TEMP_BATTLE, TEMP_BATTLE_AUTO_MS, nullptr);
      return TRUE;
    case WM_TIMER:
      if (wParam == TIMER_TEMP_BATTLE) EndDialog(dialog, 1);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == ID_DIALOG_OK) EndDialog(dialog, 1);
      if (LOWORD(wParam) == ID_DIALOG_CANCEL || LOWORD(wParam) == IDCANCEL) EndDialog(dialog, 0);
      return TRUE;
    // A dialog procedure hands a message's own result back through DWLP_MSGRESULT; 1 reports the
    // background as erased, so no erase flickers before the image is copied.
    case WM_ERASEBKGND: SetWindowLongPtr(dialog, DWLP_MSGRESULT, 1); return TRUE;
    case WM_PAINT: PaintDialogImage(dialog, d->pictures.image.get()); return TRUE;
    case WM_DESTROY:
      KillTimer(dialog, TIMER_TEMP_BATTLE);
      // d is null if the dialog ends before WM_INITDIALOG stored it. The images are freed with the
      // window, the struct itself by the caller.
      if (d) d->pictures = {};
      return FALSE;
    default: return FALSE;
  }
}

}  // namespace

int OpenTempBattleDialog(HWND parent, u16 attacker, u16 defender, const AttackResult& attackerResult,
                         const AttackResult& defenderResult) {
  // With the program not in front nothing is shown and 1 is returned, as if OK had been pressed,
  // so the attack goes on.
  if (!IsOurWindowActive() || !GetGameHost().IsAppActive()) return 1;
  BattleForecastRecord record{};
  record.attacker = attacker;
  record.defender = defender;
  record.attackerResult = attackerResult;
  record.defenderResult = defenderResult;
  TempBattle battle{&record, {}};
  SetPartyDetailsOpen(1);
  ToolsHiddenForModal hidden;
  const INT_PTR result = RunGameDialog(MAKEINTRESOURCE(TEMP_BATTLE_DIALOG), parent, TempBattleDialogProc,
                                       reinterpret_cast<LPARAM>(&battle));
  SetPartyDetailsOpen(0);
  // Only 0 calls the attack off; every other value counts as going on.
  return result == 0 ? 0 : 1;
}

// The leading :: is needed: without it the name would find this member instead of the free
// function.
int ShellGameHost::OpenTempBattleDialog(const BattleForecastRecord& forecast) {
  return ::OpenTempBattleDialog(GetMainFrame(), forecast.attacker, forecast.defender, forecast.attackerResult,
                                forecast.defenderResult);
}
