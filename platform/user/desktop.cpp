// The one desktop: the top-level windows composed onto its surface in z-order, shown by the
// backend; the choice of the backend and the input it delivers.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "user/window_manager.h"
#include "win/backend.h"

namespace platform {

// Composes the desktop from the windows' own pixel surfaces and connects it to a backend. Changes
// collect in the desktop's dirty rectangle, and PresentDesktop hands that to the backend together
// with ComposeDesktopLocked, which fills the rows asked for. In the other direction, input is
// wrapped as RawInput and given to DeliverRawInput, while size changes and exposure update the
// desktop and post messages to windows. Functions ending in Locked expect their caller to hold the
// user lock.
void Surface::Resize(int newWidth, int newHeight) {
  newWidth = std::max(newWidth, 0);
  newHeight = std::max(newHeight, 0);
  if (newWidth == width && newHeight == height) return;
  // Pixels are allocated by the first Data call, so until then a resize only records the size. The
  // vector is either empty or exactly width times height.
  if (pixels.empty()) {
    width = newWidth;
    height = newHeight;
    return;
  }
  // The old picture stays at the top left and new space is 0. From 4 by 3 to 6 by 2, two rows of 4
  // pixels are kept and the last two columns are 0. Rows are copied one by one because their
  // length changes.
  std::vector<std::uint32_t> next(static_cast<size_t>(newWidth) * static_cast<size_t>(newHeight), 0);
  int w = std::min(width, newWidth);
  for (int y = 0; y < std::min(height, newHeight); ++y) {
    std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(y) * width, w,
                next.begin() + static_cast<std::ptrdiff_t>(y) * newWidth);
  }
  pixels = std::move(next);
  width = newWidth;
  height = newHeight;
}

// The pointer holds until Resize replaces the vector.
std::uint32_t* Surface::Data() {
  if (pixels.empty()) pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  return pixels.data();
}

void Surface::Fill(const RECT& r, std::uint32_t colour) {
  RECT c;
  if (!Intersect(r, RECT{0, 0, width, height}, c)) return;
  // Called only to allocate the pixels, after the clipping, so a fill that misses the surface
  // allocates nothing.
  Data();
  for (int y = c.top; y < c.bottom; ++y) {
    std::fill_n(pixels.begin() + static_cast<std::ptrdiff_t>(y) * width + c.left, c.right - c.left, colour);
  }
}

void ComposeDesktopLocked(const RECT& rect, const PixelRows& target) {
  UserState& u = User();
  RECT area;
  if (!Intersect(rect, u.desktop->rect, area) || !Intersect(area, target.area, area)) return;
  // The target's first pixel belongs to the corner of its area. With the area at 10, 20 and a
  // stride of 100, the pixel at x 15, y 22 is number 205.
  auto row = [&](int y, int x) {
    return target.pixels + static_cast<std::ptrdiff_t>(y - target.area.top) * target.stride + (x - target.area.left);
  };
  const std::uint32_t background = PixelOf(GetSysColor(COLOR_DESKTOP));
  for (int y = area.top; y < area.bottom; ++y) std::fill_n(row(y, area.left), area.right - area.left, background);
  auto& tops = u.desktop->children;
  // The topmost window comes first in children, so going backwards lets higher windows paint over
  // lower ones.
  for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
    Window* w = *it;
    if (!(w->style & WS_VISIBLE) || w->life == Window::Life::kDestroyed) continue;
    RECT r;
    // The extent comes from the stored surface, not from w->rect, so the copy stays inside the
    // pixels even if the two sizes differ.
    RECT screen{w->rect.left, w->rect.top, w->rect.left + w->store.width, w->rect.top + w->store.height};
    if (!Intersect(area, screen, r)) continue;
    for (int y = r.top; y < r.bottom; ++y) {
      // A window with no pixels yet shows as 0, without allocating a surface for it.
      if (w->store.pixels.empty()) {
        std::fill_n(row(y, r.left), r.right - r.left, 0u);
        continue;
      }
      const std::uint32_t* from = &w->store.pixels[static_cast<size_t>(y - screen.top) * w->store.width + (r.left - screen.left)];
      std::copy_n(from, r.right - r.left, row(y, r.left));
    }
  }
}

Backend& CurrentBackendLocked() {
  UserState& u = User();
  if (!u.backend) {
    u.backend = MakeHeadlessBackend();
    std::string error;
    u.backend->CreateDesktop(Width(u.desktop->rect), Height(u.desktop->rect), error);
  }
  return *u.backend;
}

void PresentDesktop() {
  auto lock = LockUser();
  UserState& u = User();
  if (Empty(u.dirty)) return;
  RECT dirty = u.dirty;
  // Cleared before presenting, so anything marked dirty from here on is kept for the next call.
  u.dirty = RECT{};
  CurrentBackendLocked().Present(dirty, ComposeDesktopLocked);
}

namespace {

void ResizeDesktopLocked(int width, int height) {
  UserState& u = User();
  width = std::max(width, 1);
  height = std::max(height, 1);
  u.desktop->rect = RECT{0, 0, width, height};
  u.dirty = u.desktop->rect;
  SetScreenSizeMetrics(width, height);
}

bool Start(std::unique_ptr<Backend> backend, const char* programName) {
  auto lock = LockUser();
  UserState& u = User();
  std::string error;
  // On failure the function returns before u.backend is touched, so an earlier backend stays in
  // use.
  if (!backend->CreateDesktop(Width(u.desktop->rect), Height(u.desktop->rect), error)) {
    std::fprintf(stderr, "%s: %s\n", programName ? programName : "tvwin", error.c_str());
    return false;
  }
  u.backend = std::move(backend);
  u.dirty = u.desktop->rect;
  Clock* clock = u.backend->GetClock();
  lock.unlock();
  if (clock) SetClock(clock);
  return true;
}

}  // namespace

void DeliverMouseMove(POINT point) {
  RawInput in{};
  in.kind = RawInput::Kind::kMouseMove;
  in.point = point;
  DeliverRawInput(in);
}

void DeliverButton(POINT point, int button, bool down) {
  RawInput in{};
  in.kind = RawInput::Kind::kButton;
  in.point = point;
  // key carries the button number for this kind of input, as it carries the byte in DeliverChar.
  in.key = button;
  in.down = down;
  DeliverRawInput(in);
}

void DeliverWheel(POINT point, int delta) {
  RawInput in{};
  in.kind = RawInput::Kind::kWheel;
  in.point = point;
  in.delta = delta;
  DeliverRawInput(in);
}

void DeliverKey(int virtualKey, bool down) {
  RawInput in{};
  in.kind = RawInput::Kind::kKey;
  in.key = virtualKey;
  in.down = down;
  DeliverRawInput(in);
}

void DeliverChar(unsigned char byte) {
  RawInput in{};
  in.kind = RawInput::Kind::kChar;
  in.key = byte;
  DeliverRawInput(in);
}

void DeliverClose() {
  RawInput in{};
  in.kind = RawInput::Kind::kClose;
  DeliverRawInput(in);
}

void DeliverDesktopFocus(bool focused) {
  RawInput in{};
  in.kind = RawInput::Kind::kFocus;
  // down doubles as the focus state.
  in.down = focused;
  DeliverRawInput(in);
}

void DeliverDesktopSize(int width, int height) {
  std::vector<HWND> tops;
  {
    auto lock = LockUser();
    UserState& u = User();
    if (width == Width(u.desktop->rect) && height == Height(u.desktop->rect)) return;
    ResizeDesktopLocked(width, height);
    // Handles are collected under the lock and posted to after it is released, so no Window
    // pointer is used outside it.
    for (Window* w : u.desktop->children) tops.push_back(w->handle);
    NotifyWaiters();
  }
  for (HWND h : tops) PostMessage(h, WM_DISPLAYCHANGE, 32, MAKELPARAM(static_cast<WORD>(width), static_cast<WORD>(height)));
}

void DeliverDesktopExposed() {
  HWND top = nullptr;
  {
    auto lock = LockUser();
    UserState& u = User();
    u.dirty = u.desktop->rect;
    for (Window* w : u.desktop->children) {
      if ((w->style & WS_VISIBLE) && w->life == Window::Life::kLive) {
        top = w->handle;
        break;
      }
    }
  }
  // Its thread shows the desktop once its queue is empty again.
  if (top) PostMessage(top, WM_NULL, 0, 0);
}

void SetDesktopSize(int width, int height) { DeliverDesktopSize(width, height); }

bool StartBackend(const char* programName) {
  const char* name = std::getenv("TVWIN_BACKEND");
  // An unset or empty variable means sdl; any other unknown value is an error, and the names are
  // case-sensitive.
  std::string chosen = name && *name ? name : "sdl";
  if (chosen == "headless") return Start(MakeHeadlessBackend(), programName);
  if (chosen == "sdl") return Start(MakeSdlBackend(programName), programName);
  std::fprintf(stderr, "%s: TVWIN_BACKEND must be headless or sdl, not \"%s\"\n", programName ? programName : "tvwin",
               chosen.c_str());
  return false;
}

void StartHeadlessBackend() { Start(MakeHeadlessBackend(), nullptr); }

void StopBackend() {
  std::unique_ptr<Backend> old;
  {
    auto lock = LockUser();
    old = std::move(User().backend);
  }
  // The clock came from the backend, so it must be dropped before old is destroyed at the end of
  // the function. A clock set from elsewhere is left in place.
  if (old && old->GetClock() == &CurrentClock()) SetClock(nullptr);
}

}  // namespace platform
