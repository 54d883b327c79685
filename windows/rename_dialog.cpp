// The rename of a party: its name in an edit field of at most 32 bytes.
#include <cstring>

#include "model/tables.h"
#include "windows/dialog_support.h"
#include "windows/names.h"
#include "windows/party_dialogs.h"

namespace {

INT_PTR PartyNameConvDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* name = DialogData<char>(dialog);
  switch (message) {
    case WM_INITDIALOG:
      name = reinterpret_cast<char*>(lParam);
      KeepDialogData(dialog, name);
      SendDlgItemMessage(dialog, ID_RENAME_EDIT, EM_LIMITTEXT, RECORD_NAME_SIZE, 0);
      SetDlgItemText(dialog, ID_RENAME_EDIT, name);
      CentreOnScreen(dialog);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == ID_DIALOG_OK) {
        // The buffer is twice the field's size, so the cut to the record's length is left to
        // CopyNameField and not to the read of the edit control.
        char typed[RECORD_NAME_SIZE * 2 + 1] = "";
        GetDlgItemText(dialog, ID_RENAME_EDIT, typed, sizeof typed);
        CopyNameField(name, RECORD_NAME_SIZE + 1, typed, RECORD_NAME_SIZE);
        EndDialog(dialog, 1);
      }
      if (LOWORD(wParam) == ID_DIALOG_CANCEL || LOWORD(wParam) == IDCANCEL) EndDialog(dialog, 0);
      return TRUE;
    default: return FALSE;
  }
}

}  // namespace

int PartyNameConvDialog(HWND parent, u16 party) {
  if (party >= PARTY_COUNT) return 0;
  // The dialog edits this local copy, one byte longer than the record's field to leave room for a
  // terminator. The table is written only after OK, so Cancel or a failed dialog leaves the
  // party's name as it was.
  char name[RECORD_NAME_SIZE + 1] = {};
  CopyNameField(name, GetPartyTable()[party].name, RECORD_NAME_SIZE);
  ToolsHiddenForModal hidden;
  if (RunGameDialog("PartyNameConvDialogBox", parent, PartyNameConvDialogProc, reinterpret_cast<LPARAM>(name)) != 1) {
    return 0;
  }
  // All the bytes of the field are replaced but the copy's last byte is not, so a name that fills
  // the field stands in the record without a terminator.
  std::memcpy(GetPartyTable()[party].name, name, RECORD_NAME_SIZE);
  return 1;
}
