/*
 * Keeps one modeless dialog that polls instead of being told: showing it creates the box if none
 * is open, and its timer then tests the session and the peers on each tick. When either test ends
 * the wait the box destroys itself, and its WM_DESTROY handler empties the shared handle so that a
 * later call can create a new one.
 */
#include "shell/wait_dialog.h"

#include "model/net_mode.h"
#include "net/net_session_manager.h"
#include "net/net_sync.h"
#include "net/peer_busy.h"
#include "shell/ui_messages.h"
#include "shell/win_main.h"
#include "win/dialog.h"
#include "win/resource.h"

namespace {

constexpr int kTemplate = 10009;
HWND g_wait = nullptr;

bool IsSessionAlive() {
  NetSessionManager* session = GetSession();
  return session && session->GetGameNetSession();
}

void Centre(HWND dialog) {
  RECT r;
  GetWindowRect(dialog, &r);
  const int width = r.right - r.left, height = r.bottom - r.top;
  const int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2, y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
  // An oversized dialog keeps its top left corner visible: 700 wide on a 640 screen gives x -30,
  // which becomes 0.
  SetWindowPos(dialog, nullptr, x > 0 ? x : 0, y > 0 ? y : 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

INT_PTR WaitOtherMachineDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      SetWindowText(dialog, GetTitleString());
      Centre(dialog);
      SetTimer(dialog, WAIT_DIALOG_TIMER, WAIT_DIALOG_TICK_MS, nullptr);
      return TRUE;
    case WM_TIMER:
      if (wParam == WAIT_DIALOG_TIMER && (!IsSessionAlive() || !IsAnyPeerBusy())) DestroyWindow(dialog);
      return TRUE;
    case WM_CLOSE:
      DestroyWindow(dialog);
      return TRUE;
    case WM_DESTROY:
      KillTimer(dialog, WAIT_DIALOG_TIMER);
      if (g_wait == dialog) g_wait = nullptr;
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

int ShowWaitOtherMachine(HWND owner) {
  if (IsOfflineGame() || !IsAnyPeerBusy()) return 0;
  if (!IsOfflineOrHost() && !IsWaitingForTurnAnswer()) return 0;
  // An open box is reused, and then the owner passed here has no effect.
  if (!g_wait) g_wait = CreateDialog(GetInstance(), MAKEINTRESOURCE(kTemplate), owner, WaitOtherMachineDlgProc);
  if (!g_wait) return 0;
  ShowWindow(g_wait, SW_SHOW);
  return 1;
}

HWND GetWaitOtherMachineDialog() { return g_wait; }
