// What the window table asks of network play's second part. Its body in network.cpp stands in.
#pragma once

#include "win/user.h"

// The chat window (a modeless dialog of the frame), null when it cannot be made.
HWND OpenChatWindow(HWND frame);
