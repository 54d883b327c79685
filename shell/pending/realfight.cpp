// Stand-ins of the battle display, and the host call that reaches it.
#include "shell/pending/realfight.h"

#include "shell/shell_host.h"

bool InitRealFight(HINSTANCE, HWND) { return true; }
void TermRealFight() {}
int OpenRealFightTestDialog(HWND) { return 0; }

void ShellGameHost::ShowRealFight(const BattleForecastRecord&) {}
