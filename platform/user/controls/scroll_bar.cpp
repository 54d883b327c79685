// Scroll bars: the bars of windows (WS_HSCROLL, WS_VSCROLL), drawn in the non-client area, and the
// scroll bar control; their ranges and positions, and the mouse and keys that scroll them.
#include "user/controls/scroll_bar.h"

#include <algorithm>
#include <functional>
#include <mutex>
#include <unordered_map>

#include "user/controls/builtin_classes.h"
#include "user/controls/control_base.h"
#include "user/window_manager.h"

namespace platform {
namespace {

// Keeps the range, page and position of scroll bars in one table keyed by window and bar, read as
// copies through ReadBar and changed under its lock through ChangeBar. GeometryOf turns such a
// state and a rectangle into the places of the parts; DrawBar paints them and TrackScrollBar finds
// the pressed one. A press runs its own message loop, which sends WM_HSCROLL or WM_VSCROLL but
// leaves the position alone: the receiver moves the bar by calling SetScrollInfo or SetScrollPos.
// The scroll bar control stores its values under SB_CTL, so its SBM messages and the public
// functions work on the same entry.
struct BarState {
  int min = 0;
  int max = 100;
  UINT page = 0;
  int pos = 0;
  int trackPos = 0;
  bool tracking = false;
  UINT disabledArrows = ESB_ENABLE_BOTH;
};

// The bars of windows, by window and bar; the control keeps its own in the same table.
struct BarKey {
  HWND window;
  int bar;
  bool operator==(const BarKey& o) const { return window == o.window && bar == o.bar; }
};
struct BarKeyHash {
  // SB_HORZ, SB_VERT and SB_CTL are 0, 1 and 2, so the factor 3 leaves room for the three bars of
  // one window to hash apart.
  size_t operator()(const BarKey& k) const { return std::hash<void*>()(k.window) * 3 + static_cast<size_t>(k.bar); }
};

// The mutex and the table are allocated once and not freed, so code that still runs during static
// destruction finds both alive.
std::mutex& BarsMutex() {
  static auto* m = new std::mutex;
  return *m;
}
std::unordered_map<BarKey, BarState, BarKeyHash>& Bars() {
  static auto* bars = new std::unordered_map<BarKey, BarState, BarKeyHash>;
  return *bars;
}

// Returns a copy, so the caller holds no lock afterwards. A bar without an entry reads as the
// defaults (0 to 100, page 0, position 0), and reading does not add one.
BarState ReadBar(HWND window, int bar) {
  std::lock_guard<std::mutex> lock(BarsMutex());
  auto it = Bars().find({window, bar});
  return it == Bars().end() ? BarState{} : it->second;
}

// Handles are never reused: now and then the bars of destroyed windows go (looked up without the
// table's lock, which is taken inside the kernel lock while frames are drawn).
void ForgetDestroyedBars() {
  std::vector<BarKey> keys;
  {
    std::lock_guard<std::mutex> lock(BarsMutex());
    // A table of fewer than 256 entries is left alone, so the usual change pays only for this
    // check.
    if (Bars().size() < 256) return;
    for (const auto& entry : Bars()) keys.push_back(entry.first);
  }
  std::vector<BarKey> gone;
  for (const BarKey& k : keys) {
    if (!IsWindow(k.window)) gone.push_back(k);
  }
  std::lock_guard<std::mutex> lock(BarsMutex());
  // The lock was released in between, but a handle that was dead then cannot belong to a new
  // window now, so erasing by key hits no live bar.
  for (const BarKey& k : gone) Bars().erase(k);
}

// Runs change on the entry, made with the defaults if it is missing, while the lock is held. The
// mutex is not recursive: change must not call ReadBar or ChangeBar, nor send a message whose
// handler might.
template <class F>
void ChangeBar(HWND window, int bar, F change) {
  ForgetDestroyedBars();
  std::lock_guard<std::mutex> lock(BarsMutex());
  change(Bars()[{window, bar}]);
}

// The last position at which a whole page still fits. With 0 to 100 and page 11 it is 100 - 10 =
// 90; with page 0 or 1 it is max itself. It never falls below min, even for a page larger than the
// range.
int MaxPos(const BarState& s) { return std::max(s.min, s.max - std::max(static_cast<int>(s.page) - 1, 0)); }
// The lower bound is applied last, so an empty range (max below min) leaves the position at min.
void Clamp(BarState& s) { s.pos = std::max(s.min, std::min(s.pos, MaxPos(s))); }

bool IsControl(HWND window, int bar) { return bar == SB_CTL && window; }

// A control repaints through its own WM_PAINT, while a window's bar belongs to the frame and is
// invalidated there.
void Redraw(HWND window, int bar) {
  if (IsControl(window, bar)) {
    InvalidateRect(window, nullptr, FALSE);
    return;
  }
  // The table's lock is taken inside this one elsewhere, so callers must have left ChangeBar
  // before they come here.
  auto lock = LockUser();
  if (auto w = FindWindowLocked(window)) InvalidateFrameLocked(*w);
}

}  // namespace

// Distances run along the bar from its start. A vertical bar 16 wide and 200 tall with range 0 to
// 99, page 10 and position 45 gets arrows of 16 and a track of 168. The thumb is 168 * 10 / 100 =
// 16 long, which leaves 152 of room; the last position is 90, so the thumb starts at 16 + 152 * 45
// / 90 = 92.
BarGeometry GeometryOf(const RECT& bar, bool vertical, int min, int max, UINT page, int pos) {
  BarGeometry g;
  g.vertical = vertical;
  g.bar = bar;
  int length = vertical ? bar.bottom - bar.top : bar.right - bar.left;
  int thick = vertical ? bar.right - bar.left : bar.bottom - bar.top;
  // On a short bar the arrows share the length: 20 long and 16 thick gives two arrows of 10 and no
  // track.
  int arrow = std::min(thick, length / 2);
  int track = length - 2 * arrow;
  g.trackStart = arrow;
  g.trackLength = std::max(track, 0);
  int range = max - min + 1;
  BarState s{min, max, page, pos};
  int span = MaxPos(s) - min;
  // There is no thumb when the range is empty, when the track is shorter than the smallest thumb
  // (8), or when one page shows everything.
  if (range <= 0 || track < 8 || (page && static_cast<int>(page) >= range)) {
    g.thumbLength = 0;
  } else {
    // With a page the thumb has the page's share of the track; without one it is as long as the
    // bar is thick. The products are taken in 64 bits because the track length times a large page
    // or position can overflow an int.
    g.thumbLength =
        page ? std::max(8, static_cast<int>(static_cast<long long>(track) * page / range)) : std::min(thick, track);
    g.thumbLength = std::min(g.thumbLength, track);
    int room = track - g.thumbLength;
    // A span of 0 means min is the only position, so the thumb stays at the start of the track and
    // nothing is divided by zero.
    g.thumbStart = arrow + (span > 0 ? static_cast<int>(static_cast<long long>(room) * (pos - min) / span) : 0);
  }
  return g;
}

// Turns distances along the bar into a rectangle in the coordinates of bar, so the caller's choice
// of screen, client or store coordinates carries through.
RECT BarGeometry::Part(int part) const {
  auto along = [&](int from, int to) {
    return vertical ? RECT{bar.left, bar.top + from, bar.right, bar.top + to}
                    : RECT{bar.left + from, bar.top, bar.left + to, bar.bottom};
  };
  int length = vertical ? bar.bottom - bar.top : bar.right - bar.left;
  int end = trackStart + trackLength;
  switch (part) {
    case kLineUp: return along(0, trackStart);
    case kLineDown: return along(end, length);
    case kThumb: return thumbLength ? along(thumbStart, thumbStart + thumbLength) : RECT{};
    // Without a thumb the track is split in the middle: the first half pages up and the rest pages
    // down.
    case kPageUp: return along(trackStart, thumbLength ? thumbStart : trackStart + trackLength / 2);
    default: return along(thumbLength ? thumbStart + thumbLength : trackStart + trackLength / 2, end);
  }
}

// PtInRect leaves out the right and bottom edges, so a point on the border of two parts belongs to
// the later one alone. Empty parts, such as a missing thumb, are never hit.
int BarGeometry::PartAt(POINT p) const {
  for (int part : {kLineUp, kLineDown, kThumb, kPageUp, kPageDown}) {
    RECT r = Part(part);
    if (PtInRect(&r, p)) return part;
  }
  return -1;
}

// Paints from back to front: the whole bar, the two end buttons, then the thumb. A disabled bar
// has grey arrows and no thumb.
void DrawBar(const BarGeometry& g, bool enabled, const std::function<void(const RECT&, int)>& fill) {
  fill(g.bar, COLOR_SCROLLBAR);
  auto face = [&](const RECT& r, bool pressed) {
    if (r.right <= r.left || r.bottom <= r.top) return;
    fill(r, COLOR_3DFACE);
    fill(RECT{r.left, r.top, r.right, r.top + 1}, pressed ? COLOR_3DSHADOW : COLOR_3DLIGHT);
    fill(RECT{r.left, r.top, r.left + 1, r.bottom}, pressed ? COLOR_3DSHADOW : COLOR_3DLIGHT);
    if (!pressed) {
      fill(RECT{r.left, r.bottom - 1, r.right, r.bottom}, COLOR_3DDKSHADOW);
      fill(RECT{r.right - 1, r.top, r.right, r.bottom}, COLOR_3DDKSHADOW);
      fill(RECT{r.left + 1, r.bottom - 2, r.right - 1, r.bottom - 1}, COLOR_3DSHADOW);
      fill(RECT{r.right - 2, r.top + 1, r.right - 1, r.bottom - 1}, COLOR_3DSHADOW);
    }
  };
  // The arrows: a small triangle on each end button.
  for (int part : {BarGeometry::kLineUp, BarGeometry::kLineDown}) {
    RECT r = g.Part(part);
    face(r, false);
    int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    int colour = enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT;
    for (int i = 0; i < 4; ++i) {
      // The triangle is four strips, each 2 * d + 1 across: 1, 3, 5, 7 for kLineUp, with the tip
      // first, and 7, 5, 3, 1 for kLineDown.
      int d = part == BarGeometry::kLineUp ? i : 3 - i;
      if (g.vertical) {
        fill(RECT{cx - d, cy - 2 + i, cx + d + 1, cy - 1 + i}, colour);
      } else {
        fill(RECT{cx - 2 + i, cy - d, cx - 1 + i, cy + d + 1}, colour);
      }
    }
  }
  if (enabled && g.thumbLength) face(g.Part(BarGeometry::kThumb), false);
}

// What a part sends when pressed.
WORD CodeOf(int part) {
  switch (part) {
    case BarGeometry::kLineUp: return SB_LINEUP;
    case BarGeometry::kLineDown: return SB_LINEDOWN;
    case BarGeometry::kPageUp: return SB_PAGEUP;
    case BarGeometry::kPageDown: return SB_PAGEDOWN;
    default: return SB_THUMBTRACK;
  }
}

// Returns only when the press is over. barScreenRect is asked again for each new geometry, because
// messages handled during the loop can move or resize the window.
void TrackScrollBar(HWND window, int bar, POINT screenPoint, const std::function<RECT()>& barScreenRect) {
  // A control reports to its parent and names itself in lParam; a window's own bar reports to the
  // window with lParam 0.
  HWND target = bar == SB_CTL ? GetParent(window) : window;
  UINT message =
      (bar == SB_VERT || (bar == SB_CTL && (GetWindowLong(window, GWL_STYLE) & SBS_VERT))) ? WM_VSCROLL : WM_HSCROLL;
  bool vertical = message == WM_VSCROLL;
  LPARAM control = bar == SB_CTL ? reinterpret_cast<LPARAM>(window) : 0;
  auto geometry = [&] {
    BarState s = ReadBar(window, bar);
    return GeometryOf(barScreenRect(), vertical, s.min, s.max, s.page, s.pos);
  };
  auto send = [&](WORD code, int pos) {
    // The message carries only 16 bits of the position: 70000 arrives as 4464. A receiver with a
    // larger range gets the full value from GetScrollInfo with SIF_TRACKPOS.
    if (target) SendMessage(target, message, MAKEWPARAM(code, static_cast<WORD>(pos)), control);
  };
  BarState start = ReadBar(window, bar);
  if (start.disabledArrows == ESB_DISABLE_BOTH || start.max < start.min) return;
  BarGeometry g = geometry();
  int part = g.PartAt(screenPoint);
  if (part < 0) return;
  int grab = 0;  // where on the thumb it was taken
  if (part == BarGeometry::kThumb) {
    // Keeps the distance from the thumb's start to the mouse, so the thumb does not jump when it
    // is taken: pressed at 97 with the thumb at 92, grab is 5.
    grab = (vertical ? screenPoint.y : screenPoint.x) - (vertical ? g.bar.top : g.bar.left) - g.thumbStart;
    // While tracking is set, drawing and SIF_TRACKPOS use trackPos instead of pos. It starts at
    // pos, so a click without movement ends at the current position.
    ChangeBar(window, bar, [&](BarState& s) {
      s.tracking = true;
      s.trackPos = s.pos;
    });
  } else {
    // The first step goes out at once, so a click shorter than the repeat delay still scrolls.
    send(CodeOf(part), 0);
  }
  SetCapture(window);
  // Held down, an arrow or the track repeats: first after 400 ms, then every 50 ms.
  UINT_PTR timer = part == BarGeometry::kThumb ? 0 : SetTimer(nullptr, 0, 400, nullptr);
  POINT mouse = screenPoint;
  MSG m;
  // Losing the capture ends the loop too, for instance when a handler of the sent messages gives
  // it to another window.
  while (GetCapture() == window) {
    if (!GetMessage(&m, nullptr, 0, 0)) {
      // GetMessage has taken WM_QUIT off the queue; it is posted again with its exit code so that
      // the outer message loop also ends.
      PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    if (m.message == WM_LBUTTONUP) break;
    if (m.message == WM_MOUSEMOVE || m.message == WM_NCMOUSEMOVE) {
      mouse = m.pt;
      // For an arrow or the track only the mouse position is kept, for the timer to test.
      if (part != BarGeometry::kThumb) continue;
      // Geometry and state are read anew, since the receiver may have changed the range or page in
      // answer to an earlier message.
      BarGeometry now = geometry();
      BarState s = ReadBar(window, bar);
      int room = now.trackLength - now.thumbLength;
      int at = (vertical ? mouse.y - now.bar.top : mouse.x - now.bar.left) - grab - now.trackStart;
      int span = MaxPos(s) - s.min;
      // The reverse of GeometryOf, rounded to the nearest position: with room 152 and span 90, 77
      // pixels along the track give (77 * 90 + 76) / 152 = 46. Clamping to the room holds the
      // thumb at an end when the mouse goes past it.
      int pos = room > 0
                    ? s.min + static_cast<int>(
                                  (static_cast<long long>(std::max(0, std::min(at, room))) * span + room / 2) / room)
                    : s.min;
      // Mouse moves that stay within one position send nothing.
      if (pos != s.trackPos) {
        ChangeBar(window, bar, [&](BarState& b) { b.trackPos = pos; });
        send(SB_THUMBTRACK, pos);
      }
      continue;
    }
    if (m.message == WM_TIMER && m.hwnd == nullptr && m.wParam == timer) {
      // Setting the same timer again replaces the first wait of 400 ms with the repeat period.
      SetTimer(nullptr, timer, 50, nullptr);
      BarGeometry now = geometry();
      // Sliding off the part only pauses the repeat: the timer runs on, and scrolling resumes when
      // the mouse comes back.
      int under = now.PartAt(mouse);
      if (under == part) send(CodeOf(part), 0);  // the track stops once the thumb reaches the mouse
      continue;
    }
    if (m.message == WM_KEYDOWN && m.wParam == static_cast<WPARAM>(VK_ESCAPE)) break;
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
  if (timer) KillTimer(nullptr, timer);
  if (GetCapture() == window) ReleaseCapture();
  if (part == BarGeometry::kThumb) {
    int pos = ReadBar(window, bar).trackPos;
    // Sent before tracking is cleared, so the receiver can still fetch the full position through
    // SIF_TRACKPOS.
    send(SB_THUMBPOSITION, pos);
    ChangeBar(window, bar, [](BarState& s) { s.tracking = false; });
  }
  send(SB_ENDSCROLL, 0);
}

// Places the bar just outside the client area: the vertical one on its right, the horizontal one
// below. A window that is gone gives an empty rectangle, in which PartAt finds no part.
RECT WindowBarScreenRect(HWND window, int bar) {
  auto lock = LockUser();
  auto w = FindWindowLocked(window);
  if (!w) return RECT{};
  POINT o = ClientScreenOrigin(w.get());
  RECT c{o.x, o.y, o.x + 0, o.y + 0};
  RECT insets = InsetsOf(*w);
  c.right = o.x + Width(w->rect) - insets.left - insets.right;
  c.bottom = o.y + Height(w->rect) - insets.top - insets.bottom;
  if (bar == SB_VERT) return RECT{c.right, c.top, c.right + GetSystemMetrics(SM_CXVSCROLL), c.bottom};
  return RECT{c.left, c.bottom, c.right, c.bottom + GetSystemMetrics(SM_CYHSCROLL)};
}

void TrackWindowScrollBar(HWND window, int bar, POINT screenPoint) {
  TrackScrollBar(window, bar, screenPoint, [&] { return WindowBarScreenRect(window, bar); });
}

void DrawWindowScrollBarsLocked(Window& w, Window& top, const RECT& client, const std::vector<RECT>& clip) {
  // Each rectangle is cut against the clip list, so only the window's visible pieces are painted
  // into the shared top-level store.
  auto fill = [&](const RECT& r, int colour) {
    for (const RECT& c : clip) {
      RECT part;
      if (Intersect(r, c, part)) top.store.Fill(part, PixelOf(GetSysColor(colour)));
    }
  };
  bool enabled = !(w.style & WS_DISABLED);
  for (int bar : {SB_VERT, SB_HORZ}) {
    if (!(w.style & (bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL))) continue;
    RECT r = bar == SB_VERT
                 ? RECT{client.right, client.top, client.right + GetSystemMetrics(SM_CXVSCROLL), client.bottom}
                 : RECT{client.left, client.bottom, client.right, client.bottom + GetSystemMetrics(SM_CYHSCROLL)};
    BarState s = ReadBar(w.handle, bar);
    // During a drag the thumb is drawn at trackPos, so it follows the mouse even if the receiver
    // has not set the position.
    BarGeometry g = GeometryOf(r, bar == SB_VERT, s.min, s.max, s.page, s.tracking ? s.trackPos : s.pos);
    DrawBar(g, enabled && s.disabledArrows != ESB_DISABLE_BOTH, fill);
  }
  // With both bars shown, the square where they would meet belongs to neither and is filled
  // separately.
  if ((w.style & WS_VSCROLL) && (w.style & WS_HSCROLL)) {
    fill(RECT{client.right, client.bottom, client.right + GetSystemMetrics(SM_CXVSCROLL),
              client.bottom + GetSystemMetrics(SM_CYHSCROLL)},
         COLOR_3DFACE);
  }
}

namespace controls {
namespace {

struct ScrollControl {
  bool focused = false;
};

// Works in client coordinates for painting; the mouse path passes a screen rectangle to
// TrackScrollBar instead.
BarGeometry ControlGeometry(HWND w, const BarState& s) {
  RECT r;
  GetClientRect(w, &r);
  return GeometryOf(r, (GetWindowLong(w, GWL_STYLE) & SBS_VERT) != 0, s.min, s.max, s.page,
                    s.tracking ? s.trackPos : s.pos);
}

}  // namespace

LRESULT ScrollBarProc(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE:
      MakeState<ScrollControl>(w);
      // A control starts with the empty range 0 to 0, unlike the bars of windows, which read as 0
      // to 100 until set.
      ChangeBar(w, SB_CTL, [](BarState& s) { s = BarState{0, 0, 0, 0}; });
      return DefWindowProc(w, message, wParam, lParam);
    case WM_NCDESTROY:
      FreeState<ScrollControl>(w);
      {
        // The entry goes at once rather than waiting for the sweep in ForgetDestroyedBars.
        std::lock_guard<std::mutex> lock(BarsMutex());
        Bars().erase({w, SB_CTL});
      }
      return DefWindowProc(w, message, wParam, lParam);
    // DrawBar fills the whole bar, so erasing first would only add flicker.
    case WM_ERASEBKGND: return TRUE;
    case WM_PAINT:
      return PaintControl(w, [&](HDC dc) {
        BarState s = ReadBar(w, SB_CTL);
        DrawBar(ControlGeometry(w, s), IsWindowEnabled(w) && s.disabledArrows != ESB_DISABLE_BOTH,
                [&](const RECT& r, int colour) { FillSysColour(dc, r, colour); });
      });
    case WM_LBUTTONDOWN:
    // The second press of a double click arrives as its own message; handled the same way, quick
    // clicks each scroll.
    case WM_LBUTTONDBLCLK: {
      if (GetWindowLong(w, GWL_STYLE) & WS_TABSTOP) SetFocus(w);
      POINT p{static_cast<SHORT>(LOWORD(static_cast<WPARAM>(lParam))),
              static_cast<SHORT>(HIWORD(static_cast<WPARAM>(lParam)))};
      ClientToScreen(w, &p);
      TrackScrollBar(w, SB_CTL, p, [w] {
        RECT r;
        GetClientRect(w, &r);
        // The rectangle is mapped as two points, which puts it in the same screen coordinates as
        // p.
        MapWindowPoints(w, nullptr, reinterpret_cast<POINT*>(&r), 2);
        return r;
      });
      return 0;
    }
    // Keys only send the request, closed by SB_ENDSCROLL as after a mouse press; the parent sets
    // the new position. Both pairs of arrow keys work whichever way the bar runs.
    case WM_KEYDOWN: {
      bool vertical = (GetWindowLong(w, GWL_STYLE) & SBS_VERT) != 0;
      WORD code;
      switch (static_cast<int>(wParam)) {
        case VK_UP:
        case VK_LEFT: code = SB_LINEUP; break;
        case VK_DOWN:
        case VK_RIGHT: code = SB_LINEDOWN; break;
        case VK_PRIOR: code = SB_PAGEUP; break;
        case VK_NEXT: code = SB_PAGEDOWN; break;
        case VK_HOME: code = SB_TOP; break;
        case VK_END: code = SB_BOTTOM; break;
        default: return 0;
      }
      if (HWND parent = GetParent(w)) {
        SendMessage(parent, vertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, 0), reinterpret_cast<LPARAM>(w));
        SendMessage(parent, vertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0),
                    reinterpret_cast<LPARAM>(w));
      }
      return 0;
    }
    // Asks the dialog code for the arrow keys, which would otherwise move the focus between
    // controls.
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_ENABLE: InvalidateRect(w, nullptr, FALSE); return 0;
    case SBM_SETPOS: {
      SCROLLINFO si{sizeof si, SIF_POS, 0, 0, 0, static_cast<int>(wParam), 0};
      BarState old = ReadBar(w, SB_CTL);
      SetScrollInfo(w, SB_CTL, &si, static_cast<BOOL>(lParam));
      return old.pos;
    }
    case SBM_GETPOS: return ReadBar(w, SB_CTL).pos;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
      SCROLLINFO si{sizeof si, SIF_RANGE, static_cast<int>(wParam), static_cast<int>(lParam), 0, 0, 0};
      SetScrollInfo(w, SB_CTL, &si, message == SBM_SETRANGEREDRAW);
      return ReadBar(w, SB_CTL).pos;
    }
    case SBM_GETRANGE: {
      BarState s = ReadBar(w, SB_CTL);
      if (wParam) *reinterpret_cast<int*>(wParam) = s.min;
      if (lParam) *reinterpret_cast<int*>(lParam) = s.max;
      return 0;
    }
    case SBM_SETSCROLLINFO:
      return SetScrollInfo(w, SB_CTL, reinterpret_cast<LPCSCROLLINFO>(lParam), static_cast<BOOL>(wParam));
    case SBM_GETSCROLLINFO: return GetScrollInfo(w, SB_CTL, reinterpret_cast<LPSCROLLINFO>(lParam));
    default: break;
  }
  return DefWindowProc(w, message, wParam, lParam);
}

}  // namespace controls
}  // namespace platform

// Applies the fields named in fMask and returns the position after clamping, or 0 when the
// arguments are refused; SB_BOTH is among those, as one entry is changed per call. The clamp runs
// even if only the range or page changed: range 0 to 99 with page 10 pulls a position of 95 back
// to 90.
int SetScrollInfo(HWND window, int bar, LPCSCROLLINFO info, BOOL redraw) {
  if (!info || !IsWindow(window) || bar < SB_HORZ || bar > SB_CTL) return 0;
  int pos = 0;
  platform::ChangeBar(window, bar, [&](platform::BarState& s) {
    if (info->fMask & SIF_RANGE) {
      s.min = info->nMin;
      s.max = info->nMax;
    }
    // The range comes first because the page is limited by it: with 0 to 9 a page of 50 is stored
    // as 10, and with an empty range as 0.
    if (info->fMask & SIF_PAGE) s.page = std::min<UINT>(info->nPage, static_cast<UINT>(std::max(0, s.max - s.min + 1)));
    if (info->fMask & SIF_POS) s.pos = info->nPos;
    platform::Clamp(s);
    pos = s.pos;
  });
  // Redrawing waits until ChangeBar has released the table's lock, which painting takes again.
  if (redraw) platform::Redraw(window, bar);
  return pos;
}

// Writes only the fields asked for and leaves the others as the caller had them. Outside a drag
// the track position equals the position.
BOOL GetScrollInfo(HWND window, int bar, LPSCROLLINFO info) {
  if (!info || !IsWindow(window)) return FALSE;
  platform::BarState s = platform::ReadBar(window, bar);
  if (info->fMask & SIF_RANGE) {
    info->nMin = s.min;
    info->nMax = s.max;
  }
  if (info->fMask & SIF_PAGE) info->nPage = s.page;
  if (info->fMask & SIF_POS) info->nPos = s.pos;
  if (info->fMask & SIF_TRACKPOS) info->nTrackPos = s.tracking ? s.trackPos : s.pos;
  return TRUE;
}

int SetScrollPos(HWND window, int bar, int position, BOOL redraw) {
  int old = platform::ReadBar(window, bar).pos;
  SCROLLINFO si{sizeof si, SIF_POS, 0, 0, 0, position, 0};
  SetScrollInfo(window, bar, &si, redraw);
  return old;
}

int GetScrollPos(HWND window, int bar) { return platform::ReadBar(window, bar).pos; }

BOOL SetScrollRange(HWND window, int bar, int minimum, int maximum, BOOL redraw) {
  SCROLLINFO si{sizeof si, SIF_RANGE, minimum, maximum, 0, 0, 0};
  return IsWindow(window) && SetScrollInfo(window, bar, &si, redraw) >= minimum;
}

// Either pointer may be null. For a window that does not exist the defaults 0 and 100 are written
// and FALSE is returned.
BOOL GetScrollRange(HWND window, int bar, int* minimum, int* maximum) {
  platform::BarState s = platform::ReadBar(window, bar);
  if (minimum) *minimum = s.min;
  if (maximum) *maximum = s.max;
  return IsWindow(window);
}

BOOL ShowScrollBar(HWND window, int bar, BOOL show) {
  if (!IsWindow(window)) return FALSE;
  if (bar == SB_CTL) {
    // The control is a window of its own, so it is shown or hidden whole, without being activated.
    ShowWindow(window, show ? SW_SHOWNA : SW_HIDE);
    return TRUE;
  }
  DWORD bits = bar == SB_VERT ? WS_VSCROLL : bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL | WS_HSCROLL;
  DWORD style = static_cast<DWORD>(GetWindowLong(window, GWL_STYLE));
  DWORD next = show ? style | bits : style & ~bits;
  if (next != style) {
    SetWindowLong(window, GWL_STYLE, static_cast<LONG>(next));
    // The style alone does not move the client area; SWP_FRAMECHANGED has the frame worked out
    // again with or without the bar.
    SetWindowPos(window, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  }
  return TRUE;
}

BOOL EnableScrollBar(HWND window, int bar, UINT arrows) {
  if (!IsWindow(window)) return FALSE;
  for (int b : {SB_HORZ, SB_VERT, SB_CTL}) {
    // SB_BOTH means the two bars of a window and leaves the SB_CTL entry alone.
    if (b == bar || (bar == SB_BOTH && b != SB_CTL)) {
      platform::ChangeBar(window, b, [&](platform::BarState& s) { s.disabledArrows = arrows; });
      platform::Redraw(window, b);
    }
  }
  return TRUE;
}
