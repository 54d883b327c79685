// The window layer's demonstration: one window on the backend that TVWIN_BACKEND names. It prints
// "ready <x> <y>" with the desktop position of its client area, one line "WM_LBUTTONDOWN <x> <y>"
// per left click in client coordinates, and "closed" when its window is closed, then ends.
#include <cstdio>

#include "win/backend.h"
#include "win/user.h"

namespace {

LRESULT DemoWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN:
      std::printf("WM_LBUTTONDOWN %d %d\n", static_cast<SHORT>(LOWORD(static_cast<WPARAM>(lParam))),
                  static_cast<SHORT>(HIWORD(static_cast<WPARAM>(lParam))));
      std::fflush(stdout);
      return 0;
    case WM_DESTROY:
      std::printf("closed\n");
      std::fflush(stdout);
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}

}  // namespace

int main() {
  if (!platform::StartBackend("desktop_demo")) return 1;
  WNDCLASS wc{};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = DemoWindowProc;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_WINDOW + 1));
  wc.lpszClassName = "DesktopDemoWinClass";
  if (!RegisterClass(&wc)) return 1;
  HWND window = CreateWindowEx(0, "DesktopDemoWinClass", "desktop demo", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 120, 80,
                               400, 300, nullptr, nullptr, nullptr, nullptr);
  if (!window) return 1;
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  std::printf("ready %d %d\n", static_cast<int>(origin.x), static_cast<int>(origin.y));
  std::fflush(stdout);
  MSG message;
  while (GetMessage(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessage(&message);
  }
  platform::StopBackend();
  return static_cast<int>(message.wParam);
}
