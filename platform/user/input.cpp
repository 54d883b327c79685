// Mouse and keyboard input: raw events from the backend turned into window messages on the thread
// of the window they are for, capture, key state, focus, activation and cursors.
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <map>

#include "backend/backend.h"
#include "user/mdi_client.h"
#include "user/window_manager.h"
#include "win/automation.h"
#include "win/resource.h"

namespace platform {
namespace {

// The window a raw event is for, or null when it goes nowhere.
std::shared_ptr<Window> TargetOfLocked(const RawInput& in) {
  // The mouse goes to the capture window, else to the one under the point; keys and wheel to the
  // focus, else to the active window; a focus change to the active, the last active or the first
  // live visible top-level window. Handles are looked up anew, so one that no longer finds a
  // window falls through to the next choice. The caller holds the user lock.
  UserState& u = User();
  switch (in.kind) {
    case RawInput::Kind::kMouseMove:
    case RawInput::Kind::kButton: {
      if (auto c = FindWindowLocked(u.capture)) return c;
      Window* hit = HitWindowLocked(in.point);
      if (!hit || (TopLevelOf(hit)->style & WS_DISABLED)) return nullptr;  // a disabled window takes no clicks
      return FindWindowLocked(hit->handle);
    }
    case RawInput::Kind::kKey:
    case RawInput::Kind::kChar:
    case RawInput::Kind::kWheel:
      if (auto f = FindWindowLocked(u.focus)) return f;
      return FindWindowLocked(u.active);
    case RawInput::Kind::kFocus:
      if (auto a = FindWindowLocked(u.active)) return a;
      if (auto a = FindWindowLocked(u.lastActive)) return a;
      for (Window* top : u.desktop->children) {
        if ((top->style & WS_VISIBLE) && top->life == Window::Life::kLive) return FindWindowLocked(top->handle);
      }
      return nullptr;
    // Never queued as raw input: DeliverRawInput posts WM_CLOSE itself.
    case RawInput::Kind::kClose:
      return nullptr;
  }
  return nullptr;
}

// Rests on the message numbers: UP is DOWN + 1, and the non-client messages are spaced like the
// client ones. A right button released outside the client area gives 0x0204 + 1 - 0x0201 + 0x00A1
// = 0x00A5, WM_NCRBUTTONUP. A button that is neither right nor middle counts as left.
UINT ButtonMessage(int button, bool down, bool client) {
  UINT base = button == VK_RBUTTON ? WM_RBUTTONDOWN : button == VK_MBUTTON ? WM_MBUTTONDOWN : WM_LBUTTONDOWN;
  if (!down) ++base;
  return client ? base : base - WM_LBUTTONDOWN + WM_NCLBUTTONDOWN;
}

void AddInput(MessageQueue& q, const MSG& m) {
  // The latest mouse position replaces one that was not taken yet.
  if ((m.message == WM_MOUSEMOVE || m.message == WM_NCMOUSEMOVE) && !q.input.empty() &&
      q.input.back().message == m.message && q.input.back().hwnd == m.hwnd) {
    // Only the last entry is replaced, so a click or key between two moves keeps both moves and
    // the order of events.
    q.input.back() = m;
    return;
  }
  q.input.push_back(m);
}

// Asks the window about the event, then queues at most one message for it. The lock is dropped
// around each SendMessage, since handlers may call back into this layer, and the handle is looked
// up again before the message is queued, since a handler may have destroyed the window; w keeps
// the object itself alive. Under capture the hit test, activation and cursor steps are skipped and
// the message is a client one.
void ProcessMouse(std::unique_lock<std::mutex>& lock, MessageQueue& q, const RawInput& in,
                  const std::shared_ptr<Window>& w) {
  UserState& u = User();
  HWND hwnd = w->handle;
  bool captured = u.capture == hwnd;
  // The casts keep the low 16 bits, so a negative coordinate travels as two's complement: -5
  // becomes 0xFFFB.
  LPARAM screen = MAKELPARAM(static_cast<WORD>(in.point.x), static_cast<WORD>(in.point.y));
  LRESULT code = HTCLIENT;
  if (!captured) {
    lock.unlock();
    code = SendMessage(hwnd, WM_NCHITTEST, 0, screen);
    lock.lock();
    if (code == HTNOWHERE || code == HTTRANSPARENT || !FindWindowLocked(hwnd)) return;
  }
  bool client = code == HTCLIENT;
  bool button = in.kind == RawInput::Kind::kButton;
  UINT message = button ? ButtonMessage(in.key, in.down, client) : (client ? WM_MOUSEMOVE : WM_NCMOUSEMOVE);
  if (button && in.down) {
    // A double click needs the same window and button, at most 500 ms and half the system's
    // double-click area between the presses, and a class with CS_DBLCLKS.
    bool twice = (w->cls->style & CS_DBLCLKS) && u.lastClickWindow == hwnd && u.lastClickButton == in.key &&
                 in.time - u.lastClickTime <= GetDoubleClickTime() &&
                 std::abs(in.point.x - u.lastClickPoint.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                 std::abs(in.point.y - u.lastClickPoint.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
    if (twice) {
      message += 2;  // the DBLCLK message follows the UP message
      // Forgotten, so that a third quick press is a plain one again and starts a new pair.
      u.lastClickWindow = nullptr;
    } else {
      u.lastClickWindow = hwnd;
      u.lastClickButton = in.key;
      u.lastClickTime = in.time;
      u.lastClickPoint = in.point;
    }
  }
  // Set by the two "and eat" answers to WM_MOUSEACTIVATE; the press is then not queued.
  bool eat = false;
  if (button && in.down && !captured) {
    Window* top = TopLevelOf(w.get());
    // The handle is copied while the lock is held, because the raw pointer must not be used after
    // it is dropped.
    HWND topHandle = top->handle;
    if (topHandle != u.active) {
      lock.unlock();
      LRESULT how = SendMessage(hwnd, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(topHandle), MAKELPARAM(static_cast<WORD>(code), static_cast<WORD>(message)));
      // Done before the press is queued, so the window is activated by the time it takes the
      // click.
      if (how == MA_ACTIVATE || how == MA_ACTIVATEANDEAT) ActivateWindow(topHandle, WA_CLICKACTIVE);
      eat = how == MA_ACTIVATEANDEAT || how == MA_NOACTIVATEANDEAT;
      lock.lock();
    } else {
      // Within the active window, a click on a document window that is not the active one.
      lock.unlock();
      if (HWND child = InactiveMdiChildOf(hwnd)) {
        LRESULT how = SendMessage(hwnd, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(topHandle), MAKELPARAM(static_cast<WORD>(code), static_cast<WORD>(message)));
        // Only the eating part of the answer counts here; the top-level window is active already,
        // so no ActivateWindow follows.
        eat = how == MA_ACTIVATEANDEAT || how == MA_NOACTIVATEANDEAT;
        (void)child;
      }
      lock.lock();
    }
  }
  if (!captured && FindWindowLocked(hwnd)) {
    lock.unlock();
    SendMessage(hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(static_cast<WORD>(code), static_cast<WORD>(message)));
    lock.lock();
  }
  if (eat || !FindWindowLocked(hwnd)) return;
  if (button && in.down && client) {
    // Each ancestor hears of a click in its child.
    std::vector<std::pair<HWND, LPARAM>> parents;
    // Handles and points are gathered under the lock and sent after it is released, since a
    // handler may change the parent chain. The walk ends at the first window that is not a child
    // or has WS_EX_NOPARENTNOTIFY. Each point is in that parent's client coordinates.
    for (Window* c = w.get(); (c->style & WS_CHILD) && !(c->exStyle & WS_EX_NOPARENTNOTIFY) && c->parent; c = c->parent) {
      POINT o = ClientScreenOrigin(c->parent);
      parents.emplace_back(c->parent->handle, MAKELPARAM(static_cast<WORD>(in.point.x - o.x), static_cast<WORD>(in.point.y - o.y)));
    }
    lock.unlock();
    for (auto [parent, at] : parents) SendMessage(parent, WM_PARENTNOTIFY, MAKEWPARAM(static_cast<WORD>(message), 0), at);
    lock.lock();
    if (!FindWindowLocked(hwnd)) return;
  }
  // A client message carries the button and modifier flags and client coordinates, a non-client
  // one the hit-test code and screen coordinates.
  MSG m{hwnd, message, client ? in.keyFlags : static_cast<WPARAM>(code), screen, in.time, in.point};
  if (client) {
    // Read only now, as the handlers above may have moved the window. With the origin at (100,
    // 50), the screen point (110, 75) becomes (10, 25).
    POINT o = ClientScreenOrigin(w.get());
    m.lParam = MAKELPARAM(static_cast<WORD>(in.point.x - o.x), static_cast<WORD>(in.point.y - o.y));
  }
  AddInput(q, m);
}

void ProcessKey(MessageQueue& q, const RawInput& in, const std::shared_ptr<Window>& w) {
  UserState& u = User();
  bool alt = in.altDown;
  bool control = (in.keyFlags & MK_CONTROL) != 0;
  // Alt makes a system key unless Ctrl is down too; F10 and Alt itself always are. Alt's release
  // needs the test on the key, because altDown is already false by then.
  bool system = (alt && !control) || in.key == VK_F1 + 9 || in.key == VK_MENU;
  UINT message = in.down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
  // Bit 0 is a repeat count of 1, bit 29 the Alt state, bit 30 whether the key was down before. A
  // release sets bits 30 and 31.
  LPARAM l = 1 | (alt ? (1 << 29) : 0) | (in.wasDown ? (1 << 30) : 0);
  if (!in.down) l |= static_cast<LPARAM>(0xC0000000u);
  // The cast through LONG extends the sign of bit 31 where LPARAM is wider than 32 bits.
  AddInput(q, MSG{w->handle, message, static_cast<WPARAM>(in.key), static_cast<LPARAM>(static_cast<LONG>(l)), in.time, u.cursorPos});
}

void ProcessFocus(std::unique_lock<std::mutex>& lock, const RawInput& in, const std::shared_ptr<Window>& w) {
  UserState& u = User();
  HWND target = w->handle;
  // ActivateWindow takes the lock itself and sends messages, and a std::mutex cannot be locked
  // twice by one thread.
  lock.unlock();
  if (in.down) {
    ActivateWindow(target, WA_ACTIVE);
  } else {
    {
      auto relock = LockUser();
      // Saved before the call below clears the active window; TargetOfLocked uses it to find a
      // window when the focus returns.
      u.lastActive = u.active;
    }
    ActivateWindow(nullptr, WA_INACTIVE);
  }
  lock.lock();
}

}  // namespace

// Enters the event into the shared key table and cursor position at once, then queues it; its
// message is made later, by ProcessRawInputLocked on the thread of the target window.
// GetAsyncKeyState can therefore be ahead of the messages.
void DeliverRawInput(const RawInput& raw) {
  RawInput in = raw;
  HWND closeTarget = nullptr;
  {
    auto lock = LockUser();
    UserState& u = User();
    in.time = GetTickCount();
    BYTE* keys = u.asyncKeys;
    switch (in.kind) {
      case RawInput::Kind::kMouseMove:
      case RawInput::Kind::kWheel:
        u.cursorPos = in.point;
        break;
      case RawInput::Kind::kButton:
        u.cursorPos = in.point;
        keys[in.key & 0xFF] = in.down ? 0x80 : 0;
        break;
      case RawInput::Kind::kKey: {
        int vk = in.key & 0xFF;
        // Read before the entry is overwritten: it tells a repeat from a first press and ends up
        // in bit 30 of lParam.
        in.wasDown = (keys[vk] & 0x80) != 0;
        keys[vk] = in.down ? 0x80 : 0;
        if (vk == VK_CAPITAL && in.down && !in.wasDown) keys[vk] ^= 0x01;
        int side = vk == VK_SHIFT ? VK_LSHIFT : vk == VK_CONTROL ? VK_LCONTROL : vk == VK_MENU ? VK_LMENU : 0;
        // Shift, Ctrl and Alt are entered as the left-hand key as well, for callers that ask for
        // that one.
        if (side) keys[side] = keys[vk];
        break;
      }
      case RawInput::Kind::kFocus:
        // A report that changes nothing is dropped, so activation does not run twice.
        if (u.desktopFocused == in.down) return;
        u.desktopFocused = in.down;
        break;
      case RawInput::Kind::kClose: {
        // The close goes to the program's main window: the root owner of the active window, or
        // the topmost visible window without an owner.
        Window* target = nullptr;
        if (auto a = FindWindowLocked(u.active)) {
          target = TopLevelOf(a.get());
          while (target->owner) target = target->owner;
        }
        for (Window* top : u.desktop->children) {
          if (target) break;
          if ((top->style & WS_VISIBLE) && !top->owner) target = top;
        }
        closeTarget = target ? target->handle : nullptr;
        break;
      }
      case RawInput::Kind::kChar:
        break;
    }
    if (in.kind != RawInput::Kind::kClose) {
      // Taken after the event is in the table, so a left press carries its own MK_LBUTTON. The
      // flags travel with the event because the keys may have changed when it is processed.
      in.keyFlags = ((keys[VK_LBUTTON] & 0x80) ? MK_LBUTTON : 0) | ((keys[VK_RBUTTON] & 0x80) ? MK_RBUTTON : 0) |
                    ((keys[VK_MBUTTON] & 0x80) ? MK_MBUTTON : 0) | ((keys[VK_SHIFT] & 0x80) ? MK_SHIFT : 0) |
                    ((keys[VK_CONTROL] & 0x80) ? MK_CONTROL : 0);
      in.altDown = (keys[VK_MENU] & 0x80) != 0;
      u.raw.push_back(in);
      NotifyWaiters();
    }
  }
  if (closeTarget) PostMessage(closeTarget, WM_CLOSE, 0, 0);
}

// Answers for the first event that has a target and ignores those behind it: events are handed out
// in order, so one waiting behind another thread's event is not pending yet. Events without a
// target are passed over, as ProcessRawInputLocked discards them.
bool RawInputPendingForLocked(const MessageQueue& q) {
  UserState& u = User();
  for (const RawInput& in : u.raw) {
    auto w = TargetOfLocked(in);
    if (w) return w->queue.get() == &q;
  }
  return false;
}

void ProcessRawInputLocked(std::unique_lock<std::mutex>& lock, MessageQueue& q) {
  UserState& u = User();
  // One event at a time, as the input queue empties: what the last one started (a capture, a
  // move loop) decides where the next one goes.
  while (!u.raw.empty() && q.input.empty()) {
    RawInput in = u.raw.front();
    std::shared_ptr<Window> w = TargetOfLocked(in);
    if (!w) {
      u.raw.pop_front();
      continue;
    }
    // The event stays at the front, so that later ones, even for this queue, cannot overtake it.
    if (w->queue.get() != &q) {
      NotifyWaiters();  // for the thread it belongs to
      return;
    }
    // Removed before it is processed: ProcessMouse and ProcessFocus drop the lock, and a handler
    // that runs its own message loop must not meet the same event again.
    u.raw.pop_front();
    switch (in.kind) {
      case RawInput::Kind::kMouseMove:
      case RawInput::Kind::kButton:
        ProcessMouse(lock, q, in, w);
        break;
      case RawInput::Kind::kKey:
        ProcessKey(q, in, w);
        break;
      case RawInput::Kind::kChar: {
        AddInput(q, MSG{w->handle, in.altDown ? WM_SYSCHAR : WM_CHAR, static_cast<WPARAM>(in.key & 0xFF), 1, in.time, u.cursorPos});
        break;
      }
      case RawInput::Kind::kWheel:
        // The delta goes into the high word as 16 bits, so -120 becomes 0xFF88. The position stays
        // in screen coordinates, unlike that of client mouse messages.
        AddInput(q, MSG{w->handle, WM_MOUSEWHEEL, MAKEWPARAM(static_cast<WORD>(in.keyFlags), static_cast<WORD>(in.delta)),
                        MAKELPARAM(static_cast<WORD>(in.point.x), static_cast<WORD>(in.point.y)), in.time, in.point});
        break;
      case RawInput::Kind::kFocus:
        ProcessFocus(lock, in, w);
        break;
      case RawInput::Kind::kClose:
        break;
    }
  }
}

// Changes the focus first and tells the windows afterwards, without the lock, so GetFocus inside
// WM_KILLFOCUS already gives the new window. Each handle is tested right before its message,
// because the first handler may destroy the second window. Activation is not touched; SetFocus
// sees to that.
void SetFocusInternal(HWND window) {
  HWND old;
  {
    auto lock = LockUser();
    UserState& u = User();
    old = u.focus;
    if (old == window) return;
    u.focus = window;
  }
  if (old && IsWindow(old)) SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
  if (window && IsWindow(window)) SendMessage(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
}

// Switches the state in one locked step, then sends the messages: the old window is deactivated
// and loses the focus, then the new one is raised and activated, with WM_ACTIVATEAPP between the
// two halves. Since the active window is set before anything is sent, a handler that asks for the
// same window again returns at once.
void ActivateWindow(HWND window, WORD how) {
  HWND old;
  HWND next = nullptr;
  bool appWas;
  bool appNow;
  std::vector<HWND> appWindows;
  {
    auto lock = LockUser();
    UserState& u = User();
    if (window) {
      auto w = FindWindowLocked(window);
      if (!w || w.get() == u.desktop.get()) return;
      next = TopLevelOf(w.get())->handle;
    }
    if (!u.desktopFocused && next) {
      u.lastActive = next;  // activated when the desktop has the system's focus again
      return;
    }
    old = u.active;
    if (old == next) return;
    appWas = u.appActive;
    u.active = next;
    appNow = next != nullptr;
    u.appActive = appNow;
    // WM_ACTIVATEAPP is due only when activity passes between no window and some window, not
    // between two windows. The list holds the top-level windows that share a queue with the one
    // gaining or losing activity.
    if (appWas != appNow) {
      auto q = FindWindowLocked(next ? next : old);
      for (Window* top : u.desktop->children) {
        if (q && top->queue == q->queue && top->life != Window::Life::kDestroyed) appWindows.push_back(top->handle);
      }
    }
  }
  if (old && IsWindow(old)) {
    SendMessage(old, WM_NCACTIVATE, FALSE, 0);
    SendMessage(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(old) ? 1 : 0), reinterpret_cast<LPARAM>(next));
    bool focusInOld;
    {
      auto lock = LockUser();
      auto f = FindWindowLocked(User().focus);
      auto o = FindWindowLocked(old);
      // Looked up after the messages above: a handler may have moved the focus out of the old
      // window already, and then it is left alone.
      focusInOld = f && o && IsDescendant(o.get(), f.get());
    }
    if (focusInOld) SetFocusInternal(nullptr);
  }
  if (appWas && !appNow) {
    for (HWND h : appWindows) {
      if (IsWindow(h)) SendMessage(h, WM_ACTIVATEAPP, FALSE, 0);
    }
  }
  // The handlers called so far may have destroyed the window.
  if (!next || !IsWindow(next)) return;
  // Only the order of the windows changes; SWP_NOACTIVATE keeps this call from asking for
  // activation again.
  SetWindowPos(next, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  if (!appWas && appNow) {
    for (HWND h : appWindows) {
      if (IsWindow(h)) SendMessage(h, WM_ACTIVATEAPP, TRUE, 0);
    }
  }
  // The window coming to the front may realise its palette.
  SendMessage(next, WM_QUERYNEWPALETTE, 0, 0);
  SendMessage(next, WM_NCACTIVATE, TRUE, 0);
  SendMessage(next, WM_ACTIVATE, MAKEWPARAM(how, IsIconic(next) ? 1 : 0), reinterpret_cast<LPARAM>(old));
}

// Chooses the successor of a window that goes away: its owner if usable, else the first usable
// top-level window in the desktop's order, else none. Nothing happens for a child window or one
// outside the active top-level window.
void ActivateNextWindow(HWND leaving) {
  HWND next = nullptr;
  {
    auto lock = LockUser();
    UserState& u = User();
    auto w = FindWindowLocked(leaving);
    if (!w || !u.active || TopLevelOf(w.get())->handle != u.active || (w->style & WS_CHILD)) return;
    Window* top = TopLevelOf(w.get());
    // Windows owned by the leaving one are passed over too, as are hidden, disabled and minimised
    // ones.
    auto usable = [&](Window* x) {
      return x && x != top && x->life == Window::Life::kLive && (x->style & WS_VISIBLE) &&
             !(x->style & (WS_DISABLED | WS_MINIMIZE)) && x->owner != top;
    };
    if (usable(top->owner)) {
      next = top->owner->handle;
    } else {
      for (Window* x : u.desktop->children) {
        if (usable(x)) {
          next = x->handle;
          break;
        }
      }
    }
  }
  ActivateWindow(next, WA_ACTIVE);
}

void ReleaseCaptureOf(HWND window) {
  bool release;
  {
    auto lock = LockUser();
    auto w = FindWindowLocked(window);
    auto c = FindWindowLocked(User().capture);
    // Decided under the lock and acted on after it, since ReleaseCapture locks for itself.
    release = w && c && IsDescendant(w.get(), c.get());
  }
  if (release) ReleaseCapture();
}

namespace {

// Cursors and icons: the predefined ones and those of the modules' resources.
struct CursorInfo {
  CursorShape shape;
};

// Made on first use and never freed, so it stays usable while other statics are destroyed at exit.
// Both users of the table hold the user lock.
std::map<std::uintptr_t, CursorInfo>& Cursors() {
  static auto* cursors = new std::map<std::uintptr_t, CursorInfo>;
  return *cursors;
}
// Leads from module and name to the handle given out, so loading the same resource again returns
// the same handle.
std::map<std::pair<HINSTANCE, std::string>, std::uintptr_t>& CursorNames() {
  static auto* names = new std::map<std::pair<HINSTANCE, std::string>, std::uintptr_t>;
  return *names;
}

CursorShape PredefinedShape(std::uintptr_t id) {
  switch (id) {
    case 32513: return CursorShape::kIBeam;
    case 32514: return CursorShape::kWait;
    case 32515: return CursorShape::kCross;
    case 32646: return CursorShape::kSizeAll;
    case 32648: return CursorShape::kNo;
    case 32649: return CursorShape::kHand;
    case 32650: return CursorShape::kWait;
    default: return CursorShape::kArrow;
  }
}

HICON LoadCursorOrIcon(HINSTANCE instance, LPCSTR name, LPCSTR type, bool predefinedOk) {
  if (!name) return nullptr;
  std::string key = IS_INTRESOURCE(name) ? "#" + std::to_string(reinterpret_cast<std::uintptr_t>(name)) : name;
  auto lock = LockUser();
  auto& names = CursorNames();
  // The prefix keeps a cursor and an icon of one name apart: ID 101 gives "c#101" and "i#101".
  std::string typed = std::string(type == RT_CURSOR ? "c" : "i") + key;
  if (auto it = names.find({instance, typed}); it != names.end()) return reinterpret_cast<HICON>(it->second);
  CursorShape shape = CursorShape::kArrow;
  if (!instance && IS_INTRESOURCE(name) && predefinedOk) {
    shape = type == RT_CURSOR ? PredefinedShape(reinterpret_cast<std::uintptr_t>(name)) : CursorShape::kArrow;
  } else {
    lock.unlock();
    bool found = FindResource(instance, name, type) != nullptr;
    lock.lock();
    if (!found) {
      SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
      return nullptr;
    }
  }
  // Handles are invented numbers, 0x50000, 0x50004 and so on, that serve as keys into Cursors;
  // they must not be followed as pointers.
  static std::uintptr_t next = 0x50000;
  std::uintptr_t value = next;
  next += 4;
  names[{instance, typed}] = value;
  Cursors()[value] = CursorInfo{shape};
  return reinterpret_cast<HICON>(value);
}

}  // namespace
}  // namespace platform

using platform::LockUser;
using platform::User;
using platform::Window;

HWND SetCapture(HWND window) {
  HWND old;
  {
    auto lock = LockUser();
    platform::UserState& u = User();
    if (!platform::FindWindowLocked(window)) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    old = u.capture;
    u.capture = window;
  }
  // Sent after the capture has changed, so GetCapture in the handler gives the new window. Setting
  // the same window again sends nothing.
  if (old && old != window && IsWindow(old)) SendMessage(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(window));
  return old;
}

BOOL ReleaseCapture() {
  HWND old;
  {
    auto lock = LockUser();
    old = User().capture;
    // Cleared before the message, so a handler that calls ReleaseCapture again finds nothing to
    // release and the calls do not go round in circles.
    User().capture = nullptr;
  }
  if (old && IsWindow(old)) SendMessage(old, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

HWND GetCapture() {
  auto lock = LockUser();
  // A stored handle whose window is gone reads as null. GetFocus and GetActiveWindow work the same
  // way.
  return platform::FindWindowLocked(User().capture) ? User().capture : nullptr;
}

namespace {

// A key that is down gives a negative value, so a test for < 0 works as well as one for 0x8000;
// bit 0 is the toggle. 0x81 gives 0xFF81 and 0x01 gives 1.
SHORT StateBits(BYTE state) { return static_cast<SHORT>(((state & 0x80) ? 0xFF80 : 0) | (state & 0x01)); }

}  // namespace

SHORT GetKeyState(int virtualKey) {
  auto lock = LockUser();
  auto q = platform::ExistingQueueLocked();
  // A thread without a message queue falls back to the table of raw input.
  return StateBits(q ? q->keys[virtualKey & 0xFF] : User().asyncKeys[virtualKey & 0xFF]);
}

SHORT GetAsyncKeyState(int virtualKey) {
  auto lock = LockUser();
  return (User().asyncKeys[virtualKey & 0xFF] & 0x80) ? static_cast<SHORT>(0x8000) : 0;
}

HWND SetFocus(HWND window) {
  HWND old;
  HWND top = nullptr;
  {
    auto lock = LockUser();
    old = User().focus;
    if (window) {
      auto w = platform::FindWindowLocked(window);
      if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
      }
      top = platform::TopLevelOf(w.get())->handle;
      if (top == User().active) top = nullptr;
    }
  }
  // Activation comes first and the focus last, so the window asked for wins over one that a
  // WM_ACTIVATE handler chose.
  if (top) platform::ActivateWindow(top, WA_ACTIVE);
  platform::SetFocusInternal(window);
  return old;
}

HWND GetFocus() {
  auto lock = LockUser();
  return platform::FindWindowLocked(User().focus) ? User().focus : nullptr;
}

HWND SetActiveWindow(HWND window) {
  HWND old = GetActiveWindow();
  platform::ActivateWindow(window, WA_ACTIVE);
  return old;
}

HWND GetActiveWindow() {
  auto lock = LockUser();
  return platform::FindWindowLocked(User().active) ? User().active : nullptr;
}

HWND GetForegroundWindow() { return GetActiveWindow(); }

BOOL SetForegroundWindow(HWND window) {
  if (!IsWindow(window)) return FALSE;
  platform::ActivateWindow(window, WA_ACTIVE);
  return TRUE;
}

BOOL GetCursorPos(LPPOINT point) {
  if (!point) return FALSE;
  auto lock = LockUser();
  *point = User().cursorPos;
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  platform::RawInput in{};
  in.kind = platform::RawInput::Kind::kMouseMove;
  in.point = POINT{x, y};
  // Goes in as a mouse move, so the position and the move message come about as they do for real
  // input.
  platform::DeliverRawInput(in);
  return TRUE;
}

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) {
  return platform::LoadCursorOrIcon(instance, name, RT_CURSOR, true);
}

HICON LoadIcon(HINSTANCE instance, LPCSTR name) { return platform::LoadCursorOrIcon(instance, name, RT_ICON, true); }

HCURSOR SetCursor(HCURSOR cursor) {
  auto lock = LockUser();
  platform::UserState& u = User();
  HCURSOR old = u.cursor;
  u.cursor = cursor;
  // The backend hears only of changes. Null hides the cursor, and a handle that is not in the
  // table shows as the arrow.
  if (cursor != old) {
    auto it = platform::Cursors().find(reinterpret_cast<std::uintptr_t>(cursor));
    platform::CurrentBackendLocked().SetCursorShape(
        !cursor ? platform::CursorShape::kNone
                : it == platform::Cursors().end() ? platform::CursorShape::kArrow : it->second.shape);
  }
  return old;
}

HCURSOR GetCursor() {
  auto lock = LockUser();
  return User().cursor;
}

UINT GetDoubleClickTime() { return 500; }

namespace {
// Atomic, because MessageBeep counts without taking the user lock.
std::atomic<int> g_beeps{0};
}  // namespace

// No sound is made; the beeps are counted for the tests.
BOOL MessageBeep(UINT) {
  ++g_beeps;
  return TRUE;
}

namespace platform {
// Reads and resets in one step, so a beep from another thread falls into this count or the next
// and is not lost.
int TakeBeepCount() { return g_beeps.exchange(0); }
}  // namespace platform
