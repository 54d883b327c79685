// The message loop of the user-interface thread: messages first (the MDI system keys and the
// frame's accelerators before translation), else one idle step (a computer player's step off-line
// while it holds the turn, the network idle step in a network game), else a wait of at most 50 ms
// for a message. The Shift key is watched after every message and every idle pass.
#pragma once

#include "win/user.h"

inline constexpr DWORD IDLE_WAIT_MS = 50;

// Runs until WM_QUIT; its exit code.
int RunMainLoop();
// The MDI system keys of the client and the frame's accelerators; 1 when they took the message.
int TranslateFrameMessage(MSG& message);
// The accelerator table the loop translates with (null: none).
void SetFrameAccelerators(HACCEL table);
// One idle pass; 1 when it did work, 0 when nothing was due.
int RunIdleStep();
// Reads the Shift key; repaints the map when it changed since the last look.
void WatchShiftKey();
int IsShiftHeld();
void ClearShiftFlag();
