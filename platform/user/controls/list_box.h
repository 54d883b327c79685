// What the combo box asks of the list box it drops down.
#pragma once

#include "win/user.h"

namespace platform::controls {

// Notifications, owner-draw and measure messages of the list go to target (as ODT_COMBOBOX rows
// of that control) instead of the list's parent.
void SetListNotifyTarget(HWND list, HWND target);

}  // namespace platform::controls
