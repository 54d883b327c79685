/*
 * Runs the unit table's child window: a header strip that picks the sort column, an owner-drawn
 * list and a footer with a count and three buttons. They share the single state g_table, so the
 * code serves one such window at a time. Rows are collected for the viewer's nation, sorted in the
 * array and copied into list items. A selected list row is looked up by its number in that array,
 * so a sort must be followed by a refill. The parts talk through WM_COMMAND: a header click asks
 * the window to sort, and the window tells the footer to recount or to update its buttons.
 */
#include "windows/party_window.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "graphics/bitmap_helpers.h"
#include "graphics/blit.h"
#include "graphics/icons.h"
#include "graphics/palette.h"
#include "graphics/text_utils.h"
#include "model/host.h"
#include "model/messages.h"
#include "model/selection.h"
#include "model/settings_record.h"
#include "model/tables.h"
#include "shell/main_frame.h"
#include "shell/win_main.h"
#include "shell/window_table.h"
#include "win/controls.h"
#include "win/dialog.h"
#include "win/mdi.h"
#include "win/resource.h"
#include "windows/info_window_support.h"
#include "windows/list_items.h"
#include "windows/party_dialogs.h"
#include "windows/party_values.h"

namespace {

constexpr unsigned IDS_PARTY_TITLE = 22853;
constexpr unsigned IDS_PARTY_COUNT = 22865;
constexpr char kFooterClass[] = "CodeDisp";
constexpr char kHeaderClass[] = "SortMenuDisp";
constexpr int kFooterId = 30112, kHeaderId = 30113;
constexpr COLORREF kActedColour = 0x0000FF;
constexpr COLORREF kStowedColour = 0xFF8000;
constexpr u16 kWarheadCategory = 31;  // 弾道ﾐｻｲﾙ弾頭 keeps the plain colour when stowed

// OnCreate and FreePartyTable both set the state back to these defaults, so null rows mean that no
// table is open. The window owns the rows, the font and the bitmaps. The viewer is a nation
// counted from 1, with 0 or 10 when nobody views.
struct PartyWindowState {
  HWND window = nullptr, list = nullptr, header = nullptr, footer = nullptr;
  PartySortEntry* rows = nullptr;  // 200 rows, zeroed when made
  u16 viewer = 1;
  int column = PARTYCOL_NUMBER;
  bool reverse = false;
  int count = 0;
  int visibleRows = 0;
  HFONT font = nullptr;
  WNDPROC listProc = nullptr;
  HBITMAP headers[PARTYCOL_COUNT] = {};
  HBITMAP buttons[3] = {};
  bool resizing = false;
};
PartyWindowState g_table;

// The greater of 18 and the font's own height. Before the list and its font exist it gives 18, so
// that messages sent early in the window's creation can still be answered.
int RowHeight() {
  int height = 18;
  if (g_table.list && g_table.font) {
    HDC dc = GetDC(g_table.list);
    HGDIOBJ old = SelectObject(dc, g_table.font);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(g_table.list, dc);
    height = std::max<int>(height, tm.tmHeight);
  }
  return height;
}

u16 PartyOfRow(int row) {
  if (!g_table.rows || row < 0 || row >= PARTY_TABLE_ROWS) return NO_INDEX;
  return PartyOfEntry(g_table.viewer, g_table.rows[row]);
}

int SelectedRow() { return static_cast<int>(SendMessage(g_table.list, LB_GETCURSEL, 0, 0)); }

void Collect() { CollectNationParties(g_table.viewer, g_table.rows); }

// Clearing the list loses the scroll position and the selection, so both are read first and put
// back after. The selection is kept as a row number, which may hold another party after a new
// sort: Refresh then looks for the map's selected party, and Sort goes to row 0.
void FillPartyList() {
  HWND window = g_table.window;
  const LRESULT top = SendMessage(g_table.list, LB_GETTOPINDEX, 0, 0);
  const LRESULT selection = SendMessage(g_table.list, LB_GETCURSEL, 0, 0);
  SendMessage(g_table.list, WM_SETREDRAW, FALSE, 0);
  ClearListItems(window, PARTY_LIST_ID, 0);
  const WeaponRecord* weapons = GetWeaponTable();
  for (int i = 0; i < PARTY_TABLE_ROWS; ++i) {
    const PartySortEntry& e = g_table.rows[i];
    const u16 kind = e.weapon < WEAPON_COUNT ? weapons[e.weapon].category : u16{NO_INDEX};
    AddProductionListItem(window, PARTY_LIST_ID, FormatPartyRow(g_table.viewer, e).c_str(), kind, 1, g_table.viewer,
                          PartyOfEntry(g_table.viewer, e));
  }
  if (top >= 0) SendMessage(g_table.list, LB_SETTOPINDEX, static_cast<WPARAM>(top), 0);
  if (selection >= 0) SendMessage(g_table.list, LB_SETCURSEL, static_cast<WPARAM>(selection), 0);
  SendMessage(g_table.list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(g_table.list, nullptr, FALSE);  // the 200 rows cover the whole list
  g_table.count = CountPartyEntries(g_table.rows);
}

void ToFooter(int command) {
  if (g_table.footer) SendMessage(g_table.footer, WM_COMMAND, static_cast<WPARAM>(command), 0);
}

// Brings the table up to date in the current column and direction. The viewer must be read first,
// since collecting, sorting and formatting all depend on it. If the party of the map's selected
// cell is not the viewer's, the last step leaves the selected row number as it was.
void Refresh() {
  g_table.viewer = GetViewerNation();
  Collect();
  SortPartyList(g_table.viewer, g_table.rows, g_table.column, g_table.reverse);
  FillPartyList();
  ToFooter(PARTY_CMD_SELECTION);
  ToFooter(PARTY_CMD_COUNT);
  SelectPartyRow(g_table.window, GetSelectedCell()->party);
}

// The header has already stored the column and direction in g_table; a caller that passed another
// column would see Refresh go back to the stored one. FillPartyList sets the count, so the footer
// is repainted after it.
void Sort(int column) {
  ToFooter(PARTY_CMD_COUNT);
  Collect();
  SortPartyList(g_table.viewer, g_table.rows, column, g_table.reverse);
  FillPartyList();
  InvalidateRect(g_table.footer, nullptr, TRUE);
  SendMessage(g_table.list, LB_SETCURSEL, 0, 0);
  ToFooter(PARTY_CMD_SELECTION);
}

// ---- Rows ----

void DottedLine(HDC dc, int x, int top, int bottom) {
  MoveToEx(dc, x, top, nullptr);
  LineTo(dc, x, bottom);
}

void FieldText(HDC dc, const RECT& r, const std::string& text, int align, COLORREF colour) {
  const COLORREF old = SetTextColor(dc, colour);
  RECT cell = r;
  const UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX |
                      (align == ALIGN_RIGHT ? DT_RIGHT : align == ALIGN_CENTRE ? DT_CENTER : DT_LEFT);
  DrawText(dc, text.c_str(), -1, &cell, format);
  SetTextColor(dc, old);
}

// A party of the warhead category keeps the plain colour even when it has acted, since that test
// returns first. A party both acted and stowed is shown as acted.
COLORREF StatusColour(HDC dc, u16 party) {
  if (party >= PARTY_COUNT) return GetTextColor(dc);
  const PartyRecord& p = GetPartyTable()[party];
  if (p.weapon < WEAPON_COUNT && GetWeaponTable()[p.weapon].category == kWarheadCategory) return GetTextColor(dc);
  if (p.status & PARTYST_ACTED) return kActedColour;
  if (p.status & (PARTYST_STOWED | PARTYST_HANGAR)) return kStowedColour;
  return GetTextColor(dc);
}

void DrawPartyRow(const DRAWITEMSTRUCT& item) {
  if (item.itemID == static_cast<UINT>(-1)) return;
  HDC dc = item.hDC;
  const RECT& r = item.rcItem;
  BeginListRow(item, 1);
  HGDIOBJ oldFont = SelectObject(dc, g_table.font);
  const ListItemRecord* record = GetListItemRecord(g_table.window, PARTY_LIST_ID, static_cast<int>(item.itemID));
  const u16 party = record ? record->index : u16{NO_INDEX};
  if (record && record->iconKind != NO_INDEX) {
    DrawCategoryIcon(dc, 26, r.top + (r.bottom - r.top - 16) / 2, record->iconKind, g_table.viewer - 1);
  }
  const std::string text = GetListItemText(g_table.window, PARTY_LIST_ID, static_cast<int>(item.itemID));
  // Maps the text's nine fields to the ten columns. The category column has no text, as the icon
  // fills it, so field 1 is the status. The order must match that of FormatPartyRow.
  static constexpr int kColumnOfField[] = {PARTYCOL_NUMBER,  PARTYCOL_STATUS,   PARTYCOL_POSITION,
                                           PARTYCOL_NAME,    PARTYCOL_WEAPON,   PARTYCOL_STRENGTH,
                                           PARTYCOL_LEVEL,   PARTYCOL_READINESS, PARTYCOL_FUEL};
  for (int f = 0; f < 9; ++f) {
    const PartyColumn& c = kPartyColumns[kColumnOfField[f]];
    RECT cell{r.left + c.left, r.top, r.left + c.left + c.width - 2, r.bottom};
    const std::string field = GetTabField(text, f);
    COLORREF colour = GetTextColor(dc);
    switch (kColumnOfField[f]) {
      case PARTYCOL_STATUS: colour = StatusColour(dc, party); break;
      case PARTYCOL_STRENGTH: colour = GetPartyValueColor(dc, party, PARTY_VALUE_STRENGTH); break;
      case PARTYCOL_READINESS: colour = GetPartyValueColor(dc, party, PARTY_VALUE_READINESS); break;
      case PARTYCOL_FUEL: colour = GetPartyValueColor(dc, party, PARTY_VALUE_FUEL); break;
      default: break;
    }
    if (kColumnOfField[f] == PARTYCOL_POSITION) {
      // x in the left half, y in the right.
      const int middle = (cell.left + cell.right) / 2;
      FieldText(dc, RECT{cell.left, cell.top, middle, cell.bottom}, field.substr(0, 2), ALIGN_CENTRE, colour);
      // The position text has x in characters 0 and 1 and y in 3 and 4: "12 34" gives 12 and 34.
      // On a shorter text such as "--", substr(3, 2) would throw, so y is left blank.
      FieldText(dc, RECT{middle, cell.top, cell.right, cell.bottom}, field.size() > 3 ? field.substr(3, 2) : "",
                ALIGN_CENTRE, colour);
    } else {
      FieldText(dc, cell, field, c.align, colour);
    }
  }
  HPEN dots = CreatePen(PS_DOT, 1, RGB(128, 128, 128));
  HGDIOBJ oldPen = SelectObject(dc, dots);
  for (const PartyColumn& c : kPartyColumns) DottedLine(dc, r.left + c.left + c.width - 2, r.top, r.bottom);
  const PartyColumn& xy = kPartyColumns[PARTYCOL_POSITION];
  DottedLine(dc, r.left + xy.left + (xy.width - 2) / 2, r.top, r.bottom);
  SelectObject(dc, oldPen);
  DeleteObject(dots);
  SelectObject(dc, oldFont);
}

// ---- The list's mouse ----

LRESULT PartyListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND footer = g_table.footer;
  // These clicks go to the footer as button commands and not on to the list box, so a Shift or
  // Ctrl click acts on the row already selected, not on the one under the pointer. A left double
  // click works on its own row, because its first press went the normal way and selected it.
  auto command = [&](int id) {
    if (footer) SendMessage(footer, WM_COMMAND, static_cast<WPARAM>(id), 0);
    return 0;
  };
  switch (message) {
    case WM_LBUTTONDBLCLK: return command(PARTY_SELECT_BUTTON);
    case WM_LBUTTONDOWN:
      if (wParam & MK_SHIFT) return command(PARTY_DETAILS_BUTTON);
      if (wParam & (MK_CONTROL | MK_RBUTTON)) return command(PARTY_RENAME_BUTTON);
      break;
    case WM_RBUTTONDBLCLK: return command(PARTY_DETAILS_BUTTON);
    case WM_RBUTTONDOWN:
      if (wParam & MK_LBUTTON) return command(PARTY_RENAME_BUTTON);
      break;
    default: break;
  }
  return CallWindowProc(g_table.listProc, list, message, wParam, lParam);
}

// ---- Header ----

bool ColumnFits(HWND header, int column) {
  // Painting and clicking both ask this, so a column cut off at the right edge is neither drawn
  // nor open to a click.
  const PartyColumn& c = kPartyColumns[column];
  return c.left + c.width <= ClientSize(header).cx;
}

// A click on the current column turns the direction round; a click on another makes that one
// current and keeps the direction. Both are stored before PARTY_CMD_SORT is sent, because Sort
// reads the direction from g_table.
LRESULT SortMenuDispProc(HWND header, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(header, &ps);
      SelectGamePalette(dc);
      for (int c = 0; c < PARTYCOL_COUNT; ++c) {
        if (!ColumnFits(header, c) || !g_table.headers[c]) continue;
        const PartyColumn& col = kPartyColumns[c];
        DrawBitmap(dc, col.left, 2, g_table.headers[c], 0, c == g_table.column ? 20 : 0, col.width, 20);
      }
      EndPaint(header, &ps);
      return 0;
    }
    case WM_LBUTTONDOWN: {
      const int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
      for (int c = 0; c < PARTYCOL_COUNT; ++c) {
        const PartyColumn& col = kPartyColumns[c];
        if (x < col.left || x >= col.left + col.width || y < 2 || y >= 22 || !ColumnFits(header, c)) continue;
        if (c == g_table.column) {
          g_table.reverse = !g_table.reverse;
        } else {
          g_table.column = c;
        }
        InvalidateRect(header, nullptr, TRUE);
        if (g_table.window) SendMessage(g_table.window, WM_COMMAND, PARTY_CMD_SORT, c);
        return 0;
      }
      return 0;
    }
    default: break;
  }
  return DefWindowProc(header, message, wParam, lParam);
}

// ---- Footer ----

void PlaceFooterButtons(HWND footer) {
  const SIZE size = ClientSize(footer);
  const int y = (size.cy - 16) / 2;
  // Distances from the right edge to the left sides of the buttons: in a footer 400 wide they
  // stand at 240, 290 and 340, the last ending at 388. The three ids must follow one another from
  // PARTY_DETAILS_BUTTON, as the other button loops also assume.
  const int offsets[3] = {160, 110, 60};
  for (int i = 0; i < 3; ++i) {
    MoveWindow(GetDlgItem(footer, PARTY_DETAILS_BUTTON + i), size.cx - offsets[i], y, 48, 16, TRUE);
  }
}

void EnableFooterButtons(HWND footer, bool on) {
  for (int i = 0; i < 3; ++i) EnableWindow(GetDlgItem(footer, PARTY_DETAILS_BUTTON + i), on ? TRUE : FALSE);
}

void ScrollRowIntoView(int row) {
  if (row < 0) return;
  const int top = static_cast<int>(SendMessage(g_table.list, LB_GETTOPINDEX, 0, 0));
  const int visible = std::max(1, g_table.visibleRows);
  // A row outside the view becomes the top one. With row 10 on top and 8 visible, rows 10 to 17
  // stay put and row 18 makes the list scroll.
  if (row < top || row >= top + visible) SendMessage(g_table.list, LB_SETTOPINDEX, static_cast<WPARAM>(row), 0);
}

// Carries out a footer button, or the same command from a click in the list, on the selected
// party. An empty row has already beeped in GetSelectedPartyId and ends here. p refers into the
// party table, so it shows the values as they are after a dialog has closed.
void OnFooterButton(int id) {
  const int row = SelectedRow();
  const int party = GetSelectedPartyId(g_table.rows);
  if (party < 0) return;
  const PartyRecord& p = GetPartyTable()[party];
  ScrollRowIntoView(row);
  switch (id) {
    case PARTY_DETAILS_BUTTON: OpenPartyDetailsDialog(GetMainFrame(), static_cast<u16>(party)); return;
    case PARTY_RENAME_BUTTON:
      if (PartyNameConvDialog(GetMainFrame(), static_cast<u16>(party)) == 1) {
        // A new name can move the party in a table sorted by name, and the refresh selects the
        // party of the map's cell. So the party is looked up again below and scrolled into view at
        // its new row.
        SendMessage(g_table.window, UM_REFRESH, 1, 0);
        if (GetSelectedCell()->party == party && p.x < MAP_SIZE && p.y < MAP_SIZE) {
          SelectCellUnit(p.x, p.y, static_cast<u16>(party), 0);
          if (HWND info = GetToolWindow(WIN_PARTY_INFO)) InvalidateRect(info, nullptr, FALSE);
        }
        SelectPartyRow(g_table.window, static_cast<u16>(party));
        ScrollRowIntoView(SelectedRow());
      }
      return;
    case PARTY_SELECT_BUTTON:
      if (p.x < MAP_SIZE && p.y < MAP_SIZE) {
        SelectCellUnit(p.x, p.y, static_cast<u16>(party), 1);
        GetGameHost().ScrollToHexAndBlink(p.x, p.y);
      }
      return;
    default: return;
  }
}

void DrawFooterButton(const DRAWITEMSTRUCT& item) {
  const int i = static_cast<int>(item.CtlID) - PARTY_DETAILS_BUTTON;
  if (i < 0 || i > 2 || !g_table.buttons[i]) return;
  // Three faces of 16 pixels lie one below the other: normal at 0, pressed at 16, disabled at 32.
  // Disabled is tested first and wins.
  const int face = (item.itemState & ODS_DISABLED) ? 2 : (item.itemState & ODS_SELECTED) ? 1 : 0;
  SelectGamePalette(item.hDC);
  DrawBitmap(item.hDC, 0, 0, g_table.buttons[i], 0, face * 16, 48, 16);
}

LRESULT CodeDispProc(HWND footer, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      for (int i = 0; i < 3; ++i) {
        CreateWindowEx(0, "BUTTON", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 0, 0, 48, 16, footer,
                       reinterpret_cast<HMENU>(static_cast<UINT_PTR>(PARTY_DETAILS_BUTTON + i)), GetInstance(), nullptr);
      }
      return 0;
    case WM_SIZE: PlaceFooterButtons(footer); return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(footer, &ps);
      const std::string count = Format("%s  %2d/%3d", LoadText(IDS_PARTY_COUNT).c_str(), g_table.count, PARTY_TABLE_ROWS);
      // The box reaches x 88, or further where the face's text would run into its edge.
      RECT box{2, 1, std::max(88, 6 + DispTextWidth(dc, count.c_str(), 12, 1) + 4), ClientSize(footer).cy - 1};
      DrawEdge(dc, &box, EDGE_SUNKEN, BF_RECT);
      SetTextColor(dc, RGB(0, 0, 0));
      disptext(dc, 6, 2, count.c_str(), 12, 0, 1);
      EndPaint(footer, &ps);
      return 0;
    }
    case WM_DRAWITEM: DrawFooterButton(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)); return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case PARTY_CMD_COUNT:
          if (g_table.rows) g_table.count = CountPartyEntries(g_table.rows);
          InvalidateRect(footer, nullptr, TRUE);
          return 0;
        case PARTY_CMD_SELECTION: EnableFooterButtons(footer, GetSelectedPartyId(g_table.rows) >= 0); return 0;
        case PARTY_DETAILS_BUTTON:
        case PARTY_RENAME_BUTTON:
        case PARTY_SELECT_BUTTON: OnFooterButton(LOWORD(wParam)); return 0;
        default: return 0;
      }
    default: break;
  }
  return DefWindowProc(footer, message, wParam, lParam);
}

// ---- The table ----

void ResizePartyWindow(HWND window, int width, int height) {
  const int bar = GetSystemMetrics(SM_CXVSCROLL);
  const int rowHeight = RowHeight();
  if (!IsZoomed(window) && !g_table.resizing) {
    // The width ends at the right edge of the last column that fits, the height after whole rows.
    int fitted = kPartyColumns[PARTYCOL_NAME].left + kPartyColumns[PARTYCOL_NAME].width;
    for (const PartyColumn& c : kPartyColumns) {
      if (c.left + c.width + bar <= width) fitted = std::max(fitted, c.left + c.width);
    }
    const int wantWidth = fitted + bar + 2;
    // With rows of 18, a height of 300 gives (300 - 40) / 18 = 14 rows, so 292; a height of 100 is
    // raised to five rows, 130. The 40 is what the list leaves to the rest of the window.
    const int wantHeight = std::max(5, (height - 40) / rowHeight) * rowHeight + 40;
    if (wantWidth != width || wantHeight != height) {
      RECT outer;
      GetWindowRect(window, &outer);
      g_table.resizing = true;
      // The difference in client size is added to the outer size, so the frame need not be
      // measured. A change of size sends WM_SIZE before SetWindowPos returns; that inner call
      // finds resizing set, skips the fitting and places the children, so the outer call can
      // return at once.
      SetWindowPos(window, nullptr, 0, 0, outer.right - outer.left + wantWidth - width,
                   outer.bottom - outer.top + wantHeight - height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      g_table.resizing = false;
      return;
    }
  }
  const SIZE client = ClientSize(window);
  MoveWindow(g_table.header, 0, 0, client.cx, PARTY_HEADER_HEIGHT, TRUE);
  MoveWindow(g_table.list, 0, PARTY_HEADER_HEIGHT, client.cx, client.cy - 40, TRUE);
  MoveWindow(g_table.footer, 0, client.cy - PARTY_FOOTER_HEIGHT, client.cx, PARTY_FOOTER_HEIGHT, TRUE);
  g_table.visibleRows = (client.cy - 40) / rowHeight;
}

void LoadPartyBitmaps() {
  for (int c = 0; c < PARTYCOL_COUNT; ++c) {
    g_table.headers[c] = LoadBitmapResource(static_cast<WORD>(PARTY_HEADER_BITMAP + c), nullptr);
  }
  for (int i = 0; i < 3; ++i) g_table.buttons[i] = LoadBitmapResource(static_cast<WORD>(PARTY_BUTTON_BITMAP + i), nullptr);
}

// Also serves a creation that failed half way, so each handle is tested first. The list's own
// procedure must be put back before the state is cleared: PartyListProc forwards through
// g_table.listProc, which is null afterwards.
void FreePartyTable() {
  if (g_table.window) ClearListItems(g_table.window, PARTY_LIST_ID, 0);
  // The list outlives this: it is destroyed after its parent, through its own procedure again.
  if (g_table.list && g_table.listProc) {
    SetWindowLongPtr(g_table.list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_table.listProc));
  }
  std::free(g_table.rows);
  if (g_table.font) DeleteObject(g_table.font);
  for (HBITMAP b : g_table.headers) {
    if (b) DeleteObject(b);
  }
  for (HBITMAP b : g_table.buttons) {
    if (b) DeleteObject(b);
  }
  g_table = PartyWindowState{};
}

// The order matters: the font is needed to measure a row, the list must exist before it is given
// PartyListProc, and the rows before they are collected and sorted. On -1 the caller frees
// whatever was made.
LRESULT OnCreate(HWND window) {
  g_table = PartyWindowState{};
  g_table.window = window;
  g_table.font = CreateTextFont(16, 1);
  HINSTANCE instance = GetInstance();
  g_table.footer = CreateWindowEx(0, kFooterClass, "", WS_CHILD | WS_VISIBLE, 0, 0, 10, PARTY_FOOTER_HEIGHT, window,
                                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kFooterId)), instance, nullptr);
  g_table.list = CreateWindowEx(0, "LISTBOX", "",
                                WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_BORDER | LBS_NOTIFY | LBS_OWNERDRAWFIXED |
                                    LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT,
                                0, PARTY_HEADER_HEIGHT, 10, 10, window,
                                reinterpret_cast<HMENU>(static_cast<UINT_PTR>(PARTY_LIST_ID)), instance, nullptr);
  g_table.header = CreateWindowEx(0, kHeaderClass, "", WS_CHILD | WS_VISIBLE, 0, 0, 10, PARTY_HEADER_HEIGHT, window,
                                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kHeaderId)), instance, nullptr);
  g_table.rows = static_cast<PartySortEntry*>(std::calloc(PARTY_TABLE_ROWS, sizeof(PartySortEntry)));
  if (!g_table.rows || !g_table.list) {
    ShowMessage("partyInfo", MSG_NO_MEMORY);
    return -1;
  }
  g_table.listProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtr(g_table.list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PartyListProc)));
  // While the list box was being created it asked for its row height, but g_table.list was still
  // null and RowHeight answered 18. The font can be measured now, so the height is set again.
  SendMessage(g_table.list, LB_SETITEMHEIGHT, 0, RowHeight());
  LoadPartyBitmaps();
  g_table.viewer = GetViewerNation();
  Collect();
  SortPartyList(g_table.viewer, g_table.rows, g_table.column, g_table.reverse);
  FillPartyList();
  ToFooter(PARTY_CMD_COUNT);
  SendMessage(g_table.list, LB_SETCURSEL, 0, 0);
  ToFooter(PARTY_CMD_SELECTION);
  RestoreWindowRect(window, WIN_PARTY_TABLE);
  return 0;
}

// Limits dragging to between 5 and 40 rows, and to the frame's client height when that is known.
// Windows sends this message before WM_CREATE too, when RowHeight gives 18. In rows of 18 the
// limits are 90 and 720 plus extraY; in a low frame the five rows win.
void OnMinMax(MINMAXINFO* info) {
  SIZE frame{};
  GetFrameClientSize(&frame);
  const int rowHeight = RowHeight();
  const int border = GetSystemMetrics(SM_CXFRAME), caption = GetSystemMetrics(SM_CYCAPTION);
  const int extraY = 2 * GetSystemMetrics(SM_CYFRAME) + caption + 42;
  info->ptMaxPosition = {0, 0};
  info->ptMaxSize = {803 + GetSystemMetrics(SM_CXVSCROLL) + 2 * border, frame.cy};
  info->ptMinTrackSize = {kPartyColumns[PARTYCOL_NAME].left + kPartyColumns[PARTYCOL_NAME].width +
                              GetSystemMetrics(SM_CXVSCROLL) + 2 * border,
                          5 * rowHeight + extraY};
  const int maxHeight = std::min<int>(40 * rowHeight + extraY, frame.cy > 0 ? frame.cy : 40 * rowHeight + extraY);
  info->ptMaxTrackSize = {info->ptMaxSize.x, std::max<int>(maxHeight, info->ptMinTrackSize.y)};
}

}  // namespace

int RegisterPartyWindowClasses() {
  if (!RegisterInfoClass(WIN_PARTY_TABLE, PartyWindowProc, 9003, CS_DBLCLKS, 4, -1)) return 0;
  HINSTANCE instance = GetInstance();
  WNDCLASS footer{};
  footer.lpfnWndProc = CodeDispProc;
  footer.hInstance = instance;
  footer.hCursor = LoadCursor(nullptr, IDC_ARROW);
  footer.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
  footer.lpszClassName = kFooterClass;
  // The header takes over the footer's settings, among them a style without CS_DBLCLKS. A quick
  // second click on a column thus arrives as another WM_LBUTTONDOWN and turns the order round
  // again.
  WNDCLASS header = footer;
  header.lpfnWndProc = SortMenuDispProc;
  header.lpszClassName = kHeaderClass;
  return RegisterClass(&footer) && RegisterClass(&header) ? 1 : 0;
}

HWND CreatePartyWindow(HWND mdiClient) {
  return CreateInfoChild(mdiClient, WIN_PARTY_TABLE, IDS_PARTY_TITLE, WS_OVERLAPPEDWINDOW, 0, 0,
                         GetWinClassName(WIN_PARTY_TABLE));
}

// The rows belong to the window and are freed with it, so this pointer must not be kept past the
// window's end.
const PartySortEntry* GetPartyTableRows() { return g_table.rows; }
u16 GetPartyTableViewer() { return g_table.rows ? g_table.viewer : 0; }
int GetPartyTableColumn() { return g_table.column; }
bool IsPartyTableReversed() { return g_table.reverse; }

// Gives -1 with a beep when no party is selected. Only the window's own array is accepted, since
// the row number means nothing in another one.
int GetSelectedPartyId(const PartySortEntry* rows) {
  const int row = g_table.list ? SelectedRow() : -1;
  const u16 party = rows == g_table.rows ? PartyOfRow(row) : u16{NO_INDEX};
  if (party == NO_INDEX) {
    MessageBeep(0);
    return -1;
  }
  return party;
}

// Returns 1 when the row was found, or 0 with the selection left alone when the party is not the
// viewer's. Party 405 gives 405 / 200 = 2, so nation 3, and slot 5. The slot has to be searched
// for, since sorting can move it to any row.
int SelectPartyRow(HWND, u16 party) {
  if (party == NO_INDEX || !g_table.rows) return 0;
  const u16 viewer = g_table.viewer;
  if (viewer < 1 || viewer > NATION_COUNT || party / PARTIES_PER_NATION != viewer - 1u) return 0;
  const u16 slot = party % PARTIES_PER_NATION;
  for (int row = 0; row < PARTY_TABLE_ROWS; ++row) {
    if (g_table.rows[row].slot != slot) continue;
    SendMessage(g_table.list, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
    // LB_SETCURSEL sends no LBN_SELCHANGE to the parent, so the footer is told here.
    ToFooter(PARTY_CMD_SELECTION);
    InvalidateRect(g_table.footer, nullptr, TRUE);
    return 1;
  }
  return 0;
}

LRESULT PartyWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      if (OnCreate(window) < 0) {
        FreePartyTable();
        return -1;
      }
      break;
    case UM_REFRESH: Refresh(); return 0;
    case UM_NATION_CHANGED:
      if (wParam) {
        g_table.viewer = GetViewerNation();
        SendMessage(window, UM_REFRESH, 1, 0);
      }
      return 0;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case PARTY_CMD_SORT: Sort(static_cast<int>(lParam)); return 0;
        case PARTY_CMD_COLLECT:
          Collect();
          ToFooter(PARTY_CMD_COUNT);
          return 0;
        case PARTY_LIST_ID:
          if (HIWORD(wParam) == LBN_SELCHANGE) ToFooter(PARTY_CMD_SELECTION);
          return 0;
        default: break;
      }
      break;
    case WM_SIZE:
      // WM_SIZE can arrive before OnCreate has made the list, and a minimised window has no room
      // to lay out.
      if (wParam != SIZE_MINIMIZED && g_table.list) ResizePartyWindow(window, LOWORD(lParam), HIWORD(lParam));
      break;
    case WM_MOVE: KeepBelowClientTop(window); break;
    case WM_SYSCOMMAND:
      // Windows uses the low four bits of a system command itself, so they are masked off. A
      // minimised window is first restored and only then maximised by the default handling.
      if ((wParam & 0xFFF0) == SC_MAXIMIZE && IsIconic(window)) ShowWindow(window, SW_RESTORE);
      break;
    case WM_SETFOCUS:
      if (g_table.list) SetFocus(g_table.list);
      return 0;
    case WM_MEASUREITEM: reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = RowHeight(); return TRUE;
    case WM_DRAWITEM:
      if (reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->CtlID == PARTY_LIST_ID) {
        DrawPartyRow(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      }
      return TRUE;
    case WM_GETMINMAXINFO: OnMinMax(reinterpret_cast<MINMAXINFO*>(lParam)); return 0;
    case WM_CLOSE: CloseInfoWindow(WIN_PARTY_TABLE); return 0;
    case WM_DESTROY:
      // A failed creation has already cleared the state, so its window no longer matches and is
      // not cleaned up twice.
      if (g_table.window == window) {
        ClearListItems(window, PARTY_LIST_ID, 0);
        StoreInfoPlacement(window, WIN_PARTY_TABLE);
        FreePartyTable();
      }
      break;
    default: break;
  }
  return DefMDIChildProc(window, message, wParam, lParam);
}
