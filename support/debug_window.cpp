// The debug window.
#include "support/debug_window.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <cstring>

#include "lobbyres/qmlibr.h"
#include "support/app_module.h"
#include "win/controls.h"
#include "win/resource.h"
#include "win/text.h"

namespace {

// Passed to SetTimer in CreateDebugWindow and compared with wParam in WM_TIMER, so a timer with
// another id does not close the window.
constexpr UINT_PTR kCloseTimer = 1;
constexpr int kListId = 1;
constexpr int kInputEdit = 1014;

// The lookup runs again for each dialog, so the dialog follows whichever library is loaded at that
// moment. The second handle serves only while the first is null.
HINSTANCE ResourceLibrary() {
  HINSTANCE library = GetResourceDllHandle();
  return library ? library : GetLibRHandle();
}

// Formats into a line of at most DEBUG_LINE_SIZE - 1 bytes, cut between characters.
std::string Format(const char* format, va_list args) {
  // Twice the line limit, so the cut to 1023 bytes is made on text that still has its following
  // bytes, and a character straddling the limit can be recognised.
  char buffer[DEBUG_LINE_SIZE * 2];
  int n = std::vsnprintf(buffer, sizeof buffer, format ? format : "", args);
  // vsnprintf returns the length the whole text would have had, or a negative number on failure,
  // so it can't be used as a length unchecked. A 5000-byte result is taken as the 2047 bytes the
  // buffer holds and then cut to 1023, or 1022 if the last byte would be half a character. A
  // failure gives an empty line.
  std::string text(buffer, n < 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(n), sizeof buffer - 1));
  text.resize(platform::SjisPrefixLength(text, DEBUG_LINE_SIZE - 1));
  return text;
}

}  // namespace

DebugWindow::~DebugWindow() {
  keep = 1;  // the window's destruction must not delete the object again
  // DestroyWindow runs the WM_DESTROY handler before it returns, while the members are still
  // alive, so the font and timer are released there and not here.
  if (window && IsWindow(window)) DestroyWindow(window);
}

int DebugWindow::DebugCommandHook(int) { return 0; }

// Fills instance, parent, className and title, which CreateDebugWindow reads, so this has to
// succeed first.
int DebugWindow::RegisterDebugWindowClass(HINSTANCE inst, HWND owner, const char* name, const char* caption) {
  instance = inst ? inst : GetModuleHandle(nullptr);
  parent = owner;
  if (name && *name) {
    className = name;
  } else {
    std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    char made[40];
    // The numbers are not padded: the 5th at 14:07:09 gives "DEBUGWIN51479". The longest name has
    // 16 characters, well inside the buffer.
    std::snprintf(made, sizeof made, "DEBUGWIN%d%d%d%d", t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    className = made;
  }
  title = caption ? caption : className;
  WNDCLASS wc{};
  wc.lpfnWndProc = DebugWinProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
  wc.lpszClassName = className.c_str();
  if (RegisterClass(&wc)) return 1;
  // Registered before under this name (a second debug window of the same second).
  WNDCLASS existing{};
  return GetClassInfo(instance, className.c_str(), &existing) ? 1 : 0;
}

// The object travels as the creation parameter, and DebugWinProc ties it to the window during
// CreateWindowEx, so window and list are already set when the handle comes back. Unless keep is
// set, the object must come from new, because the window's end deletes it.
int DebugWindow::CreateDebugWindow(int show, int topmost, UINT milliseconds, int x, int y, int width, int height) {
  HWND made = CreateWindowEx(topmost ? WS_EX_TOPMOST : 0, className.c_str(), title.c_str(), WS_OVERLAPPEDWINDOW, x, y,
                             width, height, parent, nullptr, instance, this);
  if (!made) return 0;
  if (milliseconds) {
    SetTimer(made, kCloseTimer, milliseconds, nullptr);
    // Tells WM_DESTROY that there is a timer to kill.
    timer = 1;
  }
  if (show) ShowWindow(made, SW_SHOW);
  return IsWindow(made) ? 1 : 0;
}

int DebugWindow::OpenDebugWindow(HINSTANCE inst, HWND owner, const char* name, const char* caption, int show,
                                 int topmost, UINT milliseconds, int x, int y, int width, int height) {
  if (!RegisterDebugWindowClass(inst, owner, name, caption)) return 0;
  return CreateDebugWindow(show, topmost, milliseconds, x, y, width, height);
}

// An index inside the list replaces that line by deleting and inserting at the same place, so the
// other lines keep their numbers. Any other index appends: with 5 lines, 2 replaces the third,
// while 5 or DebugPrint's -1 adds a sixth. Without a list the text is dropped, so printing before
// the window opens or after it closes does nothing.
void DebugWindow::AddLine(int index, const char* text) {
  if (!list) return;
  int count = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
  int at;
  if (index >= 0 && index < count) {
    SendMessage(list, LB_DELETESTRING, static_cast<WPARAM>(index), 0);
    at = static_cast<int>(SendMessage(list, LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
  } else {
    at = static_cast<int>(SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
  }
  // Wide enough to scroll to the end of the line as it shows.
  HDC dc = GetDC(list);
  // A fresh DC carries the system font, so the list's font has to be selected or the width would
  // be measured wrongly. The old font goes back before the DC is released.
  HGDIOBJ old = SelectObject(dc, listFont);
  SIZE size{};
  GetTextExtentPoint32(dc, text, static_cast<int>(std::strlen(text)), &size);
  SelectObject(dc, old);
  ReleaseDC(list, dc);
  LRESULT extent = SendMessage(list, LB_GETHORIZONTALEXTENT, 0, 0);
  if (extent < size.cx + 32) SendMessage(list, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(size.cx + 32), 0);
  // A failed insertion returns a negative code, and the caret then stays where it was.
  if (at >= 0) SendMessage(list, LB_SETCARETINDEX, static_cast<WPARAM>(at), FALSE);
}

void DebugWindow::DebugPrint(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = Format(format, args);
  va_end(args);
  AddLine(-1, text.c_str());
}

void DebugWindow::DebugPrintAt(int index, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = Format(format, args);
  va_end(args);
  AddLine(index, text.c_str());
}

void DebugWindow::CloseDebugWindow() {
  // With keep at 0 the object is deleted inside DestroyWindow, so no member may be touched after
  // this call and the caller's pointer is dead.
  if (window && IsWindow(window)) DestroyWindow(window);
}

// Modal: the call returns only after the dialog has ended, with input already filled on OK. If the
// dialog can't be made the result is -1, which AskDebugInput treats like Cancel.
INT_PTR DebugWindow::ShowDebugInputDialog(HWND owner) {
  lastInputResult = DialogBoxParam(ResourceLibrary(), MAKEINTRESOURCE(106), owner, DebugInputDlgProc,
                                   reinterpret_cast<LPARAM>(this));
  return lastInputResult;
}

// The pointer leads into this object's own buffer, so the next OK overwrites it and deleting the
// object ends it. OK on an empty field gives an empty string, not null.
const char* DebugWindow::AskDebugInput(HWND owner) { return ShowDebugInputDialog(owner) == 1 ? input : nullptr; }

INT_PTR DebugWindow::DebugInputDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // Null until WM_INITDIALOG has stored the object, since some messages reach a dialog earlier.
  // That is why the OK branch tests it.
  auto* self = reinterpret_cast<DebugWindow*>(GetWindowLongPtr(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtr(dialog, DWLP_USER, lParam);
      SetDlgItemText(dialog, kInputEdit, "");
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {
        if (self) GetDlgItemText(dialog, kInputEdit, self->input, sizeof self->input);
        EndDialog(dialog, 1);
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, 0);
        return TRUE;
      }
      return FALSE;
    default: return FALSE;
  }
}

LRESULT DebugWindow::DebugWinProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The first message that carries the creation parameter. Storing the object and its window
  // handle here lets the WM_CREATE handler find both before CreateWindowEx has returned.
  if (message == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
    auto* self = static_cast<DebugWindow*>(cs->lpCreateParams);
    SetWindowLongPtr(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    if (self) self->window = window;
    return DefWindowProc(window, message, wParam, lParam);
  }
  auto* self = reinterpret_cast<DebugWindow*>(GetWindowLongPtr(window, GWLP_USERDATA));
  // Messages sent before WM_NCCREATE, and those after WM_DESTROY has cleared the pointer, have no
  // object and get the default handling.
  if (!self) return DefWindowProc(window, message, wParam, lParam);
  switch (message) {
    case WM_CREATE: {
      RECT r;
      GetClientRect(window, &r);
      self->list = CreateWindowEx(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | LBS_NOINTEGRALHEIGHT,
                                  0, 0, r.right, r.bottom, window,
                                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kListId)), self->instance, nullptr);
      self->listFont = CreateFont(12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, 0, 0, 0,
                                  FIXED_PITCH | FF_MODERN, "ＭＳ ゴシック");
      if (!self->list || !self->listFont) {
        // Posted rather than sent, so creation finishes normally and the window closes once the
        // message loop runs.
        PostMessage(window, WM_CLOSE, 0, 0);
        return 0;
      }
      SendMessage(self->list, WM_SETFONT, reinterpret_cast<WPARAM>(self->listFont), FALSE);
      HMENU system = GetSystemMenu(window, FALSE);
      // Each item goes in directly above Close, so the menu reads in the order of these calls.
      InsertMenu(system, SC_CLOSE, MF_BYCOMMAND | MF_STRING, DEBUG_MENU_INPUT, "&Input1");
      InsertMenu(system, SC_CLOSE, MF_BYCOMMAND | MF_STRING, DEBUG_MENU_COMMAND1, "Command&1");
      InsertMenu(system, SC_CLOSE, MF_BYCOMMAND | MF_STRING, DEBUG_MENU_COMMAND1 + 1, "Command&2");
      InsertMenu(system, SC_CLOSE, MF_BYCOMMAND | MF_STRING, DEBUG_MENU_COMMAND1 + 2, "Command&3");
      return 0;
    }
    case WM_SYSCOMMAND:
      if (wParam == DEBUG_MENU_INPUT) {
        self->ShowDebugInputDialog(window);
        return 0;
      }
      // Maps menu ids 101 to 103 to hook numbers 1 to 3. A derived class acts on them by
      // overriding DebugCommandHook.
      if (wParam >= DEBUG_MENU_COMMAND1 && wParam < DEBUG_MENU_COMMAND1 + 3) {
        self->DebugCommandHook(static_cast<int>(wParam - DEBUG_MENU_COMMAND1) + 1);
        return 0;
      }
      return DefWindowProc(window, message, wParam, lParam);
    case WM_SIZE:
      // A minimized window reports an empty client area, so the list keeps its former size until
      // the window is restored.
      if (wParam != SIZE_MINIMIZED && self->list) {
        MoveWindow(self->list, 0, 0, LOWORD(static_cast<WPARAM>(lParam)), HIWORD(static_cast<WPARAM>(lParam)), TRUE);
      }
      return 0;
    case WM_TIMER:
      if (wParam == kCloseTimer) DestroyWindow(window);
      return 0;
    // The order matters. The window's pointer to the object is cleared before the delete, because
    // WM_NCDESTROY still follows and must not reach a freed object. The window member is cleared
    // so that the destructor doesn't destroy the window a second time. When the destructor itself
    // started this, keep is 1 and the delete is skipped.
    case WM_DESTROY: {
      if (self->timer) KillTimer(window, kCloseTimer);
      self->timer = 0;
      if (self->listFont) DeleteObject(self->listFont);
      self->listFont = nullptr;
      self->list = nullptr;
      self->window = nullptr;
      SetWindowLongPtr(window, GWLP_USERDATA, 0);
      if (!self->keep) delete self;
      return 0;
    }
    default: return DefWindowProc(window, message, wParam, lParam);
  }
}
