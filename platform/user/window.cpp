// Windows: the layer's state, the message queue of each thread, creation and destruction, the
// window tree, window longs and texts, and finding windows.
#include <algorithm>
#include <cstring>

#include "user/controls/builtin_classes.h"
#include "user/window_manager.h"
#include "win/resource.h"
#include "win/text.h"

namespace platform {
namespace {

LRESULT DesktopProc(HWND, UINT, WPARAM, LPARAM) { return 0; }

// The calling thread's queue. When the thread ends its windows go without messages and the sends
// waiting for it are answered with 0.
struct QueueHolder {
  std::shared_ptr<MessageQueue> queue;
  ~QueueHolder();
};
// One holder for each thread, with an empty queue until CurrentQueueLocked fills it. Its
// destructor runs when the thread ends.
thread_local QueueHolder t_queue;

void UnlinkLocked(Window& w);

QueueHolder::~QueueHolder() {
  if (!queue) return;
  auto lock = LockUser();
  UserState& u = User();
  queue->dead = true;
  AbandonSendsLocked(*queue, nullptr);
  queue->timers.clear();
  // The windows are collected first because UnlinkLocked erases from the very map that this loop
  // walks. The list also keeps them alive until the work is done.
  std::vector<std::shared_ptr<Window>> mine;
  for (const auto& [value, w] : u.windows) {
    if (w->queue == queue) mine.push_back(w);
  }
  for (const auto& w : mine) {
    w->life = Window::Life::kDestroyed;
    if (u.windows.count(reinterpret_cast<std::uintptr_t>(w->handle))) UnlinkLocked(*w);
  }
  u.queues.erase(queue->thread);
  NotifyWaiters();
}

// Runs inside the initialiser of User(), so it gets the state as an argument; calling User() here
// would enter that initialiser again. The desktop gets no queue, and code that follows w->queue
// has to rule it out first.
std::shared_ptr<Window> MakeDesktop(UserState& u) {
  auto cls = std::make_shared<WindowClass>();
  cls->name = "#32769";
  cls->proc = DesktopProc;
  cls->system = true;
  auto d = std::make_shared<Window>();
  d->handle = reinterpret_cast<HWND>(u.nextWindow);
  // Handles come from a counter that moves on by 4 for each window.
  u.nextWindow += 4;
  d->cls = cls;
  d->proc = DesktopProc;
  d->style = WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
  d->rect = RECT{0, 0, 1024, 768};
  d->life = Window::Life::kLive;
  // The whole screen starts out dirty, so the first composition covers all of it.
  u.dirty = d->rect;
  u.windows[reinterpret_cast<std::uintptr_t>(d->handle)] = d;
  return d;
}

// Takes a window out of every place that points to it: the tree, its owned windows, the class
// count, the focus and activation handles, and the table. The caller must hold a shared pointer,
// because the table may hold the last other one.
void UnlinkLocked(Window& w) {
  UserState& u = User();
  if (w.parent) {
    auto& siblings = w.parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &w), siblings.end());
  }
  for (const auto& [value, other] : u.windows) {
    if (other->owner == &w) other->owner = nullptr;
  }
  // Children that are still there lose their parent instead of keeping a dangling pointer.
  // IsVisibleLocked then reports them as hidden, since their chain no longer reaches the desktop.
  for (Window* child : w.children) child->parent = nullptr;
  w.children.clear();
  // This has to come before the parent is cleared, because IsTopLevel reads it.
  if (IsTopLevel(w) || !w.parent) MarkDesktopDirtyLocked(WindowScreenRect(&w));
  w.parent = nullptr;
  if (w.cls) --w.cls->windows;
  if (u.active == w.handle) u.active = nullptr;
  if (u.focus == w.handle) u.focus = nullptr;
  if (u.capture == w.handle) u.capture = nullptr;
  if (u.lastActive == w.handle) u.lastActive = nullptr;
  // Just a menu loaded for the window from its class is destroyed here; one passed in by the
  // program stays the program's.
  if (w.ownsMenu && w.menu) DestroyMenu(w.menu);
  w.menu = nullptr;
  u.windows.erase(reinterpret_cast<std::uintptr_t>(w.handle));
}

// Puts a new top-level window on top of its band (topmost windows above the others).
void InsertTopLevel(Window& desktop, Window* w) {
  auto& list = desktop.children;
  auto at = list.begin();
  // The list runs from front to back. A normal window goes in after the leading topmost ones: B
  // added to T1, T2, A gives T1, T2, B, A.
  if (!(w->exStyle & WS_EX_TOPMOST)) {
    while (at != list.end() && ((*at)->exStyle & WS_EX_TOPMOST)) ++at;
  }
  list.insert(at, w);
}

}  // namespace

UserState& User() {
  static UserState* state = [] {
    auto* s = new UserState;  // never destroyed: other threads may post while the process ends
    s->desktop = MakeDesktop(*s);
    return s;
  }();
  return *state;
}

// This is a plain std::mutex, so a thread that locks it again hangs. Release it before calling a
// window procedure or a function that locks by itself, such as IsWindow or GetMenu.
std::unique_lock<std::mutex> LockUser() { return std::unique_lock(KernelLock()); }

// Gives null for an unknown or destroyed window, but still finds one whose destruction is under
// way. The shared pointer keeps the object alive after the lock is released, though the window may
// be destroyed by then, so callers look it up again.
std::shared_ptr<Window> FindWindowLocked(HWND window) {
  UserState& u = User();
  auto it = u.windows.find(reinterpret_cast<std::uintptr_t>(window));
  if (it == u.windows.end() || it->second->life == Window::Life::kDestroyed) return nullptr;
  return it->second;
}

// Makes the calling thread's queue at its first need and registers it under the thread's id. The
// thread's holder removes the entry again when the thread ends.
std::shared_ptr<MessageQueue> CurrentQueueLocked() {
  if (!t_queue.queue) {
    auto q = std::make_shared<MessageQueue>();
    q->thread = GetCurrentThreadId();
    User().queues[q->thread] = q;
    t_queue.queue = q;
    CountCurrentThreadLocked();
  }
  return t_queue.queue;
}

// Unlike CurrentQueueLocked this makes nothing: a thread without a queue gets null.
std::shared_ptr<MessageQueue> ExistingQueueLocked() { return t_queue.queue; }

// True for a direct child of the desktop, whatever its style. The desktop itself has no parent and
// does not count.
bool IsTopLevel(const Window& w) { return w.parent && w.parent == User().desktop.get(); }

// Climbs until the parent is the desktop or missing, so the desktop gives itself and null gives
// null.
Window* TopLevelOf(Window* w) {
  Window* desktop = User().desktop.get();
  while (w && w->parent && w->parent != desktop) w = w->parent;
  return w;
}

// A window is visible when it and every ancestor have WS_VISIBLE and the chain ends at the
// desktop. Null, or a window cut off from the tree, gives false.
bool IsVisibleLocked(const Window* w) {
  Window* desktop = User().desktop.get();
  for (; w && w != desktop; w = w->parent) {
    if (!(w->style & WS_VISIBLE)) return false;
  }
  return w == desktop;
}

// Looks at the window's own style; a disabled parent makes no difference here.
bool IsEnabledLocked(const Window* w) { return w && !(w->style & WS_DISABLED); }

// A window counts as its own descendant. DestroyWindow and EnableWindow rely on this to catch the
// focus on the window itself as well as inside it.
bool IsDescendant(const Window* ancestor, const Window* w) {
  for (; w; w = w->parent) {
    if (w == ancestor) return true;
  }
  return false;
}

// Calls the window's procedure directly on the calling thread, without a queue. The procedure is
// read under the lock but called after it is released, and the shared pointer keeps the window
// alive even if the procedure destroys it.
LRESULT CallProcedure(const std::shared_ptr<Window>& w, UINT message, WPARAM wParam, LPARAM lParam, bool sent) {
  WNDPROC proc;
  {
    auto lock = LockUser();
    UserState& u = User();
    if (u.tracing) u.trace.push_back(TracedMessage{w->handle, message, wParam, lParam, sent});
    proc = w->proc;
  }
  return proc ? proc(w->handle, message, wParam, lParam) : 0;
}

}  // namespace platform

using platform::LockUser;
using platform::User;
using platform::Window;

namespace {

// Sends to a window of this thread, or nothing when it is gone.
LRESULT SendIfAlive(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return IsWindow(window) ? SendMessage(window, message, wParam, lParam) : 0;
}

// Tells the parent that a child is being made or destroyed, with the event in the low word of
// wParam and the child's id in the high word. Windows without WS_CHILD, or with
// WS_EX_NOPARENTNOTIFY, send nothing.
void NotifyParent(HWND child, UINT event) {
  HWND parent;
  WPARAM wParam;
  {
    auto lock = LockUser();
    auto w = platform::FindWindowLocked(child);
    if (!w || !(w->style & WS_CHILD) || (w->exStyle & WS_EX_NOPARENTNOTIFY) || !w->parent) return;
    parent = w->parent->handle;
    wParam = MAKEWPARAM(static_cast<WORD>(event), static_cast<WORD>(w->id));
  }
  SendIfAlive(parent, WM_PARENTNOTIFY, wParam, reinterpret_cast<LPARAM>(child));
}

// The destroy messages: WM_DESTROY to the window, then to its children.
void SendDestroyMessages(HWND window) {
  // The children are listed after this message, so those that the handler makes or destroys are
  // taken into account.
  SendIfAlive(window, WM_DESTROY, 0, 0);
  std::vector<HWND> children;
  {
    auto lock = LockUser();
    if (auto w = platform::FindWindowLocked(window)) {
      for (Window* c : w->children) children.push_back(c->handle);
    }
  }
  for (HWND c : children) SendDestroyMessages(c);
}

// Frees the children, then the window, each after its WM_NCDESTROY.
void FreeWindow(HWND window) {
  std::vector<HWND> children;
  std::shared_ptr<Window> w;
  {
    auto lock = LockUser();
    w = platform::FindWindowLocked(window);
    if (!w) return;
    for (Window* c : w->children) children.push_back(c->handle);
  }
  for (HWND c : children) FreeWindow(c);
  // The window is still in the table while it handles WM_NCDESTROY, so the procedure can use its
  // handle one last time.
  platform::CallProcedure(w, WM_NCDESTROY, 0, 0, true);
  auto lock = LockUser();
  // Timers and waiting sends go before the window is unlinked, so none stays behind for a handle
  // that no longer exists.
  platform::KillWindowTimersLocked(*w->queue, w->handle);
  platform::AbandonSendsLocked(*w->queue, w->handle);
  w->life = Window::Life::kDestroyed;
  platform::UnlinkLocked(*w);
}

// Marks the whole subtree, which makes DestroyWindow refuse these windows when a handler calls it
// during the destruction.
void MarkDestroying(Window& w) {
  w.life = Window::Life::kDestroying;
  for (Window* c : w.children) MarkDestroying(*c);
}

}  // namespace

// Works in stages: find the class and its menu, link the window into the tree, limit its size,
// send WM_NCCREATE, WM_CREATE, WM_SIZE and WM_MOVE, and show it last. Each message may destroy the
// window, so the handle is checked again between the stages. For a child window, menu carries the
// id.
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  platform::RegisterBuiltinClasses();
  bool child = (style & WS_CHILD) != 0;
  std::string classMenu;
  {
    auto lock = LockUser();
    auto cls = platform::FindClassLocked(instance, className);
    if (!cls) {
      SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
      return nullptr;
    }
    // The class's menu counts just for a window that is no child and was given no menu of its own.
    if (!child && !menu) classMenu = cls->menuName;
  }
  HMENU classMenuHandle = nullptr;
  if (!classMenu.empty()) {
    // A name such as "#101" stands for the resource with the number 101.
    LPCSTR name = classMenu[0] == '#' ? MAKEINTRESOURCE(static_cast<WORD>(std::atoi(classMenu.c_str() + 1)))
                                      : classMenu.c_str();
    HINSTANCE classInstance;
    {
      auto lock = LockUser();
      classInstance = platform::FindClassLocked(instance, className)->instance;
    }
    classMenuHandle = LoadMenu(classInstance, name);
  }

  std::shared_ptr<Window> w = std::make_shared<Window>();
  CREATESTRUCT cs{};
  {
    auto lock = LockUser();
    platform::UserState& u = User();
    // The lock was released while the menu was loaded, so the class is looked up again; if it is
    // gone, the loaded menu is destroyed.
    auto cls = platform::FindClassLocked(instance, className);
    if (!cls) {
      if (classMenuHandle) DestroyMenu(classMenuHandle);
      SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
      return nullptr;
    }
    // For a window without WS_CHILD the parent argument names an owner, and the window itself
    // hangs under the desktop.
    Window* parentWindow = u.desktop.get();
    Window* owner = nullptr;
    if (child) {
      auto p = platform::FindWindowLocked(parent);
      if (!p) {
        if (classMenuHandle) DestroyMenu(classMenuHandle);
        // A missing parent and an invalid one are different errors for a child window.
        SetLastError(parent ? ERROR_INVALID_WINDOW_HANDLE : ERROR_TLW_WITH_WSCHILD);
        return nullptr;
      }
      parentWindow = p.get();
    } else if (parent) {
      auto p = platform::FindWindowLocked(parent);
      if (!p) {
        if (classMenuHandle) DestroyMenu(classMenuHandle);
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
      }
      // Owners are top-level windows: naming a button as the parent makes the window that contains
      // it the owner. The desktop counts as no owner.
      owner = p.get() == u.desktop.get() ? nullptr : platform::TopLevelOf(p.get());
    }
    bool overlapped = !child && !(style & WS_POPUP);
    if (overlapped) style |= WS_CAPTION | WS_CLIPSIBLINGS;
    if (overlapped && x == CW_USEDEFAULT) {
      int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
      // Each window placed by default is one step further right and down, and the ninth starts
      // again at the corner. With a caption of 19 and a frame of 4 the offsets are 0, 23, 46 and
      // so on up to 161. The y passed in is ignored.
      x = y = step * (u.cascade++ % 8);
    }
    // Popup and child windows do not cascade; a default position puts them at 0, 0.
    if (x == CW_USEDEFAULT) x = y = 0;
    if (overlapped && width == CW_USEDEFAULT) {
      // Multiplying before dividing keeps the fraction: a desktop of 1024 by 768 gives 768 by 576.
      width = platform::Width(u.desktop->rect) * 3 / 4;
      height = platform::Height(u.desktop->rect) * 3 / 4;
    }
    if (width == CW_USEDEFAULT) width = height = 0;
    width = std::max(width, 0);
    height = std::max(height, 0);

    w->handle = reinterpret_cast<HWND>(u.nextWindow);
    u.nextWindow += 4;
    w->cls = cls;
    ++cls->windows;
    // The visible, minimised and maximised bits are held back, so the window stays hidden during
    // its creation messages. ShowWindow applies them at the end.
    w->style = style & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
    w->exStyle = exStyle;
    w->parent = parentWindow;
    w->owner = owner;
    w->rect = RECT{x, y, x + width, y + height};
    w->normal = w->rect;
    w->proc = cls->proc;
    w->instance = instance;
    if (child) {
      w->id = reinterpret_cast<UINT_PTR>(menu);
    } else {
      w->menu = menu ? menu : classMenuHandle;
      // Just the menu loaded from the class belongs to the window; UnlinkLocked destroys it on the
      // strength of this flag.
      w->ownsMenu = !menu && classMenuHandle;
    }
    w->extra.assign(static_cast<size_t>(cls->wndExtra), 0);
    // The window belongs to the thread that creates it, and DestroyWindow accepts calls from that
    // thread alone.
    w->queue = platform::CurrentQueueLocked();
    if (child && parentWindow != u.desktop.get()) {
      parentWindow->children.push_back(w.get());  // below its siblings: children keep the order they were made in
    } else {
      platform::InsertTopLevel(*parentWindow, w.get());
      // A window under the desktop gets its own pixel store; other children are drawn into the
      // store of their top-level window.
      w->store.Resize(width, height);
    }
    u.windows[reinterpret_cast<std::uintptr_t>(w->handle)] = w;
    // CREATESTRUCT lists the height before the width and y before x. The style still has the bits
    // held back above, so the procedure sees what was asked for.
    cs = CREATESTRUCT{param, instance, menu, parent, height, width, y, x, static_cast<LONG>(style),
                      windowName, className, exStyle};
  }
  HWND handle = w->handle;
  // Ends a creation that WM_NCCREATE refused. The window gets WM_NCDESTROY but no WM_DESTROY, and
  // if the procedure has already destroyed it, just the error is set.
  auto fail = [&] {
    if (IsWindow(handle)) {
      platform::CallProcedure(w, WM_NCDESTROY, 0, 0, true);
      auto lock = LockUser();
      w->life = Window::Life::kDestroyed;
      platform::UnlinkLocked(*w);
    }
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  };

  // Popup windows without a sizing border keep the size they were given; other top-level windows
  // are kept within their tracking limits.
  if (!child && ((style & WS_THICKFRAME) || !(style & WS_POPUP))) {
    MINMAXINFO info;
    platform::SendMinMaxInfo(handle, info);
    auto lock = LockUser();
    // A width of 50 with a minimum of 112 becomes 112. The normal rectangle, the store and the
    // CREATESTRUCT are brought into line before the first creation message.
    int cx = std::clamp<int>(platform::Width(w->rect), info.ptMinTrackSize.x, info.ptMaxTrackSize.x);
    int cy = std::clamp<int>(platform::Height(w->rect), info.ptMinTrackSize.y, info.ptMaxTrackSize.y);
    w->rect.right = w->rect.left + cx;
    w->rect.bottom = w->rect.top + cy;
    w->normal = w->rect;
    w->store.Resize(cx, cy);
    cs.cx = cx;
    cs.cy = cy;
  }
  // A zero answer refuses the window.
  if (!platform::CallProcedure(w, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs), true)) return fail();
  if (!IsWindow(handle)) return fail();
  {
    auto lock = LockUser();
    w->life = Window::Life::kLive;
  }
  if (platform::CallProcedure(w, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs), true) == -1) {
    // A -1 from WM_CREATE goes through the full DestroyWindow, so here, unlike after a refused
    // WM_NCCREATE, the procedure also gets WM_DESTROY.
    DestroyWindow(handle);
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (!IsWindow(handle)) return nullptr;
  RECT client;
  GetClientRect(handle, &client);
  POINT origin{0, 0};
  {
    auto lock = LockUser();
    POINT screen = platform::ClientScreenOrigin(w.get());
    POINT parentOrigin = platform::ClientScreenOrigin(w->parent);
    // WM_MOVE reports the client area's corner relative to the parent's client area, so the
    // parent's origin is taken off the screen position.
    origin = POINT{screen.x - parentOrigin.x, screen.y - parentOrigin.y};
  }
  SendMessage(handle, WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(client.right), static_cast<WORD>(client.bottom)));
  SendMessage(handle, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(origin.x), static_cast<WORD>(origin.y)));
  NotifyParent(handle, WM_CREATE);
  // ShowWindow makes the state change. A window created maximised or minimised but without
  // WS_VISIBLE is hidden again straight afterwards.
  if (style & WS_MAXIMIZE) {
    ShowWindow(handle, (style & WS_VISIBLE) ? SW_SHOWMAXIMIZED : SW_MAXIMIZE);
    if (!(style & WS_VISIBLE)) ShowWindow(handle, SW_HIDE);
  } else if (style & WS_MINIMIZE) {
    ShowWindow(handle, SW_SHOWMINNOACTIVE);
    if (!(style & WS_VISIBLE)) ShowWindow(handle, SW_HIDE);
  } else if (style & WS_VISIBLE) {
    // Showing a child must not activate it, hence SW_SHOWNA.
    ShowWindow(handle, child ? SW_SHOWNA : SW_SHOW);
  }
  return IsWindow(handle) ? handle : nullptr;
}

// The order matters: owned windows go first, then the window is hidden and gives up capture,
// activation and focus while it is still whole. After that WM_DESTROY runs from parent to
// children, and FreeWindow works from the children up.
BOOL DestroyWindow(HWND window) {
  std::vector<HWND> owned;
  bool visible;
  {
    auto lock = LockUser();
    auto w = platform::FindWindowLocked(window);
    // The desktop has to be ruled out before the thread check, because it has no queue. A window
    // already being destroyed is refused, which stops a handler from starting the destruction
    // again.
    if (!w || w.get() == User().desktop.get() || w->life == Window::Life::kDestroying) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    if (w->queue->thread != GetCurrentThreadId()) {
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
    MarkDestroying(*w);
    for (const auto& [value, other] : User().windows) {
      // Handles are collected and not destroyed on the spot, since destroying changes the map and
      // needs the lock released.
      if (other->owner == w.get() && other->life != Window::Life::kDestroyed) owned.push_back(other->handle);
    }
    visible = (w->style & WS_VISIBLE) != 0;
  }
  for (HWND o : owned) DestroyWindow(o);
  NotifyParent(window, WM_DESTROY);
  if (visible) {
    SetWindowPos(window, nullptr, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  platform::ReleaseCaptureOf(window);
  platform::ActivateNextWindow(window);
  {
    auto lock = LockUser();
    platform::UserState& u = User();
    auto w = platform::FindWindowLocked(window);
    auto f = platform::FindWindowLocked(u.focus);
    if (w && f && platform::IsDescendant(w.get(), f.get())) {
      // The lock must be gone before the focus changes, as in EnableWindow. The focus leaves here
      // also when it is on a child of the window.
      lock.unlock();
      platform::SetFocusInternal(nullptr);
    }
  }
  SendDestroyMessages(window);
  FreeWindow(window);
  return TRUE;
}

// Stays true during the destroy messages and turns false when FreeWindow marks the window
// destroyed.
BOOL IsWindow(HWND window) {
  auto lock = LockUser();
  return platform::FindWindowLocked(window) != nullptr;
}

BOOL IsWindowVisible(HWND window) {
  auto lock = LockUser();
  auto w = platform::FindWindowLocked(window);
  return w && platform::IsVisibleLocked(w.get());
}

BOOL IsWindowEnabled(HWND window) {
  auto lock = LockUser();
  auto w = platform::FindWindowLocked(window);
  return w && platform::IsEnabledLocked(w.get());
}

// Returns whether the window was disabled before the call, not whether the call succeeded.
BOOL EnableWindow(HWND window, BOOL enable) {
  bool wasDisabled;
  bool loseFocus = false;
  {
    auto lock = LockUser();
    auto w = platform::FindWindowLocked(window);
    if (!w) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    wasDisabled = (w->style & WS_DISABLED) != 0;
    // Nothing changes when the window is already in the wanted state, and then no WM_ENABLE is
    // sent.
    if (wasDisabled == !enable) return wasDisabled;
    if (enable) {
      w->style &= ~WS_DISABLED;
    } else {
      w->style |= WS_DISABLED;
      auto f = platform::FindWindowLocked(User().focus);
      // Disabling a window also takes the focus from a control inside it.
      loseFocus = f && platform::IsDescendant(w.get(), f.get());
    }
  }
  if (loseFocus) platform::SetFocusInternal(nullptr);
  if (!enable) platform::ReleaseCaptureOf(window);
  // The focus and capture changes may have run handlers that destroyed the window, so it is
  // checked before the message is sent.
  SendIfAlive(window, WM_ENABLE, enable ? TRUE : FALSE, 0);
  return wasDisabled;
}

BOOL IsIconic(HWND window) {
  auto lock = LockUser();
  auto w = platform::FindWindowLocked(window);
  return w && (w->style & WS_MINIMIZE);
}

BOOL IsZoomed(HWND window) {
  auto lock = LockUser();
  auto w = platform::FindWindowLocked(window);
  return w && (w->style & WS_MAXIMIZE);
}

// Climbs just as long as the windows have WS_CHILD, so a popup is nobody's child here, even though
// its tree parent is the desktop. A window is not its own child.
BOOL IsChild(HWND parent, HWND window) {
  auto lock = LockUser();
  auto p = platform::FindWindowLocked(parent);
  auto w = platform::FindWindowLocked(window);
  if (!p || !w || p == w) return FALSE;
  for (Window* x = w.get(); x && (x->style & WS_CHILD); x = x->parent) {
    if (x->parent == p.get()) return TRUE;
  }
  return FALSE;
}

namespace {

// The window's field behind a negative index, or its extra bytes. size is 2, 4 or 8 bytes.
bool WindowField(HWND window, int index, int size, const LONG_PTR* value, LONG_PTR& old) {
  // Serves all the Get and Set functions for window longs and words: old receives the present
  // value, and a null value means just reading. Failure sets the last error and returns false.
  auto lock = LockUser();
  auto w = platform::FindWindowLocked(window);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  if (index >= 0) {
    // The whole value must fit: with 8 extra bytes and a size of 4, index 4 is accepted and 5 is
    // refused.
    if (static_cast<size_t>(index) + static_cast<size_t>(size) > w->extra.size()) {
      SetLastError(ERROR_INVALID_INDEX);
      return false;
    }
    BYTE* at = &w->extra[static_cast<size_t>(index)];
    if (size == 2) {
      WORD v;
      // memcpy is used because the program may choose an index that is not aligned for the type.
      std::memcpy(&v, at, 2);
      old = v;
      if (value) v = static_cast<WORD>(*value), std::memcpy(at, &v, 2);
    } else if (size == 4) {
      LONG v;
      std::memcpy(&v, at, 4);
      old = v;
      if (value) v = static_cast<LONG>(*value), std::memcpy(at, &v, 4);
    } else {
      LONG_PTR v;
      std::memcpy(&v, at, sizeof v);
      old = v;
      if (value) std::memcpy(at, value, sizeof v);
    }
    // Clearing the error lets the caller tell a stored 0 from a failure, since the public
    // functions return 0 for both.
    SetLastError(ERROR_SUCCESS);
    return true;
  }
  switch (index) {
    case GWLP_WNDPROC:
      old = reinterpret_cast<LONG_PTR>(w->proc);
      if (value) w->proc = reinterpret_cast<WNDPROC>(*value);
      break;
    case GWLP_HINSTANCE:
      old = reinterpret_cast<LONG_PTR>(w->instance);
      if (value) w->instance = reinterpret_cast<HINSTANCE>(*value);
      break;
    case GWLP_HWNDPARENT:
      // For a child this field reads as its parent, for other windows as the owner. Writing
      // changes the owner alone; a child ignores the new value, and SetParent is the way to move
      // it.
      old = reinterpret_cast<LONG_PTR>(w->style & WS_CHILD ? (w->parent ? w->parent->handle : nullptr)
                                                            : (w->owner ? w->owner->handle : nullptr));
      if (value && !(w->style & WS_CHILD)) {
        auto o = platform::FindWindowLocked(reinterpret_cast<HWND>(*value));
        // A null or unknown handle leaves the window without an owner; a child handle stands for
        // its top-level window.
        w->owner = o ? platform::TopLevelOf(o.get()) : nullptr;
      }
      break;
    case GWLP_ID:
      old = static_cast<LONG_PTR>(w->id);
      if (value) w->id = static_cast<UINT_PTR>(*value);
      break;
    case GWLP_USERDATA:
      old = w->userData;
      if (value) w->userData = *value;
      break;
    case GWL_STYLE:
      old = static_cast<LONG>(w->style);
      if (value) {
        // Visibility and the minimised and maximised states change only through their calls.
        constexpr DWORD kKept = WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE | WS_CHILD;
        // The kept bits come from the present style and the rest from the new value. The frame is
        // then repainted, since its border or caption may have changed.
        w->style = (static_cast<DWORD>(*value) & ~kKept) | (w->style & kKept);
        platform::InvalidateFrameLocked(*w);
      }
      break;
    case GWL_EXSTYLE:
      old = static_cast<LONG>(w->exStyle);
      if (value) w->exStyle = static_cast<DWORD>(*value);
      break;
    default:
      SetLastError(ERROR_INVALID_INDEX);
      return false;
  }
  SetLastError(ERROR_SUCCESS);
  return true;
}

}  // namespace

LONG_PTR GetWindowLongPtr(HWND window, int index) {
  LONG_PTR old = 0;
  return WindowField(window, index, sizeof(LONG_PTR), nullptr, old) ? old : 0;
}

LONG_PTR SetWindowLongPtr(HWND window, int index, LONG_PTR value) {
  LONG_PTR old = 0;
  return WindowField(window, index, sizeof(LONG_PTR), &value, old) ? old : 0;
}

namespace {

// The fields that hold pointers, which a LONG would cut.
bool HoldsPointer(int index) {
  return index == GWLP_WNDPROC || index == GWLP_HINSTANCE || index == GWLP_HWNDPARENT || index == GWLP_USERDATA;
}

}  // namespace

// Pointer fields are refused before the window is looked up; they go through GetWindowLongPtr.
LONG GetWindowLong(HWND window, int index) {
  LONG_PTR old = 0;
  if (HoldsPointer(index)) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  return WindowField(window, index, 4, nullptr, old) ? static_cast<LONG>(old) : 0;
}

LONG SetWindowLong(HWND window, int index, LONG value) {
  LONG_PTR old = 0;
  LONG_PTR v = value;
  if (HoldsPointer(index)) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  return WindowField(window, index, 4, &v, old) ? static_cast<LONG>(old) : 0;
}

// Words exist just in the extra bytes: a negative index gives 0.
WORD GetWindowWord(HWND window, int index) {
  LONG_PTR old = 0;
  return index >= 0 && WindowField(window, index, 2, nullptr, old) ? static_cast<WORD>(old) : 0;
}

WORD SetWindowWord(HWND window, int index, WORD value) {
  LONG_PTR old = 0;
  LONG_PTR v = value;
  return index >= 0 && WindowField(window, index, 2, &v, old) ? static_cast<WORD>(old) : 0;
}

// Calls the given procedure as it is, without looking up the window or recording a trace, so that
// a replacement procedure can pass messages on to the one it replaced.
LRESULT CallWindowProc(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return procedure ? procedure(window, message, wParam, lParam) : 0;
}

BOOL SetWindowText(HWND window, LPCSTR text) {
  if (!IsWindow(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // The text is set by the window's own procedure, so a control can react to it. Null is sent as
  // an empty text.
  return SendMessage(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE : FALSE;
}

int GetWindowText(HWND window, LPSTR text, int size) {
  if (!text || size <= 0) return 0;
  // The buffer is emptied first, so it holds a valid string even when the window does not exist.
  text[0] = '\0';
  if (!IsWindow(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return static_cast<int>(SendMessage(window, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(text)));
}

int GetWindowTextLength(HWND window) {
  if (!IsWindow(window)) return 0;
  return static_cast<int>(SendMessage(window, WM_GETTEXTLENGTH, 0, 0));
}

// Gives the tree parent for a child and the owner for other windows; a top-level window without an
// owner gives null, not the desktop.
HWND GetParent(HWND window) {
  auto lock = LockUser();
  auto w = platform::FindWindowLocked(window);
  if (!w) return nullptr;
  if (w->style & WS_CHILD) return w->parent ? w->parent->handle : nullptr;
  return w->owner ? w->owner->handle : nullptr;
}

// Moves a window in the tree while keeping its place on the screen. A null parent means the
// desktop. The return value is the former parent, or null on failure.
HWND SetParent(HWND window, HWND newParent) {
  auto lock = LockUser();
  platform::UserState& u = User();
  auto w = platform::FindWindowLocked(window);
  auto p = newParent ? platform::FindWindowLocked(newParent) : u.desktop;
  // A window cannot go under itself or one of its descendants, because the loops that climb
  // through the parents would then not end.
  if (!w || !p || platform::IsDescendant(w.get(), p.get())) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  Window* old = w->parent;
  RECT screen = platform::WindowScreenRect(w.get());
  platform::MarkDesktopDirtyLocked(screen);
  if (old) old->children.erase(std::remove(old->children.begin(), old->children.end(), w.get()), old->children.end());
  w->parent = p.get();
  // The moved window goes to the front of its new siblings, while CreateWindowEx adds a new child
  // at the back.
  p->children.insert(p->children.begin(), w.get());
  POINT origin = platform::ClientScreenOrigin(p.get());
  if (p.get() == u.desktop.get()) origin = POINT{0, 0};
  // With the window at (120, 130) on the screen and the new parent's client origin at (100, 100),
  // its rectangle starts at (20, 30).
  w->rect = platform::Offset(screen, -origin.x, -origin.y);
  // A window that becomes top-level needs a pixel store of its own.
  if (platform::IsTopLevel(*w)) w->store.Resize(platform::Width(w->rect), platform::Height(w->rect));
  platform::InvalidateLocked(*w, nullptr, true);
  platform::InvalidateFrameLocked(*w);
  return old ? old->handle : nullptr;
}

HWND GetWindow(HWND window, UINT command) {
  auto lock = LockUser();
  auto w = platform::FindWindowLocked(window);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  auto live = [](Window* x) { return x->life != Window::Life::kDestroyed; };
  // The list runs from front to back, so GW_HWNDFIRST is the frontmost window. The desktop has no
  // siblings and gives null.
  const std::vector<Window*>* siblings = w->parent ? &w->parent->children : nullptr;
  switch (command) {
    case GW_CHILD:
      for (Window* c : w->children) {
        if (live(c)) return c->handle;
      }
      return nullptr;
    case GW_OWNER: return w->owner ? w->owner->handle : nullptr;
    case GW_HWNDFIRST: return siblings && !siblings->empty() ? siblings->front()->handle : nullptr;
    case GW_HWNDLAST: return siblings && !siblings->empty() ? siblings->back()->handle : nullptr;
    case GW_HWNDNEXT:
    case GW_HWNDPREV: {
      if (!siblings) return nullptr;
      auto it = std::find(siblings->begin(), siblings->end(), w.get());
      if (it == siblings->end()) return nullptr;
      // Moving past either end gives null; the list does not wrap round.
      if (command == GW_HWNDNEXT) return ++it == siblings->end() ? nullptr : (*it)->handle;
      return it == siblings->begin() ? nullptr : (*--it)->handle;
    }
    case GW_ENABLEDPOPUP:
      // Returns the frontmost visible and enabled window owned directly by this one, or null when
      // there is none.
      for (Window* c : User().desktop->children) {
        if (c->owner == w.get() && (c->style & WS_VISIBLE) && !(c->style & WS_DISABLED)) return c->handle;
      }
      return nullptr;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
  }
}

HWND GetTopWindow(HWND window) { return GetWindow(window ? window : GetDesktopWindow(), GW_CHILD); }

// Unlike GetParent, GA_PARENT follows the tree and gives the desktop for a top-level window.
// GA_ROOTOWNER goes on from the top-level window along the owners.
HWND GetAncestor(HWND window, UINT flags) {
  auto lock = LockUser();
  auto w = platform::FindWindowLocked(window);
  if (!w || w.get() == User().desktop.get()) return nullptr;
  switch (flags) {
    case GA_PARENT: return w->parent ? w->parent->handle : nullptr;
    case GA_ROOT: return platform::TopLevelOf(w.get())->handle;
    case GA_ROOTOWNER: {
      Window* x = platform::TopLevelOf(w.get());
      while (x->owner) x = x->owner;
      return x->handle;
    }
    default: return nullptr;
  }
}

HWND GetDesktopWindow() {
  auto lock = LockUser();
  return User().desktop->handle;
}

namespace {

// A null name matches every window. The class may be given as an atom or as a name, which is
// compared without regard to case; the title must match exactly. The stored text is read without
// WM_GETTEXT, since no procedure may run while the lock is held.
bool TextMatches(const Window& w, LPCSTR className, LPCSTR windowName) {
  if (className) {
    if (IS_INTRESOURCE(className) ? w.cls->atom != static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(className))
                                  : !platform::SjisEqualNoCase(w.cls->name, className)) {
      return false;
    }
  }
  return !windowName || w.text == windowName;
}

}  // namespace

HWND FindWindowEx(HWND parent, HWND childAfter, LPCSTR className, LPCSTR windowName) {
  auto lock = LockUser();
  auto p = parent ? platform::FindWindowLocked(parent) : User().desktop;
  if (!p) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  // With childAfter the search begins at the sibling behind it. If it is not a child of this
  // parent, the search never starts and the result is null.
  bool started = childAfter == nullptr;
  for (Window* c : p->children) {
    if (!started) {
      started = c->handle == childAfter;
      continue;
    }
    if (c->life != Window::Life::kDestroyed && TextMatches(*c, className, windowName)) return c->handle;
  }
  return nullptr;
}

HWND FindWindow(LPCSTR className, LPCSTR windowName) { return FindWindowEx(nullptr, nullptr, className, windowName); }

HWND GetDlgItem(HWND dialog, int id) {
  auto lock = LockUser();
  auto d = platform::FindWindowLocked(dialog);
  if (!d) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  for (Window* c : d->children) {
    // Widening through unsigned keeps the sign from spreading: -1 is compared as 4294967295. The
    // first direct child with the id wins; deeper ones are not searched.
    if (c->id == static_cast<UINT_PTR>(static_cast<unsigned>(id)) && c->life != Window::Life::kDestroyed) {
      return c->handle;
    }
  }
  return nullptr;
}

// Other windows have no id, so they give 0, as does a child whose id is 0.
int GetDlgCtrlID(HWND window) {
  auto lock = LockUser();
  auto w = platform::FindWindowLocked(window);
  return w && (w->style & WS_CHILD) ? static_cast<int>(w->id) : 0;
}

namespace {

// The windows as they are now, so that the callback may change the tree.
std::vector<HWND> Snapshot(HWND parent, bool deep, DWORD thread) {
  // Lists each window before its own children. A thread of 0 accepts all windows; otherwise a
  // window of another thread is left out, but a deep walk still goes through its children. An
  // unknown parent gives an empty list.
  auto lock = LockUser();
  std::vector<HWND> list;
  auto p = parent ? platform::FindWindowLocked(parent) : User().desktop;
  if (!p) return list;
  std::function<void(Window*)> walk = [&](Window* w) {
    for (Window* c : w->children) {
      if (c->life == Window::Life::kDestroyed) continue;
      if (!thread || c->queue->thread == thread) list.push_back(c->handle);
      if (deep) walk(c);
    }
  };
  walk(p.get());
  return list;
}

// Runs the callback without the lock. Windows destroyed since the list was made are skipped, a
// FALSE from the callback stops the loop and is returned, and an empty list gives TRUE.
BOOL Enumerate(const std::vector<HWND>& list, WNDENUMPROC callback, LPARAM lParam) {
  if (!callback) return FALSE;
  for (HWND h : list) {
    if (IsWindow(h) && !callback(h, lParam)) return FALSE;
  }
  return TRUE;
}

}  // namespace

BOOL EnumWindows(WNDENUMPROC callback, LPARAM lParam) { return Enumerate(Snapshot(nullptr, false, 0), callback, lParam); }
BOOL EnumChildWindows(HWND parent, WNDENUMPROC callback, LPARAM lParam) {
  return Enumerate(Snapshot(parent, true, 0), callback, lParam);
}
BOOL EnumThreadWindows(DWORD threadId, WNDENUMPROC callback, LPARAM lParam) {
  return Enumerate(Snapshot(nullptr, false, threadId), callback, lParam);
}

DWORD GetWindowThreadProcessId(HWND window, LPDWORD processId) {
  auto lock = LockUser();
  auto w = platform::FindWindowLocked(window);
  // Every window found reports the process id 1, and a missing one 0. The desktop has no queue, so
  // its thread is 0.
  if (processId) *processId = w ? 1 : 0;
  return w && w->queue ? w->queue->thread : 0;
}

// A child keeps an id in place of a menu, so it gives null.
HMENU GetMenu(HWND window) {
  auto lock = LockUser();
  auto w = platform::FindWindowLocked(window);
  return w && !(w->style & WS_CHILD) ? w->menu : nullptr;
}

BOOL SetMenu(HWND window, HMENU menu) {
  bool sizeChanged;
  {
    auto lock = LockUser();
    auto w = platform::FindWindowLocked(window);
    if (!w || (w->style & WS_CHILD)) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    // A menu loaded from the class is destroyed when another takes its place. The new menu belongs
    // to the caller, so the ownership flag is cleared below.
    if (w->ownsMenu && w->menu && w->menu != menu) DestroyMenu(w->menu);
    // Replacing one menu by another keeps the bar's height; just gaining or losing the bar moves
    // the client area.
    sizeChanged = (w->menu == nullptr) != (menu == nullptr);
    w->menu = menu;
    w->ownsMenu = false;
    platform::InvalidateFrameLocked(*w);
  }
  // The client area changes with the menu bar.
  if (sizeChanged) {
    SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  return TRUE;
}

// Nothing is drawn here: the frame is marked, and the bar appears with the next WM_NCPAINT.
BOOL DrawMenuBar(HWND window) {
  auto lock = LockUser();
  auto w = platform::FindWindowLocked(window);
  if (!w) return FALSE;
  platform::InvalidateFrameLocked(*w);
  return TRUE;
}

BOOL FlashWindow(HWND window, BOOL invert) {
  auto lock = LockUser();
  auto w = platform::FindWindowLocked(window);
  if (!w) return FALSE;
  bool wasActive = w->activeLook;
  // Changes how the caption looks and not which window is active. With invert FALSE the look goes
  // back to the true state, which ends a series of flashes. The result is the look before the
  // call.
  w->activeLook = invert ? !w->activeLook : User().active == window;
  platform::InvalidateFrameLocked(*w);
  return wasActive;
}
