// The painting machinery: update rectangles, WM_PAINT, WM_ERASEBKGND and WM_NCPAINT, the plain
// frames the layer draws itself, and the hooks of the drawing layer.
#include <algorithm>

#include "user/drawing_hooks.h"
#include "user/controls/scroll_bar.h"
#include "user/window_manager.h"

namespace platform {
namespace {

// Read and replaced under the user lock. BeginPaint and EndPaint copy the table and call out after
// unlocking, but DefaultEraseBackground calls brushColor with the lock held, so that hook must not
// take the lock.
DrawingHooks g_hooks{AcquirePaintDc, ReleasePaintDc, BrushColour};

// The client area in its own coordinates, starting at 0, 0. Insets larger than the window give a
// size of 0 instead of a negative one: a width of 5 with insets of 4 and 4 becomes 0.
RECT ClientBounds(const Window& w) {
  RECT insets = InsetsOf(w);
  return RECT{0, 0, std::max<LONG>(0, Width(w.rect) - insets.left - insets.right),
              std::max<LONG>(0, Height(w.rect) - insets.top - insets.bottom)};
}

// Fills rect (store coordinates) of the window's top-level store within the clip rectangles.
void FillClipped(Window& top, const RECT& rect, COLORREF colour, const std::vector<RECT>& clip) {
  for (const RECT& c : clip) {
    RECT r;
    if (Intersect(rect, c, r)) top.store.Fill(r, PixelOf(colour));
  }
}

// Store coordinates start at the top-level window's corner, so adding its position gives screen
// coordinates. A hidden window adds nothing to the desktop's dirty area.
void MarkStoreDirtyLocked(Window& top, const RECT& storeRect) {
  if (!(top.style & WS_VISIBLE)) return;
  MarkDesktopDirtyLocked(Offset(storeRect, top.rect.left, top.rect.top));
}

// Recurses by itself because InvalidateLocked reaches children just below parents without
// WS_CLIPCHILDREN, and does not touch frames.
void InvalidateTreeLocked(Window& w) {
  InvalidateLocked(w, nullptr, true);
  InvalidateFrameLocked(w);
  for (Window* c : w.children) InvalidateTreeLocked(*c);
}

}  // namespace

void SetDrawingHooks(const DrawingHooks& hooks) {
  auto lock = LockUser();
  g_hooks = hooks;
}

// Adds a client rectangle, or the whole client area for null, to the window's update rectangle. A
// hidden window records nothing; OnGeometryChangedLocked invalidates it when it becomes visible.
void InvalidateLocked(Window& w, const RECT* clientRect, bool erase) {
  if (!IsVisibleLocked(&w) || w.life == Window::Life::kDestroyed) return;
  RECT bounds = ClientBounds(w);
  RECT r = bounds;
  if (clientRect && !Intersect(*clientRect, bounds, r)) return;
  if (Empty(r)) return;
  // There is one update rectangle, not a region: {0, 0, 10, 10} and {90, 90, 100, 100} together
  // become {0, 0, 100, 100}.
  w.update = Union(w.update, r);
  // Once an erase is asked for, a later call without one does not cancel it.
  w.erase = w.erase || erase;
  // A parent that does not clip its children paints over them: they paint again too.
  if (!(w.style & WS_CLIPCHILDREN)) {
    POINT origin = ClientScreenOrigin(&w);
    for (Window* c : w.children) {
      if (!(c->style & WS_VISIBLE)) continue;
      POINT co = ClientScreenOrigin(c);
      // Goes through screen coordinates to the child's own. With the parent's origin at (100, 100)
      // and the child's at (120, 130), {0, 0, 50, 50} becomes {-20, -30, 30, 20}, which the
      // recursive call clips to the child or drops when they do not meet.
      RECT inChild = Offset(r, origin.x - co.x, origin.y - co.y);
      InvalidateLocked(*c, &inChild, erase);
    }
  }
  NotifyWaiters();
}

void InvalidateFrameLocked(Window& w) {
  if (!IsVisibleLocked(&w)) return;
  RECT insets = InsetsOf(w);
  // Without insets there is no frame to draw, so ncPaint stays unset and no WM_NCPAINT is asked
  // for.
  if (insets.left == 0 && insets.top == 0 && insets.right == 0 && insets.bottom == 0) return;
  w.ncPaint = true;
  NotifyWaiters();
}

// Works out what to repaint after a move, resize, show or hide. A top-level window has a store of
// its own, while a child is drawn into its top-level window's store, so moving a child means
// repainting both its parent and itself.
void OnGeometryChangedLocked(Window& w, const RECT& oldScreen, bool wasVisible, bool sizeChanged, bool redraw) {
  bool visible = IsVisibleLocked(&w);
  if (IsTopLevel(w)) {
    // Top-level windows keep their pixels: moving one only composes the desktop again.
    if (wasVisible) MarkDesktopDirtyLocked(oldScreen);
    // The old and the new place are both marked, the one for what was uncovered and the other for
    // the window itself.
    if (visible) MarkDesktopDirtyLocked(WindowScreenRect(&w));
    if (visible && redraw && (!wasVisible || sizeChanged)) InvalidateTreeLocked(w);
    return;
  }
  if (!redraw) return;
  if (wasVisible && w.parent) {
    // The parent repaints where the child was, which takes the old screen rectangle into the
    // parent's client coordinates. This also happens when the child is now hidden.
    POINT po = ClientScreenOrigin(w.parent);
    RECT inParent = Offset(oldScreen, -po.x, -po.y);
    InvalidateLocked(*w.parent, &inParent, true);
  }
  if (visible) InvalidateTreeLocked(w);
}

void MarkDesktopDirtyLocked(const RECT& screenRect) {
  UserState& u = User();
  RECT r;
  // Clipping to the desktop keeps changes off the screen from growing the dirty rectangle.
  if (Intersect(screenRect, u.desktop->rect, r)) u.dirty = Union(u.dirty, r);
}

bool NeedsPaintLocked(const Window& w) { return w.ncPaint || !Empty(w.update); }

// Looks through the window tree, each window before its children, for the first one on queue q
// that needs painting. Parents come first because one that does not clip its children paints over
// them.
std::shared_ptr<Window> FindPaintLocked(const MessageQueue& q, HWND filter) {
  auto f = filter ? FindWindowLocked(filter) : nullptr;
  std::shared_ptr<Window> found;
  std::function<bool(Window*)> walk = [&](Window* w) {
    // A hidden or destroyed window ends the search of its whole branch.
    if (!(w->style & WS_VISIBLE) || w->life == Window::Life::kDestroyed) return false;
    if (w->queue.get() == &q && NeedsPaintLocked(*w) && (!f || IsDescendant(f.get(), w))) {
      // The tree holds raw pointers; the lookup gives the caller a shared pointer that keeps the
      // window alive.
      found = FindWindowLocked(w->handle);
      return true;
    }
    for (Window* c : w->children) {
      if (walk(c)) return true;
    }
    return false;
  };
  for (Window* top : User().desktop->children) {
    if (walk(top)) break;
  }
  return found;
}

// Draws the frame into the top-level window's store, from back to front: border, outline, caption,
// menu strip, scroll bars, sunken edge. Titles, boxes and menu texts are left to
// PaintNonClientParts.
void DrawFrameLocked(Window& w) {
  if (!IsVisibleLocked(&w)) return;
  Window* top = TopLevelOf(&w);
  RECT insets = InsetsOf(w);
  POINT o = StoreOffset(&w);
  RECT whole{o.x, o.y, o.x + Width(w.rect), o.y + Height(w.rect)};
  RECT client{whole.left + insets.left, whole.top + insets.top, whole.right - insets.right, whole.bottom - insets.bottom};
  std::vector<RECT> clip = VisibleStoreRects(&w, false);
  // With the client area taken out of the clip, the border can be filled as one whole rectangle
  // without touching the client's pixels.
  if (!Empty(client)) SubtractFrom(clip, client);
  if (clip.empty()) return;

  int edge = 0;
  COLORREF border = GetSysColor(COLOR_WINDOWFRAME);
  // These tests must keep the order used in FrameEdge, or the caption boxes would be placed for a
  // different edge width.
  if (w.style & WS_THICKFRAME) {
    edge = GetSystemMetrics(SM_CXFRAME);
    border = GetSysColor(w.activeLook ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER);
  } else if ((w.style & WS_DLGFRAME) || (w.exStyle & WS_EX_DLGMODALFRAME)) {
    edge = GetSystemMetrics(SM_CXFIXEDFRAME);
    border = GetSysColor(COLOR_BTNFACE);
  } else if (w.style & WS_BORDER) {
    edge = GetSystemMetrics(SM_CXBORDER);
  }
  FillClipped(*top, whole, border, clip);
  if (edge > 1) {
    // A dark outline around the frame.
    COLORREF dark = GetSysColor(COLOR_3DDKSHADOW);
    FillClipped(*top, RECT{whole.left, whole.top, whole.right, whole.top + 1}, dark, clip);
    FillClipped(*top, RECT{whole.left, whole.bottom - 1, whole.right, whole.bottom}, dark, clip);
    FillClipped(*top, RECT{whole.left, whole.top, whole.left + 1, whole.bottom}, dark, clip);
    FillClipped(*top, RECT{whole.right - 1, whole.top, whole.right, whole.bottom}, dark, clip);
  }
  int y = whole.top + edge;
  if ((w.style & WS_CAPTION) == WS_CAPTION) {
    int h = (w.exStyle & WS_EX_TOOLWINDOW) ? GetSystemMetrics(SM_CYSMCAPTION) : GetSystemMetrics(SM_CYCAPTION);
    if (w.style & WS_MINIMIZE) h = Height(whole) - 2 * edge;
    COLORREF caption = GetSysColor(w.activeLook ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    // The fill stops one row short of h, which leaves a line of border colour under the caption.
    // CaptionPartsOf leaves out the same row.
    FillClipped(*top, RECT{whole.left + edge, y, whole.right - edge, y + h - 1}, caption, clip);
    y += h;
  }
  if (w.menu && !(w.style & WS_CHILD) && !(w.style & WS_MINIMIZE)) {
    FillClipped(*top, RECT{whole.left + edge, y, whole.right - edge, y + GetSystemMetrics(SM_CYMENU)},
                GetSysColor(COLOR_MENU), clip);
  }
  DrawWindowScrollBarsLocked(w, *top, client, clip);
  if (w.exStyle & WS_EX_CLIENTEDGE) {
    int e = GetSystemMetrics(SM_CXEDGE);
    // The scroll bars lie outside the client rectangle but inside the sunken edge. With a client
    // of {10, 10, 100, 100}, an edge of 2 and a vertical bar 16 wide, the outer rectangle is {8,
    // 8, 118, 102}.
    RECT outer{client.left - e, client.top - e, client.right + e + ((w.style & WS_VSCROLL) ? GetSystemMetrics(SM_CXVSCROLL) : 0),
               client.bottom + e + ((w.style & WS_HSCROLL) ? GetSystemMetrics(SM_CYHSCROLL) : 0)};
    std::vector<RECT> ring{outer};
    // Cutting out the inside leaves just the ring, so the fill does not cover the scroll bars
    // drawn before it.
    SubtractFrom(ring, RECT{outer.left + e, outer.top + e, outer.right - e, outer.bottom - e});
    for (const RECT& r : ring) FillClipped(*top, r, GetSysColor(COLOR_BTNSHADOW), clip);
  }
  MarkStoreDirtyLocked(*top, whole);
}

// Fills the background straight into the store and returns 1, or returns 0 when nothing was
// erased, which BeginPaint reports to the caller as fErase.
LRESULT DefaultEraseBackground(HWND window) {
  auto lock = LockUser();
  auto w = FindWindowLocked(window);
  if (!w || !IsVisibleLocked(w.get())) return 0;
  std::uintptr_t brush = reinterpret_cast<std::uintptr_t>(w->cls->background);
  COLORREF colour;
  if (brush == 0) return 0;
  // A class background can be a system colour number plus one instead of a brush handle:
  // COLOR_WINDOW + 1 is 6 and gives colour 5. Larger values are taken as real brushes.
  if (brush <= COLOR_INFOBK + 1) {
    colour = GetSysColor(static_cast<int>(brush - 1));
  } else if (!g_hooks.brushColor || !g_hooks.brushColor(w->cls->background, &colour)) {
    return 0;
  }
  // BeginPaint and GetUpdateRect set paintRect before they send WM_ERASEBKGND, which limits the
  // fill to the area being painted. Outside them it is empty and the whole client area is filled.
  RECT area = Empty(w->paintRect) ? ClientBounds(*w) : w->paintRect;
  Window* top = TopLevelOf(w.get());
  POINT o = StoreOffset(w.get());
  RECT insets = InsetsOf(*w);
  RECT storeArea = Offset(area, o.x + insets.left, o.y + insets.top);
  FillClipped(*top, storeArea, colour, VisibleStoreRects(w.get(), true));
  MarkStoreDirtyLocked(*top, storeArea);
  return 1;
}

// Tells the drawing layer where a window's pixels lie in its top-level store, with the origin at
// the client area or at the window's corner. It returns false for an unknown window and for the
// desktop.
bool GetWindowDrawTarget(HWND window, bool client, WindowDrawTarget& target) {
  auto lock = LockUser();
  auto w = FindWindowLocked(window);
  if (!w || w.get() == User().desktop.get()) return false;
  Window* top = TopLevelOf(w.get());
  POINT o = StoreOffset(w.get());
  if (client) {
    RECT insets = InsetsOf(*w);
    o.x += insets.left;
    o.y += insets.top;
  }
  const bool visible = IsVisibleLocked(w.get());
  // A window not drawn on since it was made has no pixels to read, and takes none while hidden.
  if (!visible && top->store.pixels.empty()) {
    target = WindowDrawTarget{};
    return true;
  }
  target.pixels = top->store.Data();
  target.width = top->store.width;
  target.height = top->store.height;
  target.origin = o;
  // A hidden window gets an empty clip list: its pixels can be read, but no part of it is open to
  // drawing.
  target.clip = visible ? VisibleStoreRects(w.get(), client) : std::vector<RECT>{};
  return true;
}

void MarkWindowDrawn(HWND window, const RECT& storeRect) {
  auto lock = LockUser();
  auto w = FindWindowLocked(window);
  if (w && w.get() != User().desktop.get()) MarkStoreDirtyLocked(*TopLevelOf(w.get()), storeRect);
}

}  // namespace platform

using platform::LockUser;
using platform::User;
using platform::Window;

BOOL InvalidateRect(HWND window, LPCRECT rect, BOOL erase) {
  auto lock = LockUser();
  if (!window) {
    // A null window means every top-level window; rect and erase are then ignored, and whole
    // client areas are erased and repainted along with the frames.
    for (Window* top : User().desktop->children) {
      platform::InvalidateLocked(*top, nullptr, true);
      platform::InvalidateFrameLocked(*top);
    }
    return TRUE;
  }
  auto w = platform::FindWindowLocked(window);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  platform::InvalidateLocked(*w, rect, erase != FALSE);
  return TRUE;
}

// Takes rect, or everything for null, out of the update rectangle. What is left must still be one
// rectangle: from {0, 0, 100, 100}, validating {0, 0, 100, 40} leaves {0, 40, 100, 100}, while
// {20, 20, 50, 50} changes nothing. A pending frame paint is not affected.
BOOL ValidateRect(HWND window, LPCRECT rect) {
  auto lock = LockUser();
  auto w = platform::FindWindowLocked(window);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  RECT& u = w->update;
  if (!rect || (rect->left <= u.left && rect->top <= u.top && rect->right >= u.right && rect->bottom >= u.bottom)) {
    u = RECT{};
    w->erase = false;
    return TRUE;
  }
  // The update rectangle shrinks when the validated one covers a whole side of it.
  if (rect->left <= u.left && rect->right >= u.right) {
    if (rect->top <= u.top && rect->bottom > u.top) u.top = rect->bottom;
    else if (rect->bottom >= u.bottom && rect->top < u.bottom) u.bottom = rect->top;
  } else if (rect->top <= u.top && rect->bottom >= u.bottom) {
    if (rect->left <= u.left && rect->right > u.left) u.left = rect->right;
    else if (rect->right >= u.right && rect->left < u.right) u.right = rect->left;
  }
  if (platform::Empty(u)) u = RECT{}, w->erase = false;
  return TRUE;
}

// Paints the window and then its descendants at once, by sending messages instead of waiting for
// the queue. The state is copied under the lock and the messages go out after it is released,
// because window procedures take the lock themselves.
BOOL UpdateWindow(HWND window) {
  bool nc;
  bool paint;
  std::vector<HWND> children;
  {
    auto lock = LockUser();
    auto w = platform::FindWindowLocked(window);
    if (!w) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    bool visible = platform::IsVisibleLocked(w.get());
    nc = visible && w->ncPaint;
    // Cleared before the message goes out, so a frame invalidated by the handler is painted again
    // later. The update rectangle is left for BeginPaint to take.
    if (nc) w->ncPaint = false;
    paint = visible && !platform::Empty(w->update);
    for (Window* c : w->children) children.push_back(c->handle);
  }
  if (nc) SendMessage(window, WM_NCPAINT, 1, 0);
  if (paint) SendMessage(window, WM_PAINT, 0, 0);
  for (HWND c : children) {
    // The handles were copied earlier, and a paint handler may have destroyed some of these
    // windows since.
    if (IsWindow(c)) UpdateWindow(c);
  }
  return TRUE;
}

BOOL GetUpdateRect(HWND window, LPRECT rect, BOOL erase) {
  bool sendErase;
  BOOL has;
  {
    auto lock = LockUser();
    auto w = platform::FindWindowLocked(window);
    if (!w) {
      if (rect) *rect = RECT{};
      return FALSE;
    }
    if (rect) *rect = w->update;
    has = !platform::Empty(w->update);
    sendErase = erase && has && w->erase;
    if (sendErase) {
      // Clearing the flag keeps BeginPaint from erasing the same area a second time. The update
      // rectangle itself stays, so the window still gets its WM_PAINT.
      w->erase = false;
      w->paintRect = w->update;
    }
  }
  if (sendErase) {
    SendMessage(window, WM_ERASEBKGND, 0, 0);
    auto lock = LockUser();
    // The window is looked up again because the erase handler may have destroyed it.
    if (auto w = platform::FindWindowLocked(window)) w->paintRect = RECT{};
  }
  return has;
}

// Runs in a fixed order: frame, taking over the update rectangle, DC, background. The lock is
// released around the messages and the hook.
HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
  if (!paint) return nullptr;
  *paint = PAINTSTRUCT{};
  bool nc;
  bool erase;
  platform::DrawingHooks hooks;
  {
    auto lock = LockUser();
    auto w = platform::FindWindowLocked(window);
    if (!w) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    nc = w->ncPaint;
    w->ncPaint = false;
  }
  if (nc) SendMessage(window, WM_NCPAINT, 1, 0);
  {
    auto lock = LockUser();
    auto w = platform::FindWindowLocked(window);
    if (!w) return nullptr;
    // paintRect keeps the area for the erase and for EndPaint. The update rectangle is emptied
    // now, before drawing starts, so what is invalidated during the painting leads to another
    // WM_PAINT.
    w->paintRect = w->update;
    paint->rcPaint = w->update;
    erase = w->erase;
    w->update = RECT{};
    w->erase = false;
    hooks = platform::g_hooks;
  }
  HDC dc = hooks.acquirePaintDc ? hooks.acquirePaintDc(window, paint->rcPaint) : nullptr;
  paint->hdc = dc;
  // A non-zero answer means that the background was erased, so fErase becomes FALSE; TRUE leaves
  // the erasing to the caller.
  if (erase) paint->fErase = SendMessage(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
  return dc;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
  platform::DrawingHooks hooks;
  {
    auto lock = LockUser();
    auto w = platform::FindWindowLocked(window);
    hooks = platform::g_hooks;
    if (w) {
      Window* top = platform::TopLevelOf(w.get());
      POINT o = platform::StoreOffset(w.get());
      RECT insets = platform::InsetsOf(*w);
      // Marks the painted area for the desktop to compose. paintRect is in client coordinates, so
      // the window's place in the store and its insets are added.
      platform::MarkStoreDirtyLocked(*top, platform::Offset(w->paintRect, o.x + insets.left, o.y + insets.top));
      w->paintRect = RECT{};
    }
  }
  // The DC is released even when the window was destroyed during the painting.
  if (paint && paint->hdc && hooks.releasePaintDc) hooks.releasePaintDc(window, paint->hdc);
  return TRUE;
}
