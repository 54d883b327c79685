// Statics: text with its alignment, pictures, rectangles, frames and etched lines, owner-drawn.
#include <cstdlib>

#include "user/controls/builtin_classes.h"
#include "user/controls/control_base.h"

namespace platform::controls {
namespace {

// Draws static controls by the type in their style and keeps a font and an image for each window.
// WM_NCCREATE makes the state and loads a picture named by the window text, WM_CREATE then fits
// the window to a bitmap, and WM_NCDESTROY frees both. A bitmap loaded here belongs to the
// control, while an image set by message stays the caller's, and ownsImage tells them apart. Paint
// also records whether the parent gave a background, which WM_SETTEXT needs to remove the old
// text.
struct StaticState {
  HFONT font = nullptr;
  HGDIOBJ image = nullptr;   // SS_BITMAP: the bitmap; SS_ICON: the icon
  bool ownsImage = false;    // loaded from the window's text
  bool transparent = false;  // the parent gave no background when it was last drawn
};

DWORD StyleOf(HWND w) { return static_cast<DWORD>(GetWindowLong(w, GWL_STYLE)); }

void FrameOf(HDC dc, RECT r, int colour) { FrameRect(dc, &r, GetSysColorBrush(colour)); }

// The type bits choose one way of drawing; SS_CENTERIMAGE, SS_NOPREFIX and SS_SUNKEN are flags
// that modify it. Cases leave by break, not return, so that the edge and the old font at the end
// are still dealt with.
void Paint(HWND w, StaticState& s, HDC dc) {
  RECT r;
  GetClientRect(w, &r);
  DWORD style = StyleOf(w);
  DWORD type = style & SS_TYPEMASK;
  HGDIOBJ oldFont = SelectObject(dc, ControlFont(s.font));
  switch (type) {
    case SS_OWNERDRAW: {
      DRAWITEMSTRUCT d{};
      d.CtlType = ODT_STATIC;
      d.CtlID = static_cast<UINT>(GetDlgCtrlID(w));
      d.itemAction = ODA_DRAWENTIRE;
      d.itemState = IsWindowEnabled(w) ? 0 : ODS_DISABLED;
      d.hwndItem = w;
      d.hDC = dc;
      d.rcItem = r;
      // The parent draws during this call; the structure is on the stack and must not be kept
      // after it.
      if (HWND parent = GetParent(w)) SendMessage(parent, WM_DRAWITEM, d.CtlID, reinterpret_cast<LPARAM>(&d));
      break;
    }
    case SS_BLACKRECT: FillSysColour(dc, r, COLOR_WINDOWFRAME); break;
    case SS_GRAYRECT: FillSysColour(dc, r, COLOR_3DSHADOW); break;
    case SS_WHITERECT: FillSysColour(dc, r, COLOR_WINDOW); break;
    case SS_BLACKFRAME: FrameOf(dc, r, COLOR_WINDOWFRAME); break;
    case SS_GRAYFRAME: FrameOf(dc, r, COLOR_3DSHADOW); break;
    case SS_WHITEFRAME: FrameOf(dc, r, COLOR_WINDOW); break;
    case SS_ETCHEDHORZ:
      // A dark line with a light one beside it looks like a groove.
      SysLine(dc, r.left, r.top, r.right, r.top, COLOR_3DSHADOW);
      SysLine(dc, r.left, r.top + 1, r.right, r.top + 1, COLOR_3DHILIGHT);
      break;
    case SS_ETCHEDVERT:
      SysLine(dc, r.left, r.top, r.left, r.bottom, COLOR_3DSHADOW);
      SysLine(dc, r.left + 1, r.top, r.left + 1, r.bottom, COLOR_3DHILIGHT);
      break;
    case SS_ETCHEDFRAME: DrawEdge(dc, &r, EDGE_ETCHED, BF_RECT); break;
    case SS_BITMAP: {
      HBRUSH back = ParentColours(w, WM_CTLCOLORSTATIC, dc);
      // A null brush means the parent supplies no background, so what is already there stays
      // visible.
      if (back != GetStockObject(NULL_BRUSH)) FillRect(dc, &r, back);
      if (!s.image) break;
      BITMAP bm{};
      GetObject(s.image, sizeof bm, &bm);
      HDC mem = CreateCompatibleDC(dc);
      HGDIOBJ old = SelectObject(mem, s.image);
      int x = 0, y = 0;
      // Centring works for larger bitmaps too: in a width of 100, a bitmap of 40 starts at 30 and
      // one of 140 at -20, which crops both sides alike.
      if (style & SS_CENTERIMAGE) {
        x = (r.right - bm.bmWidth) / 2;
        y = (r.bottom - bm.bmHeight) / 2;
      }
      BitBlt(dc, x, y, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
      // The bitmap must leave the memory DC before that is deleted, and a bitmap can be selected
      // into only one DC at a time.
      SelectObject(mem, old);
      DeleteDC(mem);
      break;
    }
    case SS_ICON: {
      HBRUSH back = ParentColours(w, WM_CTLCOLORSTATIC, dc);
      if (back != GetStockObject(NULL_BRUSH)) FillRect(dc, &r, back);
      break;  // the layer's icons carry no picture of their own
    }
    default: {
      HBRUSH back = ParentColours(w, WM_CTLCOLORSTATIC, dc);
      s.transparent = back == GetStockObject(NULL_BRUSH);
      if (!s.transparent) FillRect(dc, &r, back);
      UINT format = DT_WORDBREAK;
      if (type == SS_CENTER) format |= DT_CENTER;
      if (type == SS_RIGHT) format |= DT_RIGHT;
      // These two types replace the flags gathered so far, so their text neither wraps nor is
      // aligned.
      if (type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP) format = DT_SINGLELINE;
      // DT_VCENTER has effect only on a single line, so word wrapping is dropped with it.
      if (style & SS_CENTERIMAGE) format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
      if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
      std::string text = TextOf(w);
      // Comes after ParentColours, so that grey wins over a text colour chosen there.
      if (!IsWindowEnabled(w)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
      DrawText(dc, text.c_str(), -1, &r, format | DT_EXPANDTABS);
      break;
    }
  }
  // Drawn last, over whatever the type has painted.
  if (style & SS_SUNKEN) {
    RECT e;
    GetClientRect(w, &e);
    DrawEdge(dc, &e, BDR_SUNKENOUTER, BF_RECT);
  }
  SelectObject(dc, oldFont);
}

// Resizes the window to the bitmap with its top left corner in place. A centred picture keeps the
// window's size, and so does a handle that GetObject cannot describe.
void FitToImage(HWND w, HGDIOBJ image) {
  if (!image || (StyleOf(w) & SS_CENTERIMAGE)) return;
  BITMAP bm{};
  if (!GetObject(image, sizeof bm, &bm)) return;
  SetWindowPos(w, nullptr, 0, 0, bm.bmWidth, bm.bmHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ReleaseImage(StaticState& s) {
  // STM_GETIMAGE hands this handle out, so the program may have deleted it already; GetObjectType
  // then returns 0 and it is not deleted twice.
  if (s.ownsImage && s.image && (GetObjectType(s.image) != 0)) DeleteObject(s.image);
  s.ownsImage = false;
  s.image = nullptr;
}

}  // namespace

LRESULT StaticProc(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    StaticState* s = MakeState<StaticState>(w);
    LRESULT r = DefWindowProc(w, message, wParam, lParam);
    const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
    DWORD type = static_cast<DWORD>(cs->style) & SS_TYPEMASK;
    if (cs->lpszName && (type == SS_BITMAP || type == SS_ICON)) {
      // The window name names the picture in the creating module.
      LPCSTR name = cs->lpszName;
      // A name such as "#101" stands for the resource with number 101.
      if (!IS_INTRESOURCE(name) && name[0] == '#') name = MAKEINTRESOURCE(static_cast<WORD>(std::atoi(name + 1)));
      if (!IS_INTRESOURCE(name) && !*name) name = nullptr;
      if (name && type == SS_BITMAP) {
        s->image = LoadBitmap(cs->hInstance, name);
        s->ownsImage = s->image != nullptr;
      } else if (name) {
        // ownsImage stays false for an icon, as LoadIcon returns shared icons that must not be
        // destroyed.
        s->image = LoadIcon(cs->hInstance, name);
      }
    }
    return r;
  }
  StaticState* s = StateOf<StaticState>(w);
  // Messages can come before WM_NCCREATE has made the state or after WM_NCDESTROY has freed it;
  // they get the default handling.
  if (!s) return DefWindowProc(w, message, wParam, lParam);
  LRESULT result = 0;
  if (HandleCommonMessage(w, message, wParam, lParam, s->font, result)) return result;
  switch (message) {
    case WM_CREATE:
      if ((StyleOf(w) & SS_TYPEMASK) == SS_BITMAP) FitToImage(w, s->image);
      return 0;
    case WM_NCDESTROY:
      if ((StyleOf(w) & SS_TYPEMASK) == SS_BITMAP) ReleaseImage(*s);
      FreeState<StaticState>(w);
      return DefWindowProc(w, message, wParam, lParam);
    // Without SS_NOTIFY the control lets the mouse through to the window beneath it, so clicks
    // reach it only with that style.
    case WM_NCHITTEST: return (StyleOf(w) & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
    case WM_GETDLGCODE: return DLGC_STATIC;
    case WM_ERASEBKGND: return TRUE;
    case WM_PAINT: return PaintControl(w, [&](HDC dc) { Paint(w, *s, dc); });
    case WM_SETTEXT: {
      LRESULT r = DefWindowProc(w, message, wParam, lParam);
      InvalidateRect(w, nullptr, TRUE);
      if (s->transparent) {
        // The old text goes with the parent's own background beneath it.
        RECT area;
        GetWindowRect(w, &area);
        HWND parent = GetParent(w);
        // InvalidateRect expects the parent's client coordinates, and GetWindowRect gives screen
        // ones.
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&area), 2);
        InvalidateRect(parent, &area, TRUE);
      }
      return r;
    }
    case WM_LBUTTONDOWN:
      if (StyleOf(w) & SS_NOTIFY) NotifyParent(w, STN_CLICKED);
      return 0;
    case WM_LBUTTONDBLCLK:
      if (StyleOf(w) & SS_NOTIFY) NotifyParent(w, STN_DBLCLK);
      return 0;
    case STM_GETICON: return reinterpret_cast<LRESULT>(s->image);
    case STM_GETIMAGE: return reinterpret_cast<LRESULT>(s->image);
    case STM_SETICON:
    case STM_SETIMAGE: {
      HGDIOBJ old = s->image;
      // A bitmap the control loaded itself is deleted here, so null is returned instead of a dead
      // handle. An image the caller had set is handed back for the caller to free.
      if (s->ownsImage) {
        ReleaseImage(*s);
        old = nullptr;
      }
      s->image = reinterpret_cast<HGDIOBJ>(message == STM_SETICON ? wParam : static_cast<WPARAM>(lParam));
      s->ownsImage = false;
      if ((StyleOf(w) & SS_TYPEMASK) == SS_BITMAP) FitToImage(w, s->image);
      InvalidateRect(w, nullptr, TRUE);
      return reinterpret_cast<LRESULT>(old);
    }
    default: break;
  }
  return DefWindowProc(w, message, wParam, lParam);
}

}  // namespace platform::controls
