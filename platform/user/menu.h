// The layer's menu objects, for the window layer that shows and changes them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "win/types.h"

namespace platform {

struct MenuItem {
  UINT id = 0;      // command id; unused for popups
  UINT flags = 0;   // MF_ flags; MF_POPUP for an item with a submenu
  std::string text;
  HMENU submenu = nullptr;  // owned by the menu
  UINT_PTR data = 0;        // item data of an owner-drawn item
};

struct Menu {
  std::vector<MenuItem> items;
  bool bar = false;  // made by CreateMenu or loaded: shown as a menu bar
};

// The menu of a live handle, or null. Use it while the handle is not destroyed.
Menu* LookupMenu(HMENU menu);
// A copy of the menu's items (empty for a dead handle), safe to use on any thread.
std::vector<MenuItem> MenuItemsOf(HMENU menu);
// The popup that holds the command (searching nested popups) with the item's position in it; the
// menu itself when the command is one of its own items; nullopt when no item has the command.
struct ItemPlace {
  HMENU holder;
  int position;
  HMENU topPopup;    // the popup of the top menu on the way to the item (null: the item is on it)
  int topPosition;   // that popup's position in the top menu
};
std::optional<ItemPlace> FindCommand(HMENU menu, UINT command);

}  // namespace platform
