/*
 * Shows the program's about dialog modally and fills its name and version texts from the version
 * block of the running executable. OpenAboutDialog blocks until AboutDialogProc ends the dialog,
 * and ShowVersion runs once, while the dialog initialises.
 */
#include "shell/about_box.h"

#include <memory>
#include <string>

#include "shell/pending/map_windows.h"
#include "shell/settings.h"
#include "shell/ui_windows.h"
#include "shell/win_main.h"
#include "support/version_info.h"
#include "win/resource.h"

namespace {

// The name and version of the program's version block; the template's texts stay without one.
void ShowVersion(HWND dialog) {
  char program[INSTALL_PATH_SIZE] = {};
  GetModuleFileName(GetInstance(), program, sizeof program);
  std::unique_ptr<VersionInfo> info(OpenVersionInfo(program));
  if (!info) return;
  if (const char* name = info->GetVersionString(VERSION_PRODUCT_NAME)) SetDlgItemText(dialog, ABOUT_NAME, name);
  if (const char* version = info->GetVersionString(VERSION_PRODUCT_VERSION)) {
    const std::string text = std::string("Version ") + version;
    SetDlgItemText(dialog, ABOUT_VERSION, text.c_str());
  }
}

}  // namespace

int OpenAboutDialog(HWND frame) {
  // DialogBox returns only after EndDialog, so the second call brings the palettes back once the
  // box is gone; the two calls have to stay a pair.
  HideToolsForModal(0, 1);
  DialogBox(GetInstance(), MAKEINTRESOURCE(181), frame, AboutDialogProc);
  HideToolsForModal(1, 1);
  return 1;
}

INT_PTR AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      ShowVersion(dialog);
      CenterWindow(dialog);
      return TRUE;
    case WM_COMMAND:
      // Escape arrives here as IDCANCEL, sent by the dialog manager.
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) EndDialog(dialog, 1);
      return TRUE;
    case WM_CLOSE: EndDialog(dialog, 1); return TRUE;
    default: return FALSE;
  }
}
