// The layer's menu objects, for the window layer that shows and changes them.
#pragma once

#include <string>
#include <vector>

#include "win/types.h"

namespace platform {

struct MenuItem {
  UINT id;      // command id; unused for popups
  UINT flags;   // MF_ flags; MF_POPUP for an item with a submenu
  std::string text;
  HMENU submenu;  // owned by the menu
};

struct Menu {
  std::vector<MenuItem> items;
};

// The menu of a live handle, or null. Use it while the handle is not destroyed.
Menu* LookupMenu(HMENU menu);

}  // namespace platform
