// List boxes: texts or owner-drawn rows of fixed or variable height, item data, single, multiple
// and extended selection, the top index with its scroll bar, and multiple columns scrolled
// sideways.
#include "user/controls/list_box.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "user/controls/builtin_classes.h"
#include "user/controls/control_base.h"
#include "win/text.h"

namespace platform::controls {
namespace {

// Runs a list box over a ListState that lives from WM_NCCREATE to WM_NCDESTROY. A message first
// changes the rows, the selection, the caret or the top index; UpdateScrollBar, Repaint and
// RedrawItems then bring the window in line. ItemRect holds the geometry that painting, hit
// testing and scrolling share, measured from the top index. Notify reports what the user does with
// mouse, keyboard and focus, while the LB_ messages change the selection without notifying. A
// combo box's list sends its notifications and owner-draw messages to the combo box.
struct Item {
  std::string text;
  // The program's value for the row. For owner-drawn rows without LBS_HASSTRINGS, LB_ADDSTRING
  // stores its lParam here and text stays empty.
  ULONG_PTR data = 0;
  // Used with multiple and extended selection; a single selection is kept in ListState::selection.
  bool selected = false;
  // Read through HeightOf, which uses it only when Variable holds; otherwise all rows share
  // itemHeight.
  int height = 0;  // variable rows
};

// selection, caret and anchor are row indexes or -1. Insert and Delete shift them along with the
// rows, so new code that adds or removes rows must do the same.
struct ListState {
  HFONT font = nullptr;
  std::vector<Item> items;
  int selection = -1;  // single selection
  int caret = -1;      // the focused row
  int anchor = -1;     // where an extended selection started
  int top = 0;
  int itemHeight = 16;
  int columnWidth = 0;
  int extent = 0;  // LB_SETHORIZONTALEXTENT, kept for LB_GETHORIZONTALEXTENT
  // Off after WM_SETREDRAW with 0 or when made with LBS_NOREDRAW. State still changes meanwhile,
  // and turning it on repaints everything.
  bool redraw = true;
  bool focused = false;
  bool tracking = false;
  bool wantsBar = false;  // made with WS_VSCROLL: the bar shows while the rows do not all fit
  HWND notify = nullptr;  // where notifications and owner-draw messages go (the parent, or a combo box)
};

DWORD StyleOf(HWND w) { return static_cast<DWORD>(GetWindowLong(w, GWL_STYLE)); }
bool OwnerDrawn(DWORD style) { return (style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }
bool HasStrings(DWORD style) { return !OwnerDrawn(style) || (style & LBS_HASSTRINGS); }
bool MultiSel(DWORD style) { return (style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }
// A list with several columns has rows of one height even with LBS_OWNERDRAWVARIABLE, because its
// layout divides the client height by itemHeight.
bool Variable(DWORD style) { return (style & LBS_OWNERDRAWVARIABLE) && !(style & LBS_MULTICOLUMN); }

HWND NotifyTarget(HWND w, const ListState& s) { return s.notify ? s.notify : GetParent(w); }

void Notify(HWND w, const ListState& s, WORD code) {
  if (!(StyleOf(w) & LBS_NOTIFY)) return;
  HWND target = NotifyTarget(w, s);
  if (target) {
    // The id is the list's own, even when the message goes to a combo box.
    SendMessage(target, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(w)), code), reinterpret_cast<LPARAM>(w));
  }
}

int Count(const ListState& s) { return static_cast<int>(s.items.size()); }
int HeightOf(HWND w, const ListState& s, int i) {
  // An index outside the rows gives the common height. LB_GETITEMRECT relies on this for row 0 of
  // an empty list.
  return Variable(StyleOf(w)) && i >= 0 && i < Count(s) ? s.items[static_cast<size_t>(i)].height : s.itemHeight;
}

RECT Client(HWND w) {
  RECT r;
  GetClientRect(w, &r);
  return r;
}

int RowsPerColumn(HWND w, const ListState& s) {
  // At least 1, since callers divide by it. A client height of 100 with rows of 16 gives 6.
  return std::max(1, static_cast<int>(Client(w).bottom) / std::max(1, s.itemHeight));
}
int ColumnWidth(HWND w, const ListState& s) {
  // Until LB_SETCOLUMNWIDTH sets a width, a column takes half the client area.
  return s.columnWidth > 0 ? s.columnWidth : std::max(1, static_cast<int>(Client(w).right) / 2);
}

// Rows that fit from the top index (at least one).
int VisibleRows(HWND w, const ListState& s) {
  if (StyleOf(w) & LBS_MULTICOLUMN) {
    int cols = std::max(1, static_cast<int>(Client(w).right) / ColumnWidth(w, s));
    return cols * RowsPerColumn(w, s);
  }
  int height = static_cast<int>(Client(w).bottom), n = 0;
  for (int i = s.top, y = 0; i < Count(s); ++i) {
    y += HeightOf(w, s, i);
    // A row that is cut off at the bottom does not count, unless it is the first.
    if (y > height && n > 0) break;
    ++n;
  }
  // With rows of one height the box decides, not the rows present: a height of 100 with rows of 16
  // gives 6 even for a list of two. MaxTop and the page size of the bar need it so.
  if (!Variable(StyleOf(w))) n = std::max(1, height / std::max(1, s.itemHeight));
  return std::max(n, 1);
}

RECT ItemRect(HWND w, const ListState& s, int i) {
  RECT c = Client(w);
  if (StyleOf(w) & LBS_MULTICOLUMN) {
    int rows = RowsPerColumn(w, s), width = ColumnWidth(w, s);
    // Rows run down a column and on into the next. With 6 rows per column and top at 6, row 14
    // lies in column 2 - 1 = 1, at place 2 from the top.
    int column = i / rows - s.top / rows, row = i % rows;
    return RECT{column * width, row * s.itemHeight, column * width + width, row * s.itemHeight + s.itemHeight};
  }
  int y = 0;
  if (i >= s.top) {
    for (int k = s.top; k < i; ++k) y += HeightOf(w, s, k);
  } else {
    // Rows above the top index get negative positions: with top 5 and rows of 16, row 3 starts at
    // -32.
    for (int k = i; k < s.top; ++k) y -= HeightOf(w, s, k);
  }
  return RECT{0, y, c.right, y + HeightOf(w, s, i)};
}

// The row under a client point, or -1; outside says the point lies past the rows.
int ItemAt(HWND w, const ListState& s, POINT p, bool* outside = nullptr) {
  if (outside) *outside = true;
  if (s.items.empty()) return -1;
  RECT c = Client(w);
  int best = -1;
  for (int i = s.top; i < Count(s); ++i) {
    RECT r = ItemRect(w, s, i);
    if (r.top >= c.bottom && !(StyleOf(w) & LBS_MULTICOLUMN)) break;
    if (r.left >= c.right) break;
    // Remembers the last row at least partly in view, so a point past the rows returns that row
    // with outside still true. Callers that need a real hit must test outside.
    best = i;
    if (PtInRect(&r, p)) {
      if (outside) *outside = false;
      return i;
    }
  }
  return best;
}

// The range includes its maximum, so callers pass the count less one; an empty list's -1 becomes
// 0.
SCROLLINFO BarInfo(int max, int page, int pos) {
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  si.nMax = std::max(max, 0);
  si.nPage = static_cast<UINT>(page);
  si.nPos = pos;
  return si;
}

// While redrawing is off the bar waits: WM_SETREDRAW sets it once redrawing is on again.
void UpdateScrollBar(HWND w, ListState& s) {
  if (!s.redraw) return;
  DWORD style = StyleOf(w);
  if (style & LBS_MULTICOLUMN) {
    if (!(style & WS_HSCROLL)) return;
    int rows = RowsPerColumn(w, s);
    // Rounds up: 13 rows with 6 per column make 3 columns.
    int columns = (Count(s) + rows - 1) / rows;
    int shown = std::max(1, static_cast<int>(Client(w).right) / ColumnWidth(w, s));
    // Range, page and position count columns here, not rows; Scroll multiplies the thumb by the
    // rows per column to get back to an index.
    SCROLLINFO si = BarInfo(columns - 1, shown, s.top / rows);
    SetScrollInfo(w, SB_HORZ, &si, s.redraw);
    return;
  }
  if (!s.wantsBar) return;
  int rowsHeight = 0;
  // Stops as soon as the sum passes the client height, so a long list is not walked to its end.
  for (int i = 0; i < Count(s) && rowsHeight <= Client(w).bottom; ++i) rowsHeight += HeightOf(w, s, i);
  bool show = (style & LBS_DISABLENOSCROLL) || rowsHeight > Client(w).bottom;
  // Compared with the present style, so the bar is switched only when needed; switching it changes
  // the client area.
  if (show != ((style & WS_VSCROLL) != 0)) ShowScrollBar(w, SB_VERT, show);
  if (!show) return;
  SCROLLINFO si = BarInfo(Count(s) - 1, VisibleRows(w, s), s.top);
  SetScrollInfo(w, SB_VERT, &si, s.redraw);
}

void Repaint(HWND w, ListState& s) {
  // While redrawing is off nothing is marked, as WM_SETREDRAW invalidates the whole window later.
  if (s.redraw) InvalidateRect(w, nullptr, TRUE);
}

// The highest top index that still fills the box.
int MaxTop(HWND w, const ListState& s) {
  if (StyleOf(w) & LBS_MULTICOLUMN) {
    int rows = RowsPerColumn(w, s);
    int columns = (Count(s) + rows - 1) / rows;
    int shown = std::max(1, static_cast<int>(Client(w).right) / ColumnWidth(w, s));
    // With 3 columns of 6 rows and 2 shown, the highest top is row 6, the start of the second
    // column.
    return std::max(0, columns - shown) * rows;
  }
  if (!Variable(StyleOf(w))) return std::max(0, Count(s) - VisibleRows(w, s));
  // Variable rows are added up from the last one backwards until the next would not fit.
  int height = static_cast<int>(Client(w).bottom), y = 0, top = Count(s);
  while (top > 0 && y + HeightOf(w, s, top - 1) <= height) y += HeightOf(w, s, --top);
  // A last row taller than the box leaves top at the count, which is no row, so it is pulled back
  // to the last one. An empty list gives 0.
  return std::min(top, std::max(Count(s) - 1, 0));
}

// Without LBS_NOINTEGRALHEIGHT a list of fixed rows shows whole rows only: its height shrinks to
// them.
void KeepWholeRows(HWND w, const ListState& s) {
  DWORD style = StyleOf(w);
  if ((style & (LBS_NOINTEGRALHEIGHT | LBS_MULTICOLUMN)) || Variable(style) || s.itemHeight <= 0) return;
  // A client height of 100 with rows of 16 leaves 4 spare pixels, and the window becomes 4 lower.
  int height = static_cast<int>(Client(w).bottom), spare = height % s.itemHeight;
  // A box lower than one row keeps its size. After shrinking nothing is spare, so the WM_SIZE that
  // follows does not shrink it again.
  if (spare == 0 || height < s.itemHeight) return;
  RECT r;
  GetWindowRect(w, &r);
  SetWindowPos(w, nullptr, 0, 0, r.right - r.left, r.bottom - r.top - spare, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void SetTop(HWND w, ListState& s, int top) {
  // Callers may pass any number, negative or past the end; it is brought into range here.
  top = std::max(0, std::min(top, MaxTop(w, s)));
  // The top must be the first row of a column: with 6 rows per column 14 becomes 12.
  if (StyleOf(w) & LBS_MULTICOLUMN) top -= top % RowsPerColumn(w, s);
  if (top == s.top) return;
  s.top = top;
  UpdateScrollBar(w, s);
  Repaint(w, s);
}

void ScrollIntoView(HWND w, ListState& s, int i) {
  if (i < 0 || i >= Count(s)) return;
  if (i < s.top) {
    SetTop(w, s, i);
    return;
  }
  RECT c = Client(w);
  RECT r = ItemRect(w, s, i);
  if (StyleOf(w) & LBS_MULTICOLUMN) {
    if (r.right > c.right) {
      int shownColumns = std::max(1, static_cast<int>(c.right) / ColumnWidth(w, s));
      int rows = RowsPerColumn(w, s);
      // Makes the row's column the last one shown. For row 20 with 6 rows per column and 2 columns
      // shown, (3 - 2 + 1) * 6 gives top 12, which shows columns 2 and 3.
      SetTop(w, s, (i / rows - shownColumns + 1) * rows);
    }
    return;
  }
  if (r.bottom <= c.bottom) return;
  // Goes back from row i while the rows before it still fit, so that i ends up as the last whole
  // row. A row taller than the box becomes the top itself.
  int top = i, y = HeightOf(w, s, i);
  while (top > 0 && y + HeightOf(w, s, top - 1) <= c.bottom) y += HeightOf(w, s, --top);
  SetTop(w, s, top);
}

UINT StateOfItem(HWND w, const ListState& s, int i) {
  UINT state = 0;
  // The selection lives in two places, depending on the style; reading only one of them would be
  // wrong for the other kind of list.
  bool selected = MultiSel(StyleOf(w)) ? s.items[static_cast<size_t>(i)].selected : i == s.selection;
  if (selected) state |= ODS_SELECTED;
  if (s.focused && i == s.caret) state |= ODS_FOCUS;
  if (!IsWindowEnabled(w)) state |= ODS_DISABLED;
  return state;
}

void DrawItem(HWND w, ListState& s, HDC dc, int i, UINT action) {
  RECT r = ItemRect(w, s, i);
  DWORD style = StyleOf(w);
  UINT state = StateOfItem(w, s, i);
  if (OwnerDrawn(style)) {
    DRAWITEMSTRUCT d{};
    // For a combo box's list the type, the id and the window all name the combo box, so its owner
    // sees one control.
    d.CtlType = s.notify ? ODT_COMBOBOX : ODT_LISTBOX;
    d.CtlID = static_cast<UINT>(GetDlgCtrlID(s.notify ? s.notify : w));
    d.itemID = static_cast<UINT>(i);
    d.itemAction = action;
    d.itemState = state;
    d.hwndItem = s.notify ? s.notify : w;
    d.hDC = dc;
    d.rcItem = r;
    d.itemData = s.items[static_cast<size_t>(i)].data;
    // The owner draws the whole row, with its selection and focus marks, so nothing is added
    // afterwards.
    if (HWND target = NotifyTarget(w, s)) SendMessage(target, WM_DRAWITEM, d.CtlID, reinterpret_cast<LPARAM>(&d));
    return;
  }
  bool selected = state & ODS_SELECTED;
  FillSysColour(dc, r, selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
  COLORREF old = SetTextColor(dc, GetSysColor(!IsWindowEnabled(w) ? COLOR_GRAYTEXT
                                              : selected          ? COLOR_HIGHLIGHTTEXT
                                                                  : COLOR_WINDOWTEXT));
  int mode = SetBkMode(dc, TRANSPARENT);
  RECT text{r.left + 2, r.top, r.right, r.bottom};
  // DT_NOPREFIX keeps an ampersand in the text as a plain character.
  DrawText(dc, s.items[static_cast<size_t>(i)].text.c_str(), -1, &text,
           DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_EXPANDTABS);
  SetBkMode(dc, mode);
  SetTextColor(dc, old);
  // Drawn last and once, over a freshly filled row: DrawFocusRect inverts pixels, so a second call
  // at the same place would remove the frame.
  if (state & ODS_FOCUS) DrawFocusRect(dc, &r);
}

void Paint(HWND w, ListState& s, HDC dc) {
  RECT c = Client(w);
  HBRUSH back = ParentColours(w, WM_CTLCOLORLISTBOX, dc);
  HGDIOBJ oldFont = SelectObject(dc, ControlFont(s.font));
  FillRect(dc, &c, back);
  for (int i = s.top; i < Count(s); ++i) {
    RECT r = ItemRect(w, s, i);
    if (r.left >= c.right || (r.top >= c.bottom && !(StyleOf(w) & LBS_MULTICOLUMN))) break;
    // With several columns a row below the edge does not end the loop, since later rows continue
    // at the top of the next column.
    if (r.top >= c.bottom) continue;
    DrawItem(w, s, dc, i, ODA_DRAWENTIRE);
  }
  SelectObject(dc, oldFont);
}

// Draws the rows whose look changed at once (when redrawing is on).
void RedrawItems(HWND w, ListState& s, std::initializer_list<int> rows, UINT action) {
  // Rows are drawn straight to the window and not through WM_PAINT, so a hidden window is left to
  // its next full paint.
  if (!s.redraw || !IsWindowVisible(w)) return;
  HDC dc = GetDC(w);
  HGDIOBJ oldFont = SelectObject(dc, ControlFont(s.font));
  RECT c = Client(w);
  for (int i : rows) {
    // Callers pass the old caret or selection without checking it. -1 is below any top index and
    // falls out here.
    if (i < s.top || i >= Count(s)) continue;
    RECT r = ItemRect(w, s, i);
    if (r.left >= c.right || r.top >= c.bottom) continue;
    DrawItem(w, s, dc, i, action);
  }
  SelectObject(dc, oldFont);
  ReleaseDC(w, dc);
}

// With i of -1 it asks for the common height of LBS_OWNERDRAWFIXED rows, otherwise for the height
// of that one row, which must already be in items.
void Measure(HWND w, ListState& s, int i) {
  MEASUREITEMSTRUCT m{};
  m.CtlType = s.notify ? ODT_COMBOBOX : ODT_LISTBOX;
  m.CtlID = static_cast<UINT>(GetDlgCtrlID(s.notify ? s.notify : w));
  m.itemID = static_cast<UINT>(std::max(i, 0));
  m.itemWidth = static_cast<UINT>(Client(w).right);
  // Offered as the default, so an owner that does not answer leaves the height as it is.
  m.itemHeight = static_cast<UINT>(s.itemHeight);
  if (i >= 0) m.itemData = s.items[static_cast<size_t>(i)].data;
  if (HWND target = NotifyTarget(w, s)) SendMessage(target, WM_MEASUREITEM, m.CtlID, reinterpret_cast<LPARAM>(&m));
  // Heights stay within 1 to 255: an answer of 0 becomes 1 and 300 becomes 255. A height of 0
  // would break the layout.
  int h = std::max(1, static_cast<int>(std::min<UINT>(m.itemHeight, 255)));
  if (i >= 0) {
    s.items[static_cast<size_t>(i)].height = h;
  } else {
    s.itemHeight = h;
  }
}

// Must run while the row is still in items, since the owner gets its data from there and may free
// what it points to.
void SendDelete(HWND w, ListState& s, int i) {
  if (!OwnerDrawn(StyleOf(w))) return;
  DELETEITEMSTRUCT d{};
  d.CtlType = s.notify ? ODT_COMBOBOX : ODT_LISTBOX;
  d.CtlID = static_cast<UINT>(GetDlgCtrlID(s.notify ? s.notify : w));
  d.itemID = static_cast<UINT>(i);
  d.hwndItem = s.notify ? s.notify : w;
  d.itemData = s.items[static_cast<size_t>(i)].data;
  if (HWND target = NotifyTarget(w, s)) SendMessage(target, WM_DELETEITEM, d.CtlID, reinterpret_cast<LPARAM>(&d));
}

// Sorted rows compare regardless of ASCII case; double-byte characters by their bytes.
bool TextBefore(const std::string& a, const std::string& b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    // Behind equal lead bytes the trail bytes compare unchanged. A trail byte can look like an
    // ASCII letter, and lowering it would make different characters equal.
    if (IsSjisLeadByte(x) && IsSjisLeadByte(y) && x == y && i + 1 < n) {
      ++i;
      x = static_cast<unsigned char>(a[i]);
      y = static_cast<unsigned char>(b[i]);
    } else {
      x = static_cast<unsigned char>(std::tolower(x));
      y = static_cast<unsigned char>(std::tolower(y));
    }
    if (x != y) return x < y;
  }
  // When one text begins the other the shorter comes first: "ab" before "abc". Equal texts are not
  // before each other.
  return a.size() < b.size();
}

LRESULT Insert(HWND w, ListState& s, int at, LPARAM value, bool sorted) {
  Item item;
  DWORD style = StyleOf(w);
  if (HasStrings(style)) {
    item.text = value ? reinterpret_cast<const char*>(value) : "";
  } else {
    item.data = static_cast<ULONG_PTR>(value);
  }
  if (sorted && HasStrings(style)) {
    // Finds the first row that sorts after the new one, so equal texts keep the order in which
    // they were added.
    at = 0;
    while (at < Count(s) && !TextBefore(item.text, s.items[static_cast<size_t>(at)].text)) ++at;
  }
  // -1 or an index past the end appends.
  if (at < 0 || at > Count(s)) at = Count(s);
  s.items.insert(s.items.begin() + at, item);
  // Rows from the insertion point on move down by one, so a selection at 2 becomes 3 when a row
  // goes in at 2. -1 stays, as at is never negative here.
  if (s.selection >= at) ++s.selection;
  if (s.caret >= at) ++s.caret;
  if (s.anchor >= at) ++s.anchor;
  if (Variable(style)) {
    // Gives the row a usable height while the owner handles WM_MEASUREITEM, during which it may
    // query the list.
    s.items[static_cast<size_t>(at)].height = s.itemHeight;
    Measure(w, s, at);
  }
  UpdateScrollBar(w, s);
  Repaint(w, s);
  return at;
}

LRESULT Delete(HWND w, ListState& s, int i) {
  if (i < 0 || i >= Count(s)) return LB_ERR;
  // Before the erase, while index and data still belong to the row.
  SendDelete(w, s, i);
  s.items.erase(s.items.begin() + i);
  // An index on the deleted row becomes -1 and later ones move up: deleting row 2 turns a
  // selection of 4 into 3.
  auto shift = [&](int& v) {
    if (v == i)
      v = -1;
    else if (v > i)
      --v;
  };
  shift(s.selection);
  shift(s.caret);
  shift(s.anchor);
  // Fewer rows can lower the highest top index. With 6 rows visible and top at 14 of 20 rows,
  // deleting one gives 13.
  s.top = std::max(0, std::min(s.top, MaxTop(w, s)));
  UpdateScrollBar(w, s);
  Repaint(w, s);
  return Count(s);
}

// Also runs on WM_NCDESTROY, so the owner of drawn rows gets WM_DELETEITEM for each row that is
// left.
void Reset(HWND w, ListState& s) {
  for (int i = 0; i < Count(s); ++i) SendDelete(w, s, i);
  s.items.clear();
  s.selection = s.caret = s.anchor = -1;
  s.top = 0;
  UpdateScrollBar(w, s);
  Repaint(w, s);
}

// Selects a single row (single selection), or makes it the only selected one.
bool SelectOnly(HWND w, ListState& s, int i) {
  DWORD style = StyleOf(w);
  int oldCaret = s.caret;
  // Set before any drawing, because DrawItem takes the focus frame from the caret.
  s.caret = i;
  if (!MultiSel(style)) {
    // The same row chosen again moves only the focus frame. The false result keeps callers from
    // sending LBN_SELCHANGE.
    if (s.selection == i) {
      if (oldCaret != i) RedrawItems(w, s, {oldCaret, i}, ODA_FOCUS);
      return false;
    }
    int old = s.selection;
    s.selection = i;
    RedrawItems(w, s, {old, i}, ODA_SELECT);
    return true;
  }
  bool changed = false;
  for (int k = 0; k < Count(s); ++k) {
    bool want = k == i;
    if (s.items[static_cast<size_t>(k)].selected != want) {
      s.items[static_cast<size_t>(k)].selected = want;
      changed = true;
    }
  }
  // Any number of rows may have lost their selection, so the whole list is repainted.
  Repaint(w, s);
  return changed;
}

bool SelectRange(HWND w, ListState& s, int from, int to, bool keepOthers) {
  if (from > to) std::swap(from, to);
  bool changed = false;
  for (int k = 0; k < Count(s); ++k) {
    // With keepOthers the range is added to the rows already selected; otherwise it replaces them.
    bool want = (k >= from && k <= to) || (keepOthers && s.items[static_cast<size_t>(k)].selected);
    if (s.items[static_cast<size_t>(k)].selected != want) {
      s.items[static_cast<size_t>(k)].selected = want;
      changed = true;
    }
  }
  Repaint(w, s);
  return changed;
}

// A press or drag on row i with the mouse keys of wParam.
bool ChooseWithMouse(HWND w, ListState& s, int i, WPARAM keys, bool press) {
  DWORD style = StyleOf(w);
  if (i < 0 || (style & LBS_NOSEL)) return false;
  if (style & LBS_MULTIPLESEL) {
    // Each press toggles one row. Dragging must not, or the row would flip with every mouse move.
    if (!press) return false;
    s.caret = i;
    s.items[static_cast<size_t>(i)].selected = !s.items[static_cast<size_t>(i)].selected;
    Repaint(w, s);
    return true;
  }
  if (style & LBS_EXTENDEDSEL) {
    // A press without Shift starts a new range here; Shift presses and drags keep the anchor and
    // stretch the range from it.
    if (press && !(keys & MK_SHIFT)) s.anchor = i;
    if (press && (keys & MK_CONTROL) && !(keys & MK_SHIFT)) {
      s.caret = i;
      s.items[static_cast<size_t>(i)].selected = !s.items[static_cast<size_t>(i)].selected;
      Repaint(w, s);
      return true;
    }
    s.caret = i;
    // With the anchor at 3, a Shift press on row 7 selects 3 to 7, and Ctrl held as well keeps the
    // other rows. Without an anchor the range is row i alone.
    return SelectRange(w, s, s.anchor < 0 ? i : s.anchor, i, (keys & MK_CONTROL) != 0);
  }
  return SelectOnly(w, s, i);
}

int Find(const ListState& s, DWORD style, int after, const char* text, bool exact) {
  if (!text || s.items.empty()) return static_cast<int>(LB_ERR);
  int n = Count(s);
  size_t len = std::strlen(text);
  for (int step = 1; step <= n; ++step) {
    // Starts behind the given row, wraps round and tests that row last: with 5 rows and after at 3
    // the order is 4, 0, 1, 2, 3. With -1 it starts at row 0.
    int i = (after + step) % n;
    // The remainder of a negative number is negative in C++, so an index below -1 is lifted back
    // into range.
    if (i < 0) i += n;
    const Item& item = s.items[static_cast<size_t>(i)];
    if (!HasStrings(style)) {
      if (item.data == reinterpret_cast<ULONG_PTR>(text)) return i;
      continue;
    }
    std::string_view t(item.text);
    if (exact ? SjisEqualNoCase(t, text) : (t.size() >= len && SjisEqualNoCase(t.substr(0, len), text))) return i;
  }
  return static_cast<int>(LB_ERR);
}

void KeyMove(HWND w, ListState& s, int key) {
  if (s.items.empty()) return;
  DWORD style = StyleOf(w);
  int from = s.caret >= 0 ? s.caret : (s.selection >= 0 ? s.selection : 0);
  int rows = (style & LBS_MULTICOLUMN) ? RowsPerColumn(w, s) : 1;
  // A page keeps one row of the old view in a single column, so 6 visible rows move by 5. Several
  // columns move by a full page.
  int page = std::max(1, VisibleRows(w, s) - ((style & LBS_MULTICOLUMN) ? 0 : 1));
  int to = from;
  switch (key) {
    case VK_UP: to = from - 1; break;
    case VK_DOWN: to = from + 1; break;
    case VK_LEFT: to = (style & LBS_MULTICOLUMN) ? from - rows : from - 1; break;
    case VK_RIGHT: to = (style & LBS_MULTICOLUMN) ? from + rows : from + 1; break;
    case VK_PRIOR: to = from - page; break;
    case VK_NEXT: to = from + page; break;
    case VK_HOME: to = 0; break;
    case VK_END: to = Count(s) - 1; break;
    default: return;
  }
  // Steps past either end stop at the first or last row; the list does not wrap.
  to = std::max(0, std::min(to, Count(s) - 1));
  bool changed;
  // In a multiple-selection list the keys move only the focus frame, so LBN_SELCHANGE is not sent.
  if (style & LBS_MULTIPLESEL) {
    int old = s.caret;
    s.caret = to;
    RedrawItems(w, s, {old, to}, ODA_FOCUS);
    changed = false;
  } else if ((style & LBS_EXTENDEDSEL) && GetKeyState(VK_SHIFT) < 0) {
    // The first Shift move starts the range at the row the caret leaves; further ones stretch it
    // from the same anchor.
    if (s.anchor < 0) s.anchor = from;
    s.caret = to;
    changed = SelectRange(w, s, s.anchor, to, false);
  } else {
    if (style & LBS_EXTENDEDSEL) s.anchor = to;
    changed = SelectOnly(w, s, to);
  }
  // Comes before the notification, so the parent finds selection and top index settled.
  ScrollIntoView(w, s, to);
  if (changed) Notify(w, s, LBN_SELCHANGE);
}

void Scroll(HWND w, ListState& s, WORD code, int thumb, bool sideways) {
  int rows = sideways ? RowsPerColumn(w, s) : 1;
  int page = sideways ? std::max(1, static_cast<int>(Client(w).right) / ColumnWidth(w, s)) * rows
                      : std::max(1, VisibleRows(w, s) - 1);
  switch (code) {
    case SB_LINEUP: SetTop(w, s, s.top - rows); break;
    case SB_LINEDOWN: SetTop(w, s, s.top + rows); break;
    case SB_PAGEUP: SetTop(w, s, s.top - page); break;
    case SB_PAGEDOWN: SetTop(w, s, s.top + page); break;
    case SB_THUMBTRACK:
    // Sideways the thumb counts columns: position 2 with 6 rows per column is row 12.
    case SB_THUMBPOSITION: SetTop(w, s, thumb * rows); break;
    case SB_TOP: SetTop(w, s, 0); break;
    // Past the end on purpose; SetTop brings it down to the highest top index.
    case SB_BOTTOM: SetTop(w, s, Count(s)); break;
    default: break;
  }
}

// Keeps the sign of both coordinates, as a captured mouse reports points above and left of the
// window as negative.
POINT PointOf(LPARAM lParam) {
  return POINT{static_cast<SHORT>(LOWORD(static_cast<WPARAM>(lParam))),
               static_cast<SHORT>(HIWORD(static_cast<WPARAM>(lParam)))};
}

}  // namespace

// Also changes the owner-draw messages, which then name the target as a combo box. It has no
// effect on a window without state.
void SetListNotifyTarget(HWND list, HWND target) {
  if (auto* s = StateOf<ListState>(list)) s->notify = target;
}

LRESULT ListBoxProc(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    MakeState<ListState>(w);
    return DefWindowProc(w, message, wParam, lParam);
  }
  ListState* sp = StateOf<ListState>(w);
  if (!sp) return DefWindowProc(w, message, wParam, lParam);
  ListState& s = *sp;
  DWORD style = StyleOf(w);
  // Goes through int so that -1 is recognised in a 64-bit wParam, whether or not its upper half
  // was sign-extended.
  auto index = [&](WPARAM v) { return static_cast<int>(static_cast<INT_PTR>(static_cast<int>(v))); };
  auto valid = [&](int i) { return i >= 0 && i < Count(s); };
  switch (message) {
    case WM_CREATE: {
      const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
      // In a child window lpCreateParams is the caller's own value, so it is not taken for a
      // window handle.
      if (cs->lpCreateParams && (cs->style & WS_CHILD) == 0) {
        // A combo box's drop-down list names its combo box.
        s.notify = static_cast<HWND>(cs->lpCreateParams);
      }
      HWND parent = s.notify ? s.notify : GetParent(w);
      s.itemHeight = FontHeight(w, parent ? reinterpret_cast<HFONT>(SendMessage(parent, WM_GETFONT, 0, 0)) : nullptr);
      // Needs the notify target and the font height from above: the first says whom to ask, the
      // second is the default offered.
      if (style & LBS_OWNERDRAWFIXED) Measure(w, s, -1);
      if (style & LBS_NOREDRAW) s.redraw = false;
      // Remembered here because UpdateScrollBar switches the bar on and off later, so the current
      // style no longer tells what was asked for.
      s.wantsBar = (style & WS_VSCROLL) && !(style & LBS_MULTICOLUMN);
      // Comes before the scroll bar, whose page and visibility depend on the final height.
      KeepWholeRows(w, s);
      UpdateScrollBar(w, s);
      return 0;
    }
    case WM_NCDESTROY:
      // The rows go first, since Reset still needs the state to send WM_DELETEITEM.
      Reset(w, s);
      FreeState<ListState>(w);
      return DefWindowProc(w, message, wParam, lParam);
    case WM_SETFONT: {
      s.font = reinterpret_cast<HFONT>(wParam);
      // Owner-drawn rows keep the height their owner gave them.
      if (!OwnerDrawn(style)) {
        s.itemHeight = FontHeight(w, s.font);
        UpdateScrollBar(w, s);
      }
      if (LOWORD(static_cast<WPARAM>(lParam))) Repaint(w, s);
      return 0;
    }
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s.font);
    case WM_SETREDRAW:
      s.redraw = wParam != 0;
      if (s.redraw) {
        UpdateScrollBar(w, s);
        InvalidateRect(w, nullptr, TRUE);
      }
      return 0;
    case WM_SIZE:
      KeepWholeRows(w, s);
      // A taller box lowers the highest top index: 20 rows with top at 14 go to 10 when the box
      // grows from 6 rows to 10.
      s.top = std::max(0, std::min(s.top, MaxTop(w, s)));
      UpdateScrollBar(w, s);
      return 0;
    case WM_ERASEBKGND: return TRUE;
    case WM_PAINT:
      return PaintControl(w, [&](HDC dc) {
        // With redrawing off, BeginPaint and EndPaint still run and validate the window; otherwise
        // WM_PAINT would keep coming.
        if (s.redraw) Paint(w, s, dc);
      });
    case WM_ENABLE: Repaint(w, s); return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
      s.focused = true;
      // Gives the focus frame a row to stand on: the selected one, or the first when nothing is
      // selected.
      if (s.caret < 0 && !s.items.empty()) s.caret = std::max(s.selection, 0);
      RedrawItems(w, s, {s.caret}, ODA_FOCUS);
      Notify(w, s, LBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      s.focused = false;
      RedrawItems(w, s, {s.caret}, ODA_FOCUS);
      Notify(w, s, LBN_KILLFOCUS);
      return 0;
    case WM_LBUTTONDOWN: {
      if (GetFocus() != w) SetFocus(w);
      bool outside = true;
      int i = ItemAt(w, s, PointOf(lParam), &outside);
      // A press past the last row takes the focus but leaves the selection alone.
      if (outside) return 0;
      bool changed = ChooseWithMouse(w, s, i, wParam, true);
      s.tracking = true;
      SetCapture(w);
      if (changed) Notify(w, s, LBN_SELCHANGE);
      return 0;
    }
    case WM_MOUSEMOVE: {
      if (!s.tracking || (style & LBS_MULTIPLESEL)) return 0;
      POINT p = PointOf(lParam);
      RECT c = Client(w);
      // Dragged past an edge the list scrolls a row towards the mouse.
      if (!(style & LBS_MULTICOLUMN) && p.y < 0) SetTop(w, s, s.top - 1);
      if (!(style & LBS_MULTICOLUMN) && p.y >= c.bottom) SetTop(w, s, s.top + 1);
      bool outside = true;
      // The point is held inside the client area so that a drag outside still picks a row at the
      // edge: with a height of 100, y of 130 becomes 99.
      int i = ItemAt(w, s,
                     POINT{std::max<LONG>(0, std::min<LONG>(p.x, c.right - 1)),
                           std::max<LONG>(0, std::min<LONG>(p.y, c.bottom - 1))},
                     &outside);
      // Only a change of selection returns true, so moving within one row sends nothing.
      if (i >= 0 && ChooseWithMouse(w, s, i, wParam, false)) Notify(w, s, LBN_SELCHANGE);
      return 0;
    }
    case WM_LBUTTONUP:
      if (s.tracking) {
        s.tracking = false;
        if (GetCapture() == w) ReleaseCapture();
      }
      return 0;
    case WM_CAPTURECHANGED: s.tracking = false; return 0;
    case WM_LBUTTONDBLCLK: {
      bool outside = true;
      int i = ItemAt(w, s, PointOf(lParam), &outside);
      if (!outside && i >= 0) {
        if (ChooseWithMouse(w, s, i, wParam, true)) Notify(w, s, LBN_SELCHANGE);
        // Follows LBN_SELCHANGE, so the parent already knows the row when it handles the double
        // click.
        Notify(w, s, LBN_DBLCLK);
      }
      return 0;
    }
    case WM_MOUSEWHEEL:
      // One row or column per message, whatever the size of the wheel's delta.
      Scroll(w, s, static_cast<SHORT>(HIWORD(wParam)) > 0 ? SB_LINEUP : SB_LINEDOWN, 0, (style & LBS_MULTICOLUMN) != 0);
      return 0;
    case WM_KEYDOWN: KeyMove(w, s, static_cast<int>(wParam)); return 0;
    case WM_CHAR: {
      // A letter chooses the next row that starts with it.
      char letter[2] = {static_cast<char>(wParam), 0};
      if (wParam <= 0x20 || wParam >= 0x80 || !HasStrings(style) || (style & LBS_NOSEL) || s.items.empty()) return 0;
      // Find begins behind this row, so pressing the same letter again goes on to the next match
      // and wraps round.
      int from = s.caret >= 0 ? s.caret : s.selection;
      int i = Find(s, style, from, letter, false);
      if (i < 0) return 0;
      bool changed;
      if (MultiSel(style)) {
        s.caret = i;
        s.anchor = i;
        changed = SelectRange(w, s, i, i, false);
      } else {
        changed = SelectOnly(w, s, i);
      }
      ScrollIntoView(w, s, i);
      if (changed) Notify(w, s, LBN_SELCHANGE);
      return 0;
    }
    case WM_VSCROLL: Scroll(w, s, LOWORD(wParam), HIWORD(wParam), false); return 0;
    case WM_HSCROLL:
      if (style & LBS_MULTICOLUMN) Scroll(w, s, LOWORD(wParam), HIWORD(wParam), true);
      return 0;

    // LBS_SORT counts only here; LB_INSERTSTRING puts the row where it is told, even in a sorted
    // list.
    case LB_ADDSTRING: return Insert(w, s, -1, lParam, (style & LBS_SORT) != 0);
    case LB_INSERTSTRING: return Insert(w, s, index(wParam), lParam, false);
    case LB_DELETESTRING: return Delete(w, s, index(wParam));
    case LB_RESETCONTENT: Reset(w, s); return 0;
    case LB_GETCOUNT: return Count(s);
    case LB_GETTEXT: {
      int i = index(wParam);
      if (!valid(i) || !lParam) return LB_ERR;
      const Item& item = s.items[static_cast<size_t>(i)];
      if (!HasStrings(style)) {
        // Rows without text return their value, so the buffer must hold a ULONG_PTR; LB_GETTEXTLEN
        // reports that size.
        std::memcpy(reinterpret_cast<void*>(lParam), &item.data, sizeof item.data);
        return sizeof item.data;
      }
      // Copies the terminator too, so the buffer must hold one byte more than LB_GETTEXTLEN
      // returns.
      std::memcpy(reinterpret_cast<char*>(lParam), item.text.c_str(), item.text.size() + 1);
      return static_cast<LRESULT>(item.text.size());
    }
    case LB_GETTEXTLEN: {
      int i = index(wParam);
      if (!valid(i)) return LB_ERR;
      return HasStrings(style) ? static_cast<LRESULT>(s.items[static_cast<size_t>(i)].text.size()) : sizeof(ULONG_PTR);
    }
    case LB_GETITEMDATA: {
      int i = index(wParam);
      return valid(i) ? static_cast<LRESULT>(s.items[static_cast<size_t>(i)].data) : LB_ERR;
    }
    case LB_SETITEMDATA: {
      int i = index(wParam);
      if (!valid(i)) return LB_ERR;
      s.items[static_cast<size_t>(i)].data = static_cast<ULONG_PTR>(lParam);
      return 0;
    }
    // With multiple or extended selection this is the focused row, whether selected or not.
    case LB_GETCURSEL: return MultiSel(style) ? s.caret : s.selection;
    case LB_SETCURSEL: {
      if (MultiSel(style)) return LB_ERR;
      int i = index(wParam);
      // Any invalid index clears the selection, not only -1; the caret stays where it is.
      if (!valid(i)) {
        int old = s.selection;
        s.selection = -1;
        RedrawItems(w, s, {old}, ODA_SELECT);
        return LB_ERR;  // for -1 too, which clears the selection
      }
      SelectOnly(w, s, i);
      ScrollIntoView(w, s, i);
      return i;
    }
    case LB_GETSEL: {
      int i = index(wParam);
      if (!valid(i)) return LB_ERR;
      return MultiSel(style) ? s.items[static_cast<size_t>(i)].selected : i == s.selection;
    }
    case LB_SETSEL: {
      if (!MultiSel(style)) return LB_ERR;
      int i = static_cast<int>(lParam);
      // -1 sets or clears all rows and leaves the caret alone; a single row takes the caret with
      // it.
      if (i == -1) {
        for (Item& item : s.items) item.selected = wParam != 0;
      } else if (valid(i)) {
        s.items[static_cast<size_t>(i)].selected = wParam != 0;
        s.caret = i;
      } else {
        return LB_ERR;
      }
      Repaint(w, s);
      return 0;
    }
    case LB_GETSELCOUNT: {
      if (!MultiSel(style)) return LB_ERR;
      return std::count_if(s.items.begin(), s.items.end(), [](const Item& item) { return item.selected; });
    }
    case LB_GETSELITEMS: {
      if (!MultiSel(style)) return LB_ERR;
      auto* out = reinterpret_cast<int*>(lParam);
      int n = 0, room = static_cast<int>(wParam);
      // Stops when the caller's array is full, so the result can be less than LB_GETSELCOUNT.
      for (int i = 0; i < Count(s) && n < room; ++i) {
        if (s.items[static_cast<size_t>(i)].selected) out[n++] = i;
      }
      return n;
    }
    case LB_GETTOPINDEX: return s.top;
    case LB_SETTOPINDEX: {
      int i = index(wParam);
      // Index 0 is accepted for an empty list too, so a program can reset the top without checking
      // the count.
      if (!valid(i) && !(i == 0 && s.items.empty())) return LB_ERR;
      SetTop(w, s, i);
      return 0;
    }
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
      return Find(s, style, index(wParam), reinterpret_cast<const char*>(lParam), message == LB_FINDSTRINGEXACT);
    case LB_SELECTSTRING: {
      int i = Find(s, style, index(wParam), reinterpret_cast<const char*>(lParam), false);
      if (i < 0 || MultiSel(style)) return LB_ERR;
      SelectOnly(w, s, i);
      ScrollIntoView(w, s, i);
      return i;
    }
    case LB_GETITEMRECT: {
      int i = index(wParam);
      if (!lParam || (!valid(i) && !(i == 0 && s.items.empty()))) return LB_ERR;
      *reinterpret_cast<RECT*>(lParam) = ItemRect(w, s, i);
      return TRUE;
    }
    case LB_ITEMFROMPOINT: {
      bool outside = true;
      int i = ItemAt(w, s, PointOf(lParam), &outside);
      // The low word holds the row found, or the nearest one, and the high word is 1 past the
      // rows. An empty list gives 0 and 1.
      return MAKELRESULT(static_cast<WORD>(std::max(i, 0)), outside ? 1 : 0);
    }
    case LB_GETITEMHEIGHT: {
      int i = index(wParam);
      return Variable(style) ? (valid(i) ? HeightOf(w, s, i) : LB_ERR) : s.itemHeight;
    }
    case LB_SETITEMHEIGHT: {
      int h = static_cast<int>(LOWORD(static_cast<WPARAM>(lParam)));
      // The same range that Measure allows, but refused here instead of clamped.
      if (h <= 0 || h > 255) return LB_ERR;
      int i = index(wParam);
      if (Variable(style)) {
        if (!valid(i)) return LB_ERR;
        s.items[static_cast<size_t>(i)].height = h;
      } else {
        // Without variable rows the index is ignored and the height applies to all rows.
        s.itemHeight = h;
      }
      UpdateScrollBar(w, s);
      Repaint(w, s);
      return 0;
    }
    case LB_SETCOLUMNWIDTH:
      s.columnWidth = std::max(1, static_cast<int>(wParam));
      UpdateScrollBar(w, s);
      Repaint(w, s);
      return 0;
    case LB_SETHORIZONTALEXTENT: s.extent = static_cast<int>(wParam); return 0;
    case LB_GETHORIZONTALEXTENT: return s.extent;
    case LB_GETCARETINDEX: return s.caret;
    case LB_SETCARETINDEX: {
      int i = index(wParam);
      if (!valid(i)) return LB_ERR;
      int old = s.caret;
      // Moves only the focus; the selection stays and no notification is sent.
      s.caret = i;
      RedrawItems(w, s, {old, i}, ODA_FOCUS);
      ScrollIntoView(w, s, i);
      return 0;
    }
    default: break;
  }
  return DefWindowProc(w, message, wParam, lParam);
}

}  // namespace platform::controls
