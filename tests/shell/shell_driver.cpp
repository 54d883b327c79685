// shell_driver MODE [PATH]: the program's WinMain, driven as a person would drive it, for the tests
// that run it as a process in a program folder of its own. Once the frame shows:
//   exit       clicks File, then Exit;
//   hold       prints "running", waits until its standard input ends (the program runs on
//              meanwhile), then clicks File, Exit;
//   shot PATH  opens the File menu, saves the desktop as a BMP file at PATH, prints where the parts
//              are ("caption", "bar", "popup", "client" with their rectangles), then clicks Exit;
//   start      drives nothing (a start that fails, with its message boxes answered by default).
// Every mode ends by printing "frame" lines while the frame showed, "exit CODE" and "windows N" (the
// top-level windows left once WinMain returned).
#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "backend/backend.h"
#include "shell/main_frame.h"
#include "shell/win_main.h"
#include "win/automation.h"
#include "win/backend.h"
#include "win/gdi.h"
#include "win/mdi.h"
#include "win/menu.h"

namespace {

std::string g_mode;
std::string g_path;
bool g_shown = false;
std::atomic<bool> g_inputEnded{false};

void Print(const char* name, RECT r) {
  std::printf("%s %ld %ld %ld %ld\n", name, static_cast<long>(r.left), static_cast<long>(r.top),
              static_cast<long>(r.right), static_cast<long>(r.bottom));
}

void Click(POINT p) {
  platform::DeliverMouseMove(p);
  platform::DeliverButton(p, VK_LBUTTON, true);
  platform::DeliverButton(p, VK_LBUTTON, false);
}

// Inside the menu loop: the File menu is open; Exit is its last item.
void ChooseExit(HWND popup) {
  RECT r;
  GetWindowRect(popup, &r);
  if (g_mode == "shot") {
    platform::RunUntilIdle();
    HWND frame = GetMainFrame();
    RECT wr, client;
    GetWindowRect(frame, &wr);
    GetClientRect(GetMdiClient(), &client);
    POINT origin{0, 0};
    ClientToScreen(GetMdiClient(), &origin);
    OffsetRect(&client, origin.x, origin.y);
    POINT bar{0, 0};
    ClientToScreen(frame, &bar);
    const int menu = GetSystemMetrics(SM_CYMENU);
    Print("caption", RECT{wr.left + 30, bar.y - menu - GetSystemMetrics(SM_CYCAPTION), wr.left + 200, bar.y - menu});
    Print("bar", RECT{bar.x, bar.y - menu, wr.right - 4, bar.y});
    Print("popup", r);
    Print("client", client);
    std::printf(platform::SaveDesktopScreenshot(g_path) ? "saved\n" : "not saved\n");
  }
  Click(POINT{r.left + 30, r.bottom - 10});
}

void Drive(HWND, UINT, UINT_PTR id, DWORD) {
  HWND frame = platform::FindWindowByClass(kMainClassName);
  if (!frame || !IsWindowVisible(frame)) return;
  if (!g_shown) {
    g_shown = true;
    std::printf("frame menu %d children %d\n", GetMenuItemCount(GetMenu(frame)),
                GetWindow(GetMdiClient(), GW_CHILD) ? 1 : 0);
    if (g_mode == "hold") {
      std::printf("running\n");
      std::thread([] {
        while (std::getchar() != EOF) {
        }
        g_inputEnded = true;
      }).detach();
    }
    std::fflush(stdout);
  }
  if (g_mode == "hold" && !g_inputEnded) return;
  KillTimer(nullptr, id);
  std::fflush(stdout);
  // The File title sits at the left end of the menu bar, just above the client area.
  POINT title{16, -GetSystemMetrics(SM_CYMENU) / 2};
  ClientToScreen(frame, &title);
  platform::AnswerNextMenu(ChooseExit);
  Click(title);
}

BOOL CountWindow(HWND, LPARAM count) {
  ++*reinterpret_cast<int*>(count);
  return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || (std::strcmp(argv[1], "shot") == 0 && argc < 3)) {
    std::fprintf(stderr, "usage: shell_driver exit|hold|start|shot PATH\n");
    return 2;
  }
  g_mode = argv[1];
  if (argc > 2) g_path = argv[2];
  if (!platform::StartBackend("tvwin")) return 1;
  if (g_mode != "start") SetTimer(nullptr, 0, 20, Drive);
  const int code = WinMain(GetModuleHandle(nullptr), nullptr, const_cast<LPSTR>(""), SW_SHOWDEFAULT);
  int windows = 0;
  EnumWindows(CountWindow, reinterpret_cast<LPARAM>(&windows));
  std::printf("exit %d\nwindows %d\n", code, windows);
  std::fflush(stdout);
  platform::StopBackend();
  return code;
}
