// tvwin: the game. The backend TVWIN_BACKEND names shows the desktop (sdl by default).
#include "shell/win_main.h"
#include "win/backend.h"
#include "win/kernel.h"

int main() {
  if (!platform::StartBackend("tvwin")) return 1;
  const int exitCode = WinMain(GetModuleHandle(nullptr), nullptr, const_cast<LPSTR>(""), SW_SHOWDEFAULT);
  platform::StopBackend();
  return exitCode;
}
