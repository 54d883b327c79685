// Accelerator tables made from accelerator resources.
#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

#include "resources/module_tables.h"
#include "user/menu.h"
#include "win/kernel.h"
#include "win/resource.h"
#include "win/user.h"

namespace platform {
namespace {

// Turns key messages into command messages by way of tables kept under handles. LoadAccelerators
// copies a resource's entries into a map and returns the map key as the handle.
// TranslateAccelerator takes its own copy of the entries, finds the first that Matches and sends
// its command. One mutex guards the map and is released before anything is sent, so a window
// procedure may load or destroy tables while it handles the command.
struct AcceleratorTables {
  std::mutex mutex;
  std::map<std::uintptr_t, std::vector<ACCEL>> tables;
  std::uintptr_t next = 0x20000;
};

AcceleratorTables& Tables() {
  static AcceleratorTables tables;
  return tables;
}

// A copy of the table's entries; false for a handle that is no table.
bool EntriesOf(HACCEL table, std::vector<ACCEL>& out) {
  AcceleratorTables& t = Tables();
  std::lock_guard lock(t.mutex);
  auto it = t.tables.find(reinterpret_cast<std::uintptr_t>(table));
  if (it == t.tables.end()) {
    SetLastError(ERROR_INVALID_ACCEL_HANDLE);
    return false;
  }
  out = it->second;
  return true;
}

bool Matches(const ACCEL& e, const MSG& m) {
  bool keyDown = m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN;
  if (e.fVirt & FVIRTKEY) {
    if (!keyDown || e.key != m.wParam) return false;
    bool shift = GetKeyState(VK_SHIFT) < 0, control = GetKeyState(VK_CONTROL) < 0;
    // A system key can also arrive without Alt, when no window has the focus, so bit 29 of lParam
    // decides there.
    bool alt = m.message == WM_SYSKEYDOWN ? (m.lParam & (1 << 29)) != 0 : GetKeyState(VK_MENU) < 0;
    // Modifiers must agree both ways: an entry for Ctrl+S does not fire on Ctrl+Shift+S.
    return ((e.fVirt & FSHIFT) != 0) == shift && ((e.fVirt & FCONTROL) != 0) == control &&
           ((e.fVirt & FALT) != 0) == alt;
  }
  // Character entries compare the character code, so 'a' and 'A' differ, and their shift and
  // control flags play no part.
  if ((m.message != WM_CHAR && m.message != WM_SYSCHAR) || e.key != m.wParam) return false;
  return ((e.fVirt & FALT) != 0) == (m.message == WM_SYSCHAR);
}

// Sends the command as the menu item would, unless the item is greyed once the owner has updated
// the menu.
void SendAcceleratorCommand(HWND window, WORD command) {
  if (!IsWindowEnabled(window)) return;
  // Commands from 0xF000 up are system commands and skip the menu check.
  if (command >= 0xF000) {
    SendMessage(window, WM_SYSCOMMAND, command, 0);
    return;
  }
  if (HMENU bar = GetMenu(window)) {
    if (auto place = FindCommand(bar, command)) {
      SendMessage(window, WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
      if (place->holder != bar) {
        // The position is passed on only if the item sits directly in the top popup; a deeper
        // holder gets 0.
        int position = place->holder == place->topPopup ? place->topPosition : 0;
        SendMessage(window, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(place->holder),
                    MAKELPARAM(static_cast<WORD>(position), 0));
      }
      // All bits set means the item is not there, perhaps removed by the handlers just called; the
      // command is then still sent.
      UINT state = GetMenuState(bar, command, MF_BYCOMMAND);
      if (state != 0xFFFFFFFFu && (state & (MF_GRAYED | MF_DISABLED))) return;
    }
  }
  // The 1 in the high word tells the window that an accelerator sent this, not a menu.
  SendMessage(window, WM_COMMAND, MAKEWPARAM(command, 1), 0);
}

}  // namespace
}  // namespace platform

int TranslateAccelerator(HWND window, HACCEL table, MSG* message) {
  if (!message || !IsWindow(window)) return 0;
  UINT m = message->message;
  if (m != WM_KEYDOWN && m != WM_SYSKEYDOWN && m != WM_CHAR && m != WM_SYSCHAR) return 0;
  std::vector<ACCEL> entries;
  if (!platform::EntriesOf(table, entries)) return 0;
  for (const ACCEL& e : entries) {
    if (!platform::Matches(e, *message)) continue;
    platform::SendAcceleratorCommand(window, e.cmd);
    // The key counts as used even if the command was held back by a disabled window or a greyed
    // item.
    return 1;
  }
  return 0;
}

HACCEL LoadAccelerators(HINSTANCE instance, LPCSTR tableName) {
  const platform::ModuleResources* table = platform::ModuleResourcesOf(instance);
  if (table) {
    for (const platform::AcceleratorResource& row : table->accelerators) {
      if (!platform::IsResource(row.id, tableName)) continue;
      platform::AcceleratorTables& t = platform::Tables();
      std::lock_guard lock(t.mutex);
      // Handles go up by 4 from 0x20000 and are not reused, so a destroyed one does not come to
      // mean another table. Loading the same resource twice makes two tables, each to be destroyed
      // by itself.
      std::uintptr_t value = t.next;
      t.next += 4;
      t.tables.emplace(value, std::vector<ACCEL>(row.entries.begin(), row.entries.end()));
      return reinterpret_cast<HACCEL>(value);
    }
  }
  SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
  return nullptr;
}

// Without a buffer it returns the number of entries. Otherwise count is held between 0 and the
// table's size: 5 asked of a table of 3 copies 3, and a negative count copies none.
int CopyAcceleratorTable(HACCEL table, ACCEL* entries, int count) {
  std::vector<ACCEL> all;
  if (!platform::EntriesOf(table, all)) return 0;
  if (!entries) return static_cast<int>(all.size());
  int n = std::min(std::max(count, 0), static_cast<int>(all.size()));
  std::copy_n(all.begin(), n, entries);
  return n;
}

BOOL DestroyAcceleratorTable(HACCEL table) {
  platform::AcceleratorTables& t = platform::Tables();
  std::lock_guard lock(t.mutex);
  // Nothing erased means an unknown handle, so destroying a table a second time fails.
  if (!t.tables.erase(reinterpret_cast<std::uintptr_t>(table))) {
    SetLastError(ERROR_INVALID_ACCEL_HANDLE);
    return FALSE;
  }
  return TRUE;
}
