// The window layer's own state: classes, windows, message queues, timers, input and the desktop.
// Everything here is guarded by the kernel lock (kernel/waitable.h), so that one wait covers
// messages and kernel objects; window procedures are always called with the lock released.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "backend/backend.h"
#include "kernel/waitable.h"
#include "win/automation.h"
#include "win/user.h"

namespace platform {

// Pixels of a top-level window: 0x00RRGGBB, rows top-down. They are made (black) when first
// drawn on, so that a window never shown holds none.
struct Surface {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // empty until made: all black

  // Keeps the part that both sizes share; the rest is black.
  void Resize(int newWidth, int newHeight);
  // The pixels, made now if need be.
  std::uint32_t* Data();
  // Fills the part of r (surface coordinates) that lies inside the surface.
  void Fill(const RECT& r, std::uint32_t colour);
};

inline std::uint32_t PixelOf(COLORREF c) {
  return (static_cast<std::uint32_t>(GetRValue(c)) << 16) | (static_cast<std::uint32_t>(GetGValue(c)) << 8) |
         GetBValue(c);
}

struct WindowClass {
  std::string name;
  ATOM atom = 0;
  UINT style = 0;
  WNDPROC proc = nullptr;
  int wndExtra = 0;
  std::vector<BYTE> classExtra;
  HINSTANCE instance = nullptr;
  HICON icon = nullptr;
  HICON smallIcon = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  std::string menuName;  // "#<id>" for a numbered menu
  int windows = 0;       // live windows of the class
  bool system = false;   // registered by the layer itself, known to every module
};

struct MessageQueue;

struct Window {
  HWND handle = nullptr;
  std::shared_ptr<WindowClass> cls;
  DWORD style = 0;
  DWORD exStyle = 0;
  Window* parent = nullptr;  // the desktop for top-level windows
  Window* owner = nullptr;
  std::vector<Window*> children;  // z-order, top first
  RECT rect{};    // in the parent's client coordinates (the screen for top-level windows)
  RECT normal{};  // the rectangle to restore while minimised or maximised
  bool restoreMaximized = false;
  WNDPROC proc = nullptr;
  HINSTANCE instance = nullptr;
  UINT_PTR id = 0;  // of a child window
  HMENU menu = nullptr;
  bool ownsMenu = false;  // loaded from the class's menu name
  LONG_PTR userData = 0;
  std::vector<BYTE> extra;
  std::string text;
  std::shared_ptr<MessageQueue> queue;
  enum class Life { kCreating, kLive, kDestroying, kDestroyed } life = Life::kCreating;
  bool hiddenByOwner = false;  // hidden because its owner was minimised
  bool activeLook = false;     // the caption is drawn active
  // Painting: the update rectangle in client coordinates, and what else is owed.
  RECT update{};
  bool erase = false;
  bool ncPaint = false;
  RECT paintRect{};  // while BeginPaint is in effect: what is being painted
  Surface store;     // top-level windows: the pixels of the whole window
};

struct Timer {
  HWND window;
  UINT_PTR id;
  UINT elapse;
  TIMERPROC proc;
  std::uint64_t due;
};

// A message sent from another thread, answered by the owning thread.
struct SentMessage {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD sender;  // the thread waiting for the answer
  LRESULT result = 0;
  bool done = false;
  // What the sender waits for after the answer (one of them), or null: the answer wakes it only
  // when one of them is already signalled.
  const std::vector<std::shared_ptr<Waitable>>* then = nullptr;
};

struct MessageQueue {
  DWORD thread = 0;
  std::deque<MSG> posted;
  std::deque<MSG> input;
  std::deque<std::shared_ptr<SentMessage>> sent;
  bool quit = false;
  int quitCode = 0;
  std::vector<Timer> timers;
  BYTE keys[256] = {};  // the key state as of the last input message taken
  MSG last{};           // the last message taken, for its time and position
  bool dead = false;    // the thread has ended
  int inSend = 0;       // procedures running for messages sent from other threads
};

// A mouse, key or desktop event as the backend or the automation delivered it.
struct RawInput {
  enum class Kind { kMouseMove, kButton, kKey, kChar, kWheel, kClose, kFocus };
  Kind kind;
  POINT point{};  // desktop coordinates
  int key = 0;    // virtual key, button (VK_LBUTTON, VK_RBUTTON, VK_MBUTTON) or character byte
  bool down = false;
  int delta = 0;  // wheel
  DWORD time = 0;
  WPARAM keyFlags = 0;   // MK_ flags at delivery
  bool wasDown = false;  // the key was down before this event
  bool altDown = false;  // Alt was down at delivery
};

struct UserState {
  std::unordered_map<std::uintptr_t, std::shared_ptr<Window>> windows;
  std::vector<std::shared_ptr<WindowClass>> classes;
  std::unordered_map<DWORD, std::weak_ptr<MessageQueue>> queues;
  std::shared_ptr<Window> desktop;
  std::uintptr_t nextWindow = 0x30000;  // handle values are never reused within a run
  ATOM nextAtom = 0xC000;
  UINT_PTR nextTimerId = 0x7FF0;
  HWND active = nullptr;
  HWND focus = nullptr;
  HWND capture = nullptr;
  HWND lastActive = nullptr;  // active when the desktop lost the system's focus
  bool appActive = false;
  bool desktopFocused = true;
  std::deque<RawInput> raw;
  BYTE asyncKeys[256] = {};
  POINT cursorPos{};
  HCURSOR cursor = nullptr;
  // Double clicks: the last button press.
  HWND lastClickWindow = nullptr;
  int lastClickButton = 0;
  DWORD lastClickTime = 0;
  POINT lastClickPoint{};
  int cascade = 0;  // next default position of an overlapped window
  // The part of the desktop (its size is the desktop window's) that must be shown again.
  RECT dirty{};
  std::unique_ptr<Backend> backend;
  // Automation.
  bool tracing = false;
  std::vector<TracedMessage> trace;
  std::deque<int> messageBoxAnswers;
  std::deque<std::function<void(HWND)>> dialogHandlers;
};

// The state, made with the desktop on first use. Kernel lock held.
UserState& User();
std::unique_lock<std::mutex> LockUser();

// A window that exists (being created, live or being destroyed), or null.
std::shared_ptr<Window> FindWindowLocked(HWND window);
// The calling thread's queue, made (and the thread counted for the virtual clock) on first use.
std::shared_ptr<MessageQueue> CurrentQueueLocked();
// The calling thread's queue if it has one.
std::shared_ptr<MessageQueue> ExistingQueueLocked();
bool IsTopLevel(const Window& w);
Window* TopLevelOf(Window* w);
bool IsVisibleLocked(const Window* w);
bool IsEnabledLocked(const Window* w);
bool IsDescendant(const Window* ancestor, const Window* w);

// The class a window of this module would be made of: the module's own first, then the global and
// the layer's classes.
std::shared_ptr<WindowClass> FindClassLocked(HINSTANCE instance, LPCSTR name);
// Registers a class of the layer itself (the controls), known to every module. No lock held.
ATOM RegisterSystemClass(const WNDCLASSEX& windowClass);

// Geometry (kernel lock held).
RECT NonClientInsets(DWORD style, DWORD exStyle, bool child, bool hasMenu);
RECT InsetsOf(const Window& w);
// The window's top-left corner on the screen, and its client area's.
POINT WindowScreenOrigin(const Window* w);
POINT ClientScreenOrigin(const Window* w);
RECT WindowScreenRect(const Window* w);
int Width(const RECT& r);
int Height(const RECT& r);
bool Intersect(const RECT& a, const RECT& b, RECT& out);
RECT Union(const RECT& a, const RECT& b);
bool Empty(const RECT& r);
RECT Offset(RECT r, int dx, int dy);
// r minus cut, as rectangles.
void SubtractFrom(std::vector<RECT>& rects, const RECT& cut);
// Where the window may draw in its top-level window's store (store coordinates): its client area
// or whole window, inside its ancestors' client areas, less the siblings above it that clip it
// and, for the client area of a WS_CLIPCHILDREN window, its visible children.
std::vector<RECT> VisibleStoreRects(const Window* w, bool client);
POINT StoreOffset(const Window* w);  // the window's top-left corner in its top-level's store

// Calls the window's procedure on this thread (lock released by the caller), recording it in the
// trace.
LRESULT CallProcedure(const std::shared_ptr<Window>& w, UINT message, WPARAM wParam, LPARAM lParam, bool sent);

// Painting (kernel lock held).
void InvalidateLocked(Window& w, const RECT* clientRect, bool erase);
void InvalidateFrameLocked(Window& w);
// After a change of geometry or visibility: what must be painted again.
void OnGeometryChangedLocked(Window& w, const RECT& oldScreen, bool wasVisible, bool sizeChanged, bool redraw);
void MarkDesktopDirtyLocked(const RECT& screenRect);
bool NeedsPaintLocked(const Window& w);
// The first window of the queue that owes a paint, matching the filter, or null.
std::shared_ptr<Window> FindPaintLocked(const MessageQueue& q, HWND filter);
// Draws the plain frame of the window into its store.
void DrawFrameLocked(Window& w);
// Composes the part of rect that lies in the desktop and in the target's area: the background,
// then the visible top-level windows' stores in z-order.
void ComposeDesktopLocked(const RECT& rect, const PixelRows& target);
// WM_ERASEBKGND's default: the class background over the part being painted.
LRESULT DefaultEraseBackground(HWND window);
// Composes and shows what changed on the desktop.
void PresentDesktop();

// Messages (kernel lock held on entry and exit; released while procedures run).
void HandleSentMessagesLocked(std::unique_lock<std::mutex>& lock, MessageQueue& q);
// Wakes the queue's thread (held: once the lock is let go; null: at once).
void WakeQueueLocked(MessageQueue& q, HeldWakes* held);
bool TimerDueLocked(const MessageQueue& q, HWND filter, std::uint64_t now);
std::uint64_t NextTimerDueLocked(const MessageQueue& q);
void KillWindowTimersLocked(MessageQueue& q, HWND window);
// Answers the sends waiting for a window with 0.
void AbandonSendsLocked(MessageQueue& q, HWND window);

// Input (see input.cpp).
void DeliverRawInput(const RawInput& input);
// Turns the raw input meant for this thread into its input messages; lock released meanwhile.
void ProcessRawInputLocked(std::unique_lock<std::mutex>& lock, MessageQueue& q);
bool RawInputPendingForLocked(const MessageQueue& q);
// Activation and focus changes, with their messages (no lock held).
void ActivateWindow(HWND window, WORD how);
// Picks another window to activate when the active one goes away (no lock held).
void ActivateNextWindow(HWND leaving);
void SetFocusInternal(HWND window);
void ReleaseCaptureOf(HWND window);
// The window under a desktop point for mouse input (visible, enabled children), or null.
Window* HitWindowLocked(POINT point);

// Window positions (window_pos.cpp).
void SendMinMaxInfo(HWND window, MINMAXINFO& info);
LRESULT DefaultWindowPosChanging(HWND window, WINDOWPOS* pos);
LRESULT DefaultWindowPosChanged(HWND window, const WINDOWPOS* pos);
LRESULT DefaultShowWindow(HWND window, WPARAM show, LPARAM reason);

// The screen size that GetSystemMetrics answers (metrics.cpp).
void SetScreenSizeMetrics(int width, int height);

// The backend, started headless on first use when no program started one.
Backend& CurrentBackendLocked();

}  // namespace platform
