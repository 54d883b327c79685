// DefWindowProc: the default handling of every message.
#include <algorithm>
#include <cstring>
#include <functional>

#include "user/nonclient.h"
#include "user/controls/scroll_bar.h"
#include "user/window_manager.h"
#include "win/resource.h"
#include "win/text.h"

namespace platform {
namespace {

// Gives messages their default effect, mostly by turning one message into another. A mouse
// position becomes a hit code through HitTest, a press on that code starts a drag, a sizing, a
// menu or a scroll, or becomes a WM_SYSCOMMAND, and that in turn shows, closes or opens the menus
// of the window. Keys with Alt reach the same WM_SYSCOMMAND through the top-level window. Window
// data is read under LockUser, and the lock is let go before another window's procedure is called.
LRESULT HitTest(HWND window, POINT p) {
  auto lock = LockUser();
  auto w = FindWindowLocked(window);
  if (!w) return HTNOWHERE;
  RECT r = WindowScreenRect(w.get());
  if (!PtInRect(&r, p)) return HTNOWHERE;
  // A minimised window has no client area or sizing border to hit, so all of it acts as the
  // caption.
  if (w->style & WS_MINIMIZE) return HTCAPTION;
  RECT insets = InsetsOf(*w);
  RECT client{r.left + insets.left, r.top + insets.top, r.right - insets.right, r.bottom - insets.bottom};
  if (PtInRect(&client, p)) return HTCLIENT;
  int edge = 0;
  if (w->style & WS_THICKFRAME) {
    edge = GetSystemMetrics(SM_CXFRAME);
    // Corners reach further along the border than it is thick, which makes them easier to catch.
    // With an edge of 4 and a caption of 18 the corner is 22: a point on the left border 10 below
    // the top gives HTTOPLEFT, one 30 below gives HTLEFT.
    int corner = GetSystemMetrics(SM_CYCAPTION) + edge;
    bool left = p.x < r.left + edge, right = p.x >= r.right - edge;
    bool top = p.y < r.top + edge, bottom = p.y >= r.bottom - edge;
    if (left || right || top || bottom) {
      bool nearTop = p.y < r.top + corner, nearBottom = p.y >= r.bottom - corner;
      bool nearLeft = p.x < r.left + corner, nearRight = p.x >= r.right - corner;
      if ((left && nearTop) || (top && nearLeft)) return HTTOPLEFT;
      if ((right && nearTop) || (top && nearRight)) return HTTOPRIGHT;
      if ((left && nearBottom) || (bottom && nearLeft)) return HTBOTTOMLEFT;
      if ((right && nearBottom) || (bottom && nearRight)) return HTBOTTOMRIGHT;
      return left ? HTLEFT : right ? HTRIGHT : top ? HTTOP : HTBOTTOM;
    }
  } else {
    if ((w->style & WS_DLGFRAME) || (w->exStyle & WS_EX_DLGMODALFRAME)) {
      edge = GetSystemMetrics(SM_CXFIXEDFRAME);
    } else if (w->style & WS_BORDER) {
      edge = GetSystemMetrics(SM_CXBORDER);
    }
    // Without any border edge is 0, and this can't be true for a point already known to lie in r.
    if (p.x < r.left + edge || p.x >= r.right - edge || p.y < r.top + edge || p.y >= r.bottom - edge) return HTBORDER;
  }
  // y moves down past each band in turn, so the order must be caption, then menu. With r.top 50,
  // an edge of 4 and a caption of 18, rows 54 to 71 are the caption and the menu bar starts at 72.
  int y = r.top + edge;
  if ((w->style & WS_CAPTION) == WS_CAPTION) {
    y += (w->exStyle & WS_EX_TOOLWINDOW) ? GetSystemMetrics(SM_CYSMCAPTION) : GetSystemMetrics(SM_CYCAPTION);
    if (p.y < y) return HTCAPTION;
  }
  if (w->menu && !(w->style & WS_CHILD)) {
    y += GetSystemMetrics(SM_CYMENU);
    if (p.y < y) return HTMENU;
  }
  // The scroll bars lie outside the client rectangle, beside its rows or below its columns. The
  // square where the two meet matches neither test and counts as border.
  if ((w->style & WS_VSCROLL) && p.x >= client.right && p.y >= client.top && p.y < client.bottom) return HTVSCROLL;
  if ((w->style & WS_HSCROLL) && p.y >= client.bottom && p.x >= client.left && p.x < client.right) return HTHSCROLL;
  return HTBORDER;
}

// The window's rectangle in its parent's client coordinates (the screen's for a top-level one).
RECT RectInParent(HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  // SetWindowPos, called by Place, takes a child's position in its parent's client coordinates, so
  // the rectangle has to start out in them too.
  HWND parent = (GetWindowLong(window, GWL_STYLE) & WS_CHILD) ? GetParent(window) : nullptr;
  if (parent) MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

void Place(HWND window, const RECT& r) {
  SetWindowPos(window, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Moves or sizes the window with the mouse until the button comes up: to gives the rectangle for
// the mouse's offset from where it was pressed; Escape puts the window back.
void TrackWithMouse(HWND window, POINT start, const std::function<RECT(const RECT&, int, int)>& to) {
  // Each move is worked out from this rectangle and the total offset, not from the last position,
  // so a size held at its limit doesn't drift when the mouse comes back.
  const RECT original = RectInParent(window);
  SendMessage(window, WM_ENTERSIZEMOVE, 0, 0);
  SetCapture(window);
  MSG m;
  // Losing the capture, as WM_CANCELMODE causes, also ends the tracking.
  while (GetCapture() == window) {
    if (!GetMessage(&m, nullptr, 0, 0)) {
      // This loop has taken the WM_QUIT, so it is posted again for the program's own message loop
      // to see.
      PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    if (m.message == WM_MOUSEMOVE && m.hwnd == window) {
      Place(window, to(original, m.pt.x - start.x, m.pt.y - start.y));
    } else if (m.message == WM_LBUTTONUP) {
      break;
    } else if (m.message == WM_KEYDOWN && m.wParam == static_cast<WPARAM>(VK_ESCAPE)) {
      Place(window, original);
      break;
    } else {
      // Other messages are still dispatched, so painting and timers go on during the drag.
      TranslateMessage(&m);
      DispatchMessage(&m);
    }
  }
  // If the capture has gone to another window meanwhile, it is left there.
  if (GetCapture() == window) ReleaseCapture();
  SendMessage(window, WM_EXITSIZEMOVE, 0, 0);
}

void DragByCaption(HWND window, POINT start) {
  TrackWithMouse(window, start, [](const RECT& r, int dx, int dy) { return Offset(r, dx, dy); });
}

// Sizes by the border or corner under hit, within the window's smallest and largest tracking size.
void SizeByBorder(HWND window, LRESULT hit, POINT start) {
  bool left = hit == HTLEFT || hit == HTTOPLEFT || hit == HTBOTTOMLEFT;
  bool right = hit == HTRIGHT || hit == HTTOPRIGHT || hit == HTBOTTOMRIGHT;
  bool top = hit == HTTOP || hit == HTTOPLEFT || hit == HTTOPRIGHT;
  bool bottom = hit == HTBOTTOM || hit == HTBOTTOMLEFT || hit == HTBOTTOMRIGHT;
  MINMAXINFO info;
  SendMinMaxInfo(window, info);
  TrackWithMouse(window, start, [&](const RECT& original, int dx, int dy) {
    auto width = [&](int w) { return std::clamp<int>(w, info.ptMinTrackSize.x, info.ptMaxTrackSize.x); };
    auto height = [&](int h) { return std::clamp<int>(h, info.ptMinTrackSize.y, info.ptMaxTrackSize.y); };
    RECT r = original;
    // The edge opposite the dragged one stays fixed, and the limit applies to the size, not to the
    // mouse. Take a window from 100 to 300 with a smallest width of 112: dragging its left edge by
    // 150 asks for 50, gets 112 and puts left at 188, with right still 300.
    if (right) r.right = r.left + width(original.right - original.left + dx);
    if (left) r.left = r.right - width(original.right - original.left - dx);
    if (bottom) r.bottom = r.top + height(original.bottom - original.top + dy);
    if (top) r.top = r.bottom - height(original.bottom - original.top - dy);
    return r;
  });
}

// A click on the menu bar's marks of a maximised document window: its system menu or a box.
bool ClickMaximisedChildBox(HWND frame, POINT screen) {
  MenuBarChildParts parts = MenuBarChildPartsOf(frame);
  if (!parts.child) return false;
  RECT r;
  GetWindowRect(frame, &r);
  // The parts are measured from the frame's top left corner, so the screen position is made
  // relative to it. When no part is hit the result is false, and the caller goes on to track the
  // menu bar.
  POINT p{screen.x - r.left, screen.y - r.top};
  if (PtInRect(&parts.icon, p)) {
    TrackSystemMenu(parts.child, POINT{r.left + parts.icon.left, r.top + parts.icon.bottom + 1});
  } else if (PtInRect(&parts.minimize, p)) {
    SendMessage(parts.child, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  } else if (PtInRect(&parts.restore, p)) {
    SendMessage(parts.child, WM_SYSCOMMAND, SC_RESTORE, 0);
  } else if (PtInRect(&parts.close, p)) {
    SendMessage(parts.child, WM_SYSCOMMAND, SC_CLOSE, 0);
  } else {
    return false;
  }
  return true;
}

// Alt pressed and released with no other key between opens the menu bar.
thread_local bool t_loneAlt = false;

// Below the system menu's mark (or the window's corner).
POINT SystemMenuPoint(HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  CaptionParts parts = CaptionPartsOf(window);
  return Empty(parts.icon) ? POINT{r.left, r.top} : POINT{r.left + parts.icon.left, r.top + parts.caption.bottom + 1};
}

LRESULT SetCursorDefault(HWND window, WPARAM wParam, LPARAM lParam) {
  HWND parent = nullptr;
  HCURSOR cursor = nullptr;
  {
    // Handle and cursor are copied out and the lock released at the end of this block, since the
    // SendMessage below runs the parent's procedure.
    auto lock = LockUser();
    auto w = FindWindowLocked(window);
    if (!w) return FALSE;
    if ((w->style & WS_CHILD) && w->parent) parent = w->parent->handle;
    cursor = w->cls->cursor;
  }
  // The parent has the first say.
  if (parent && SendMessage(parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
  // The code is signed: HTERROR is -2 and would not match as an unsigned 16-bit value.
  LRESULT code = static_cast<SHORT>(LOWORD(static_cast<WPARAM>(lParam)));
  if (code == HTCLIENT) {
    // With no class cursor the present cursor is left as it is, and FALSE tells a child that asked
    // that nothing was set.
    if (!cursor) return FALSE;
    SetCursor(cursor);
    return TRUE;
  }
  if (code == HTERROR) {
    UINT mouse = HIWORD(static_cast<WPARAM>(lParam));
    if (mouse == WM_LBUTTONDOWN || mouse == WM_RBUTTONDOWN || mouse == WM_MBUTTONDOWN) MessageBeep(0);
    return FALSE;
  }
  SetCursor(LoadCursor(nullptr, IDC_ARROW));
  return TRUE;
}

}  // namespace
}  // namespace platform

using platform::LockUser;

// Called directly by window procedures for whatever they don't handle. Messages without a case
// here return 0.
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE: {
      auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
      // A resource number in place of a name can't be read as text, so it is skipped. The TRUE
      // below lets creation go on.
      if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) {
        auto lock = LockUser();
        if (auto w = platform::FindWindowLocked(window)) w->text = cs->lpszName;
      }
      return TRUE;
    }
    case WM_SETTEXT: {
      auto lock = LockUser();
      auto w = platform::FindWindowLocked(window);
      if (!w) return FALSE;
      w->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
      // The text is drawn in the frame only where there is a caption, so other windows need no
      // redraw.
      if ((w->style & WS_CAPTION) == WS_CAPTION) platform::InvalidateFrameLocked(*w);
      return TRUE;
    }
    case WM_GETTEXT: {
      auto* out = reinterpret_cast<char*>(lParam);
      if (!out || wParam == 0) return 0;
      auto lock = LockUser();
      auto w = platform::FindWindowLocked(window);
      if (!w) {
        out[0] = '\0';
        return 0;
      }
      // wParam counts the terminator, so a buffer of 8 takes at most 7 bytes of text.
      // SjisPrefixLength is given that limit, and the copy and the closing zero both rely on its
      // result staying within it.
      size_t n = platform::SjisPrefixLength(w->text, static_cast<size_t>(wParam) - 1);
      std::memcpy(out, w->text.data(), n);
      out[n] = '\0';
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH: {
      auto lock = LockUser();
      auto w = platform::FindWindowLocked(window);
      return w ? static_cast<LRESULT>(w->text.size()) : 0;
    }
    case WM_NCHITTEST: {
      // The casts to SHORT keep negative screen positions: a low word of 0xFFF6 is -10, not 65526.
      POINT p{static_cast<SHORT>(LOWORD(static_cast<WPARAM>(lParam))), static_cast<SHORT>(HIWORD(static_cast<WPARAM>(lParam)))};
      // HitTest never gives HTSYSMENU, HTCLOSE, HTMINBUTTON or HTMAXBUTTON, which WM_NCLBUTTONDOWN
      // handles; RefineCaptionHit has the last word on the code.
      return platform::RefineCaptionHit(window, p, platform::HitTest(window, p));
    }
    case WM_NCPAINT: {
      {
        // DrawFrameLocked needs the lock, while PaintNonClientParts is called after this block has
        // released it.
        auto lock = LockUser();
        auto w = platform::FindWindowLocked(window);
        if (!w) return 0;
        platform::DrawFrameLocked(*w);
      }
      platform::PaintNonClientParts(window);
      return 0;
    }
    case WM_NCACTIVATE: {
      auto lock = LockUser();
      if (auto w = platform::FindWindowLocked(window)) {
        w->activeLook = wParam != FALSE;
        platform::InvalidateFrameLocked(*w);
      }
      return TRUE;
    }
    case WM_ERASEBKGND:
      return platform::DefaultEraseBackground(window);
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // Beginning and ending a paint marks the window as painted. Without it WM_PAINT would come
      // again and again.
      BeginPaint(window, &ps);
      EndPaint(window, &ps);
      return 0;
    }
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_QUERYENDSESSION:
      return TRUE;
    case WM_SETCURSOR:
      return platform::SetCursorDefault(window, wParam, lParam);
    case WM_MOUSEACTIVATE: {
      HWND parent = (GetWindowLong(window, GWL_STYLE) & WS_CHILD) ? GetParent(window) : nullptr;
      if (parent) {
        LRESULT r = SendMessage(parent, WM_MOUSEACTIVATE, wParam, lParam);
        // A parent that answers with something other than 0 decides for its child, for instance to
        // keep the window from being activated.
        if (r) return r;
      }
      return MA_ACTIVATE;
    }
    case WM_ACTIVATE:
      // The high word is set for a minimised window, which should not get the keyboard focus.
      if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) SetFocus(window);
      return 0;
    case WM_WINDOWPOSCHANGING:
      return platform::DefaultWindowPosChanging(window, reinterpret_cast<WINDOWPOS*>(lParam));
    case WM_WINDOWPOSCHANGED:
      return platform::DefaultWindowPosChanged(window, reinterpret_cast<const WINDOWPOS*>(lParam));
    case WM_SHOWWINDOW:
      return platform::DefaultShowWindow(window, wParam, lParam);
    case WM_SYSCOMMAND:
      // The low four bits of a system command are for internal use, so they are masked off: 0xF063
      // still counts as SC_CLOSE, 0xF060.
      switch (wParam & 0xFFF0) {
        case SC_MINIMIZE: ShowWindow(window, SW_MINIMIZE); break;
        case SC_MAXIMIZE: ShowWindow(window, SW_MAXIMIZE); break;
        case SC_RESTORE: ShowWindow(window, SW_RESTORE); break;
        // Closing goes through WM_CLOSE, so the window's own procedure can ask the user or refuse.
        case SC_CLOSE: SendMessage(window, WM_CLOSE, 0, 0); break;
        case SC_KEYMENU:
          // lParam is the character pressed with Alt. It is 0 when Alt alone or F10 opened the
          // menu bar.
          if (lParam == ' ') {
            platform::TrackSystemMenu(window, platform::SystemMenuPoint(window));
          } else {
            platform::TrackMenuBar(window, POINT{}, false, static_cast<int>(lParam));
          }
          break;
        default: break;
      }
      return 0;
    case WM_NCLBUTTONDOWN: {
      POINT p{static_cast<SHORT>(LOWORD(static_cast<WPARAM>(lParam))), static_cast<SHORT>(HIWORD(static_cast<WPARAM>(lParam)))};
      switch (static_cast<LRESULT>(wParam)) {
        case HTVSCROLL:
        case HTHSCROLL:
          platform::TrackWindowScrollBar(window, wParam == static_cast<WPARAM>(HTVSCROLL) ? SB_VERT : SB_HORZ, p);
          break;
        case HTCAPTION:
          if (!IsZoomed(window)) platform::DragByCaption(window, p);
          break;
        case HTMENU:
          // A maximised document window has its marks in the frame's menu bar, so they are tried
          // before the menu items.
          if (!platform::ClickMaximisedChildBox(window, p)) platform::TrackMenuBar(window, p, true, 0);
          break;
        case HTLEFT:
        case HTRIGHT:
        case HTTOP:
        case HTBOTTOM:
        case HTTOPLEFT:
        case HTTOPRIGHT:
        case HTBOTTOMLEFT:
        case HTBOTTOMRIGHT:
          // A maximised or minimised window has a size that the mouse must not change.
          if (!IsZoomed(window) && !IsIconic(window)) platform::SizeByBorder(window, static_cast<LRESULT>(wParam), p);
          break;
        case HTSYSMENU: platform::TrackSystemMenu(window, platform::SystemMenuPoint(window)); break;
        // The boxes send commands instead of acting themselves, so a window that handles
        // WM_SYSCOMMAND sees them too. The minimise and maximise boxes turn into restore when the
        // window is already in that state.
        case HTCLOSE: SendMessage(window, WM_SYSCOMMAND, SC_CLOSE, lParam); break;
        case HTMINBUTTON: SendMessage(window, WM_SYSCOMMAND, IsIconic(window) ? SC_RESTORE : SC_MINIMIZE, lParam); break;
        case HTMAXBUTTON: SendMessage(window, WM_SYSCOMMAND, IsZoomed(window) ? SC_RESTORE : SC_MAXIMIZE, lParam); break;
        default: break;
      }
      return 0;
    }
    case WM_SYSCHAR: {
      // Alt and a letter: the menu bar of the top-level window, Alt and space its system menu.
      HWND top = GetAncestor(window, GA_ROOT);
      SendMessage(top ? top : window, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam));
      return 0;
    }
    case WM_KEYDOWN:
    case WM_KEYUP:
      // An ordinary key between pressing and releasing Alt means that Alt was not alone.
      platform::t_loneAlt = false;
      return 0;
    case WM_SYSKEYUP:
      if (wParam != static_cast<WPARAM>(VK_MENU)) platform::t_loneAlt = false;
      if (wParam == static_cast<WPARAM>(VK_MENU) && platform::t_loneAlt) {
        platform::t_loneAlt = false;
        HWND top = GetAncestor(window, GA_ROOT);
        if (GetMenu(top ? top : window)) SendMessage(top ? top : window, WM_SYSCOMMAND, SC_KEYMENU, 0);
      }
      return 0;
    case WM_NCLBUTTONDBLCLK:
      // A second click on a scroll bar soon after the first scrolls again.
      if (wParam == static_cast<WPARAM>(HTVSCROLL) || wParam == static_cast<WPARAM>(HTHSCROLL)) {
        return DefWindowProc(window, WM_NCLBUTTONDOWN, wParam, lParam);
      }
      // Only a window with a maximise box reacts. A double click on a minimised or maximised one
      // restores it.
      if (wParam == static_cast<WPARAM>(HTCAPTION) && (GetWindowLong(window, GWL_STYLE) & WS_MAXIMIZEBOX)) {
        SendMessage(window, WM_SYSCOMMAND, IsZoomed(window) || IsIconic(window) ? SC_RESTORE : SC_MAXIMIZE, lParam);
      }
      return 0;
    case WM_SYSKEYDOWN:
      // Bit 30 says the key was already down, so only the first press of Alt sets the flag. A
      // repeat or another key clears it: Alt, then F, then releasing both opens nothing through
      // WM_SYSKEYUP.
      platform::t_loneAlt = wParam == static_cast<WPARAM>(VK_MENU) && !(lParam & (1 << 30));
      // This is F10, which arrives as a system key even without Alt and opens the menu bar at
      // once.
      if (wParam == static_cast<WPARAM>(VK_F1 + 9)) {
        HWND top = GetAncestor(window, GA_ROOT);
        if (GetMenu(top ? top : window)) SendMessage(top ? top : window, WM_SYSCOMMAND, SC_KEYMENU, 0);
        return 0;
      }
      // Alt+F4 closes the top-level window.
      if (wParam == static_cast<WPARAM>(VK_F1 + 3) && (lParam & (1 << 29))) {
        HWND top = GetAncestor(window, GA_ROOT);
        // Posted, not sent, so the window closes after this key message has been dealt with.
        PostMessage(top ? top : window, WM_SYSCOMMAND, SC_CLOSE, 0);
      }
      return 0;
    case WM_MOUSEWHEEL: {
      HWND parent = (GetWindowLong(window, GWL_STYLE) & WS_CHILD) ? GetParent(window) : nullptr;
      // The wheel climbs from child to parent until a window handles it; at the top it is dropped.
      return parent ? SendMessage(parent, WM_MOUSEWHEEL, wParam, lParam) : 0;
    }
    case WM_CANCELMODE:
      if (GetCapture() == window) ReleaseCapture();
      return 0;
    default:
      return 0;
  }
}
