/*
 * Builds the MDI child that shows the terrain table as an owner-drawn, multi-column list box, with
 * an owner-drawn static beside it for the row headings. Creation makes both controls, loads the
 * icon sheet and font into g_list, and adds one item per kind with the kind number as item data.
 * Painting reads that number back and asks TerrainCellText for each row, so the values are taken
 * from the tables at paint time. List and heading share RowTop and kColumnHeight, which keeps
 * their rows level. g_list is a single global, so the code serves one such window at a time.
 */
#include "windows/terrain_window.h"

#include <cstdio>
#include <cstring>

#include "graphics/bitmap_helpers.h"
#include "graphics/icons.h"
#include "graphics/palette.h"
#include "graphics/text_utils.h"
#include "model/host.h"
#include "model/messages.h"
#include "model/settings_record.h"
#include "model/tables.h"
#include "model/unit_types.h"
#include "shell/main_frame.h"
#include "shell/win_main.h"
#include "shell/window_table.h"
#include "support/program_folder.h"
#include "win/dialog.h"
#include "win/mdi.h"
#include "win/resource.h"
#include "windows/info_window_support.h"
#include "windows/list_items.h"
#include "windows/names.h"

namespace {

constexpr unsigned IDS_TERRAIN_TITLE = 22840;
constexpr unsigned IDS_MOVE_COST = 22838;
constexpr unsigned IDS_DEFENCE = 22839;
constexpr int kTopHeight = 52;  // the tile and the name above the rows
// With eight movement types there are 21 rows, so a column is 52 + 21 * 18 = 430 pixels high.
constexpr int kColumnHeight = kTopHeight + TERRAIN_ROW_COUNT * TERRAIN_ROW_HEIGHT;
constexpr int kHeadingWidth = 110;
constexpr char kDash[] = "－";

// The drawing resources, loaded in OnCreate and released in WM_DESTROY. The drawing functions
// borrow them.
struct TerrainWindowState {
  HBITMAP sheet = nullptr;
  HPALETTE palette = nullptr;
  HFONT font = nullptr;
};
TerrainWindowState g_list;

// Falls back to the fixed table while no terrain table is loaded, and to record 0 for a kind out
// of range, so the index stays inside the table.
const TerrainRecord& Terrain(u16 kind) {
  const TerrainRecord* table = GetTerrainTable() ? GetTerrainTable() : GetFixedTerrainTable();
  return table[kind < TERRAIN_COUNT ? kind : 0];
}

void DrawHLine(HDC dc, int x1, int x2, int y) {
  MoveToEx(dc, x1, y, nullptr);
  LineTo(dc, x2, y);
}

// Centred in the rectangle moved 3 pixels right.
void DrawTextInset(HDC dc, RECT r, const char* text) {
  OffsetRect(&r, 3, 0);
  DrawText(dc, text, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

// Top of a row below the tile and name. Row 3, for instance, starts 52 + 3 * 18 = 106 pixels below
// the item's top.
int RowTop(const RECT& item, int row) { return item.top + kTopHeight + row * TERRAIN_ROW_HEIGHT; }

// A column is taller than a list row may be: it is drawn down from its row's top, and the whole
// list is repainted when the selection moves.
void DrawTerrainColumn(const DRAWITEMSTRUCT& item) {
  HDC dc = item.hDC;
  const RECT r{item.rcItem.left, item.rcItem.top, item.rcItem.right, item.rcItem.top + kColumnHeight};
  const u16 kind = static_cast<u16>(item.itemData);
  SelectGamePalette(dc);
  HBRUSH brush = CreateSolidBrush((item.itemState & ODS_SELECTED) ? LIST_ROW_SELECTED : LIST_ROW_BACKGROUND);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
  // With the null brush Rectangle draws just the outline; a filled one would cover the selection
  // colour painted above.
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
  Rectangle(dc, r.left, r.top, r.right, r.bottom);
  // The 32-pixel tile is centred in the 60-pixel column, 14 pixels from its left. It is drawn for
  // the current nation, which is why UM_NATION_CHANGED repaints the list.
  DrawSiteIcon(dc, r.left + (TERRAIN_COLUMN_WIDTH - 32) / 2, r.top + 1, kind, GetGameState()->nation, g_list.sheet);
  DrawHLine(dc, r.left, r.right, r.top + 34);
  HGDIOBJ oldFont = SelectObject(dc, g_list.font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, LIST_ROW_TEXT);
  RECT name{r.left, r.top + 34, r.right, r.top + kTopHeight};
  DrawText(dc, TerrainNameText(kind).c_str(), -1, &name, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  for (int row = 0; row < TERRAIN_ROW_COUNT; ++row) {
    const int top = RowTop(r, row);
    DrawHLine(dc, r.left, r.right, top);
    // The 6 pixels taken off here and the shift of 3 in DrawTextInset leave a margin of 3 pixels
    // on both sides.
    DrawTextInset(dc, RECT{r.left, top, r.right - 6, top + TERRAIN_ROW_HEIGHT}, TerrainCellText(kind, row).c_str());
  }
  // The shared font has to be out of the device context before WM_DESTROY deletes it, so the old
  // objects are put back after each column.
  SelectObject(dc, oldFont);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
}

void DrawTerrainHeadingCell(HDC dc, const RECT& r, const char* label, int textOffset) {
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, r.left, r.top, r.right, r.bottom);
  SelectObject(dc, oldBrush);
  RECT text = r;
  text.left += textOffset;
  DrawText(dc, label, -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}

void DrawTerrainHeadings(const DRAWITEMSTRUCT& item) {
  static constexpr const char* kTypes[MOVETYPE_COUNT] = {"高空", "低空", "(ｷｬﾀﾋﾟﾗ)", "(車両)",
                                                          "(歩兵)", "水陸両用", "海上", "海中"};
  static constexpr const char* kSiteRows[] = {"視界", "収入", "最大収納数", "耐久度", "占領耐久度"};
  HDC dc = item.hDC;
  const RECT& r = item.rcItem;
  FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
  HGDIOBJ oldFont = SelectObject(dc, g_list.font);
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  // The movement type takes the left 55 + 6 = 61 pixels of the heading; cost and defence share the
  // rest, one above the other.
  const int half = kHeadingWidth / 2 + 6;
  const std::string cost = LoadText(IDS_MOVE_COST), defence = LoadText(IDS_DEFENCE);
  for (int m = 0; m < MOVETYPE_COUNT; ++m) {
    // Each movement type spans two list rows, cost at 2 * m and defence at 2 * m + 1, the same
    // order TerrainCellText uses.
    const int top = RowTop(r, 2 * m), bottom = top + 2 * TERRAIN_ROW_HEIGHT;
    // Types 2 to 4 move on the ground: "地上" above the type.
    if (m >= MOVETYPE_TRACKED && m <= MOVETYPE_INFANTRY) {
      DrawTerrainHeadingCell(dc, RECT{r.left, top, r.left + half, bottom}, "", 0);
      RECT upper{r.left + 3, top, r.left + half, top + TERRAIN_ROW_HEIGHT};
      RECT lower{r.left + 3, top + TERRAIN_ROW_HEIGHT, r.left + half, bottom};
      DrawText(dc, "地上", -1, &upper, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
      DrawText(dc, kTypes[m], -1, &lower, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    } else {
      DrawTerrainHeadingCell(dc, RECT{r.left, top, r.left + half, bottom}, kTypes[m], 3);
    }
    // Starting one pixel to the left and ending one pixel lower makes neighbouring cells share a
    // border line instead of drawing a double one.
    DrawTerrainHeadingCell(dc, RECT{r.left + half - 1, top, r.right, top + TERRAIN_ROW_HEIGHT + 1}, cost.c_str(), 3);
    DrawTerrainHeadingCell(dc, RECT{r.left + half - 1, top + TERRAIN_ROW_HEIGHT, r.right, bottom}, defence.c_str(), 3);
  }
  for (int s = 0; s < 5; ++s) {
    const int top = RowTop(r, 2 * MOVETYPE_COUNT + s);
    DrawTerrainHeadingCell(dc, RECT{r.left, top, r.right, top + TERRAIN_ROW_HEIGHT + 1}, kSiteRows[s], 3);
  }
  SelectObject(dc, oldPen);
  SelectObject(dc, oldFont);
}

// The list at (120, 10) as wide as the window allows, one column high; the heading beside it with
// its rows level with the list's.
void Layout(HWND window) {
  const SIZE client = ClientSize(window);
  // A client width of 530 gives a list of 400 pixels, with 120 to its left and 10 to its right.
  // The list never becomes narrower than one column.
  const int width = client.cx - 130 > TERRAIN_COLUMN_WIDTH ? client.cx - 130 : TERRAIN_COLUMN_WIDTH;
  HWND list = GetDlgItem(window, TERRAIN_LIST_ID);
  RECT outer, inner;
  GetWindowRect(list, &outer);
  GetClientRect(list, &inner);
  const int edges = (outer.bottom - outer.top) - inner.bottom;  // borders and the scroll bar
  // The borders and scroll bar are added on top of the column height; otherwise they would cover
  // the last rows.
  MoveWindow(list, 120, 10, width, kColumnHeight + (edges > 0 ? edges : 0), TRUE);
  // The heading takes the y of the list's client area, not of its outer edge, because the list's
  // border pushes its first row down.
  POINT top{0, 0};
  MapWindowPoints(list, window, &top, 1);
  MoveWindow(GetDlgItem(window, TERRAIN_HEADING_ID), 10, top.y, kHeadingWidth, kColumnHeight + 1, TRUE);
}

LRESULT OnCreate(HWND window) {
  const HMENU heading = reinterpret_cast<HMENU>(static_cast<UINT_PTR>(TERRAIN_HEADING_ID));
  const HMENU list = reinterpret_cast<HMENU>(static_cast<UINT_PTR>(TERRAIN_LIST_ID));
  CreateWindowEx(0, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_OWNERDRAW, 10, 10, kHeadingWidth, kColumnHeight, window,
                 heading, GetInstance(), nullptr);
  // LBS_NOTIFY is needed for the LBN_SELCHANGE that triggers the repaint, and LBS_NOINTEGRALHEIGHT
  // stops the system from trimming the height set in Layout. Without LBS_SORT the items keep the
  // order in which they are added.
  CreateWindowEx(WS_EX_CLIENTEDGE, "LISTBOX", "",
                 WS_CHILD | WS_VISIBLE | WS_BORDER | WS_HSCROLL | LBS_MULTICOLUMN | LBS_OWNERDRAWFIXED |
                     LBS_HASSTRINGS | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
                 120, 10, 400, kColumnHeight, window, list, GetInstance(), nullptr);
  SendDlgItemMessage(window, TERRAIN_LIST_ID, LB_SETCOLUMNWIDTH, TERRAIN_COLUMN_WIDTH, 0);
  g_list.sheet = LoadBitmapFile((std::string(GetProgramFolder()) + "ter32.bmp").c_str(), &g_list.palette);
  g_list.font = CreateTextFont(12, 1);
  if (!g_list.font) ShowMessage("CreateFont", MSG_CANNOT_CREATE_FONT);
  Layout(window);
  RestoreWindowRect(window, WIN_TERRAIN);
  // Sheet and font are loaded before the list is filled, so they are there when the first column
  // is drawn.
  FillTerrainList(window);
  SendDlgItemMessage(window, TERRAIN_LIST_ID, LB_SETCURSEL, 0, 0);
  return 0;
}

}  // namespace

int RegisterTerrainWindowClass() {
  return RegisterInfoClass(WIN_TERRAIN, TerrainWindowProc, 9007, CS_HREDRAW | CS_VREDRAW, 0, LTGRAY_BRUSH);
}

HWND CreateTerrainWindow(HWND mdiClient) {
  return CreateInfoChild(mdiClient, WIN_TERRAIN, IDS_TERRAIN_TITLE,
                         WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX, 530, 530, GetWinClassName(WIN_TERRAIN));
}

void FillTerrainList(HWND window) {
  SendDlgItemMessage(window, TERRAIN_LIST_ID, LB_RESETCONTENT, 0, 0);
  for (u16 kind : kTerrainColumns) {
    // The list box copies the string because of LBS_HASSTRINGS, so the temporary may end with the
    // call. Drawing uses the item data set below, not this text.
    const LRESULT row = SendDlgItemMessage(window, TERRAIN_LIST_ID, LB_ADDSTRING, 0,
                                           reinterpret_cast<LPARAM>(Format("%d", kind).c_str()));
    if (row >= 0) SendDlgItemMessage(window, TERRAIN_LIST_ID, LB_SETITEMDATA, static_cast<WPARAM>(row), kind);
  }
}

// Rows 0 to 15 alternate cost and defence per movement type: row 5 is type 5 / 2 = 2 and, being
// odd, its defence. Rows 16 to 20 are site values, so row 19 is index 3, durability. A row outside
// the table gives an empty text.
std::string TerrainCellText(u16 terrain, int row) {
  if (row < 0 || row >= TERRAIN_ROW_COUNT) return "";
  if (row < 2 * MOVETYPE_COUNT) {
    const TerrainRecord& t = Terrain(terrain);
    const int m = row / 2;
    // A cost of 65535 is shown as a cross instead of a number.
    if (row % 2 == 0) return t.cost[m] == 65535 ? "×" : Format("%3d", t.cost[m]);
    // Defence is shown at twice its stored value, so 5 reads as 10; a road shows a dash.
    return terrain == TERRAIN_ROAD ? kDash : Format("%3d", t.defence[m] * 2);
  }
  const int s = row - 2 * MOVETYPE_COUNT;
  // This test also guards the index below, which counts site types from SITE_TYPE_FIRST.
  if (terrain < SITE_TYPE_FIRST || terrain > SITE_TYPE_LAST) return kDash;
  const SiteTypeRecord& type = GetSiteTypeTable()[terrain - SITE_TYPE_FIRST];
  if (terrain == SITETYPE_BRIDGE) return s == 3 ? Format("%d", type.durability) : kDash;
  const u16 values[5] = {type.params[0], type.income, type.capacity, type.durability, type.capture};
  return Format("%d", values[s]);
}

LRESULT TerrainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: OnCreate(window); break;
    // Sent while OnCreate is still creating the list, before g_list is filled, so it may rely on
    // constants only.
    case WM_MEASUREITEM: {
      auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      m->itemWidth = TERRAIN_COLUMN_WIDTH;
      m->itemHeight = kColumnHeight;
      return TRUE;
    }
    case WM_DRAWITEM: {
      const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item.CtlID == TERRAIN_HEADING_ID) DrawTerrainHeadings(item);
      // An item number of -1 means an empty list that merely has the focus; there is no kind to
      // draw then.
      if (item.CtlID == TERRAIN_LIST_ID && item.itemID != static_cast<UINT>(-1)) DrawTerrainColumn(item);
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == TERRAIN_LIST_ID && HIWORD(wParam) == LBN_SELCHANGE) {
        InvalidateRect(GetDlgItem(window, TERRAIN_LIST_ID), nullptr, TRUE);
      }
      break;
    case WM_CTLCOLORSTATIC:
      SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
      return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
    case WM_SIZE:
      if (wParam != SIZE_MINIMIZED) Layout(window);
      break;
    case WM_GETMINMAXINFO: {
      auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
      SIZE frame{};
      GetFrameClientSize(&frame);
      // Equal minimum and maximum heights let the user change the width alone. The maximum width
      // follows the frame but stays at least the minimum of 200.
      info->ptMinTrackSize = {200, 500};
      info->ptMaxTrackSize = {frame.cx > 200 ? frame.cx : 200, 500};
      return 0;
    }
    case UM_NATION_CHANGED:
      if (wParam) {
        InvalidateRect(window, nullptr, TRUE);
        // LB_SETCURSEL sends no LBN_SELCHANGE, so the list has to be invalidated here for every
        // tile to be redrawn.
        InvalidateRect(GetDlgItem(window, TERRAIN_LIST_ID), nullptr, TRUE);
        SendDlgItemMessage(window, TERRAIN_LIST_ID, LB_SETCURSEL, 0, 0);
      }
      return 0;
    case WM_MOVE: KeepBelowClientTop(window); break;
    // Returns without the default handling, which would destroy the window itself; closing is left
    // to CloseInfoWindow.
    case WM_CLOSE: CloseInfoWindow(WIN_TERRAIN); return 0;
    case WM_DESTROY:
      // The placement is stored first, while the window still exists. Emptying g_list afterwards
      // keeps a later window from using deleted handles.
      StoreInfoPlacement(window, WIN_TERRAIN);
      DeleteBitmapPair(g_list.sheet, g_list.palette);
      if (g_list.font) DeleteObject(g_list.font);
      g_list = TerrainWindowState{};
      break;
    default: break;
  }
  // Messages that break out of the switch end here; an MDI child has to pass WM_SIZE and WM_MOVE
  // on to this procedure.
  return DefMDIChildProc(window, message, wParam, lParam);
}
