// The tab control: a row of tabs over a raised display area; the pages belong to the parent.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "user/controls/builtin_classes.h"
#include "user/controls/control_base.h"
#include "win/comctl.h"
#include "win/text.h"

namespace platform::controls {
namespace {

// Keeps a list of tabs and the index of the selected one, and draws them as a single row over a
// raised area. TabRects works out the tabs' places from their texts and the font each time, and
// painting, hit testing and TCM_GETITEMRECT share it, so they agree without a stored layout.
// Clicks and arrow keys go through UserSelect, which asks the parent first and tells it
// afterwards; TCM_SETCURSEL changes the selection without either notice. Showing the right page is
// left to the parent.
struct TabItem {
  std::string text;
  LPARAM param = 0;
};

struct TabState {
  std::vector<TabItem> items;
  // An index into items, or -1 when no tab is selected; inserting and deleting adjust it so that
  // it keeps naming the same tab.
  int selected = -1;
  HFONT font = nullptr;
};

constexpr int kTabPadding = 12;
constexpr int kRaise = 2;  // the selected tab stands this much higher and wider

// The height of the font plus 8, so a font 13 high gives a row of 21. A memory DC is enough for
// measuring, so no window is needed.
int RowHeight(HFONT font) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, ControlFont(font));
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  SelectObject(dc, old);
  DeleteDC(dc);
  return tm.tmHeight + 8;
}

// Gives the tabs their plain places, without the raise of the selected one. With texts 30 and 40
// wide the first tab runs from 2 to 2 + 30 + 24 = 56 and the second from 56 to 120. The margin of
// kRaise at the left and top is the space the selected tab grows into.
std::vector<RECT> TabRects(const TabState& s) {
  std::vector<RECT> rects;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, ControlFont(s.font));
  int height = RowHeight(s.font);
  int x = kRaise;
  for (const TabItem& item : s.items) {
    SIZE size{};
    GetTextExtentPoint32(dc, item.text.c_str(), static_cast<int>(item.text.size()), &size);
    int w = size.cx + 2 * kTabPadding;
    rects.push_back(RECT{x, kRaise, x + w, height});
    x += w;
  }
  SelectObject(dc, old);
  DeleteDC(dc);
  return rects;
}

// SendMessage returns only when the parent has dealt with the notice, so the header can live on
// the stack.
void Notify(HWND tab, UINT code, LRESULT* answer = nullptr) {
  NMHDR hdr{tab, static_cast<UINT_PTR>(GetDlgCtrlID(tab)), code};
  LRESULT r = SendMessage(GetParent(tab), WM_NOTIFY, hdr.idFrom, reinterpret_cast<LPARAM>(&hdr));
  if (answer) *answer = r;
}

// A change of tab the user asked for: the parent may refuse it.
void UserSelect(HWND tab, TabState& s, int index) {
  // Arrow keys pass the neighbour's index unchecked; at either end it falls outside the list and
  // nothing happens. Choosing the selected tab again sends no notices.
  if (index < 0 || index >= static_cast<int>(s.items.size()) || index == s.selected) return;
  LRESULT refuse = 0;
  Notify(tab, TCN_SELCHANGING, &refuse);
  if (refuse) return;
  // The parent may have destroyed the control while it handled TCN_SELCHANGING, so the state is
  // looked up again and s is not touched from here on.
  if (TabState* again = StateOf<TabState>(tab)) again->selected = index;
  InvalidateRect(tab, nullptr, TRUE);
  // Sent after the index has changed, so that TCM_GETCURSEL gives the parent the new tab.
  Notify(tab, TCN_SELCHANGE);
}

// Paints from back to front: the strip behind the tabs, the raised area, then the tabs over its
// upper edge.
void Paint(HWND tab, TabState& s) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(tab, &ps);
  RECT client;
  GetClientRect(tab, &client);
  RECT row{0, 0, client.right, RowHeight(s.font)};
  FillRect(dc, &row, ParentColours(tab, WM_CTLCOLORDLG, dc));
  // The area starts on the last pixel line of the row, so the tabs overlap its edge and leave no
  // gap.
  RECT area{0, row.bottom - 1, client.right, client.bottom};
  FillSysColour(dc, area, COLOR_3DFACE);
  DrawEdge(dc, &area, EDGE_RAISED, BF_RECT);
  HGDIOBJ oldFont = SelectObject(dc, ControlFont(s.font));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  std::vector<RECT> rects = TabRects(s);
  for (std::size_t i = 0; i < rects.size(); ++i) {
    RECT r = rects[i];
    bool selected = static_cast<int>(i) == s.selected;
    if (selected) r = RECT{r.left - kRaise, r.top - kRaise, r.right + kRaise, r.bottom + 1};
    FillSysColour(dc, r, COLOR_3DFACE);
    RECT edge = r;
    // The bottom edge is left out, since the tab meets the area there.
    DrawEdge(dc, &edge, EDGE_RAISED, BF_LEFT | BF_TOP | BF_RIGHT);
    RECT text = r;
    DrawText(dc, s.items[i].text.c_str(), -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (selected && GetFocus() == tab) {
      RECT focus{r.left + 3, r.top + 3, r.right - 3, r.bottom - 3};
      DrawFocusRect(dc, &focus);
    }
  }
  SelectObject(dc, oldFont);
  EndPaint(tab, &ps);
}

}  // namespace

LRESULT TabControlProc(HWND tab, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    MakeState<TabState>(tab);
    return DefWindowProc(tab, message, wParam, lParam);
  }
  TabState* s = StateOf<TabState>(tab);
  // Without state, before WM_NCCREATE or after WM_NCDESTROY, messages get the default handling.
  if (!s) return DefWindowProc(tab, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    FreeState<TabState>(tab);
    return DefWindowProc(tab, message, wParam, lParam);
  }
  LRESULT handled = 0;
  if (HandleCommonMessage(tab, message, wParam, lParam, s->font, handled)) return handled;
  switch (message) {
    case TCM_GETITEMCOUNT: return static_cast<LRESULT>(s->items.size());
    case TCM_INSERTITEM: {
      const auto* item = reinterpret_cast<const TCITEM*>(lParam);
      if (!item) return -1;
      TabItem t;
      if ((item->mask & TCIF_TEXT) && item->pszText) t.text = item->pszText;
      if (item->mask & TCIF_PARAM) t.param = item->lParam;
      // An index past the end appends, and a negative one inserts at the front.
      int at = std::clamp(static_cast<int>(wParam), 0, static_cast<int>(s->items.size()));
      s->items.insert(s->items.begin() + at, std::move(t));
      // If nothing was selected, the first tab becomes so. Otherwise an insertion at or before the
      // selected tab moves its index along: with 1 selected, inserting at 0 makes it 2.
      if (s->selected < 0) s->selected = 0;
      else if (at <= s->selected) ++s->selected;
      InvalidateRect(tab, nullptr, TRUE);
      return at;
    }
    case TCM_SETITEM:
    case TCM_GETITEM: {
      auto* item = reinterpret_cast<TCITEM*>(lParam);
      int i = static_cast<int>(wParam);
      if (!item || i < 0 || i >= static_cast<int>(s->items.size())) return FALSE;
      TabItem& t = s->items[static_cast<std::size_t>(i)];
      if (message == TCM_SETITEM) {
        if ((item->mask & TCIF_TEXT) && item->pszText) t.text = item->pszText;
        if (item->mask & TCIF_PARAM) t.param = item->lParam;
        InvalidateRect(tab, nullptr, TRUE);
        return TRUE;
      }
      if ((item->mask & TCIF_TEXT) && item->pszText && item->cchTextMax > 0) {
        // cchTextMax counts the closing zero, so a buffer of 8 takes at most 7 bytes of text.
        std::size_t n = SjisPrefixLength(t.text, static_cast<std::size_t>(item->cchTextMax - 1));
        std::memcpy(item->pszText, t.text.data(), n);
        item->pszText[n] = 0;
      }
      if (item->mask & TCIF_PARAM) item->lParam = t.param;
      return TRUE;
    }
    case TCM_DELETEITEM: {
      int i = static_cast<int>(wParam);
      if (i < 0 || i >= static_cast<int>(s->items.size())) return FALSE;
      s->items.erase(s->items.begin() + i);
      // Deleting the selected tab leaves none selected, and the parent is not notified. Deleting
      // an earlier one moves the index down: with 3 selected, deleting 1 makes it 2.
      if (s->selected == i) s->selected = -1;
      else if (s->selected > i) --s->selected;
      InvalidateRect(tab, nullptr, TRUE);
      return TRUE;
    }
    case TCM_DELETEALLITEMS:
      s->items.clear();
      s->selected = -1;
      InvalidateRect(tab, nullptr, TRUE);
      return TRUE;
    case TCM_GETITEMRECT: {
      std::vector<RECT> rects = TabRects(*s);
      int i = static_cast<int>(wParam);
      if (!lParam || i < 0 || i >= static_cast<int>(rects.size())) return FALSE;
      *reinterpret_cast<RECT*>(lParam) = rects[static_cast<std::size_t>(i)];
      return TRUE;
    }
    case TCM_GETCURSEL: return s->selected;
    // Returns the previous index, which is -1 if no tab was selected; an index out of range also
    // gives -1 and changes nothing.
    case TCM_SETCURSEL: {
      int i = static_cast<int>(wParam);
      if (i < 0 || i >= static_cast<int>(s->items.size())) return -1;
      int old = s->selected;
      s->selected = i;
      InvalidateRect(tab, nullptr, TRUE);
      return old;
    }
    case TCM_HITTEST: {
      auto* hit = reinterpret_cast<TCHITTESTINFO*>(lParam);
      if (!hit) return -1;
      std::vector<RECT> rects = TabRects(*s);
      for (std::size_t i = 0; i < rects.size(); ++i) {
        if (PtInRect(&rects[i], hit->pt)) return static_cast<LRESULT>(i);
      }
      return -1;
    }
    // Converts between the control's rectangle and its display area, outward when wParam is set
    // and inward otherwise; the two undo each other. With a row of 21, the rectangle 0, 0, 200,
    // 100 becomes 3, 22, 197, 97.
    case TCM_ADJUSTRECT: {
      auto* r = reinterpret_cast<RECT*>(lParam);
      if (!r) return 0;
      int top = RowHeight(s->font) + 1, edge = 3;
      if (wParam) *r = RECT{r->left - edge, r->top - top, r->right + edge, r->bottom + edge};
      else *r = RECT{r->left + edge, r->top + top, r->right - edge, r->bottom - edge};
      return 0;
    }
    case WM_LBUTTONDOWN: {
      POINT p{static_cast<SHORT>(LOWORD(static_cast<WPARAM>(lParam))), static_cast<SHORT>(HIWORD(static_cast<WPARAM>(lParam)))};
      std::vector<RECT> rects = TabRects(*s);
      for (std::size_t i = 0; i < rects.size(); ++i) {
        if (!PtInRect(&rects[i], p)) continue;
        if (!(GetWindowLong(tab, GWL_STYLE) & TCS_FOCUSNEVER)) SetFocus(tab);
        UserSelect(tab, *s, static_cast<int>(i));
        // Leaves the loop at once, as the notices may have changed the tabs or destroyed the
        // control.
        break;
      }
      return 0;
    }
    case WM_KEYDOWN:
      if (wParam == static_cast<WPARAM>(VK_LEFT)) UserSelect(tab, *s, s->selected - 1);
      if (wParam == static_cast<WPARAM>(VK_RIGHT)) UserSelect(tab, *s, s->selected + 1);
      return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // The focus rectangle on the selected tab comes and goes with the focus.
      InvalidateRect(tab, nullptr, FALSE);
      return 0;
    // Paint covers the row and the area below it, so nothing is left to erase.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
      Paint(tab, *s);
      return 0;
    default: return DefWindowProc(tab, message, wParam, lParam);
  }
}

}  // namespace platform::controls

void InitCommonControls() {}

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init) {
  // Only the structure's size is checked; the classes it asks for do not affect the result.
  return init && init->dwSize == sizeof(INITCOMMONCONTROLSEX) ? TRUE : FALSE;
}
