/*
 * Pumps the thread's messages and fills the gaps between them with game work. RunMainLoop hands a
 * waiting message to TranslateFrameMessage and dispatches it unless that took it; with an empty
 * queue it calls RunIdleStep, whose 0 leads to a timed wait. Both paths end in WatchShiftKey,
 * which keeps the flag that IsShiftHeld reports.
 */
#include "shell/main_loop.h"

#include "model/computer_player.h"
#include "model/driver_flags.h"
#include "model/host.h"
#include "model/message_pump.h"
#include "model/net_mode.h"
#include "net/net_standins.h"
#include "shell/main_frame.h"
#include "shell/pending/info_windows.h"
#include "win/mdi.h"

namespace {
HACCEL g_accelerators = nullptr;
int g_shift = 0;
}  // namespace

void SetFrameAccelerators(HACCEL table) { g_accelerators = table; }

int TranslateFrameMessage(MSG& message) {
  // MDI keys come first; accelerators are then translated for the frame, so their commands reach
  // it whichever child has the focus.
  if (HWND client = GetMdiClient(); client && TranslateMDISysAccel(client, &message)) return 1;
  HWND frame = GetMainFrame();
  return frame && g_accelerators && TranslateAccelerator(frame, g_accelerators, &message) ? 1 : 0;
}

int RunIdleStep() {
  if (!IsOfflineGame()) return AfterNetworkEvent();
  if (!IsInputBlocked()) return 0;
  SetActingProgress(GetComputerPlayer().GoThink());
  return 1;
}

void WatchShiftKey() {
  const int shift = (GetAsyncKeyState(VK_SHIFT) & 0x8000) ? 1 : 0;
  if (shift == g_shift) return;
  g_shift = shift;
  GetGameHost().RedrawMap();
}

int IsShiftHeld() { return g_shift; }
void ClearShiftFlag() { g_shift = 0; }

int RunMainLoop() {
  for (;;) {
    MSG message;
    if (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) return static_cast<int>(message.wParam);
      if (!TranslateFrameMessage(message)) {
        TranslateMessage(&message);
        DispatchMessage(&message);
      }
    } else if (!RunIdleStep()) {
      // Nothing due: wait for input rather than spin, still looking at Shift now and then.
      WaitForMessage(IDLE_WAIT_MS);
    }
    WatchShiftKey();
  }
}
