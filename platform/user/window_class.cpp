// Window classes.
#include <algorithm>
#include <cstring>

#include "user/controls/builtin_classes.h"
#include "user/window_manager.h"
#include "win/resource.h"
#include "win/text.h"

namespace platform {
namespace {

// Keeps the table of window classes in the shared user state and answers the calls that register,
// look up, describe, change and remove them. Both registration entry points end in Register, which
// copies the caller's structure into a WindowClass, and Describe turns that back into a structure
// for queries. Windows reach their class through a pointer to the same object, so a change made
// through one window is a change to the class. Code that reads or edits the table takes the user
// lock first, and FindClassLocked expects its caller to hold it.
bool SameName(const std::string& name, LPCSTR wanted) { return SjisEqualNoCase(name, wanted); }

// The name may be an atom packed into the pointer's low 16 bits, so that case must be settled
// before anything reads it as a string. Null falls in the atom case too, as atom 0.
bool Matches(const WindowClass& c, LPCSTR name) {
  if (IS_INTRESOURCE(name)) return c.atom == static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(name));
  return SameName(c.name, name);
}

// An ordinal is kept as text, so 101 becomes "#101". Null and an empty string both end up empty,
// which Describe reports as null.
std::string MenuNameOf(LPCSTR menuName) {
  if (!menuName) return {};
  if (IS_INTRESOURCE(menuName)) return "#" + std::to_string(reinterpret_cast<std::uintptr_t>(menuName));
  return menuName;
}

ATOM Register(const WNDCLASSEX& wc) {
  // The IS_INTRESOURCE test has to come before the dereference, because an atom is not a readable
  // address.
  if (!wc.lpszClassName || !wc.lpfnWndProc || wc.cbWndExtra < 0 || wc.cbClsExtra < 0 ||
      (!IS_INTRESOURCE(wc.lpszClassName) && !*wc.lpszClassName)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  auto lock = LockUser();
  UserState& u = User();
  bool global = (wc.style & CS_GLOBALCLASS) != 0;
  for (const auto& c : u.classes) {
    // A name is taken if the same instance already has it, or if both the old and the new class
    // are global. A module may still register a local class that shares its name with another
    // module's global one.
    if (Matches(*c, wc.lpszClassName) && (c->instance == wc.hInstance || (global && (c->style & CS_GLOBALCLASS)))) {
      SetLastError(ERROR_CLASS_ALREADY_EXISTS);
      return 0;
    }
  }
  auto c = std::make_shared<WindowClass>();
  c->name = IS_INTRESOURCE(wc.lpszClassName) ? "#" + std::to_string(reinterpret_cast<std::uintptr_t>(wc.lpszClassName))
                                              : std::string(wc.lpszClassName);
  c->atom = u.nextAtom++;
  c->style = wc.style;
  c->proc = wc.lpfnWndProc;
  c->wndExtra = wc.cbWndExtra;
  // The vector's size doubles as the record of cbClsExtra: Describe reports it and ClassField
  // checks indexes against it.
  c->classExtra.assign(static_cast<size_t>(wc.cbClsExtra), 0);
  c->instance = wc.hInstance;
  c->icon = wc.hIcon;
  c->smallIcon = wc.hIconSm;
  c->cursor = wc.hCursor;
  c->background = wc.hbrBackground;
  c->menuName = MenuNameOf(wc.lpszMenuName);
  u.classes.push_back(c);
  SetLastError(ERROR_SUCCESS);
  return c->atom;
}

WNDCLASSEX Describe(const WindowClass& c) {
  WNDCLASSEX wc{};
  wc.cbSize = sizeof wc;
  wc.style = c.style;
  wc.lpfnWndProc = c.proc;
  wc.cbClsExtra = static_cast<int>(c.classExtra.size());
  wc.cbWndExtra = c.wndExtra;
  wc.hInstance = c.instance;
  wc.hIcon = c.icon;
  wc.hCursor = c.cursor;
  wc.hbrBackground = c.background;
  // Both name pointers borrow the class's own strings, so the result must not outlive the class.
  wc.lpszMenuName = c.menuName.empty() ? nullptr : c.menuName.c_str();
  wc.lpszClassName = c.name.c_str();
  wc.hIconSm = c.smallIcon;
  return wc;
}

}  // namespace

// The class a window of this module would be made of: the module's own first, then the global
// and the layer's classes. Kernel lock held.
std::shared_ptr<WindowClass> FindClassLocked(HINSTANCE instance, LPCSTR name) {
  if (!name) return nullptr;
  UserState& u = User();
  // Two passes let a module's own class win over a global one of the same name, even if the global
  // one was registered earlier.
  for (const auto& c : u.classes) {
    if (Matches(*c, name) && c->instance == instance && !c->system) return c;
  }
  for (const auto& c : u.classes) {
    if (Matches(*c, name) && ((c->style & CS_GLOBALCLASS) || c->system)) return c;
  }
  return nullptr;
}

// The system flag makes a class visible to every instance and keeps UnregisterClass from removing
// it.
ATOM RegisterSystemClass(const WNDCLASSEX& wc) {
  ATOM atom = Register(wc);
  if (atom) {
    auto lock = LockUser();
    User().classes.back()->system = true;
  }
  return atom;
}

void RegisterBuiltinClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (const WNDCLASSEX& wc : BuiltinClasses()) RegisterSystemClass(wc);
  });
}

}  // namespace platform

using platform::LockUser;
using platform::User;

ATOM RegisterClass(const WNDCLASS* wc) {
  if (!wc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // WNDCLASS has no size or small icon, so the size is filled in here and the small icon is null.
  WNDCLASSEX ex{sizeof(WNDCLASSEX), wc->style,        wc->lpfnWndProc,  wc->cbClsExtra,    wc->cbWndExtra,
                wc->hInstance,      wc->hIcon,        wc->hCursor,      wc->hbrBackground, wc->lpszMenuName,
                wc->lpszClassName,  nullptr};
  return platform::Register(ex);
}

ATOM RegisterClassEx(const WNDCLASSEX* wc) {
  if (!wc || wc->cbSize != sizeof(WNDCLASSEX)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return platform::Register(*wc);
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE instance) {
  auto lock = LockUser();
  auto& classes = User().classes;
  for (auto it = classes.begin(); it != classes.end(); ++it) {
    // System classes are skipped like a mismatch, so trying to remove one ends in
    // ERROR_CLASS_DOES_NOT_EXIST.
    if (!platform::Matches(**it, className) || (*it)->instance != instance || (*it)->system) continue;
    if ((*it)->windows > 0) {
      SetLastError(ERROR_CLASS_HAS_WINDOWS);
      return FALSE;
    }
    // Erasing invalidates the iterator, so the loop must be left at once.
    classes.erase(it);
    return TRUE;
  }
  SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
  return FALSE;
}

BOOL GetClassInfoEx(HINSTANCE instance, LPCSTR className, WNDCLASSEX* wc) {
  // Done before taking the lock, since registration locks for itself.
  platform::RegisterBuiltinClasses();
  auto lock = LockUser();
  auto c = platform::FindClassLocked(instance, className);
  if (!c || !wc) {
    SetLastError(c ? ERROR_INVALID_PARAMETER : ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  *wc = platform::Describe(*c);  // the names stay valid while the class is registered
  return TRUE;
}

BOOL GetClassInfo(HINSTANCE instance, LPCSTR className, WNDCLASS* wc) {
  // Needs no cbSize, as GetClassInfoEx overwrites the whole structure without reading it.
  WNDCLASSEX ex;
  if (!wc || !GetClassInfoEx(instance, className, &ex)) return FALSE;
  *wc = WNDCLASS{ex.style,   ex.lpfnWndProc, ex.cbClsExtra,     ex.cbWndExtra,   ex.hInstance,
                 ex.hIcon,   ex.hCursor,     ex.hbrBackground,  ex.lpszMenuName, ex.lpszClassName};
  return TRUE;
}

int GetClassName(HWND window, LPSTR className, int size) {
  auto lock = LockUser();
  auto w = platform::FindWindowLocked(window);
  if (!w || !className || size <= 0) {
    SetLastError(w ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // One byte is held back for the terminator: a size of 5 gives a limit of 4. The returned length
  // leaves the terminator out.
  size_t n = platform::SjisPrefixLength(w->cls->name, static_cast<size_t>(size - 1));
  std::memcpy(className, w->cls->name.data(), n);
  className[n] = '\0';
  return static_cast<int>(n);
}

namespace {

// Reads (value null) or replaces one field of the window's class; the old value.
bool ClassField(HWND window, int index, const LONG_PTR* value, LONG_PTR& old) {
  auto lock = LockUser();
  auto w = platform::FindWindowLocked(window);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  platform::WindowClass& c = *w->cls;
  // Saves the old value before writing, and serves the handle and procedure fields alike by
  // casting to each field's own type.
  auto swap = [&](auto& field) {
    using T = std::remove_reference_t<decltype(field)>;
    old = reinterpret_cast<LONG_PTR>(field);
    if (value) field = reinterpret_cast<T>(*value);
  };
  switch (index) {
    case GCLP_HCURSOR: swap(c.cursor); return true;
    case GCLP_HICON: swap(c.icon); return true;
    case GCLP_HICONSM: swap(c.smallIcon); return true;
    case GCLP_HBRBACKGROUND: swap(c.background); return true;
    case GCLP_WNDPROC: swap(c.proc); return true;
    case GCL_STYLE:
      old = static_cast<LONG_PTR>(c.style);
      if (value) c.style = static_cast<UINT>(*value);
      return true;
    // The two sizes are read-only: an attempt to set one returns false, and SetClassLongPtr then
    // gives 0.
    case GCL_CBWNDEXTRA: old = c.wndExtra; return !value;
    case GCL_CBCLSEXTRA: old = static_cast<LONG_PTR>(c.classExtra.size()); return !value;
    default:
      // With 8 extra bytes, index 4 passes (4 + 4 <= 8) and index 5 fails. The sign test must stay
      // first: -4 cast to size_t plus 4 would wrap to 0 and pass.
      if (index >= 0 && static_cast<size_t>(index) + sizeof(LONG) <= c.classExtra.size()) {
        LONG v;
        // Copied bytewise because the index need not be aligned for a LONG.
        std::memcpy(&v, &c.classExtra[static_cast<size_t>(index)], sizeof v);
        old = v;
        if (value) {
          v = static_cast<LONG>(*value);
          std::memcpy(&c.classExtra[static_cast<size_t>(index)], &v, sizeof v);
        }
        return true;
      }
      SetLastError(ERROR_INVALID_INDEX);
      return false;
  }
}

}  // namespace

// A result of 0 can mean failure or a stored zero.
ULONG_PTR GetClassLongPtr(HWND window, int index) {
  LONG_PTR old = 0;
  return ClassField(window, index, nullptr, old) ? static_cast<ULONG_PTR>(old) : 0;
}

ULONG_PTR SetClassLongPtr(HWND window, int index, LONG_PTR value) {
  LONG_PTR old = 0;
  return ClassField(window, index, &value, old) ? static_cast<ULONG_PTR>(old) : 0;
}

DWORD GetClassLong(HWND window, int index) { return static_cast<DWORD>(GetClassLongPtr(window, index)); }
DWORD SetClassLong(HWND window, int index, LONG value) {
  return static_cast<DWORD>(SetClassLongPtr(window, index, value));
}
