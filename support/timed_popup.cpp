// The timed popup.
#include "support/timed_popup.h"

#include <cstring>

#include "lobbyres/qmlibr.h"
#include "support/app_module.h"
#include "support/font_object.h"
#include "win/resource.h"
#include "win/text.h"

namespace {

constexpr UINT_PTR kCloseTimer = 1;

// The state of the one popup, shared by ShowTimedMessage and the dialog procedure. A non-null
// window means that a popup stands; text points into buffer, so the caller's text need not outlive
// the call.
struct TimedPopup {
  char buffer[TIMED_MESSAGE_TEXT_SIZE];
  const char* text;
  TimedMessageCallback callback;
  int timerActive;
  UINT milliseconds;
  const char* title;
  HWND window;
};
TimedPopup g_popup{};

HINSTANCE ResourceLibrary() {
  HINSTANCE library = GetResourceDllHandle();
  return library ? library : GetLibRHandle();
}

void Paint(HWND dialog) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(dialog, &ps);
  // Without a font nothing is drawn, but EndPaint must still follow BeginPaint.
  if (FontObject* font = NewFontObject(FONT_KIND_MINCHO, 18, 0, FONT_WEIGHT_BOLD, 0, 0)) {
    SelectFontObject(font, dc);
    SetFontColors(font, RGB(0, 0, 0), RGB(255, 255, 255), 1);
    RECT client;
    GetClientRect(dialog, &client);
    const char* text = g_popup.text ? g_popup.text : "";
    SIZE size{};
    MeasureFontText(font, text, &size);
    // Centred, then raised by 8 pixels: a 100 by 20 text in a 300 by 116 client area goes to x =
    // 100, y = 40.
    DrawFontText(font, (client.right - size.cx) / 2, (client.bottom - size.cy - 16) / 2, text);
    DeleteFontObject(font);
  }
  EndPaint(dialog, &ps);
}

}  // namespace

INT_PTR TimedMessageDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      g_popup.window = dialog;
      // With 0 milliseconds no timer runs, and the popup stays until OK or another call destroys
      // it.
      if (g_popup.milliseconds) {
        SetTimer(dialog, kCloseTimer, g_popup.milliseconds, nullptr);
        g_popup.timerActive = 1;
      }
      if (g_popup.title) SetWindowText(dialog, g_popup.title);
      SetWindowPos(dialog, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
      return TRUE;
    case WM_PAINT:
      Paint(dialog);
      return TRUE;
    case WM_TIMER: {
      if (wParam != kCloseTimer) return FALSE;
      TimedMessageCallback callback = g_popup.callback;
      // The timer is stopped before the callback, so it cannot fire again if the callback runs a
      // message loop. The callback may also destroy this dialog, hence the IsWindow test after it.
      KillTimer(dialog, kCloseTimer);
      g_popup.timerActive = 0;
      if (callback) callback();
      if (IsWindow(dialog)) DestroyWindow(dialog);
      return TRUE;
    }
    case WM_COMMAND:
      // Closing with OK does not run the callback.
      if (LOWORD(wParam) == IDOK) DestroyWindow(dialog);
      return TRUE;
    case WM_DESTROY:
      if (g_popup.timerActive) KillTimer(dialog, kCloseTimer);
      g_popup.timerActive = 0;
      // Only the recorded window may clear the shared state.
      if (g_popup.window == dialog) {
        g_popup.window = nullptr;
        g_popup.callback = nullptr;
      }
      return TRUE;
    default: return FALSE;
  }
}

int ShowTimedMessage(HWND parent, const char* text, const char* title, TimedMessageCallback callback, UINT milliseconds) {
  // The popup before goes without its callback: one popup, one callback.
  if (g_popup.window && IsWindow(g_popup.window)) DestroyWindow(g_popup.window);
  std::string source = text ? text : "";
  std::size_t n = platform::SjisPrefixLength(source, sizeof g_popup.buffer - 1);
  std::memcpy(g_popup.buffer, source.data(), n);
  g_popup.buffer[n] = 0;
  g_popup.text = g_popup.buffer;
  // These fields are set after the old popup is destroyed, because its WM_DESTROY clears the
  // callback, and before CreateDialogParam, because WM_INITDIALOG reads the time and title during
  // that call.
  g_popup.callback = callback;
  g_popup.milliseconds = milliseconds;
  g_popup.title = title;
  HWND popup = CreateDialogParam(ResourceLibrary(), MAKEINTRESOURCE(107), parent, TimedMessageDlgProc, 0);
  // The title was needed only while the dialog was created, so the caller's pointer is not kept.
  g_popup.title = nullptr;
  if (popup) ShowWindow(popup, SW_SHOW);  // the template is not visible of itself
  return 1;
}

HWND GetTimedMessageWindow() { return g_popup.window; }

// The pointer leads into the shared buffer, which the next ShowTimedMessage overwrites.
const char* GetTimedMessageText() { return g_popup.window ? g_popup.text : nullptr; }
