// Buttons: push and default push buttons, check boxes, radio buttons, group boxes and owner-drawn
// buttons.
#include <algorithm>
#include <vector>

#include "user/controls/builtin_classes.h"
#include "user/controls/control_base.h"
#include "win/text.h"

namespace platform::controls {
namespace {

// One window procedure runs all the button kinds, telling them apart by style bits that are read
// afresh each time, since BM_SETSTYLE can change them. The state is made at WM_NCCREATE and freed
// at WM_NCDESTROY. A press by mouse or space sets pushed and draws at once; a release goes to
// Clicked, which updates the auto types and then notifies the parent. A new check mark instead
// invalidates the window and waits for WM_PAINT. Both ways of drawing end in Paint.
struct ButtonState {
  HFONT font = nullptr;
  UINT check = BST_UNCHECKED;
  bool pushed = false;  // drawn pressed
  bool focused = false;
  bool tracking = false;  // the mouse is down on it
  bool spaceDown = false;
  HGDIOBJ image = nullptr;  // BS_BITMAP face
};

DWORD TypeOf(HWND w) { return static_cast<DWORD>(GetWindowLong(w, GWL_STYLE)) & BS_TYPEMASK; }
DWORD StyleOf(HWND w) { return static_cast<DWORD>(GetWindowLong(w, GWL_STYLE)); }

bool IsPushType(DWORD type) { return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_USERBUTTON; }
bool IsCheckType(DWORD type) {
  return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE;
}
bool IsRadioType(DWORD type) { return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON; }

UINT DrawState(HWND w, const ButtonState& s) {
  UINT state = 0;
  if (s.pushed) state |= ODS_SELECTED;
  if (s.focused) state |= ODS_FOCUS;
  if (!IsWindowEnabled(w)) state |= ODS_DISABLED;
  return state;
}

void SendDrawItem(HWND w, const ButtonState& s, HDC dc, UINT action) {
  DRAWITEMSTRUCT d{};
  d.CtlType = ODT_BUTTON;
  d.CtlID = static_cast<UINT>(GetDlgCtrlID(w));
  d.itemAction = action;
  d.itemState = DrawState(w, s);
  d.hwndItem = w;
  d.hDC = dc;
  GetClientRect(w, &d.rcItem);
  HWND parent = GetParent(w);
  // Sent rather than posted, because the structure lives on this stack and the DC is valid only
  // during the call. A button without a parent draws nothing.
  if (parent) SendMessage(parent, WM_DRAWITEM, d.CtlID, reinterpret_cast<LPARAM>(&d));
}

void DrawLabel(HDC dc, HWND w, RECT r, UINT format) {
  std::string text = TextOf(w);
  int oldMode = SetBkMode(dc, TRANSPARENT);
  if (!IsWindowEnabled(w)) {
    // Greyed text sits etched into the face.
    RECT shadow = r;
    // The light copy goes one pixel down and right and is drawn first, so the grey text lands on
    // top of it.
    OffsetRect(&shadow, 1, 1);
    COLORREF old = SetTextColor(dc, GetSysColor(COLOR_3DHILIGHT));
    DrawText(dc, text.c_str(), -1, &shadow, format);
    SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    DrawText(dc, text.c_str(), -1, &r, format);
    SetTextColor(dc, old);
  } else {
    DrawText(dc, text.c_str(), -1, &r, format);
  }
  SetBkMode(dc, oldMode);
}

UINT HorizontalFormat(DWORD style, UINT fallback) {
  // BS_CENTER is BS_LEFT and BS_RIGHT together, so the pair is masked and compared as one value.
  // With neither bit set the caller's choice holds: centred on push buttons, left beside a check
  // box.
  switch (style & BS_CENTER) {
    case BS_LEFT: return DT_LEFT;
    case BS_RIGHT: return DT_RIGHT;
    case BS_CENTER: return DT_CENTER;
    default: return fallback;
  }
}

void DrawPush(HWND w, const ButtonState& s, HDC dc, bool pressed) {
  RECT r;
  GetClientRect(w, &r);
  DWORD style = StyleOf(w);
  // A default or focused push button gives one pixel on each side to a dark frame, and its face
  // shrinks to fit inside.
  if (TypeOf(w) == BS_DEFPUSHBUTTON || (s.focused && IsPushType(TypeOf(w)))) {
    FrameRect(dc, &r, GetSysColorBrush(COLOR_3DDKSHADOW));
    InflateRect(&r, -1, -1);
  }
  DrawButtonFace(dc, r, pressed);
  RECT inner = r;
  InflateRect(&inner, -3, -3);
  if (pressed) OffsetRect(&inner, 1, 1);
  if ((style & BS_BITMAP) && s.image) {
    BITMAP bm{};
    GetObject(s.image, sizeof bm, &bm);
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, s.image);
    int x = (inner.left + inner.right - bm.bmWidth) / 2, y = (inner.top + inner.bottom - bm.bmHeight) / 2;
    BitBlt(dc, x, y, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
    // The bitmap is taken out before the DC is deleted: it belongs to whoever set it, and a bitmap
    // can be selected into just one DC at a time.
    SelectObject(mem, old);
    DeleteDC(mem);
  } else {
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    UINT format =
        HorizontalFormat(style, DT_CENTER) | ((style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE | DT_VCENTER);
    DrawLabel(dc, w, inner, format);
  }
  if (s.focused) {
    RECT f = r;
    InflateRect(&f, -4, -4);
    DrawFocusRect(dc, &f);
  }
}

// Only the left and top of box are read. The sizes are fixed: a disc of 12 pixels or a square of
// 13.
void DrawCheckMark(HDC dc, const RECT& box, UINT check, bool radio, bool enabled, bool pushed) {
  COLORREF markColour = GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
  HBRUSH mark = CreateSolidBrush(markColour);
  int inside = pushed || !enabled ? COLOR_3DFACE : COLOR_WINDOW;
  if (radio) {
    // A disc of 12 pixels: its rows' half widths.
    static const int kHalf[12] = {2, 4, 5, 5, 6, 6, 6, 6, 5, 5, 4, 2};
    for (int y = 0; y < 12; ++y) {
      int cx = box.left + 6;
      // Each row spreads evenly about left + 6: row 0 covers left + 4 to left + 8, row 4 the full
      // 12 pixels. The dark upper and light lower half make the rim look sunken, and the narrower
      // fill leaves one rim pixel on each side.
      RECT row{cx - kHalf[y], box.top + y, cx + kHalf[y], box.top + y + 1};
      FillSysColour(dc, row, y < 6 ? COLOR_3DSHADOW : COLOR_3DHILIGHT);
      if (y > 0 && y < 11) {
        RECT in{row.left + 1, row.top, row.right - 1, row.bottom};
        FillSysColour(dc, in, inside);
      }
    }
    if (check == BST_CHECKED) {
      RECT dot{box.left + 4, box.top + 4, box.left + 8, box.top + 8};
      FillRect(dc, &dot, mark);
    }
  } else {
    RECT r{box.left, box.top, box.left + 13, box.top + 13};
    DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT);
    RECT in{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
    FillSysColour(dc, in, check == BST_INDETERMINATE ? COLOR_3DFACE : inside);
    if (check != BST_UNCHECKED) {
      // A tick: down three pixels, up four, three pixels thick.
      for (int i = 0; i < 7; ++i) {
        int x = in.left + 1 + i;
        // Over the seven columns the top of the stroke is 3, 4, 5, 4, 3, 2, 1 below the inside's
        // top, so with three pixels of height the tick stays within the 9 by 9 inside.
        int y = i < 3 ? in.top + 3 + i : in.top + 5 - (i - 2);
        RECT stroke{x, y, x + 1, y + 3};
        FillRect(dc, &stroke, mark);
      }
    }
  }
  DeleteObject(mark);
}

void DrawCheckOrRadio(HWND w, const ButtonState& s, HDC dc) {
  RECT r;
  GetClientRect(w, &r);
  HBRUSH back = ParentColours(w, WM_CTLCOLORSTATIC, dc);
  FillRect(dc, &r, back);
  DWORD style = StyleOf(w);
  bool leftText = (style & BS_LEFTTEXT) != 0;
  int boxTop = (r.top + r.bottom - 13) / 2;
  RECT box{leftText ? r.right - 13 : r.left, boxTop, 0, 0};
  DrawCheckMark(dc, box, s.check, IsRadioType(TypeOf(w)), IsWindowEnabled(w) != FALSE, s.pushed);
  RECT text = r;
  if (leftText) {
    // 17 is the 13-pixel box and a gap of 4.
    text.right -= 17;
  } else {
    text.left += 17;
  }
  UINT format = HorizontalFormat(style, DT_LEFT) | ((style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE | DT_VCENTER);
  DrawLabel(dc, w, text, format);
  if (s.focused) {
    RECT calc = text;
    std::string label = TextOf(w);
    DrawText(dc, label.c_str(), -1, &calc, format | DT_CALCRECT);
    if (!label.empty()) {
      // DT_CALCRECT has only measured the text, so its rectangle is centred again here with one
      // pixel to spare: in a 20-pixel client area a text 12 high gets a focus frame from 3 to 17.
      RECT f{calc.left - 1, (r.top + r.bottom - (calc.bottom - calc.top)) / 2 - 1, calc.right + 1, 0};
      f.bottom = f.top + (calc.bottom - calc.top) + 2;
      DrawFocusRect(dc, &f);
    }
  }
}

void DrawGroup(HWND w, HDC dc) {
  RECT r;
  GetClientRect(w, &r);
  HBRUSH back = ParentColours(w, WM_CTLCOLORSTATIC, dc);
  std::string text = TextOf(w);
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  // The frame's top line runs through the middle of the caption: with text 16 high it starts at 8.
  RECT frame{r.left, r.top + tm.tmHeight / 2, r.right, r.bottom};
  DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
  if (!text.empty()) {
    RECT label{r.left + 8, r.top, r.right - 8, r.top + tm.tmHeight};
    RECT calc = label;
    DrawText(dc, text.c_str(), -1, &calc, DT_SINGLELINE | DT_CALCRECT);
    // Only the strip behind the caption is filled, which breaks the etched line there. The smaller
    // right edge keeps the strip from running past the space the caption may use.
    RECT behind{label.left - 2, label.top, std::min(label.right, calc.right) + 2, label.bottom};
    FillRect(dc, &behind, back);
    DrawLabel(dc, w, label, DT_SINGLELINE | DT_LEFT);
  }
}

void Paint(HWND w, ButtonState& s, HDC dc, UINT action) {
  HGDIOBJ oldFont = SelectObject(dc, ControlFont(s.font));
  DWORD type = TypeOf(w);
  if (type == BS_OWNERDRAW) {
    SendDrawItem(w, s, dc, action);
  } else if (type == BS_GROUPBOX) {
    DrawGroup(w, dc);
  } else if ((IsCheckType(type) || IsRadioType(type)) && !(StyleOf(w) & BS_PUSHLIKE)) {
    DrawCheckOrRadio(w, s, dc);
  } else {
    // A checked BS_PUSHLIKE box stays down after the mouse has let go, so its look depends on
    // check as well as on pushed.
    DrawPush(w, s, dc, s.pushed || ((StyleOf(w) & BS_PUSHLIKE) && s.check == BST_CHECKED));
  }
  SelectObject(dc, oldFont);
}

// Draws a change of state at once, as the control does while the mouse is down.
void Redraw(HWND w, ButtonState& s, UINT action) {
  // A hidden button keeps the new state and shows it when it is next painted.
  if (!IsWindowVisible(w)) return;
  HDC dc = GetDC(w);
  Paint(w, s, dc, action);
  ReleaseDC(w, dc);
}

void SetPushed(HWND w, ButtonState& s, bool pushed) {
  // Mouse moves call this again and again while the button is held; without this test each one
  // would redraw it.
  if (s.pushed == pushed) return;
  s.pushed = pushed;
  Redraw(w, s, ODA_SELECT);
}

void SetCheck(HWND w, ButtonState& s, UINT check) {
  DWORD type = TypeOf(w);
  if (!IsCheckType(type) && !IsRadioType(type)) return;
  // A box with two states has no indeterminate one, so such a request counts as checked.
  if (type != BS_3STATE && type != BS_AUTO3STATE && check == BST_INDETERMINATE) check = BST_CHECKED;
  if (s.check == check) return;
  s.check = check;
  InvalidateRect(w, nullptr, FALSE);
}

// The auto radio buttons of the group this one belongs to (siblings from the last WS_GROUP).
std::vector<HWND> RadioGroupOf(HWND w) {
  HWND parent = GetParent(w);
  std::vector<HWND> siblings;
  for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) siblings.push_back(c);
  size_t at = 0;
  while (at < siblings.size() && siblings[at] != w) ++at;
  // Goes back to the nearest sibling with WS_GROUP, or to the first sibling if there is none; a
  // button that carries the style starts its own group. With A (WS_GROUP), B, C, D (WS_GROUP), a
  // click on C starts at A, and the loop below stops at D.
  size_t start = at;
  while (start > 0 && !(StyleOf(siblings[start]) & WS_GROUP)) --start;
  std::vector<HWND> group;
  for (size_t i = start; i < siblings.size(); ++i) {
    if (i > start && (StyleOf(siblings[i]) & WS_GROUP)) break;
    char cls[16];
    GetClassName(siblings[i], cls, sizeof cls);
    // Other controls inside the group are passed over and do not end it. A class name cut short by
    // the 16-byte buffer is too long to equal this one anyway.
    if (SjisEqualNoCase(cls, WC_BUTTON) && TypeOf(siblings[i]) == BS_AUTORADIOBUTTON) group.push_back(siblings[i]);
  }
  return group;
}

void Clicked(HWND w, ButtonState& s) {
  switch (TypeOf(w)) {
    case BS_AUTOCHECKBOX: SetCheck(w, s, s.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED); break;
    // Steps from unchecked (0) to checked (1) to indeterminate (2) and back to 0.
    case BS_AUTO3STATE: SetCheck(w, s, (s.check + 1) % 3); break;
    case BS_AUTORADIOBUTTON:
      for (HWND other : RadioGroupOf(w)) {
        // The others are cleared by message because each keeps its own state. They get no click,
        // so the parent hears of the clicked button alone.
        if (other != w) SendMessage(other, BM_SETCHECK, BST_UNCHECKED, 0);
      }
      SetCheck(w, s, BST_CHECKED);
      break;
    default: break;
  }
  // Comes last so that a parent asking BM_GETCHECK sees the new state. The parent may destroy the
  // button here, so neither this function nor its callers touch the state afterwards. The types
  // without auto notify too, and their check is left to the parent.
  NotifyParent(w, BN_CLICKED);
}

// The dialog manager reads these codes to move the default mark between push buttons and to handle
// radio buttons; a group box answers as a static.
LRESULT DlgCodeOf(HWND w) {
  switch (TypeOf(w)) {
    case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_PUSHBUTTON:
    case BS_USERBUTTON:
    case BS_OWNERDRAW: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX: return DLGC_STATIC;
    default: return DLGC_BUTTON;
  }
}

bool Inside(HWND w, LPARAM lParam) {
  RECT r;
  GetClientRect(w, &r);
  // The coordinates are signed: under capture a point just left of the button has x = -1, which
  // would read as 65535 without the cast.
  POINT p{static_cast<SHORT>(LOWORD(static_cast<WPARAM>(lParam))),
          static_cast<SHORT>(HIWORD(static_cast<WPARAM>(lParam)))};
  return PtInRect(&r, p) != FALSE;
}

}  // namespace

LRESULT ButtonProc(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    MakeState<ButtonState>(w);
    return DefWindowProc(w, message, wParam, lParam);
  }
  ButtonState* s = StateOf<ButtonState>(w);
  // Messages that arrive while there is no state, such as those before WM_NCCREATE, get the
  // default handling.
  if (!s) return DefWindowProc(w, message, wParam, lParam);
  LRESULT result = 0;
  if (HandleCommonMessage(w, message, wParam, lParam, s->font, result)) return result;
  switch (message) {
    case WM_NCDESTROY: FreeState<ButtonState>(w); return DefWindowProc(w, message, wParam, lParam);
    case WM_NCHITTEST:
      // Passes the hit on to the controls the box surrounds, which may lie beneath it.
      if (TypeOf(w) == BS_GROUPBOX) return HTTRANSPARENT;
      break;
    case WM_GETDLGCODE: return DlgCodeOf(w);
    // Reports the background as erased, so nothing is filled ahead of Paint.
    case WM_ERASEBKGND: return TRUE;
    case WM_PAINT: return PaintControl(w, [&](HDC dc) { Paint(w, *s, dc, ODA_DRAWENTIRE); });
    case WM_SETTEXT: {
      LRESULT r = DefWindowProc(w, message, wParam, lParam);
      InvalidateRect(w, nullptr, TRUE);
      return r;
    }
    case WM_LBUTTONDBLCLK:
      // A double click comes in place of the second press. Radio buttons, and check boxes with
      // BS_NOTIFY, stop after the notification; push and owner-drawn buttons go on to be pressed
      // again, so two quick clicks count as two.
      if (IsRadioType(TypeOf(w)) || TypeOf(w) == BS_OWNERDRAW || (StyleOf(w) & BS_NOTIFY)) {
        NotifyParent(w, BN_DOUBLECLICKED);
        if (TypeOf(w) != BS_OWNERDRAW && !IsPushType(TypeOf(w))) return 0;
      }
      [[fallthrough]];
    case WM_LBUTTONDOWN:
      if (TypeOf(w) == BS_GROUPBOX) return 0;
      if (GetFocus() != w) SetFocus(w);
      // Capture brings the moves and the release here even when the mouse has left the button, so
      // the face can rise and sink as it goes out and in.
      SetCapture(w);
      s->tracking = true;
      SetPushed(w, *s, true);
      return 0;
    case WM_MOUSEMOVE:
      if (s->tracking) SetPushed(w, *s, Inside(w, lParam));
      return 0;
    case WM_LBUTTONUP: {
      if (!s->tracking) return 0;
      // Must be cleared before ReleaseCapture, whose WM_CAPTURECHANGED would otherwise count as a
      // press broken off.
      s->tracking = false;
      bool inside = Inside(w, lParam);
      SetPushed(w, *s, false);
      if (GetCapture() == w) ReleaseCapture();
      if (inside) Clicked(w, *s);
      return 0;
    }
    case WM_CAPTURECHANGED:
      // Losing the capture to another window ends the press without a click.
      if (s->tracking && reinterpret_cast<HWND>(lParam) != w) {
        s->tracking = false;
        SetPushed(w, *s, false);
      }
      return 0;
    case WM_KEYDOWN:
      if (wParam == static_cast<WPARAM>(VK_SPACE) && TypeOf(w) != BS_GROUPBOX) {
        s->spaceDown = true;
        SetPushed(w, *s, true);
      }
      return 0;
    case WM_KEYUP:
      // A space bar pressed in another control and let go here does not click, since spaceDown was
      // not set.
      if (wParam == static_cast<WPARAM>(VK_SPACE) && s->spaceDown) {
        s->spaceDown = false;
        SetPushed(w, *s, false);
        Clicked(w, *s);
      }
      return 0;
    case WM_SETFOCUS:
      s->focused = true;
      Redraw(w, *s, ODA_FOCUS);
      if (StyleOf(w) & BS_NOTIFY) NotifyParent(w, BN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      s->focused = false;
      s->spaceDown = false;
      if (s->tracking) {
        s->tracking = false;
        if (GetCapture() == w) ReleaseCapture();
      }
      // Set directly rather than through SetPushed, so one redraw shows both the lost focus and
      // the raised face.
      s->pushed = false;
      Redraw(w, *s, ODA_FOCUS);
      if (StyleOf(w) & BS_NOTIFY) NotifyParent(w, BN_KILLFOCUS);
      return 0;
    case BM_GETCHECK: return s->check;
    case BM_SETCHECK: SetCheck(w, *s, static_cast<UINT>(wParam)); return 0;
    case BM_GETSTATE: return s->check | (s->pushed ? BST_PUSHED : 0) | (s->focused ? BST_FOCUS : 0);
    case BM_SETSTATE: SetPushed(w, *s, wParam != 0); return 0;
    case BM_SETSTYLE:
      // Button styles fill the low 16 bits; the high half, with WS_CHILD, WS_VISIBLE and the like,
      // must survive.
      SetWindowLong(w, GWL_STYLE, static_cast<LONG>((StyleOf(w) & ~0xFFFFu) | (static_cast<DWORD>(wParam) & 0xFFFFu)));
      if (LOWORD(static_cast<WPARAM>(lParam))) InvalidateRect(w, nullptr, TRUE);
      return 0;
    case BM_CLICK:
      if (!IsWindowEnabled(w)) return 0;
      // Plays a press and release at client point 0, 0, so focus, drawing and notification follow
      // the same path as a real click.
      SendMessage(w, WM_LBUTTONDOWN, MK_LBUTTON, 0);
      SendMessage(w, WM_LBUTTONUP, 0, 0);
      return 0;
    case BM_GETIMAGE: return reinterpret_cast<LRESULT>(s->image);
    case BM_SETIMAGE: {
      HGDIOBJ old = s->image;
      s->image = reinterpret_cast<HGDIOBJ>(lParam);
      InvalidateRect(w, nullptr, TRUE);
      // The former image goes back to the caller, who keeps ownership; the button deletes neither
      // the old nor the new one.
      return reinterpret_cast<LRESULT>(old);
    }
    default: break;
  }
  return DefWindowProc(w, message, wParam, lParam);
}

}  // namespace platform::controls
