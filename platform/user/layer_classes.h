// The window classes the layer itself provides, registered before the first window is made.
#pragma once

#include "win/user.h"

namespace platform {

void RegisterLayerClasses();
void RegisterMdiClientClass();
// The MDI child that holds the window (itself or an ancestor) when it is not its client's active
// child, else null: a click there activates it.
HWND InactiveMdiChildOf(HWND window);

}  // namespace platform
