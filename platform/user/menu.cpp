// Menus made from menu resources.
#include "user/menu.h"

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "resources/module_tables.h"
#include "win/kernel.h"
#include "win/menu.h"
#include "win/text.h"

namespace platform {
namespace {

// Holds all menus in one table under numeric handles and carries out the menu calls on it. A popup
// is a menu of its own, and the item that opens it stores just its handle, so searches and
// destruction follow handles from menu to menu. The calls that read or change items take the
// table's lock first and keep it while they use pointers into the table. The lock is recursive
// because LookupMenu takes it again inside them. Reads of single items mostly go through FindItem,
// while changes go through Locate, which also tells which menu holds the item.
struct MenuTable {
  std::recursive_mutex mutex;
  std::map<std::uintptr_t, std::unique_ptr<Menu>> menus;
  // Handles count up by four (0x10000, 0x10004 and so on) and are not given out again, so the
  // handle of a destroyed menu finds nothing instead of a newer menu.
  std::uintptr_t next = 0x10000;
};

MenuTable& Menus() {
  static MenuTable table;
  return table;
}

// Called with the table locked.
HMENU AddMenu(std::unique_ptr<Menu> menu) {
  MenuTable& t = Menus();
  std::uintptr_t value = t.next;
  t.next += 4;
  t.menus.emplace(value, std::move(menu));
  return reinterpret_cast<HMENU>(value);
}

// Called with the table locked.
HMENU NewMenu(const MenuItemResource* items, std::size_t count, bool bar) {
  auto menu = std::make_unique<Menu>();
  menu->bar = bar;
  for (std::size_t i = 0; i < count; ++i) {
    const MenuItemResource& r = items[i];
    // A missing text becomes an empty string, since std::string cannot be built from a null
    // pointer.
    MenuItem item{r.id, r.flags, r.text ? r.text : "", nullptr, 0};
    if (r.items) {
      item.flags |= MF_POPUP;
      // Popups are built before the menu that contains them, so the item can store a finished
      // handle.
      item.submenu = NewMenu(r.items, r.itemCount, false);
    } else if (!r.text) {
      item.flags |= MF_SEPARATOR;
    }
    menu->items.push_back(std::move(item));
  }
  return AddMenu(std::move(menu));
}

void Destroy(HMENU handle) {
  MenuTable& t = Menus();
  auto it = t.menus.find(reinterpret_cast<std::uintptr_t>(handle));
  if (it == t.menus.end()) return;
  std::unique_ptr<Menu> menu = std::move(it->second);
  // Taken out of the table before its popups are followed, so a menu reached a second time is not
  // found and the recursion ends. The local pointer keeps the items alive until the loop is done.
  t.menus.erase(it);
  for (const MenuItem& item : menu->items) {
    if (item.submenu) Destroy(item.submenu);
  }
}

// The item by command (searching popups too) or by position.
MenuItem* FindItem(Menu* menu, UINT item, UINT flag);

// The menu and position of the item by command (searching popups) or by position.
bool Locate(HMENU handle, UINT item, UINT flag, Menu*& holder, std::size_t& position) {
  // By position, only the given menu is looked at. By command, popups are searched depth first in
  // item order and the first match wins; an item that opens a popup does not match itself, so it
  // can be reached by position only. The outputs are written only on success.
  Menu* menu = LookupMenu(handle);
  if (!menu) return false;
  if (flag & MF_BYPOSITION) {
    if (item >= menu->items.size()) return false;
    holder = menu;
    position = item;
    return true;
  }
  for (std::size_t i = 0; i < menu->items.size(); ++i) {
    MenuItem& it = menu->items[i];
    if (it.submenu) {
      if (Locate(it.submenu, item, flag, holder, position)) return true;
    } else if (it.id == item && !(it.flags & MF_SEPARATOR)) {
      holder = menu;
      position = i;
      return true;
    }
  }
  return false;
}

// An item as AppendMenu, InsertMenu and ModifyMenu describe it.
MenuItem MakeItem(UINT flags, UINT_PTR id, LPCSTR text) {
  MenuItem item;
  // MF_BYPOSITION says how the caller names a place and is not a property of the item. The other
  // flags are kept.
  item.flags = flags & ~(MF_BYPOSITION);
  if (flags & MF_POPUP) {
    // For a popup the id argument carries the menu handle instead of a command.
    item.submenu = reinterpret_cast<HMENU>(id);
  } else {
    item.id = static_cast<UINT>(id);
  }
  if (flags & MF_OWNERDRAW) {
    // For an owner-drawn item the text argument is a value of the caller's, stored without being
    // read as a string; GetMenuItemData returns it.
    item.data = reinterpret_cast<UINT_PTR>(text);
  } else if (!(flags & (MF_SEPARATOR | MF_BITMAP)) && text) {
    item.text = text;
  }
  return item;
}

// The pointer leads into the menu's vector: it holds while the table is locked and until an item
// is inserted or removed.
MenuItem* FindItem(Menu* menu, UINT item, UINT flag) {
  if (!menu) return nullptr;
  if (flag & MF_BYPOSITION) return item < menu->items.size() ? &menu->items[item] : nullptr;
  for (MenuItem& i : menu->items) {
    if (i.submenu) {
      if (MenuItem* inner = FindItem(LookupMenu(i.submenu), item, flag)) return inner;
    } else if (i.id == item && !(i.flags & MF_SEPARATOR)) {
      return &i;
    }
  }
  return nullptr;
}

}  // namespace

// Gives a copy, so a caller can delete from the menu while going through the list, as
// RebuildWindowMenu does. Popups appear as handles only. An unknown menu gives an empty list.
std::vector<MenuItem> MenuItemsOf(HMENU handle) {
  std::lock_guard lock(Menus().mutex);
  Menu* menu = LookupMenu(handle);
  return menu ? menu->items : std::vector<MenuItem>{};
}

std::optional<ItemPlace> FindCommand(HMENU top, UINT command) {
  std::lock_guard lock(Menus().mutex);
  Menu* menu = LookupMenu(top);
  if (!menu) return std::nullopt;
  std::function<std::optional<ItemPlace>(HMENU, Menu*)> walk = [&](HMENU h, Menu* m) -> std::optional<ItemPlace> {
    for (std::size_t i = 0; i < m->items.size(); ++i) {
      const MenuItem& it = m->items[i];
      if (it.submenu) {
        if (Menu* sub = LookupMenu(it.submenu)) {
          if (auto found = walk(it.submenu, sub)) return found;
        }
      } else if (it.id == command && !(it.flags & MF_SEPARATOR)) {
        // The search inside popups leaves the last two fields open; the loop over the top menu
        // fills them in. A command at position 3 of the popup at top position 0 gives that popup,
        // 3, the same popup, 0. Nested deeper, the first field is the inner popup and topPopup
        // stays the outer one.
        return ItemPlace{h, static_cast<int>(i), nullptr, -1};
      }
    }
    return std::nullopt;
  };
  for (std::size_t i = 0; i < menu->items.size(); ++i) {
    const MenuItem& it = menu->items[i];
    if (it.submenu) {
      if (Menu* sub = LookupMenu(it.submenu)) {
        if (auto found = walk(it.submenu, sub)) {
          found->topPopup = it.submenu;
          found->topPosition = static_cast<int>(i);
          return found;
        }
      }
    } else if (it.id == command && !(it.flags & MF_SEPARATOR)) {
      // An item directly in the top menu belongs to no popup, hence null and -1.
      return ItemPlace{top, static_cast<int>(i), nullptr, -1};
    }
  }
  return std::nullopt;
}

// The pointer stays good as long as the caller holds the table's lock and does not destroy the
// menu itself.
Menu* LookupMenu(HMENU menu) {
  MenuTable& t = Menus();
  std::lock_guard lock(t.mutex);
  auto it = t.menus.find(reinterpret_cast<std::uintptr_t>(menu));
  return it == t.menus.end() ? nullptr : it->second.get();
}

}  // namespace platform

HMENU LoadMenu(HINSTANCE instance, LPCSTR menuName) {
  const platform::ModuleResources* table = platform::ModuleResourcesOf(instance);
  if (table) {
    for (const platform::MenuResource& row : table->menus) {
      if (!platform::IsResource(row.id, menuName)) continue;
      std::lock_guard lock(platform::Menus().mutex);
      // Each call builds a new menu from the resource, so changes to one loaded menu do not show
      // in another.
      return platform::NewMenu(row.items.data(), row.items.size(), true);
    }
  }
  SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
  return nullptr;
}

BOOL DestroyMenu(HMENU menu) {
  std::lock_guard lock(platform::Menus().mutex);
  if (!platform::LookupMenu(menu)) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  // Takes the menu's popups with it, at any depth.
  platform::Destroy(menu);
  return TRUE;
}

int GetMenuItemCount(HMENU menu) {
  std::lock_guard lock(platform::Menus().mutex);
  platform::Menu* m = platform::LookupMenu(menu);
  if (!m) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return -1;
  }
  return static_cast<int>(m->items.size());
}

UINT GetMenuItemID(HMENU menu, int position) {
  std::lock_guard lock(platform::Menus().mutex);
  // A negative position turns into a huge unsigned number and is out of range like any other. A
  // popup item gives the same result as a missing one.
  platform::MenuItem* item = platform::FindItem(platform::LookupMenu(menu), static_cast<UINT>(position), MF_BYPOSITION);
  return item && !item->submenu ? item->id : 0xFFFFFFFFu;
}

HMENU GetSubMenu(HMENU menu, int position) {
  std::lock_guard lock(platform::Menus().mutex);
  platform::MenuItem* item = platform::FindItem(platform::LookupMenu(menu), static_cast<UINT>(position), MF_BYPOSITION);
  return item ? item->submenu : nullptr;
}

int GetMenuString(HMENU menu, UINT item, LPSTR text, int size, UINT flag) {
  std::lock_guard lock(platform::Menus().mutex);
  platform::MenuItem* found = platform::FindItem(platform::LookupMenu(menu), item, flag);
  if (!found) return 0;
  // Without a buffer the call just measures the text, not counting the terminating zero.
  if (!text || size <= 0) return static_cast<int>(found->text.size());
  // The size includes the terminating zero, so the limit for the text is one less.
  std::size_t n = platform::SjisPrefixLength(found->text, static_cast<std::size_t>(size - 1));
  std::memcpy(text, found->text.data(), n);
  text[n] = 0;
  return static_cast<int>(n);
}

UINT GetMenuState(HMENU menu, UINT item, UINT flag) {
  std::lock_guard lock(platform::Menus().mutex);
  platform::MenuItem* found = platform::FindItem(platform::LookupMenu(menu), item, flag);
  if (!found) return 0xFFFFFFFFu;
  if (!found->submenu) return found->flags;
  platform::Menu* sub = platform::LookupMenu(found->submenu);
  // For a popup the item count sits above the low byte of flags: five items with only MF_POPUP
  // (0x10) set give 0x510.
  return (static_cast<UINT>(sub ? sub->items.size() : 0) << 8) | (found->flags & 0xFF);
}

HMENU CreateMenu() {
  std::lock_guard lock(platform::Menus().mutex);
  auto menu = std::make_unique<platform::Menu>();
  // Marks a menu bar, which RebuildWindowMenu leaves alone when it is given as the window menu.
  menu->bar = true;
  return platform::AddMenu(std::move(menu));
}

HMENU CreatePopupMenu() {
  std::lock_guard lock(platform::Menus().mutex);
  return platform::AddMenu(std::make_unique<platform::Menu>());
}

BOOL IsMenu(HMENU menu) { return platform::LookupMenu(menu) != nullptr; }

BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR id, LPCSTR text) {
  // The largest position is past the end of the menu, which InsertMenu takes as a request to
  // append.
  return InsertMenu(menu, 0xFFFFFFFFu, flags | MF_BYPOSITION, id, text);
}

BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCSTR text) {
  std::lock_guard lock(platform::Menus().mutex);
  platform::Menu* m = platform::LookupMenu(menu);
  if (!m || ((flags & MF_POPUP) && !platform::LookupMenu(reinterpret_cast<HMENU>(id)))) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  platform::MenuItem item = platform::MakeItem(flags, id, text);
  platform::Menu* holder = m;
  std::size_t at = m->items.size();
  if (!(flags & MF_BYPOSITION)) {
    // By command, the new item goes before the one found, in whichever popup holds it. If there is
    // none, it goes to the end of the menu that was passed in.
    if (!platform::Locate(menu, position, flags, holder, at)) {
      holder = m;
      at = m->items.size();
    }
  } else if (position < m->items.size()) {
    at = position;
  }
  holder->items.insert(holder->items.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
  return TRUE;
}

BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCSTR text) {
  std::lock_guard lock(platform::Menus().mutex);
  platform::Menu* holder = nullptr;
  std::size_t at = 0;
  if (!platform::Locate(menu, position, flags, holder, at)) return FALSE;
  platform::MenuItem& old = holder->items[at];
  platform::MenuItem item = platform::MakeItem(flags, id, text);
  // A replaced popup is destroyed, unless the new item carries the same handle and goes on using
  // it.
  if (old.submenu && old.submenu != item.submenu) platform::Destroy(old.submenu);
  // The whole item is replaced, flags included, so a check mark is lost unless the caller passes
  // it again.
  old = std::move(item);
  return TRUE;
}

namespace {

BOOL TakeOut(HMENU menu, UINT position, UINT flags, bool destroyPopup) {
  std::lock_guard lock(platform::Menus().mutex);
  platform::Menu* holder = nullptr;
  std::size_t at = 0;
  if (!platform::Locate(menu, position, flags, holder, at)) return FALSE;
  // Read before the erase, which ends the item that holds it.
  HMENU sub = holder->items[at].submenu;
  holder->items.erase(holder->items.begin() + static_cast<std::ptrdiff_t>(at));
  if (sub && destroyPopup) platform::Destroy(sub);
  return TRUE;
}

}  // namespace

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) { return TakeOut(menu, position, flags, true); }
// The popup stays in the table under its handle, so the caller can attach it elsewhere or has to
// destroy it.
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) { return TakeOut(menu, position, flags, false); }

namespace {

// Sets the item's flags of mask from flags; the old ones, or 0xFFFFFFFF for a missing item.
UINT SetItemFlags(HMENU menu, UINT item, UINT flags, UINT mask) {
  std::lock_guard lock(platform::Menus().mutex);
  platform::Menu* holder = nullptr;
  std::size_t at = 0;
  if (!platform::Locate(menu, item, flags, holder, at)) return 0xFFFFFFFFu;
  platform::MenuItem& i = holder->items[at];
  UINT old = i.flags & mask;
  // Flags both names the item, through MF_BYPOSITION, and carries the new state; the mask keeps
  // the two apart. With the mask of EnableMenuItem (3), a checked item (8) set to MF_GRAYED (1)
  // becomes 9, and the call returns the old state 0.
  i.flags = (i.flags & ~mask) | (flags & mask);
  return old;
}

}  // namespace

UINT EnableMenuItem(HMENU menu, UINT item, UINT enable) {
  return SetItemFlags(menu, item, enable, MF_GRAYED | MF_DISABLED);
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT check) { return SetItemFlags(menu, item, check, MF_CHECKED); }

UINT_PTR GetMenuItemData(HMENU menu, UINT item, UINT flag) {
  std::lock_guard lock(platform::Menus().mutex);
  platform::Menu* holder = nullptr;
  std::size_t at = 0;
  // A missing item and one without data both give 0.
  if (!platform::Locate(menu, item, flag, holder, at)) return 0;
  return holder->items[at].data;
}
