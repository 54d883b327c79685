// Combo boxes of the drop-down list kind: a field showing the chosen row and a button that drops
// a list below it. The list is a list box of the layer's "ComboLBox" class.
#include <algorithm>
#include <cstring>
#include <string>

#include "user/controls/builtin_classes.h"
#include "user/controls/control_base.h"
#include "user/controls/list_box.h"

namespace platform::controls {
namespace {

// Keeps the rows and the selection in a separate popup list and asks it by message when a row is
// needed. WM_CREATE makes the list, Drop sizes and shows it and gives it the mouse capture, and
// Close hides it and reports to the parent. Browsing a dropped list changes its selection at once;
// the row saved by Drop lets a cancel restore it and an accept see whether anything changed. Both
// window procedures work on one ComboState, which the list finds through the combo box handle in
// its user data.
struct ComboState {
  HFONT font = nullptr;
  HWND list = nullptr;
  int droppedHeight = 100;  // of the list, from the height the combo box was made with
  int fieldHeight = 20;
  bool dropped = false;
  bool focused = false;
  int selectionAtDrop = -1;
};

DWORD StyleOf(HWND w) { return static_cast<DWORD>(GetWindowLong(w, GWL_STYLE)); }

int ButtonWidth() { return GetSystemMetrics(SM_CXVSCROLL); }

LRESULT ToList(const ComboState& s, UINT message, WPARAM wParam, LPARAM lParam) {
  // CB_ERR is -1, so without a list the selection reads as none and the count as below one.
  return s.list ? SendMessage(s.list, message, wParam, lParam) : CB_ERR;
}

int Selection(const ComboState& s) { return static_cast<int>(ToList(s, LB_GETCURSEL, 0, 0)); }

void Paint(HWND w, ComboState& s, HDC dc) {
  RECT r;
  GetClientRect(w, &r);
  // BF_ADJUST shrinks r to the inside of the edge, so the field and button laid out from it leave
  // the border alone.
  DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  bool enabled = IsWindowEnabled(w) != FALSE;
  HBRUSH back = ParentColours(w, enabled ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC, dc);
  RECT button{r.right - ButtonWidth(), r.top, r.right, r.bottom};
  RECT field{r.left, r.top, button.left, r.bottom};
  FillRect(dc, &field, back);
  HGDIOBJ oldFont = SelectObject(dc, ControlFont(s.font));
  int sel = Selection(s);
  RECT item{field.left + 1, field.top + 1, field.right - 1, field.bottom - 1};
  DWORD style = StyleOf(w);
  if (style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) {
    DRAWITEMSTRUCT d{};
    d.CtlType = ODT_COMBOBOX;
    d.CtlID = static_cast<UINT>(GetDlgCtrlID(w));
    // With no row chosen, -1 becomes 0xFFFFFFFF, which tells the parent that there is no item to
    // draw.
    d.itemID = static_cast<UINT>(sel);
    d.itemAction = ODA_DRAWENTIRE;
    d.itemState =
        ODS_COMBOBOXEDIT | (s.focused && !s.dropped ? ODS_SELECTED | ODS_FOCUS : 0) | (enabled ? 0 : ODS_DISABLED);
    d.hwndItem = w;
    d.hDC = dc;
    d.rcItem = item;
    d.itemData = sel >= 0 ? static_cast<ULONG_PTR>(ToList(s, LB_GETITEMDATA, static_cast<WPARAM>(sel), 0)) : 0;
    if (HWND parent = GetParent(w)) SendMessage(parent, WM_DRAWITEM, d.CtlID, reinterpret_cast<LPARAM>(&d));
  } else {
    // While the list is down the highlight belongs to the row in the list, so the field goes
    // plain.
    bool highlight = s.focused && !s.dropped;
    if (highlight) FillSysColour(dc, item, COLOR_HIGHLIGHT);
    if (sel >= 0) {
      int n = static_cast<int>(ToList(s, LB_GETTEXTLEN, static_cast<WPARAM>(sel), 0));
      // A failed length query gives -1 and is taken as 0, which leaves room for the terminator
      // alone.
      std::string text(static_cast<size_t>(std::max(n, 0)) + 1, '\0');
      ToList(s, LB_GETTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(text.data()));
      text.resize(std::strlen(text.c_str()));
      int mode = SetBkMode(dc, TRANSPARENT);
      if (highlight) SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
      if (!enabled) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
      RECT t{item.left + 2, item.top, item.right, item.bottom};
      // DT_NOPREFIX shows an ampersand in a row as it is instead of underlining the next letter.
      DrawText(dc, text.c_str(), -1, &t, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
      SetBkMode(dc, mode);
    }
    if (highlight) DrawFocusRect(dc, &item);
  }
  DrawButtonFace(dc, button, s.dropped);
  int cx = (button.left + button.right) / 2, cy = (button.top + button.bottom) / 2;
  for (int i = 0; i < 4; ++i) {
    // The arrow's four rows are 7, 5, 3 and 1 pixels wide, each centred on cx.
    RECT row{cx - 3 + i, cy - 1 + i, cx + 4 - i, cy + i};
    FillSysColour(dc, row, enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
  }
  SelectObject(dc, oldFont);
}

void Close(HWND w, ComboState& s, bool accept) {
  if (!s.dropped) return;
  // Cleared before the capture is released: the list answers WM_CAPTURECHANGED by calling Close if
  // dropped is still set, which would turn an accept into a cancel.
  s.dropped = false;
  if (GetCapture() == s.list) ReleaseCapture();
  ShowWindow(s.list, SW_HIDE);
  // Moving over the rows has already changed the list's selection, so a cancel puts back the row
  // from the time of the drop; -1 clears it.
  if (!accept) ToList(s, LB_SETCURSEL, static_cast<WPARAM>(s.selectionAtDrop), 0);
  NotifyParent(w, accept ? CBN_SELENDOK : CBN_SELENDCANCEL);
  NotifyParent(w, CBN_CLOSEUP);
  // Browsing is reported once, and only if the outcome differs: going from row 2 to 4 and back to
  // 2 before accepting sends no CBN_SELCHANGE.
  if (accept && Selection(s) != s.selectionAtDrop) NotifyParent(w, CBN_SELCHANGE);
  InvalidateRect(w, nullptr, TRUE);
}

void Drop(HWND w, ComboState& s) {
  if (s.dropped || !s.list) return;
  // Sent before the rows are counted, so a parent that fills the list at this moment gets a list
  // of the right height.
  NotifyParent(w, CBN_DROPDOWN);
  RECT r;
  GetWindowRect(w, &r);
  int rows = std::max(1, static_cast<int>(ToList(s, LB_GETCOUNT, 0, 0)));
  int itemHeight = std::max(1, static_cast<int>(ToList(s, LB_GETITEMHEIGHT, 0, 0)));
  // The 2 is the list's border, one pixel above and one below the rows. A short list takes just
  // the height its rows need.
  int height = std::min(s.droppedHeight, rows * itemHeight + 2);
  // Cuts the height to whole rows, but not below one: a limit of 100 with many rows of 16 gives 98
  // / 16 = 6 rows, so 6 * 16 + 2 = 98.
  if (!(StyleOf(w) & CBS_NOINTEGRALHEIGHT))
    height = std::max(itemHeight + 2, (height - 2) / itemHeight * itemHeight + 2);
  int top = r.bottom;
  if (top + height > GetSystemMetrics(SM_CYSCREEN))
    top = r.top - height;  // above the field when there is no room below
  SetWindowPos(s.list, HWND_TOPMOST, r.left, top, r.right - r.left, height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
  s.selectionAtDrop = Selection(s);
  s.dropped = true;
  int sel = Selection(s);
  if (sel >= 0) ToList(s, LB_SETTOPINDEX, static_cast<WPARAM>(sel), 0);
  // With the capture the list also receives presses outside itself, which is how ComboListProc
  // knows when to close it.
  SetCapture(s.list);
  InvalidateRect(w, nullptr, TRUE);
}

// Up and down on a closed combo box choose the neighbouring row at once.
void Step(HWND w, ComboState& s, int by) {
  int count = static_cast<int>(ToList(s, LB_GETCOUNT, 0, 0));
  if (count <= 0) return;
  int sel = Selection(s);
  // With nothing chosen, a step in either direction takes the first row. Otherwise the result is
  // held within the list, so Home and End can pass a step of 65536 to reach the ends.
  int next = std::max(0, std::min(count - 1, sel < 0 ? 0 : sel + by));
  if (next == sel) return;
  ToList(s, LB_SETCURSEL, static_cast<WPARAM>(next), 0);
  InvalidateRect(w, nullptr, TRUE);
  NotifyParent(w, CBN_SELCHANGE);
}

// Each pair takes the same parameters, and CB_ERR equals LB_ERR, so calls and results pass through
// unchanged. 0 means the message has no counterpart here.
UINT ListMessage(UINT combo) {
  switch (combo) {
    case CB_ADDSTRING: return LB_ADDSTRING;
    case CB_DELETESTRING: return LB_DELETESTRING;
    case CB_GETCOUNT: return LB_GETCOUNT;
    case CB_GETCURSEL: return LB_GETCURSEL;
    case CB_GETLBTEXT: return LB_GETTEXT;
    case CB_GETLBTEXTLEN: return LB_GETTEXTLEN;
    case CB_INSERTSTRING: return LB_INSERTSTRING;
    case CB_RESETCONTENT: return LB_RESETCONTENT;
    case CB_FINDSTRING: return LB_FINDSTRING;
    case CB_FINDSTRINGEXACT: return LB_FINDSTRINGEXACT;
    case CB_SELECTSTRING: return LB_SELECTSTRING;
    case CB_SETCURSEL: return LB_SETCURSEL;
    case CB_GETITEMDATA: return LB_GETITEMDATA;
    case CB_SETITEMDATA: return LB_SETITEMDATA;
    default: return 0;
  }
}

}  // namespace

LRESULT ComboBoxProc(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    MakeState<ComboState>(w);
    // Scroll bar styles are the dropped list's, not the field's.
    SetWindowLong(w, GWL_STYLE, static_cast<LONG>(StyleOf(w) & ~(WS_VSCROLL | WS_HSCROLL)));
    return DefWindowProc(w, message, wParam, lParam);
  }
  ComboState* sp = StateOf<ComboState>(w);
  if (!sp) return DefWindowProc(w, message, wParam, lParam);
  ComboState& s = *sp;
  LRESULT result = 0;
  // WM_SETFONT is held back from the shared handling because the list must be given the font as
  // well.
  if (message != WM_SETFONT && HandleCommonMessage(w, message, wParam, lParam, s.font, result)) return result;
  switch (message) {
    case WM_CREATE: {
      const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
      DWORD style = static_cast<DWORD>(cs->style);
      // LBS_NOINTEGRALHEIGHT stops the list from rounding its own height, which Drop has already
      // worked out.
      DWORD listStyle = WS_POPUP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
      if (style & CBS_OWNERDRAWFIXED) listStyle |= LBS_OWNERDRAWFIXED;
      if (style & CBS_OWNERDRAWVARIABLE) listStyle |= LBS_OWNERDRAWVARIABLE;
      if (style & CBS_HASSTRINGS) listStyle |= LBS_HASSTRINGS;
      if (style & CBS_SORT) listStyle |= LBS_SORT;
      // A popup's owner is a top-level window, so the root is used. The combo box travels as the
      // creation parameter instead, and ComboListProc stores it.
      HWND owner = GetAncestor(w, GA_ROOT);
      s.list = CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, "ComboLBox", "", listStyle, 0, 0, cs->cx, cs->cy,
                              owner, nullptr, cs->hInstance, w);
      // -1 makes the creation of the combo box fail as well.
      if (!s.list) return -1;
      SetListNotifyTarget(s.list, w);
      // The height asked for at creation is meant for the dropped list; the combo box itself
      // shrinks to a single field further down.
      s.droppedHeight = std::max(cs->cy, 20);
      // No font has been set on the combo box yet, so the field is measured with its parent's.
      HFONT parentFont = GetParent(w) ? reinterpret_cast<HFONT>(SendMessage(GetParent(w), WM_GETFONT, 0, 0)) : nullptr;
      s.fieldHeight = FontHeight(w, parentFont) + 8;
      SetWindowPos(w, nullptr, 0, 0, cs->cx, s.fieldHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_NCDESTROY:
      // The list is owned by the root window and is no child of the combo box, so it must be
      // destroyed here, unless the root's own end has already taken it. The state goes after it,
      // since the list's last messages may still look it up.
      if (s.list && IsWindow(s.list)) DestroyWindow(s.list);
      FreeState<ComboState>(w);
      return DefWindowProc(w, message, wParam, lParam);
    case WM_SETFONT:
      s.font = reinterpret_cast<HFONT>(wParam);
      if (s.list) SendMessage(s.list, WM_SETFONT, wParam, lParam);
      if (LOWORD(static_cast<WPARAM>(lParam))) InvalidateRect(w, nullptr, TRUE);
      return 0;
    case WM_ERASEBKGND: return TRUE;
    case WM_PAINT: return PaintControl(w, [&](HDC dc) { Paint(w, s, dc); });
    // While dropped, DLGC_WANTMESSAGE gets Enter and Escape past the dialog manager, which would
    // otherwise use them for the dialog's own buttons.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS | (s.dropped ? DLGC_WANTMESSAGE : 0);
    case WM_SETFOCUS:
      s.focused = true;
      InvalidateRect(w, nullptr, TRUE);
      NotifyParent(w, CBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      // Losing the focus cancels the choice, and the parent hears of the closing before
      // CBN_KILLFOCUS.
      Close(w, s, false);
      s.focused = false;
      InvalidateRect(w, nullptr, TRUE);
      NotifyParent(w, CBN_KILLFOCUS);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (GetFocus() != w) SetFocus(w);
      if (s.dropped) {
        Close(w, s, false);
      } else {
        Drop(w, s);
      }
      return 0;
    case WM_KEYDOWN:
      if (s.dropped) {
        // VK_F1 + 3 is F4, which accepts like Enter here and opens the list when it is closed.
        if (wParam == static_cast<WPARAM>(VK_RETURN) || wParam == static_cast<WPARAM>(VK_F1 + 3)) {
          Close(w, s, true);
        } else if (wParam == static_cast<WPARAM>(VK_ESCAPE)) {
          Close(w, s, false);
        } else {
          // Other keys move the selection in the list itself; the parent hears of it when the list
          // closes.
          SendMessage(s.list, WM_KEYDOWN, wParam, lParam);
        }
        return 0;
      }
      switch (static_cast<int>(wParam)) {
        case VK_UP:
        case VK_LEFT: Step(w, s, -1); break;
        case VK_DOWN:
        case VK_RIGHT: Step(w, s, 1); break;
        case VK_HOME: Step(w, s, -0x10000); break;
        case VK_END: Step(w, s, 0x10000); break;
        case VK_F1 + 3: Drop(w, s); break;
        default: break;
      }
      return 0;
    case WM_CHAR: {
      // A letter chooses the next row that starts with it, in the list while it is dropped.
      if (s.dropped) return SendMessage(s.list, WM_CHAR, wParam, lParam);
      char letter[2] = {static_cast<char>(wParam), 0};
      // Control characters, the space and bytes from 0x80 up, which may be halves of two-byte
      // characters, start no search.
      if (wParam <= 0x20 || wParam >= 0x80) return 0;
      // The search begins after the chosen row and wraps round, so typing the same letter again
      // goes through its rows in turn. With no selection, -1 starts it at the top.
      int i = static_cast<int>(ToList(s, LB_FINDSTRING, static_cast<WPARAM>(Selection(s)), reinterpret_cast<LPARAM>(letter)));
      if (i >= 0 && i != Selection(s)) {
        ToList(s, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
        InvalidateRect(w, nullptr, TRUE);
        NotifyParent(w, CBN_SELCHANGE);
      }
      return 0;
    }
    case WM_SYSKEYDOWN:
      // Alt with an arrow opens the list or, unlike a click on the field, closes it with the
      // choice accepted.
      if (wParam == static_cast<WPARAM>(VK_DOWN) || wParam == static_cast<WPARAM>(VK_UP)) {
        if (s.dropped) {
          Close(w, s, true);
        } else {
          Drop(w, s);
        }
        return 0;
      }
      break;
    case WM_COMMAND: return 0;  // the list's own notifications: the combo box reports on closing
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
      // The list's rows are the combo box's rows for its parent.
      return GetParent(w) ? SendMessage(GetParent(w), message, static_cast<WPARAM>(GetDlgCtrlID(w)), lParam) : 0;
    case CB_SHOWDROPDOWN:
      if (wParam) {
        Drop(w, s);
      } else {
        Close(w, s, false);
      }
      return TRUE;
    case CB_GETDROPPEDSTATE: return s.dropped;
    case CB_GETDROPPEDCONTROLRECT:
      if (lParam) {
        RECT r;
        GetWindowRect(w, &r);
        r.bottom = r.top + s.droppedHeight;
        *reinterpret_cast<RECT*>(lParam) = r;
      }
      return TRUE;
    case CB_GETITEMHEIGHT:
      // Index -1 means the field; other values name a row of the list.
      return static_cast<int>(wParam) == -1 ? s.fieldHeight : ToList(s, LB_GETITEMHEIGHT, wParam, 0);
    case CB_SETITEMHEIGHT:
      if (static_cast<int>(wParam) == -1) {
        // The field gets 6 pixels beyond the height asked for: a request of 14 makes the window 20
        // high.
        s.fieldHeight = std::max(1, static_cast<int>(lParam)) + 6;
        RECT r;
        GetWindowRect(w, &r);
        SetWindowPos(w, nullptr, 0, 0, r.right - r.left, s.fieldHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
      }
      return ToList(s, LB_SETITEMHEIGHT, wParam, lParam);
    case CB_LIMITTEXT:
    case CB_GETEDITSEL: return CB_ERR;  // a drop-down list has no edit
    default:
      if (UINT m = ListMessage(message)) {
        LRESULT r = ToList(s, m, wParam, lParam);
        // These can change the row the field shows, so it is painted again. No CBN_SELCHANGE goes
        // out, because the program made the change itself.
        if (message == CB_SETCURSEL || message == CB_SELECTSTRING || message == CB_RESETCONTENT ||
            message == CB_DELETESTRING) {
          InvalidateRect(w, nullptr, TRUE);
        }
        return r;
      }
      break;
  }
  return DefWindowProc(w, message, wParam, lParam);
}

// Adds the drop-down behaviour in front of ListBoxProc, which still gets what is not answered
// here. WM_CREATE goes on to it as well, so the list box can set itself up.
LRESULT ComboListProc(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND combo = reinterpret_cast<HWND>(GetWindowLongPtr(w, GWLP_USERDATA));
  switch (message) {
    case WM_CREATE:
      // The user data is free for this handle, as the list box keeps its state in the window's
      // extra bytes.
      SetWindowLongPtr(w, GWLP_USERDATA,
                       reinterpret_cast<LONG_PTR>(reinterpret_cast<const CREATESTRUCT*>(lParam)->lpCreateParams));
      break;
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;  // the dialog keeps the activation and the combo box the focus
    case WM_MOUSEMOVE: {
      // While dropped the row under the mouse is the one Enter or a release would choose.
      RECT r;
      GetClientRect(w, &r);
      POINT p{static_cast<SHORT>(LOWORD(static_cast<WPARAM>(lParam))),
              static_cast<SHORT>(HIWORD(static_cast<WPARAM>(lParam)))};
      if (PtInRect(&r, p)) {
        LRESULT hit = SendMessage(w, LB_ITEMFROMPOINT, 0, lParam);
        // A nonzero high word means the point is on no row, and the selection stays. Setting it
        // only on a change spares a message for every small move.
        if (!HIWORD(static_cast<WPARAM>(hit)) &&
            static_cast<int>(LOWORD(static_cast<WPARAM>(hit))) != SendMessage(w, LB_GETCURSEL, 0, 0)) {
          SendMessage(w, LB_SETCURSEL, LOWORD(static_cast<WPARAM>(hit)), 0);
        }
      }
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: {
      RECT r;
      GetClientRect(w, &r);
      POINT p{static_cast<SHORT>(LOWORD(static_cast<WPARAM>(lParam))),
              static_cast<SHORT>(HIWORD(static_cast<WPARAM>(lParam)))};
      bool inside = PtInRect(&r, p) != FALSE;
      auto* state = combo ? StateOf<ComboState>(combo) : nullptr;
      if (!state) break;
      if (!inside) {
        // A press outside closes it without a choice (the press on the combo box itself as well).
        if (message == WM_LBUTTONDOWN) Close(combo, *state, false);
        // A release outside is swallowed. The click that opened the list ends this way, since Drop
        // moved the capture here between its press and its release, and the list must stay open
        // after it.
        return 0;
      }
      // A press inside does nothing yet; the row is chosen where the button comes up.
      if (message == WM_LBUTTONUP) {
        LRESULT hit = SendMessage(w, LB_ITEMFROMPOINT, 0, lParam);
        // Released below the last row, the list keeps the selection it has and still closes as
        // accepted.
        if (!HIWORD(static_cast<WPARAM>(hit))) SendMessage(w, LB_SETCURSEL, LOWORD(static_cast<WPARAM>(hit)), 0);
        Close(combo, *state, true);
      }
      return 0;
    }
    case WM_CAPTURECHANGED:
      // Capture taken by another window cancels the drop. When Close released it, dropped is
      // already false and nothing more happens.
      if (combo && reinterpret_cast<HWND>(lParam) != w) {
        if (auto* state = StateOf<ComboState>(combo); state && state->dropped) Close(combo, *state, false);
      }
      return 0;
    default: break;
  }
  return ListBoxProc(w, message, wParam, lParam);
}

}  // namespace platform::controls
