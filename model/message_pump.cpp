/*
 * Takes one waiting message at a time, offers it to the installed translator, and dispatches it
 * normally when that declines.
 */
#include "model/message_pump.h"

#include "win/user.h"

namespace {
int (*g_translator)(MSG&) = nullptr;
}

void SetMessageTranslator(int (*translate)(MSG& message)) { g_translator = translate; }

int PumpWaitingMessage() {
  MSG m;
  if (!PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) return PUMP_EMPTY;
  if (m.message == WM_QUIT) {
    PostQuitMessage(static_cast<int>(m.wParam));
    return PUMP_QUIT;
  }
  if (!g_translator || !g_translator(m)) {
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
  return PUMP_HANDLED;
}

// With zero handles, only new input or the timeout ends the wait.
void WaitForMessage(unsigned milliseconds) { MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds, QS_ALLINPUT); }
