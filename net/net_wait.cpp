/*
 * A windowless timer, whose id in g_timer doubles as the running flag, calls AfterNetworkEvent
 * from the starting thread's message loop unless the game is off-line.
 */
#include "net/net_wait.h"

#include "model/net_mode.h"
#include "net/net_standins.h"
#include "win/user.h"

namespace {

UINT_PTR g_timer = 0;

void NetWaitTick(HWND, UINT, UINT_PTR, DWORD) {
  if (!IsOfflineGame()) AfterNetworkEvent();
}

}  // namespace

void StartNetWait() {
  if (!g_timer) g_timer = SetTimer(nullptr, 0, NET_WAIT_TICK_MS, NetWaitTick);
}

void StopNetWait() {
  if (!g_timer) return;
  KillTimer(nullptr, g_timer);
  g_timer = 0;
}

int IsNetWaitRunning() { return g_timer ? 1 : 0; }
