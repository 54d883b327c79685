// The crash and transport notices: a party's icon, its name and a second line, closing by
// themselves when asked to.
#include <cstdlib>

#include "model/nations.h"
#include "model/tables.h"
#include "shell/main_frame.h"
#include "shell/pending/map_windows.h"
#include "shell/shell_host.h"
#include "shell/ui_messages.h"
#include "windows/dialog_support.h"
#include "windows/names.h"
#include "windows/notices.h"

namespace {

constexpr int ID_PICTURE = 21071, ID_NAME = 21076, ID_SECOND_LINE = 21120;
constexpr UINT IDS_WAS_CARRYING = 22819;  // "輸送中でした。"
constexpr int BADGE_SIZE = 34;

// What one notice needs, passed by pointer through lParam. It stays in RunPartyNotice's frame
// until the dialog has ended.
struct PartyNotice {
  u16 party;
  u16 autoClose;
  bool crash;
};

INT_PTR PartyNoticeProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* d = DialogData<PartyNotice>(dialog);
  switch (message) {
    case WM_INITDIALOG: {
      d = reinterpret_cast<PartyNotice*>(lParam);
      KeepDialogData(dialog, d);
      SetDlgItemText(dialog, ID_NAME, PartyNameText(d->party));
      char second[SHARED_STRING_SIZE] = "";
      // The index is checked before the table is read. The second line stays empty for a delivery
      // and for a crashed party that carried nothing.
      if (d->crash && d->party < PARTY_COUNT && GetPartyTable()[d->party].cargoCount != 0) {
        LoadStringTo(IDS_WAS_CARRYING, second, sizeof second);
      }
      SetDlgItemText(dialog, ID_SECOND_LINE, second);
      // Sizes in a dialog template scale with its font, so the picture control gets its pixel size
      // here; the flags keep its position and stacking.
      SetWindowPos(GetDlgItem(dialog, ID_PICTURE), nullptr, 0, 0, BADGE_SIZE, BADGE_SIZE,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      if (d->autoClose) SetTimer(dialog, NOTICE_TIMER, PARTY_NOTICE_MS, nullptr);
      CentreOnScreen(dialog);
      return TRUE;
    }
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      // An index past the table leaves the picture undrawn.
      if (item->CtlID != ID_PICTURE || d->party >= PARTY_COUNT) return FALSE;
      const PartyRecord& p = GetPartyTable()[d->party];
      DrawUnitBadge(item->hDC, 1, 1, p.weapon, GetPartyNation(d->party));
      return TRUE;
    }
    case WM_TIMER:
      // The timer runs only with autoClose; OK and Esc can end the notice earlier.
      if (wParam == NOTICE_TIMER && d->autoClose) EndDialog(dialog, 0);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == ID_DIALOG_OK || LOWORD(wParam) == IDCANCEL) EndDialog(dialog, 0);
      return TRUE;
    // KillTimer merely fails when no timer was set, so autoClose needs no test here.
    case WM_DESTROY: KillTimer(dialog, NOTICE_TIMER); return FALSE;
    default: return FALSE;
  }
}

int RunPartyNotice(HWND parent, const char* templateName, PartyNotice notice) {
  RestoreFrame();
  // Holds the tool windows hidden until the function returns, which is after the modal dialog has
  // closed.
  ToolsHiddenForModal hidden;
  RunGameDialog(templateName, parent, PartyNoticeProc, reinterpret_cast<LPARAM>(&notice));
  return 0;
}

}  // namespace

int OpenFallDialog(HWND parent, u16 party, int autoClose) {
  // Reduced to 0 or 1 before the cast, since a plain cast to u16 would turn 65536 into 0.
  return RunPartyNotice(parent, "FallDialogBox", {party, static_cast<u16>(autoClose ? 1 : 0), true});
}

int ShowTransportComplete(HWND parent, u16 party, int autoClose) {
  return RunPartyNotice(parent, MAKEINTRESOURCE(173), {party, static_cast<u16>(autoClose ? 1 : 0), false});
}

// The :: is needed: without it the name would find this two-argument member instead of the free
// function.
void ShellGameHost::OpenFallDialog(u16 party, int autoClose) { ::OpenFallDialog(GetMainFrame(), party, autoClose); }
void ShellGameHost::ShowTransportComplete(u16 party, int autoClose) {
  ::ShowTransportComplete(GetMainFrame(), party, autoClose);
}
