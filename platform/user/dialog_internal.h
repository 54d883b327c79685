// The dialog manager's entry points for the layer's own dialogs (message boxes, the file dialog).
#pragma once

#include "win/dialog.h"
#include "win/resource.h"

namespace platform {

// A dialog from a template already read; shown at once when the template has WS_VISIBLE.
HWND CreateDialogFromInfo(HINSTANCE instance, const DialogTemplateInfo& info, HWND owner, DLGPROC proc, LPARAM param,
                          bool modal);
// Runs a modal dialog from a template already read. taskModal disables every window of the
// thread instead of the owner only; with scriptedAnswer the dialog ends at once with it.
INT_PTR RunModalDialog(HINSTANCE instance, const DialogTemplateInfo& info, HWND owner, DLGPROC proc, LPARAM param,
                       bool taskModal, const int* scriptedAnswer);
// Offers the message to the innermost modal dialog running on this thread (IsDialogMessage);
// false when there is none or the message is not its.
bool PassToModalDialog(MSG* message);
// The headless desktop with no dialog handler scripted: no person can answer what only a person
// answers (a message box, the file dialog).
bool NobodyToAnswer();
bool LoadDialogTemplate(HINSTANCE instance, LPCSTR name, DialogTemplateInfo& info);

}  // namespace platform
