// Menus made from menu resources.
#include "user/menu.h"

#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "resources/module_tables.h"
#include "win/kernel.h"
#include "win/menu.h"
#include "win/text.h"

namespace platform {
namespace {

struct MenuTable {
  std::recursive_mutex mutex;
  std::map<std::uintptr_t, std::unique_ptr<Menu>> menus;
  std::uintptr_t next = 0x10000;
};

MenuTable& Menus() {
  static MenuTable table;
  return table;
}

// Called with the table locked.
HMENU NewMenu(const MenuItemResource* items, std::size_t count) {
  MenuTable& t = Menus();
  auto menu = std::make_unique<Menu>();
  for (std::size_t i = 0; i < count; ++i) {
    const MenuItemResource& r = items[i];
    MenuItem item{r.id, r.flags, r.text ? r.text : "", nullptr};
    if (r.items) {
      item.flags |= MF_POPUP;
      item.submenu = NewMenu(r.items, r.itemCount);
    } else if (!r.text) {
      item.flags |= MF_SEPARATOR;
    }
    menu->items.push_back(std::move(item));
  }
  std::uintptr_t value = t.next;
  t.next += 4;
  t.menus.emplace(value, std::move(menu));
  return reinterpret_cast<HMENU>(value);
}

void Destroy(HMENU handle) {
  MenuTable& t = Menus();
  auto it = t.menus.find(reinterpret_cast<std::uintptr_t>(handle));
  if (it == t.menus.end()) return;
  std::unique_ptr<Menu> menu = std::move(it->second);
  t.menus.erase(it);
  for (const MenuItem& item : menu->items) {
    if (item.submenu) Destroy(item.submenu);
  }
}

// The item by command (searching popups too) or by position.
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
      return platform::NewMenu(row.items.data(), row.items.size());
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
  if (!text || size <= 0) return static_cast<int>(found->text.size());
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
  return (static_cast<UINT>(sub ? sub->items.size() : 0) << 8) | (found->flags & 0xFF);
}
