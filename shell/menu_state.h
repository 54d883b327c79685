// The frame's menu items as the game stands: greyed or enabled, checked, and the texts of the zoom
// and end-phase items. Run before every popup of the menu bar opens (and so before an accelerator
// of one of its items is taken).
#pragma once

#include "win/menu.h"

void UpdateMenuState(HMENU menu);
