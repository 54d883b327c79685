// The message pump of the loops that run inside a message handler: the phase loop and the turn
// alert take the waiting messages of the thread themselves, so the windows keep answering while
// they run.
#pragma once

struct MSG;

// What one look at the queue found.
enum : int {
  PUMP_EMPTY = 0,    // no message was waiting
  PUMP_HANDLED = 1,  // one message was taken and handled
  PUMP_QUIT = 2,     // WM_QUIT: posted again for the loop outside, the caller ends its own loop
};

// The frame's translation of the MDI system keys and its accelerators, asked first for every
// message the pump takes: 1 when it handled the message. None without a frame.
void SetMessageTranslator(int (*translate)(MSG& message));
// Takes one waiting message, if any, and handles it.
int PumpWaitingMessage();
// Sleeps until a message arrives, at most milliseconds.
void WaitForMessage(unsigned milliseconds);
