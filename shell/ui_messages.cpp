/*
 * Loads strings of the program's resources into fixed buffers and shows them in message boxes. The
 * loads all go through LoadStringTo, and the loaders without a buffer argument each write to a
 * static buffer of their own. A pointer they return therefore stays valid, but its text lasts only
 * until the next call of the same function.
 */
#include "shell/ui_messages.h"

#include <cstring>
#include <string>

#include "model/host.h"
#include "shell/main_frame.h"
#include "shell/win_main.h"
#include "win/dialog.h"
#include "win/resource.h"

namespace {

char g_shared[SHARED_STRING_SIZE];
char g_static[STATIC_STRING_SIZE];
char g_title[STATIC_STRING_SIZE];
char g_messageBox[MESSAGE_BOX_STRING_SIZE];

}  // namespace

char* LoadStringTo(UINT id, char* buffer, int size) {
  if (!buffer || size <= 0) return buffer;
  // Without this a missing string would leave the text of an earlier load, or an uninitialised
  // local buffer, to be shown.
  if (LoadString(GetInstance(), id, buffer, size) <= 0) buffer[0] = 0;
  return buffer;
}

char* LoadStringShared(UINT id) { return LoadStringTo(id, g_shared, sizeof g_shared); }

char* LoadStringStatic(UINT id) {
  std::memset(g_static, 0, sizeof g_static);
  return LoadStringTo(id, g_static, sizeof g_static);
}

// The title keeps a buffer of its own, so that a box captioned with it may show a text of
// LoadStringStatic.
const char* GetTitleString() { return LoadStringTo(IDS_PROGRAM_TITLE, g_title, sizeof g_title); }

void ShowMessageBox(const char* caption, int code) {
  char text[SHARED_STRING_SIZE];
  LoadStringTo(static_cast<UINT>(code + MESSAGE_STRING_BASE), text, sizeof text);
  MessageBox(GetMainFrame(), text, caption ? caption : "", MB_OK);
}

int MessageWithText(HWND owner, UINT id, const char* caption, const char* prefix) {
  char text[SHORT_MESSAGE_SIZE];
  LoadStringTo(id, text, sizeof text);
  // Only the loaded string is limited in length; the prefix may be as long as the caller likes.
  const std::string whole = std::string(prefix ? prefix : "") + text;
  return MessageBox(owner, whole.c_str(), caption ? caption : "", MB_OK | MB_ICONEXCLAMATION);
}

int AskOkCancel(HWND owner, UINT id, const char* caption) {
  char text[SHORT_MESSAGE_SIZE];
  LoadStringTo(id, text, sizeof text);
  // The result is IDOK or IDCANCEL; Esc and the close box count as Cancel.
  return MessageBox(owner, text, caption ? caption : "", MB_OKCANCEL | MB_ICONQUESTION);
}

int MessageBoxFromId(HWND owner, UINT id, const char* caption) {
  LoadStringTo(id, g_messageBox, sizeof g_messageBox);
  return MessageBox(owner, g_messageBox, caption ? caption : "", MB_OK);
}

int MessageWithTitle(HWND owner, UINT id, UINT type) {
  char text[STATIC_STRING_SIZE];
  LoadStringTo(id, text, sizeof text);
  return MessageBox(owner, text, GetTitleString(), type);
}
