// What the input layer asks of the MDI client.
#pragma once

#include "win/user.h"

namespace platform {

// The MDI child that holds the window (itself or an ancestor) when it is not its client's active
// child, else null: a click there activates it.
HWND InactiveMdiChildOf(HWND window);
// The active document window of the frame's MDI client when it is maximised, else null.
HWND MaximisedMdiChildOf(HWND frame);

}  // namespace platform
