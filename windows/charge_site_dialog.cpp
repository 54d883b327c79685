/*
 * Asks for one of four nations in a modal dialog, whose result travels through EndDialog to the
 * caller. The tool windows are hidden before the run and restored after it. A separate loop passes
 * the records of the nation table to a hook with an empty body.
 */
#include "windows/charge_site_dialog.h"

#include "model/tables.h"
#include "shell/pending/map_windows.h"
#include "shell/win_main.h"
#include "win/controls.h"
#include "win/dialog.h"

namespace {

INT_PTR ChargeSiteDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      CheckRadioButton(dialog, CHARGE_BLUE, CHARGE_YELLOW, CHARGE_BLUE);
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case CHARGE_OK:
        case IDOK:
          // The button ids are consecutive, so the offset plus one is the nation: 20008 gives
          // 20008 - 20006 + 1 = 3.
          for (int id = CHARGE_BLUE; id <= CHARGE_YELLOW; ++id) {
            if (IsDlgButtonChecked(dialog, id)) {
              EndDialog(dialog, id - CHARGE_BLUE + 1);
              return TRUE;
            }
          }
          EndDialog(dialog, 0);
          return TRUE;
        case CHARGE_CANCEL:
        case IDCANCEL: EndDialog(dialog, 0); return TRUE;
        default: return FALSE;
      }
    default: return FALSE;
  }
}

}  // namespace

int OpenChargeSiteDialog(HWND parent) {
  HideToolsForModal(0, 1);
  const INT_PTR result = DialogBoxParam(GetInstance(), "ChargeSiteDialogBox", parent, ChargeSiteDialogProc, 0);
  HideToolsForModal(1, 1);
  // DialogBoxParam returns -1 when it fails, which becomes 0 here like a cancel.
  return result > 0 ? static_cast<int>(result) : 0;
}

void ForEachNationHook() {
  for (int n = 0; n < NATION_COUNT; ++n) NationHook(GetNationTable()[n]);
}

void NationHook(NationRecord&) {}
