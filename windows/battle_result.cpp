// The battle result dialog: the rolled values of both sides, and the machines each lost marked
// one every 100 ms from 600 ms on; it ends by itself at 2.1 s, or on OK.
#include "model/host.h"
#include "shell/main_frame.h"
#include "shell/shell_host.h"
#include "windows/battle_dialogs.h"
#include "windows/battle_drawing.h"
#include "windows/dialog_support.h"

namespace {

constexpr WORD BATTLE_RESULT_DIALOG = 152;
// Step s marks the losses among the first s - 1 machines, so step 11 reaches the tenth and last
// machine a box shows.
constexpr int LAST_MARKING_STEP = 11;
constexpr UINT FIRST_PAUSE_MS = 500, STEP_MS = 100, LAST_PAUSE_MS = 500;

// The step is the next one to draw, not the one on screen; WM_TIMER advances it after drawing.
struct BattleResult {
  const BattleForecastRecord* record;
  BattlePictures pictures;
  int step = 1;
};

// Takes only sizes from the screen rectangles, since MoveWindow wants client coordinates: a
// 510-pixel window and an 80-pixel button give x = 215. The button's top lies 80 pixels above the
// window's height, and a missing button is left alone.
void CentreOkButton(HWND dialog) {
  HWND ok = GetDlgItem(dialog, ID_DIALOG_OK);
  RECT window, button;
  if (!ok || !GetWindowRect(dialog, &window) || !GetWindowRect(ok, &button)) return;
  const int width = button.right - button.left, height = button.bottom - button.top;
  MoveWindow(ok, ((window.right - window.left) - width) / 2, (window.bottom - window.top) - 80, width, height, TRUE);
}

INT_PTR BattleResultDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* d = DialogData<BattleResult>(dialog);
  switch (message) {
    case WM_INITDIALOG:
      d = reinterpret_cast<BattleResult*>(lParam);
      KeepDialogData(dialog, d);
      SizeBattleWindow(dialog);
      CentreOkButton(dialog);
      d->pictures.Create(dialog, "BATTEN1");
      PaintBattleResult(dialog, d->pictures, *d->record, 1);
      d->step = 1;
      SetTimer(dialog, TIMER_BATTLE_RESULT, FIRST_PAUSE_MS, nullptr);
      return TRUE;
    case WM_TIMER:
      if (wParam != TIMER_BATTLE_RESULT) return TRUE;
      // Ticks run as follows: step 1 at 500 ms marks nothing, step 2 at 600 ms the first loss,
      // step 11 at 1500 ms the tenth. Step 12 at 1600 ms only stretches the timer, and the tick at
      // 2100 ms closes the dialog.
      if (d->step <= LAST_MARKING_STEP) {
        // SetTimer with the same id replaces the running timer, so this changes the pace without
        // adding a second one.
        if (d->step == 1) SetTimer(dialog, TIMER_BATTLE_RESULT, STEP_MS, nullptr);
        DrawBattleResultSide(dialog, d->pictures, *d->record, d->step);
        InvalidateRect(dialog, nullptr, FALSE);
        // Paints at once, so that each marker is seen before the next tick instead of several
        // appearing together.
        UpdateWindow(dialog);
        ++d->step;
      } else if (d->step == LAST_MARKING_STEP + 1) {
        SetTimer(dialog, TIMER_BATTLE_RESULT, LAST_PAUSE_MS, nullptr);
        ++d->step;
      } else {
        KillTimer(dialog, TIMER_BATTLE_RESULT);
        ++d->step;
        EndDialog(dialog, 1);
      }
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == ID_DIALOG_OK || LOWORD(wParam) == IDCANCEL) EndDialog(dialog, 1);
      if (LOWORD(wParam) == ID_DIALOG_CANCEL) EndDialog(dialog, 0);
      return TRUE;
    case WM_ERASEBKGND: SetWindowLongPtr(dialog, DWLP_MSGRESULT, 1); return TRUE;
    case WM_PAINT: PaintDialogImage(dialog, d->pictures.image.get()); return TRUE;
    case WM_DESTROY:
      KillTimer(dialog, TIMER_BATTLE_RESULT);
      if (d) d->pictures = {};
      return FALSE;
    default: return FALSE;
  }
}

}  // namespace

int OpenBattleResultDialog(HWND parent, const BattleForecastRecord* record) {
  if (!IsOurWindowActive()) return 0;
  // The null test comes before the dialog because its procedure dereferences the record without
  // asking.
  if (!GetGameHost().IsAppActive() || !record) return 1;
  BattleResult battle{record, {}};
  ToolsHiddenForModal hidden;
  return static_cast<int>(RunGameDialog(MAKEINTRESOURCE(BATTLE_RESULT_DIALOG), parent, BattleResultDialogProc,
                                        reinterpret_cast<LPARAM>(&battle)));
}

// The dialog's value is dropped, so OK, cancel and running out of time are alike to the caller.
void ShellGameHost::OpenBattleResultDialog(const BattleForecastRecord& battle) {
  ::OpenBattleResultDialog(GetMainFrame(), &battle);
}
