// Window geometry: frames and client areas, z-order, showing, hiding, minimising and maximising,
// moving and sizing, and the conversion of coordinates.
#include <algorithm>

#include "user/controls/builtin_classes.h"
#include "user/window_manager.h"

namespace platform {

// RECTs here are half-open: right and bottom lie one past the last pixel, so a width is a plain
// difference. Neither function clamps, so an inverted rectangle gives a negative size.
int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }
// Inverted rectangles count as empty too, which lets Intersect compute its corners first and test
// for overlap afterwards.
bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }
RECT Offset(RECT r, int dx, int dy) { return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

// The new rectangle is built completely before it is assigned, so out may be the same object as a
// or b; VisibleStoreRects narrows its area in place that way. Rectangles that merely touch do not
// intersect, and out is then all zeros.
bool Intersect(const RECT& a, const RECT& b, RECT& out) {
  out = RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  if (Empty(out)) {
    out = RECT{};
    return false;
  }
  return true;
}

// An empty operand is left out of the bounds. Otherwise joining an all-zero rectangle with
// (50,50,60,60) would stretch the result to the origin.
RECT Union(const RECT& a, const RECT& b) {
  if (Empty(a)) return b;
  if (Empty(b)) return a;
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// Each rectangle that meets the cut is replaced by up to four pieces that do not overlap:
// full-width bands above and below, then the left and right remains between them. (0,0,10,10) less
// (2,3,6,7) gives (0,0,10,3), (0,7,10,10), (0,3,2,7) and (6,3,10,7). A rectangle wholly covered
// leaves nothing.
void SubtractFrom(std::vector<RECT>& rects, const RECT& cut) {
  std::vector<RECT> out;
  for (const RECT& r : rects) {
    RECT i;
    if (!Intersect(r, cut, i)) {
      out.push_back(r);
      continue;
    }
    if (r.top < i.top) out.push_back(RECT{r.left, r.top, r.right, i.top});
    if (i.bottom < r.bottom) out.push_back(RECT{r.left, i.bottom, r.right, r.bottom});
    if (r.left < i.left) out.push_back(RECT{r.left, i.top, i.left, i.bottom});
    if (i.right < r.right) out.push_back(RECT{i.right, i.top, r.right, i.bottom});
  }
  rects = std::move(out);
}

// Each side of the returned RECT is a thickness, not a coordinate. The border styles are
// exclusive, the thickest-frame style being tested first, while client and static edges, caption,
// menu and scroll bars add to whatever was chosen.
RECT NonClientInsets(DWORD style, DWORD exStyle, bool child, bool hasMenu) {
  int edge = 0;
  if (style & WS_THICKFRAME) {
    edge = GetSystemMetrics(SM_CXFRAME);
  } else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME)) {
    edge = GetSystemMetrics(SM_CXFIXEDFRAME);
  } else if (style & WS_BORDER) {
    edge = GetSystemMetrics(SM_CXBORDER);
  }
  if (exStyle & WS_EX_CLIENTEDGE) edge += GetSystemMetrics(SM_CXEDGE);
  if (exStyle & WS_EX_STATICEDGE) edge += GetSystemMetrics(SM_CXBORDER);
  RECT insets{edge, edge, edge, edge};
  // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so both bits must be compared; a plain
  // non-zero test would give a caption to a window that has only a border.
  if ((style & WS_CAPTION) == WS_CAPTION) {
    insets.top += (exStyle & WS_EX_TOOLWINDOW) ? GetSystemMetrics(SM_CYSMCAPTION) : GetSystemMetrics(SM_CYCAPTION);
  }
  if (hasMenu && !child) insets.top += GetSystemMetrics(SM_CYMENU);
  if (style & WS_VSCROLL) insets.right += GetSystemMetrics(SM_CXVSCROLL);
  if (style & WS_HSCROLL) insets.bottom += GetSystemMetrics(SM_CYHSCROLL);
  return insets;
}

RECT InsetsOf(const Window& w) {
  if (&w == User().desktop.get()) return RECT{};
  RECT insets = NonClientInsets(w.style, w.exStyle, (w.style & WS_CHILD) != 0, w.menu != nullptr);
  // The right and bottom insets are stretched until they use up the rest of the window, so the
  // client area comes out empty. With a 160 by 24 window and insets of 4 left and 22 top, right
  // becomes 156 and bottom 2.
  if (w.style & WS_MINIMIZE) {
    // A minimised window is its caption bar only.
    insets.bottom = std::max<LONG>(0, Height(w.rect) - insets.top);
    insets.right = std::max<LONG>(0, Width(w.rect) - insets.left);
  }
  return insets;
}

// Works with ClientScreenOrigin as a mutual recursion up the parent chain, because rect is
// relative to the parent's client area. A child at (10,10) in a top-level window at (100,50) with
// insets 4 left and 24 top lies at (114,84). The recursion ends at a top-level window, the desktop
// or null.
POINT WindowScreenOrigin(const Window* w) {
  if (!w || w == User().desktop.get()) return POINT{0, 0};
  if (!w->parent || w->parent == User().desktop.get()) return POINT{w->rect.left, w->rect.top};
  POINT p = ClientScreenOrigin(w->parent);
  return POINT{p.x + w->rect.left, p.y + w->rect.top};
}

POINT ClientScreenOrigin(const Window* w) {
  POINT p = WindowScreenOrigin(w);
  if (!w || w == User().desktop.get()) return p;
  RECT insets = InsetsOf(*w);
  return POINT{p.x + insets.left, p.y + insets.top};
}

// Unlike the two origin functions, this one needs a non-null window, since it reads the size from
// it.
RECT WindowScreenRect(const Window* w) {
  POINT p = WindowScreenOrigin(w);
  return RECT{p.x, p.y, p.x + Width(w->rect), p.y + Height(w->rect)};
}

// The store holds the whole top-level window, frame included, so the offset is taken between
// window corners, not client corners; for the top-level window itself it is (0,0).
POINT StoreOffset(const Window* w) {
  POINT p = WindowScreenOrigin(w);
  POINT top = WindowScreenOrigin(TopLevelOf(const_cast<Window*>(w)));
  return POINT{p.x - top.x, p.y - top.y};
}

std::vector<RECT> VisibleStoreRects(const Window* w, bool client) {
  // All clipping is done in store coordinates: screen rectangles are shifted by the top-level
  // window's origin. The area is first narrowed to one rectangle, and only then split by the
  // windows that cover it.
  Window* top = TopLevelOf(const_cast<Window*>(w));
  POINT topOrigin = WindowScreenOrigin(top);
  auto toStore = [&](const RECT& screen) { return Offset(screen, -topOrigin.x, -topOrigin.y); };
  RECT area = toStore(WindowScreenRect(w));
  if (client) {
    RECT insets = InsetsOf(*w);
    area = RECT{area.left + insets.left, area.top + insets.top, area.right - insets.right, area.bottom - insets.bottom};
  }
  // Inside every ancestor's client area, up to the top-level window's own rectangle.
  for (const Window* a = w->parent; a && a != User().desktop.get(); a = a->parent) {
    POINT o = ClientScreenOrigin(a);
    RECT insets = InsetsOf(*a);
    RECT ac = toStore(RECT{o.x, o.y, o.x + Width(a->rect) - insets.left - insets.right,
                           o.y + Height(a->rect) - insets.top - insets.bottom});
    if (!Intersect(area, ac, area)) return {};
  }
  // Drawing must also stay inside the pixels the store really has, whatever the window rectangles
  // say.
  if (!Intersect(area, RECT{0, 0, top->store.width, top->store.height}, area)) return {};
  std::vector<RECT> rects{area};
  // The walk goes up through the ancestors, since a sibling lying over a parent covers the child
  // as well. It stops before the top-level window: each of those has its own store, and their
  // overlap is settled when the desktop is composed.
  for (const Window* x = w; x && x != top; x = x->parent) {
    if (!(x->style & WS_CLIPSIBLINGS) || !x->parent) continue;
    for (const Window* s : x->parent->children) {
      if (s == x) break;  // the siblings above come first
      if (s->style & WS_VISIBLE) SubtractFrom(rects, toStore(WindowScreenRect(s)));
    }
  }
  // Children are cut out only for client drawing; the frame lies outside the area they are clipped
  // to.
  if (client && (w->style & WS_CLIPCHILDREN)) {
    for (const Window* c : w->children) {
      if (c->style & WS_VISIBLE) SubtractFrom(rects, toStore(WindowScreenRect(c)));
    }
  }
  return rects;
}

Window* HitWindowLocked(POINT point) {
  UserState& u = User();
  // The children list is in z-order, top first, so the first visible window containing the point
  // decides the result. A disabled top-level window is still returned; only disabled children are
  // passed over.
  for (Window* top : u.desktop->children) {
    if (!(top->style & WS_VISIBLE) || top->life == Window::Life::kDestroyed) continue;
    RECT r = WindowScreenRect(top);
    if (point.x < r.left || point.x >= r.right || point.y < r.top || point.y >= r.bottom) continue;
    Window* hit = top;
    // Down through the children under the point; disabled children pass the input to the parent.
    for (bool deeper = true; deeper;) {
      deeper = false;
      for (Window* c : hit->children) {
        if (!(c->style & WS_VISIBLE) || (c->style & WS_DISABLED) || c->life == Window::Life::kDestroyed) continue;
        // A child passed over here leaves the point to a sibling below it, or else to the parent.
        if (TransparentToMouseLocked(*c)) continue;
        RECT cr = WindowScreenRect(c);
        if (point.x >= cr.left && point.x < cr.right && point.y >= cr.top && point.y < cr.bottom) {
          hit = c;
          deeper = true;
          break;
        }
      }
    }
    return hit;
  }
  return nullptr;
}

void SendMinMaxInfo(HWND window, MINMAXINFO& info) {
  {
    // The defaults are computed in a block of their own so that the lock is let go before
    // WM_GETMINMAXINFO runs the window's procedure, which may change the limits through the
    // pointer.
    auto lock = LockUser();
    auto w = FindWindowLocked(window);
    RECT area = User().desktop->rect;
    RECT insets = w ? NonClientInsets(w->style & ~(WS_VSCROLL | WS_HSCROLL), w->exStyle, true, false) : RECT{};
    if (w && (w->style & WS_CHILD) && w->parent) {
      RECT pi = InsetsOf(*w->parent);
      area = RECT{0, 0, Width(w->parent->rect) - pi.left - pi.right, Height(w->parent->rect) - pi.top - pi.bottom};
    }
    // A maximised window puts its side borders just outside the area.
    int border = insets.left;
    // Whatever the caller had in info is overwritten. For an area of 800 by 600 and a border of 4,
    // the maximised size is 808 by 608 at (-4,-4).
    info = MINMAXINFO{};
    info.ptMaxSize = POINT{Width(area) + 2 * border, Height(area) + 2 * border};
    info.ptMaxPosition = POINT{-border, -border};
    info.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    info.ptMaxTrackSize = POINT{GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
  }
  if (IsWindow(window)) SendMessage(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
}

namespace {

// Moves w to its place among its siblings; owned windows stay above their owner.
void ReorderLocked(Window& w, HWND insertAfter) {
  // The steps depend on order: the topmost bit is settled first, w is taken out of the list, and
  // only then are positions looked up, as the erase invalidates iterators and the bit decides the
  // band.
  if (!w.parent) return;
  auto& list = w.parent->children;
  bool top = IsTopLevel(w);
  if (insertAfter == HWND_TOPMOST) w.exStyle |= WS_EX_TOPMOST;
  if (insertAfter == HWND_NOTOPMOST) w.exStyle &= ~WS_EX_TOPMOST;
  list.erase(std::remove(list.begin(), list.end(), &w), list.end());
  // Finds the highest place w may take. A top-level window without WS_EX_TOPMOST starts below the
  // leading topmost windows; children and topmost windows start at the very front.
  auto bandStart = [&] {
    auto at = list.begin();
    if (top && !(w.exStyle & WS_EX_TOPMOST)) {
      while (at != list.end() && ((*at)->exStyle & WS_EX_TOPMOST)) ++at;
    }
    return at;
  };
  if (insertAfter == HWND_BOTTOM) {
    list.push_back(&w);
  } else if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
    list.insert(bandStart(), &w);
  } else {
    // A handle that is not among the siblings, or is w's own, is not found, and w then goes to the
    // start of its band.
    auto it = std::find_if(list.begin(), list.end(), [&](Window* x) { return x->handle == insertAfter; });
    list.insert(it == list.end() ? bandStart() : it + 1, &w);
  }
  if (!top || insertAfter == HWND_BOTTOM) return;
  // The windows it owns come along, above it, keeping their order.
  std::vector<Window*> owned;
  for (Window* x : list) {
    if (x != &w && x->owner == &w) owned.push_back(x);
  }
  // With w moved to the front of [w, o1, A, o2], where w owns o1 and o2, the owned windows are
  // removed to leave [w, A] and put back as [o1, o2, w, A]. The position of w is searched again
  // because the erases shift it.
  for (Window* o : owned) list.erase(std::find(list.begin(), list.end(), o));
  auto at = std::find(list.begin(), list.end(), &w);
  list.insert(at, owned.begin(), owned.end());
}

WPARAM SizeKind(DWORD style) {
  if (style & WS_MINIMIZE) return SIZE_MINIMIZED;
  if (style & WS_MAXIMIZE) return SIZE_MAXIMIZED;
  return SIZE_RESTORED;
}

}  // namespace

}  // namespace platform

using platform::LockUser;
using platform::User;
using platform::Window;

// Works in two locked passes with WM_WINDOWPOSCHANGING sent between them, since procedures run
// without the lock. The second pass looks the window up again, as the procedure may have destroyed
// it, and applies pos as the procedure left it. Position and size are in the parent's client
// coordinates.
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  WINDOWPOS pos{window, insertAfter, x, y, cx, cy, flags};
  {
    auto lock = LockUser();
    auto w = platform::FindWindowLocked(window);
    if (!w || w.get() == User().desktop.get()) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    // Fields the caller told us to ignore are filled with the present values, so that the
    // procedure sees the real rectangle.
    if (flags & SWP_NOMOVE) pos.x = w->rect.left, pos.y = w->rect.top;
    if (flags & SWP_NOSIZE) pos.cx = platform::Width(w->rect), pos.cy = platform::Height(w->rect);
    pos.cx = std::max(pos.cx, 0);
    pos.cy = std::max(pos.cy, 0);
  }
  if (!(flags & SWP_NOSENDCHANGING)) SendMessage(window, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
  bool activate = false;
  bool hidden = false;
  {
    auto lock = LockUser();
    auto w = platform::FindWindowLocked(window);
    if (!w) return FALSE;
    // Decisions below use this copy. The bits later added to pos.flags are meant for
    // WM_WINDOWPOSCHANGED only.
    UINT f = pos.flags;
    // The old rectangle and visibility must be taken before anything is changed;
    // OnGeometryChangedLocked needs them to tell what was uncovered.
    RECT oldScreen = platform::WindowScreenRect(w.get());
    RECT old = w->rect;
    bool wasVisible = platform::IsVisibleLocked(w.get());
    RECT next = old;
    // The move keeps the size, and the size is then measured from the new corner. From
    // (10,10,110,60), a move to (20,30) gives (20,30,120,80), and a size of 50 by 40 then gives
    // (20,30,70,70).
    if (!(f & SWP_NOMOVE)) next = platform::Offset(next, pos.x - old.left, pos.y - old.top);
    if (!(f & SWP_NOSIZE)) next.right = next.left + pos.cx, next.bottom = next.top + pos.cy;
    bool moved = next.left != old.left || next.top != old.top;
    bool sized = platform::Width(next) != platform::Width(old) || platform::Height(next) != platform::Height(old);
    // A requested move or size that changes nothing is reported as not done, so
    // DefaultWindowPosChanged does not send a needless WM_MOVE or WM_SIZE.
    if (!moved) pos.flags |= SWP_NOMOVE;
    if (!sized) pos.flags |= SWP_NOSIZE;
    w->rect = next;
    if (!(f & SWP_NOZORDER)) platform::ReorderLocked(*w, pos.hwndInsertAfter);
    if (f & SWP_SHOWWINDOW) w->style |= WS_VISIBLE;
    if (f & SWP_HIDEWINDOW) w->style &= ~WS_VISIBLE;
    if (platform::IsTopLevel(*w) && sized) w->store.Resize(platform::Width(next), platform::Height(next));
    bool changed = moved || sized || !(f & SWP_NOZORDER) || (f & (SWP_SHOWWINDOW | SWP_HIDEWINDOW | SWP_FRAMECHANGED));
    if (changed) platform::OnGeometryChangedLocked(*w, oldScreen, wasVisible, sized || (f & SWP_FRAMECHANGED), !(f & SWP_NOREDRAW));
    hidden = wasVisible && !platform::IsVisibleLocked(w.get());
    activate = !(f & SWP_NOACTIVATE) && platform::IsTopLevel(*w) && (w->style & WS_VISIBLE) && !hidden;
  }
  // Capture and activation changes send messages, so they wait until the lock is released; the two
  // flags carry the decision out of the locked block.
  if (hidden) {
    platform::ReleaseCaptureOf(window);
    platform::ActivateNextWindow(window);
  }
  if (activate) platform::ActivateWindow(window, WA_ACTIVE);
  SendMessage(window, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
  return TRUE;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
  return SetWindowPos(window, nullptr, x, y, width, height,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

// Without SWP_NOACTIVATE this also activates a visible top-level window.
BOOL BringWindowToTop(HWND window) {
  return SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

namespace {

// Hides (show 0) or shows again the popups that the window owns, through WM_SHOWWINDOW.
void ShowOwnedPopupsForOwner(HWND owner, bool show) {
  // Handles are collected first and messaged after the lock is released, because the procedures
  // may change the desktop's list of children.
  std::vector<HWND> popups;
  {
    auto lock = LockUser();
    auto o = platform::FindWindowLocked(owner);
    if (!o || !platform::IsTopLevel(*o)) return;
    for (Window* w : User().desktop->children) {
      // On showing, only popups hidden by their owner are picked, so one the program hid itself
      // stays hidden. The hiding and the hiddenByOwner flag are handled in DefaultShowWindow.
      if (w->owner != o.get() || w->life != Window::Life::kLive) continue;
      if (show ? w->hiddenByOwner : (w->style & WS_VISIBLE) != 0) popups.push_back(w->handle);
    }
  }
  for (HWND p : popups) {
    SendMessage(p, WM_SHOWWINDOW, show ? TRUE : FALSE, show ? SW_PARENTOPENING : SW_PARENTCLOSING);
  }
}

// The style must change before SetWindowPos: DefaultWindowPosChanging skips the track limits for
// minimised and maximised windows, and DefaultWindowPosChanged reads the style for the WM_SIZE
// kind. SWP_FRAMECHANGED makes that WM_SIZE go out even if the size stays the same.
void SetState(HWND window, DWORD set, DWORD clear, const RECT& rect, bool activate) {
  {
    auto lock = LockUser();
    auto w = platform::FindWindowLocked(window);
    if (!w) return;
    w->style = (w->style & ~clear) | set;
    platform::InvalidateFrameLocked(*w);
  }
  UINT flags = SWP_NOZORDER | SWP_FRAMECHANGED | (activate ? 0 : SWP_NOACTIVATE);
  SetWindowPos(window, nullptr, rect.left, rect.top, platform::Width(rect), platform::Height(rect), flags);
}

void Minimize(HWND window, bool activate) {
  RECT iconRect;
  bool wasMinimized;
  {
    auto lock = LockUser();
    auto w = platform::FindWindowLocked(window);
    if (!w) return;
    wasMinimized = (w->style & WS_MINIMIZE) != 0;
    if (!wasMinimized) {
      // A maximised window's rect is not the one to return to, so normal is left alone and only
      // the fact of being maximised is remembered.
      w->restoreMaximized = (w->style & WS_MAXIMIZE) != 0;
      if (!w->restoreMaximized) w->normal = w->rect;
    }
    // Minimised windows line up along the bottom of their parent's client area.
    RECT area = User().desktop->rect;
    if ((w->style & WS_CHILD) && w->parent) {
      RECT pi = platform::InsetsOf(*w->parent);
      area = RECT{0, 0, platform::Width(w->parent->rect) - pi.left - pi.right,
                  platform::Height(w->parent->rect) - pi.top - pi.bottom};
    }
    int cx = GetSystemMetrics(SM_CXMINIMIZED);
    int cy = GetSystemMetrics(SM_CYMINIMIZED);
    // The slot number is the count of other minimised siblings. With two of them, a 160 by 24 bar
    // and an area 600 high, the rectangle is (320,576,480,600).
    int slot = 0;
    for (Window* s : w->parent->children) {
      if (s != w.get() && (s->style & WS_MINIMIZE)) ++slot;
    }
    iconRect = RECT{slot * cx, area.bottom - cy, slot * cx + cx, area.bottom};
  }
  if (wasMinimized) return;
  ShowOwnedPopupsForOwner(window, false);
  // Activation is held back during the change of state and decided just below: either this window
  // is activated, or another one takes over.
  SetState(window, WS_MINIMIZE, WS_MAXIMIZE, iconRect, false);
  if (activate) {
    platform::ActivateWindow(window, WA_ACTIVE);
  } else {
    platform::ActivateNextWindow(window);
  }
}

void Maximize(HWND window, bool activate) {
  bool wasMinimized;
  {
    auto lock = LockUser();
    auto w = platform::FindWindowLocked(window);
    if (!w || (w->style & WS_MAXIMIZE)) return;
    wasMinimized = (w->style & WS_MINIMIZE) != 0;
    if (!wasMinimized) w->normal = w->rect;
  }
  // The lock is free here, as SendMinMaxInfo takes it and then calls the window's procedure, which
  // may choose another position or size.
  MINMAXINFO info;
  platform::SendMinMaxInfo(window, info);
  RECT r{info.ptMaxPosition.x, info.ptMaxPosition.y, info.ptMaxPosition.x + info.ptMaxSize.x,
         info.ptMaxPosition.y + info.ptMaxSize.y};
  SetState(window, WS_MAXIMIZE, WS_MINIMIZE, r, activate);
  if (wasMinimized) ShowOwnedPopupsForOwner(window, true);
}

void Restore(HWND window, bool activate) {
  bool wasMinimized;
  bool toMaximized;
  RECT normal;
  {
    auto lock = LockUser();
    auto w = platform::FindWindowLocked(window);
    if (!w || !(w->style & (WS_MINIMIZE | WS_MAXIMIZE))) return;
    wasMinimized = (w->style & WS_MINIMIZE) != 0;
    // A window that was maximised when it was minimised returns to maximised, not to its normal
    // rectangle.
    toMaximized = wasMinimized && w->restoreMaximized;
    normal = w->normal;
  }
  if (toMaximized) {
    {
      auto lock = LockUser();
      if (auto w = platform::FindWindowLocked(window)) w->style &= ~WS_MINIMIZE;
    }
    Maximize(window, activate);
    ShowOwnedPopupsForOwner(window, true);
    return;
  }
  SetState(window, 0, WS_MINIMIZE | WS_MAXIMIZE, normal, activate);
  if (wasMinimized) ShowOwnedPopupsForOwner(window, true);
}

}  // namespace

// The result tells whether WS_VISIBLE was set before the call, not whether the command worked.
BOOL ShowWindow(HWND window, int command) {
  bool wasVisible;
  bool child;
  {
    auto lock = LockUser();
    auto w = platform::FindWindowLocked(window);
    if (!w) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    wasVisible = (w->style & WS_VISIBLE) != 0;
    child = (w->style & WS_CHILD) != 0;
    // A direct command to show ends the hiding by the owner, so restoring the owner later no
    // longer touches this popup.
    if (command != SW_HIDE) w->hiddenByOwner = false;
  }
  // WM_SHOWWINDOW goes out only when the window was hidden. Its lParam of 0 tells it apart from
  // the owner's messages, so DefaultShowWindow ignores it. Children are neither raised nor
  // activated.
  auto show = [&](bool activate) {
    if (!wasVisible) SendMessage(window, WM_SHOWWINDOW, TRUE, 0);
    UINT flags = SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE;
    if (!activate || child) flags |= SWP_NOACTIVATE | SWP_NOZORDER;
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, flags);
  };
  switch (command) {
    case SW_HIDE:
      if (!wasVisible) return FALSE;
      SendMessage(window, WM_SHOWWINDOW, FALSE, 0);
      SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
      show(false);
      // Only SW_SHOWMINIMIZED activates the minimised window; the other two commands pass the
      // activation on to another window.
      Minimize(window, command == SW_SHOWMINIMIZED);
      break;
    case SW_SHOWMAXIMIZED:
      show(true);
      Maximize(window, true);
      break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWDEFAULT:
      show(true);
      // Does nothing for a window that is neither minimised nor maximised, so these commands then
      // just show it.
      Restore(window, true);
      break;
    case SW_SHOWNOACTIVATE:
      show(false);
      Restore(window, false);
      break;
    case SW_SHOW:
      show(true);
      break;
    case SW_SHOWNA:
      show(false);
      break;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
  }
  return wasVisible;
}

BOOL GetWindowRect(HWND window, LPRECT rect) {
  auto lock = LockUser();
  auto w = platform::FindWindowLocked(window);
  if (!w || !rect) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  *rect = platform::WindowScreenRect(w.get());
  return TRUE;
}

BOOL GetClientRect(HWND window, LPRECT rect) {
  auto lock = LockUser();
  auto w = platform::FindWindowLocked(window);
  if (!w || !rect) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // The clamping below matters when the window is smaller than its own frame, which would
  // otherwise give a negative client size.
  RECT insets = platform::InsetsOf(*w);
  *rect = RECT{0, 0, std::max<LONG>(0, platform::Width(w->rect) - insets.left - insets.right),
               std::max<LONG>(0, platform::Height(w->rect) - insets.top - insets.bottom)};
  return TRUE;
}

BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle) {
  if (!rect) return FALSE;
  // Scroll bars are masked out, so a caller wanting them must add their room itself. With an edge
  // of 4 and a caption and menu of 20 each, (0,0,300,200) becomes (-4,-44,304,204).
  RECT insets = platform::NonClientInsets(style & ~(WS_VSCROLL | WS_HSCROLL), exStyle, (style & WS_CHILD) != 0, menu != FALSE);
  if (!(style & (WS_CHILD | WS_POPUP)) && (style & WS_CAPTION) != WS_CAPTION) {
    // An overlapped window always has a caption.
    insets = platform::NonClientInsets((style | WS_CAPTION) & ~(WS_VSCROLL | WS_HSCROLL), exStyle, false, menu != FALSE);
  }
  rect->left -= insets.left;
  rect->top -= insets.top;
  rect->right += insets.right;
  rect->bottom += insets.bottom;
  return TRUE;
}

BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) { return AdjustWindowRectEx(rect, style, menu, 0); }

// A null window stands for the screen, with origin (0,0). From a client origin of (100,50) to one
// of (30,20) the offset is (70,30), so (5,5) becomes (75,35). With null points, only the offset is
// returned.
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
  auto lock = LockUser();
  POINT a{0, 0}, b{0, 0};
  if (from) {
    auto w = platform::FindWindowLocked(from);
    if (!w) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    a = platform::ClientScreenOrigin(w.get());
  }
  if (to) {
    auto w = platform::FindWindowLocked(to);
    if (!w) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    b = platform::ClientScreenOrigin(w.get());
  }
  int dx = a.x - b.x;
  int dy = a.y - b.y;
  for (UINT i = 0; points && i < count; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
  // An offset of zero returns the same 0 as a failure, so the last error is cleared to let callers
  // tell them apart.
  SetLastError(ERROR_SUCCESS);
  return static_cast<int>(MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy)));
}

BOOL ClientToScreen(HWND window, LPPOINT point) {
  // The IsWindow test also stops a null window, which MapWindowPoints would take for the screen.
  if (!point || !IsWindow(window)) return FALSE;
  MapWindowPoints(window, nullptr, point, 1);
  return TRUE;
}

BOOL ScreenToClient(HWND window, LPPOINT point) {
  if (!point || !IsWindow(window)) return FALSE;
  MapWindowPoints(nullptr, window, point, 1);
  return TRUE;
}

HWND WindowFromPoint(POINT point) {
  auto lock = LockUser();
  Window* w = platform::HitWindowLocked(point);
  return w ? w->handle : nullptr;
}

HWND ChildWindowFromPoint(HWND parent, POINT point) {
  // Looks at direct children only and takes disabled ones too, unlike HitWindowLocked. The point
  // is in the parent's client coordinates and is moved to the screen for comparison.
  auto lock = LockUser();
  auto p = platform::FindWindowLocked(parent);
  if (!p) return nullptr;
  POINT o = platform::ClientScreenOrigin(p.get());
  POINT screen{point.x + o.x, point.y + o.y};
  for (Window* c : p->children) {
    if (!(c->style & WS_VISIBLE)) continue;
    RECT r = platform::WindowScreenRect(c);
    if (screen.x >= r.left && screen.x < r.right && screen.y >= r.top && screen.y < r.bottom) return c->handle;
  }
  RECT insets = platform::InsetsOf(*p);
  RECT client{0, 0, platform::Width(p->rect) - insets.left - insets.right, platform::Height(p->rect) - insets.top - insets.bottom};
  // The parent itself is the answer for a bare spot of its client area; a point outside that, even
  // on its frame, gives null.
  return PtInRect(&client, point) ? parent : nullptr;
}

namespace platform {

// The default handling of the position messages: the size limits, and WM_MOVE and WM_SIZE.
LRESULT DefaultWindowPosChanging(HWND window, WINDOWPOS* pos) {
  bool limit;
  {
    auto lock = LockUser();
    auto w = platform::FindWindowLocked(window);
    if (!w || !pos) return 0;
    // Limits apply to a real resize of a window with a sizing frame, or of one that is neither
    // popup nor child. Minimised and maximised windows are exempt, because their rectangles come
    // from the state and may lie outside the limits.
    limit = !(pos->flags & SWP_NOSIZE) && !(w->style & (WS_MINIMIZE | WS_MAXIMIZE)) &&
            ((w->style & WS_THICKFRAME) || !(w->style & (WS_POPUP | WS_CHILD)));
  }
  if (!limit) return 0;
  MINMAXINFO info;
  platform::SendMinMaxInfo(window, info);
  // std::clamp needs its upper bound not below the lower one, and the procedure may have written
  // limits that cross. With a minimum of 112 and a maximum of 100 the minimum wins, and cx becomes
  // 112.
  pos->cx = std::clamp<int>(pos->cx, info.ptMinTrackSize.x, std::max(info.ptMinTrackSize.x, info.ptMaxTrackSize.x));
  pos->cy = std::clamp<int>(pos->cy, info.ptMinTrackSize.y, std::max(info.ptMinTrackSize.y, info.ptMaxTrackSize.y));
  return 0;
}

LRESULT DefaultWindowPosChanged(HWND window, const WINDOWPOS* pos) {
  if (!pos) return 0;
  POINT origin;
  RECT client;
  WPARAM kind;
  {
    auto lock = LockUser();
    auto w = platform::FindWindowLocked(window);
    if (!w) return 0;
    POINT screen = platform::ClientScreenOrigin(w.get());
    POINT parent = w->parent == User().desktop.get() ? POINT{0, 0} : platform::ClientScreenOrigin(w->parent);
    // WM_MOVE carries the corner of the client area, not of the window, relative to the parent's
    // client area or, for a top-level window, to the screen.
    origin = POINT{screen.x - parent.x, screen.y - parent.y};
    kind = platform::SizeKind(w->style);
  }
  // Called after the block above has ended, because GetClientRect takes the same non-recursive
  // lock.
  GetClientRect(window, &client);
  if (!(pos->flags & SWP_NOMOVE)) {
    SendMessage(window, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(origin.x), static_cast<WORD>(origin.y)));
  }
  // A changed frame can alter the client area while the outer size stays, so it calls for WM_SIZE
  // as well.
  if (!(pos->flags & SWP_NOSIZE) || (pos->flags & SWP_FRAMECHANGED)) {
    SendMessage(window, WM_SIZE, kind, MAKELPARAM(static_cast<WORD>(client.right), static_cast<WORD>(client.bottom)));
  }
  return 0;
}

// WM_SHOWWINDOW from an owner that was minimised or restored.
LRESULT DefaultShowWindow(HWND window, WPARAM show, LPARAM reason) {
  // Other reasons need nothing here; ShowWindow, for one, follows its message with its own
  // SetWindowPos.
  if (reason != SW_PARENTCLOSING && reason != SW_PARENTOPENING) return 0;
  {
    auto lock = LockUser();
    auto w = platform::FindWindowLocked(window);
    if (!w || (w->style & WS_CHILD) || !w->owner) return 0;
    if (show) {
      // A popup not hidden by its owner is left as it is, and clearing the flag makes a repeated
      // message harmless.
      if (!w->hiddenByOwner) return 0;
      w->hiddenByOwner = false;
    } else {
      if (!(w->style & WS_VISIBLE)) return 0;
      w->hiddenByOwner = true;
    }
  }
  // SWP_NOACTIVATE and SWP_NOZORDER keep popups that follow their owner from taking the activation
  // or changing the z-order.
  SetWindowPos(window, nullptr, 0, 0, 0, 0,
               (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW) | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  return 0;
}

}  // namespace platform
