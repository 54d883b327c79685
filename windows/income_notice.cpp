// The income notice: its picture beside the war funds and the income of the nation's cities.
#include "graphics/bitmap_helpers.h"
#include "model/nations.h"
#include "model/tables.h"
#include "model/turn_start.h"
#include "shell/main_frame.h"
#include "shell/shell_host.h"
#include "windows/dialog_support.h"
#include "windows/notices.h"

namespace {

constexpr WORD INCOME_PICTURE = 8806;
constexpr int ID_INCOME = 21056, ID_FUNDS = 21057;

// Lives on the stack of PliceDialog, which the modal run keeps in place until the window is gone;
// the dialog holds only a pointer to it.
struct IncomeNotice {
  u16 nation;
  HBITMAP picture = nullptr;
  bool timerStarted = false;
};

INT_PTR PliceDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // Null for messages that arrive before WM_INITDIALOG, such as WM_SETFONT.
  auto* d = DialogData<IncomeNotice>(dialog);
  switch (message) {
    case WM_INITDIALOG: {
      d = reinterpret_cast<IncomeNotice*>(lParam);
      KeepDialogData(dialog, d);
      d->picture = LoadBitmapResource(INCOME_PICTURE, nullptr);
      const NationRecord* n = GetNationRecord(d->nation);
      SetItemTextF(dialog, ID_FUNDS, "%ld", static_cast<long>(n ? n->funds : 0));
      SetItemTextF(dialog, ID_INCOME, "%ld", static_cast<long>(SiteIncome(d->nation)));
      CentreOnScreen(dialog);
      return TRUE;
    }
    case WM_PAINT:
      PaintDialogBitmap(dialog, d->picture, 10, 0);
      // The timer starts at the first paint, so the time counts from when the notice is on screen;
      // the flag keeps later paints from restarting it.
      if (!d->timerStarted) {
        d->timerStarted = true;
        SetTimer(dialog, NOTICE_TIMER, INCOME_NOTICE_MS, nullptr);
      }
      return TRUE;
    case WM_TIMER:
      if (wParam == NOTICE_TIMER) EndDialog(dialog, 1);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == ID_DIALOG_OK || LOWORD(wParam) == IDCANCEL) EndDialog(dialog, 1);
      return TRUE;
    case WM_DESTROY:
      // The picture was loaded for this dialog alone and is freed with it, whether a button or the
      // timer ended the run.
      if (d) {
        KillTimer(dialog, NOTICE_TIMER);
        if (d->picture) DeleteObject(d->picture);
        d->picture = nullptr;
      }
      return FALSE;
    default: return FALSE;
  }
}

}  // namespace

int PliceDialog(HWND parent, u16 nation) {
  const NationRecord* n = GetNationRecord(nation);
  // No notice, and a result of 0, for a missing record, a computer nation, a controller that is
  // not a local human, or turn 1.
  if (!n || n->controller == NATION_CTRL_COMPUTER || !IsLocalHumanController(n->controller) ||
      GetGameState()->turn < 2) {
    return 0;
  }
  IncomeNotice notice{nation};
  // Declared before the run and destroyed after its result is taken, so the tool windows come back
  // once the dialog has closed.
  ToolsHiddenForModal hidden;
  return static_cast<int>(RunGameDialog("PliceDialogBox", parent, PliceDialogProc, reinterpret_cast<LPARAM>(&notice)));
}

// Without the leading :: the name would find this member itself, which takes one argument.
void ShellGameHost::PliceDialog(u16 nation) { ::PliceDialog(GetMainFrame(), nation); }
