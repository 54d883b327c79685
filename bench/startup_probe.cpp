// startup_probe SECONDS: the game program, which prints "painted <ns>" (CLOCK_REALTIME) once its
// frame has had its first paint and ends through the frame's close SECONDS later. Paints come before
// timers in the queue, so the first tick of a timer set before the start that finds the frame shown
// comes once the frame has painted. bench/startup.sh runs it.
#include <time.h>

#include <cstdio>
#include <cstdlib>

#include "shell/main_frame.h"
#include "shell/win_main.h"
#include "win/backend.h"

namespace {

unsigned g_seconds = 12;

long long RealNanoseconds() {
  timespec t{};
  clock_gettime(CLOCK_REALTIME, &t);
  return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

void Close(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  if (HWND frame = GetMainFrame()) PostMessage(frame, WM_CLOSE, 0, 0);
}

void Painted(HWND, UINT, UINT_PTR id, DWORD) {
  HWND frame = GetMainFrame();
  if (!frame || !IsWindowVisible(frame)) return;
  const long long now = RealNanoseconds();
  KillTimer(nullptr, id);
  std::printf("painted %lld\n", now);
  std::fflush(stdout);
  SetTimer(nullptr, 0, g_seconds * 1000, Close);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) g_seconds = static_cast<unsigned>(std::atoi(argv[1]));
  if (!platform::StartBackend("tvwin")) return 1;
  SetTimer(nullptr, 0, 1, Painted);
  const int code = WinMain(GetModuleHandle(nullptr), nullptr, const_cast<LPSTR>(""), SW_SHOWDEFAULT);
  platform::StopBackend();
  return code;
}
