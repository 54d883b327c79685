// Driving the desktop from tests: finding windows, input, running the loop, scripted answers, the
// message trace, the desktop's pixels and screenshots.
#include <cstdio>
#include <map>

#include "user/dialog_internal.h"
#include "user/window_manager.h"
#include "win/automation.h"
#include "win/text.h"

namespace platform {
namespace {

// Input calls hand events to the Deliver functions and then drain the message queue with
// RunUntilIdle, so the resulting messages are dispatched before the call returns unless a quit
// message stops the drain. Searches walk the window tree under the user lock and return bare
// handles. Scripted answers wait first in, first out in the user state; a dialog handler moves
// from there to a table keyed by timer id and runs when that timer is dispatched. ResetDesktop
// destroys the calling thread's top-level windows, then clears the shared state, unused answers
// included.
HWND FindInTree(const std::function<bool(const Window&)>& matches, HWND under) {
  auto lock = LockUser();
  auto root = under ? FindWindowLocked(under) : User().desktop;
  if (!root) return nullptr;
  std::function<HWND(const Window*)> walk = [&](const Window* w) -> HWND {
    // Depth first: a match is returned before its own children are looked at, and a subtree is
    // finished before the next sibling. The starting window itself is not tested, and a destroyed
    // window is skipped with everything under it.
    for (const Window* c : w->children) {
      if (c->life == Window::Life::kDestroyed) continue;
      if (matches(*c)) return c->handle;
      if (HWND h = walk(c)) return h;
    }
    return nullptr;
  };
  return walk(root.get());
}

POINT ScreenPointOf(HWND window, int x, int y) {
  POINT p{x, y};
  ClientToScreen(window, &p);
  return p;
}

// Handlers taken by dialogs, waiting for their timer to run them inside the dialog's loop.
std::map<UINT_PTR, std::pair<HWND, std::function<void(HWND)>>>& PendingDialogRuns() {
  // Allocated once and not freed, so no destructor runs at exit. Callers hold the user lock while
  // they use the map.
  static auto* runs = new std::map<UINT_PTR, std::pair<HWND, std::function<void(HWND)>>>;
  return *runs;
}

void RunPendingDialogHandler(HWND, UINT, UINT_PTR id, DWORD) {
  // A SetTimer timer repeats, so it is killed before the handler runs; a handler that runs the
  // loop would otherwise meet it again.
  KillTimer(nullptr, id);
  std::pair<HWND, std::function<void(HWND)>> run;
  {
    auto lock = LockUser();
    auto& runs = PendingDialogRuns();
    auto it = runs.find(id);
    // A timer whose entry is gone, as after ResetDesktop, does nothing.
    if (it == runs.end()) return;
    run = std::move(it->second);
    runs.erase(it);
  }
  // By now the entry is out of the table and the lock released, so the handler is free to send
  // input, run the loop or open another dialog.
  run.second(run.first);
}

}  // namespace

HWND FindWindowByClass(const char* className) {
  return FindInTree([&](const Window& w) { return SjisEqualNoCase(w.cls->name, className); }, nullptr);
}

HWND FindWindowByText(const char* text) {
  return FindInTree([&](const Window& w) { return w.text == text; }, nullptr);
}

// Unlike GetDlgItem this also looks below the direct children, so where ids repeat the first match
// in tree order wins. A null parent searches the whole desktop.
HWND FindWindowById(HWND parent, int id) {
  return FindInTree([&](const Window& w) { return (w.style & WS_CHILD) && w.id == static_cast<UINT_PTR>(id); }, parent);
}

std::string ReadWindowText(HWND window) {
  int n = GetWindowTextLength(window);
  // One byte more than the length, for the terminator GetWindowText writes. The resize below cuts
  // back to the bytes really copied.
  std::string text(static_cast<size_t>(n) + 1, '\0');
  int got = GetWindowText(window, text.data(), n + 1);
  text.resize(static_cast<size_t>(std::max(got, 0)));
  return text;
}

void MoveMouseTo(POINT p) {
  DeliverMouseMove(p);
  RunUntilIdle();
}

// The button is still down on return and needs a ReleaseButtonAt; Drag does its moves between the
// two.
void PressButtonAt(POINT p, int button) {
  DeliverMouseMove(p);
  DeliverButton(p, button, true);
  RunUntilIdle();
}

void ReleaseButtonAt(POINT p, int button) {
  DeliverMouseMove(p);
  DeliverButton(p, button, false);
  RunUntilIdle();
}

void ClickAt(POINT p, int button) {
  DeliverMouseMove(p);
  // Press and release are both delivered before the loop runs here, so a handler that starts its
  // own loop on the press can still meet the release.
  DeliverButton(p, button, true);
  DeliverButton(p, button, false);
  RunUntilIdle();
}

void Click(HWND window, int x, int y, int button) { ClickAt(ScreenPointOf(window, x, y), button); }

void Drag(HWND window, POINT from, POINT to, int button, int steps) {
  // Both ends become screen points before the press, so a window that moves during the drag does
  // not bend the path.
  POINT a = ScreenPointOf(window, from.x, from.y);
  POINT b = ScreenPointOf(window, to.x, to.y);
  PressButtonAt(a, button);
  steps = std::max(steps, 1);
  for (int i = 1; i <= steps; ++i) {
    // Multiplying before dividing spreads the rounding: from 0 to 10 in 4 steps gives 2, 5, 7, 10,
    // and the last step is exactly the end point.
    MoveMouseTo(POINT{a.x + (b.x - a.x) * i / steps, a.y + (b.y - a.y) * i / steps});
  }
  ReleaseButtonAt(b, button);
}

void TurnWheelAt(POINT p, int delta) {
  DeliverMouseMove(p);
  DeliverWheel(p, delta);
  RunUntilIdle();
}

void KeyDown(int vk) {
  DeliverKey(vk, true);
  RunUntilIdle();
}

void KeyUp(int vk) {
  DeliverKey(vk, false);
  RunUntilIdle();
}

// Keys go down in order and come up in reverse, so a modifier listed first is held around those
// after it: Ctrl, Shift, X is released as X, Shift, Ctrl.
void PressKeys(std::initializer_list<int> keys) {
  for (int k : keys) DeliverKey(k, true);
  for (auto it = std::rbegin(keys); it != std::rend(keys); ++it) DeliverKey(*it, false);
  RunUntilIdle();
}

void PressKeyAt(HWND window, int vk) {
  SetFocus(window);
  PressKeys({vk});
}

// Text goes out byte by byte, so a two-byte character arrives as two character events. Null text
// sends none.
void TypeText(const char* text) {
  for (const char* p = text; p && *p; ++p) DeliverChar(static_cast<unsigned char>(*p));
  RunUntilIdle();
}

void CloseDesktop() {
  DeliverClose();
  RunUntilIdle();
}

void SetDesktopFocus(bool focused) {
  DeliverDesktopFocus(focused);
  RunUntilIdle();
}

int RunUntilIdle() {
  int dispatched = 0;
  MSG m;
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
    if (m.message == WM_QUIT) {
      // PeekMessage has already removed the quit message, so it is posted again with its exit
      // code. The loop must then stop, or it would fetch the same message endlessly.
      PostQuitMessage(static_cast<int>(m.wParam));  // left for the program's own loop
      break;
    }
    // Inside a modal dialog's loop its keys go through the dialog manager, as that loop does.
    if (!PassToModalDialog(&m)) {
      TranslateMessage(&m);
      DispatchMessage(&m);
    }
    ++dispatched;
  }
  return dispatched;
}

// Tests the condition after each drain of the queue. A null condition waits out the time and gives
// true.
bool RunUntil(const std::function<bool()>& done, DWORD milliseconds) {
  std::uint64_t end = CurrentClock().Milliseconds() + milliseconds;
  for (;;) {
    RunUntilIdle();
    if (done && done()) return true;
    std::uint64_t now = CurrentClock().Milliseconds();
    // At the deadline the condition is asked once more, so one met at the last moment still
    // counts.
    if (now >= end) return done ? done() : true;
    {
      // WM_QUIT waiting: nothing more will run here.
      auto lock = LockUser();
      if (CurrentQueueLocked()->quit) return done ? done() : true;
    }
    // Sleeps until a message arrives or the remaining time is over. Here now is below end, so the
    // difference cannot wrap.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now), QS_ALLINPUT);
  }
}

void RunFor(DWORD milliseconds) { RunUntil(nullptr, milliseconds); }

// Moves virtual and manual clocks and leaves other kinds alone. It dispatches nothing itself, so
// timers that fall due need the loop run afterwards.
void AdvanceClock(DWORD milliseconds) {
  Clock& clock = CurrentClock();
  if (auto* v = dynamic_cast<VirtualClock*>(&clock)) v->Advance(milliseconds);
  if (auto* m = dynamic_cast<ManualClock*>(&clock)) m->Advance(milliseconds);
}

int PendingSentMessages() {
  auto lock = LockUser();
  auto q = ExistingQueueLocked();
  return q ? static_cast<int>(q->sent.size()) : 0;
}

void AnswerNextMessageBox(int result) {
  auto lock = LockUser();
  User().messageBoxAnswers.push_back(result);
}

void AnswerNextDialog(std::function<void(HWND)> handler) {
  auto lock = LockUser();
  User().dialogHandlers.push_back(std::move(handler));
}

// Uses answers in the order they were queued; false means none was left. A null result still uses
// one up.
bool TakeMessageBoxAnswer(int* result) {
  auto lock = LockUser();
  auto& answers = User().messageBoxAnswers;
  if (answers.empty()) return false;
  if (result) *result = answers.front();
  answers.pop_front();
  return true;
}

void RunDialogHandler(HWND dialog) {
  std::function<void(HWND)> handler;
  {
    auto lock = LockUser();
    auto& handlers = User().dialogHandlers;
    if (handlers.empty()) return;
    handler = std::move(handlers.front());
    handlers.pop_front();
  }
  // With a null window SetTimer picks the id itself, so the table entry can be stored only
  // afterwards. The callback needs this thread to dispatch messages, which it does not do before
  // the entry is in.
  UINT_PTR id = SetTimer(nullptr, 0, USER_TIMER_MINIMUM, RunPendingDialogHandler);
  auto lock = LockUser();
  PendingDialogRuns()[id] = {dialog, std::move(handler)};
}

void TraceMessages(bool on) {
  auto lock = LockUser();
  User().tracing = on;
}

std::vector<TracedMessage> TakeMessageTrace() {
  auto lock = LockUser();
  std::vector<TracedMessage> trace;
  // The swap empties the shared trace, so each call gives just the messages since the one before.
  trace.swap(User().trace);
  return trace;
}

COLORREF DesktopPixel(int x, int y) {
  PresentDesktop();
  auto lock = LockUser();
  std::uint32_t p = 0;
  ComposeDesktopLocked(RECT{x, y, x + 1, y + 1}, PixelRows{&p, RECT{x, y, x + 1, y + 1}, 1});
  // A pixel holds red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7: 0x112233 becomes
  // RGB(0x11, 0x22, 0x33).
  return RGB(static_cast<BYTE>(p >> 16), static_cast<BYTE>(p >> 8), static_cast<BYTE>(p));
}

namespace {

// Writes the part r of the composed desktop as a 24-bit BMP file.
bool SaveDesktopPart(RECT r, const std::string& nativePath) {
  std::vector<BYTE> file;
  {
    auto lock = LockUser();
    UserState& u = User();
    // A window partly off the desktop gives a smaller picture; one wholly outside gives false and
    // no file.
    if (!Intersect(r, u.desktop->rect, r)) return false;
    int width = Width(r), height = Height(r);
    Surface s;
    s.Resize(width, height);
    ComposeDesktopLocked(r, PixelRows{s.Data(), r, width});
    // BMP rows are padded to a multiple of four bytes: 5 pixels need 15 bytes and take 16.
    size_t row = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
    size_t size = 54 + row * static_cast<size_t>(height);
    file.assign(size, 0);
    auto put = [&](size_t at, std::uint32_t v, int bytes) {
      for (int i = 0; i < bytes; ++i) file[at + static_cast<size_t>(i)] = static_cast<BYTE>(v >> (8 * i));
    };
    file[0] = 'B';
    file[1] = 'M';
    put(2, static_cast<std::uint32_t>(size), 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, static_cast<std::uint32_t>(width), 4);
    put(22, static_cast<std::uint32_t>(height), 4);
    put(26, 1, 2);
    put(28, 24, 2);
    put(34, static_cast<std::uint32_t>(row * static_cast<size_t>(height)), 4);
    for (int y = 0; y < height; ++y) {
      size_t at = 54 + row * static_cast<size_t>(height - 1 - y);  // bottom-up rows
      const std::uint32_t* from = &s.pixels[static_cast<size_t>(y) * s.width];
      // The low three bytes, lowest first, are blue, green and red, the order a 24-bit BMP wants.
      for (int x = 0; x < width; ++x) put(at + static_cast<size_t>(x) * 3, from[x], 3);
    }
  }
  std::FILE* f = std::fopen(nativePath.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(file.data(), 1, file.size(), f) == file.size();
  // fclose stands first so the file is closed even after a short write, and its result counts
  // because buffered bytes may fail only then.
  ok = std::fclose(f) == 0 && ok;
  return ok;
}

}  // namespace

bool SaveDesktopScreenshot(const std::string& nativePath) {
  RECT all;
  {
    auto lock = LockUser();
    all = User().desktop->rect;
  }
  return SaveDesktopPart(all, nativePath);
}

bool SaveWindowScreenshot(HWND window, const std::string& nativePath) {
  RECT r;
  if (!GetWindowRect(window, &r)) return false;
  return SaveDesktopPart(r, nativePath);
}

void ResetDesktop() {
  // Handles are gathered first, because destroying a window changes the list of children and runs
  // window procedures, which must not happen under the lock.
  std::vector<HWND> tops;
  {
    auto lock = LockUser();
    DWORD me = GetCurrentThreadId();
    for (Window* w : User().desktop->children) {
      if (w->queue && w->queue->thread == me) tops.push_back(w->handle);
    }
  }
  for (HWND h : tops) {
    // Destroying one window can take the windows it owns with it, so a gathered handle may be dead
    // by now.
    if (IsWindow(h)) DestroyWindow(h);
  }
  ReleaseCapture();
  auto lock = LockUser();
  UserState& u = User();
  if (auto q = ExistingQueueLocked()) {
    q->posted.clear();
    q->input.clear();
    q->timers.clear();
    q->quit = false;
    std::fill(std::begin(q->keys), std::end(q->keys), 0);
  }
  u.raw.clear();
  std::fill(std::begin(u.asyncKeys), std::end(u.asyncKeys), 0);
  u.active = u.focus = u.capture = u.lastActive = nullptr;
  u.appActive = false;
  u.desktopFocused = true;
  u.cascade = 0;
  u.cursor = nullptr;
  u.cursorPos = POINT{};
  u.lastClickWindow = nullptr;
  u.tracing = false;
  u.trace.clear();
  u.messageBoxAnswers.clear();
  u.dialogHandlers.clear();
  PendingDialogRuns().clear();
  if (Width(u.desktop->rect) != 1024 || Height(u.desktop->rect) != 768) {
    u.desktop->rect = RECT{0, 0, 1024, 768};
    SetScreenSizeMetrics(1024, 768);
  }
  u.dirty = u.desktop->rect;
}

}  // namespace platform
