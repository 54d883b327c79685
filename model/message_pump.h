// The message pump of the loops that run inside a message handler: the phase loop and the turn
// alert take the waiting messages of the thread themselves, so the windows keep answering while
// they run.
#pragma once

// What one look at the queue found.
enum : int {
  PUMP_EMPTY = 0,    // no message was waiting
  PUMP_HANDLED = 1,  // one message was taken and handled
  PUMP_QUIT = 2,     // WM_QUIT: posted again for the loop outside, the caller ends its own loop
};

// Takes one waiting message, if any, and handles it.
int PumpWaitingMessage();
// Sleeps until a message arrives, at most milliseconds.
void WaitForMessage(unsigned milliseconds);
