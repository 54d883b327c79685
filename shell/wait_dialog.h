// The waiting box of a network game (dialog 10009): "他のマシンで動作中です。" while another machine
// works on what this one waits for (a guest's phase end that the host has not answered yet). It
// closes itself once nobody is busy any more or the session is gone.
#pragma once

#include "win/user.h"

inline constexpr UINT_PTR WAIT_DIALOG_TIMER = 3123;  // 500 ms
inline constexpr UINT WAIT_DIALOG_TICK_MS = 500;

// Shows the box, owned by owner (the map view), when a peer is busy; on a guest only while the
// game still stands where it was when it told the host of its phase end. One at a time. 1 when shown.
int ShowWaitOtherMachine(HWND owner);
// The open box, or null.
HWND GetWaitOtherMachineDialog();
