// The network game's wait timer: while a network game runs, a user-interface timer runs its idle
// step every 200 ms, so the game goes on while this machine sits in a dialog's or a message box's
// own message loop, where the main loop's idle passes do not come.
#pragma once

#include "win/types.h"

inline constexpr UINT NET_WAIT_TICK_MS = 200;

// Starts the timer (once; a second start does nothing).
void StartNetWait();
// Stops it (nothing when it does not run).
void StopNetWait();
int IsNetWaitRunning();
