/*
 * Shows the unit types that have a category and a price in an owner-drawn list box, with one
 * owner-drawn button per column to sort by. WM_CREATE makes the controls, builds the row array
 * once and fills the list. Each later sort reorders that array in place and refills the list from
 * it, so array and list keep the same order. Drawing works from the list alone: it splits an
 * item's tab-separated text into columns and takes icon and unit type from the item's record.
 * Everything sits in one static state, so the code serves one window at a time, and WM_DESTROY
 * releases it.
 */
#include "windows/weapon_info_window.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "graphics/bitmap_helpers.h"
#include "graphics/blit.h"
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
#include "win/controls.h"
#include "win/dialog.h"
#include "win/kernel.h"
#include "win/mdi.h"
#include "win/resource.h"
#include "windows/info_window_support.h"
#include "windows/list_items.h"
#include "windows/names.h"
#include "windows/party_values.h"
#include "windows/weapon_details_dialog.h"

namespace {

constexpr unsigned IDS_WEAPON_TITLE = 22904;
constexpr int kRowHeight = 18;
constexpr int kListWidth = 506;  // the columns' widths together
constexpr int kWindowWidth = 566;

// The window procedure has no per-window data, so the handlers and the exported getters share this
// state. The null handles of a fresh state mark what does not exist yet, and several handlers test
// them.
struct WeaponInfoState {
  HWND window = nullptr;
  HWND list = nullptr;
  int column = WEAPONCOL_NUMBER;
  // The column the list was last filled by. It tells OnSortButton which button to redraw as
  // released.
  int previous = WEAPONCOL_NUMBER;
  bool descending = false;
  WeaponInfoRow* rows = nullptr;  // WEAPON_COUNT rows, zeroed when made
  int count = 0;
  // One-based nation number, as BuildWeaponInfoRows expects it.
  u16 viewer = 1;
  HBITMAP buttons[WEAPONCOL_COUNT] = {};
  HFONT font = nullptr;
};
WeaponInfoState g_weapons;

// An index outside the table yields entry 0, so the reference is valid for any argument.
const WeaponRecord& Weapon(u16 weapon) { return GetWeaponTable()[weapon < WEAPON_COUNT ? weapon : 0]; }

// Movement points depend on the armament mode, and the list shows those of the mode the type
// starts in. A mode number outside the table counts as 0 points.
int Movement(u16 weapon) {
  const WeaponRecord& w = Weapon(weapon);
  return w.initialMode < ARMAMENT_MODE_COUNT ? w.modes[w.initialMode].movement : 0;
}

// The sign gives the order: keys 3 and 7 yield -4 ascending, so the first goes first, and 4
// descending.
int CompareWeaponKey(long x, long y, bool descending) { return descending ? static_cast<int>(y - x) : static_cast<int>(x - y); }

// Sorts before refilling, because the list box does no sorting of its own and shows items in the
// order they are added. Each item carries its unit type, so a row can be traced back to its type
// after any sort.
void FillWeaponInfoList() {
  SortWeaponInfoRows(g_weapons.rows, g_weapons.count, g_weapons.column, g_weapons.descending);
  ClearListItems(g_weapons.window, WEAPON_LIST_ID, 0);
  for (int i = 0; i < g_weapons.count; ++i) {
    const WeaponInfoRow& r = g_weapons.rows[i];
    AddProductionListItem(g_weapons.window, WEAPON_LIST_ID, FormatWeaponInfoRow(r).c_str(), Weapon(r.weapon).category,
                          1, r.ownerMark, r.weapon);
  }
  // Set last, so callers that need the old column must read it before calling.
  g_weapons.previous = g_weapons.column;
}

// Draws a line on the last pixel of each column but the final one: with widths 24 and 96 and a
// left edge of 0, the first two lines stand at x = 23 and x = 119.
void DrawWeaponInfoGrid(HDC dc, const RECT& r) {
  int x = r.left;
  for (int c = 0; c < WEAPONCOL_COUNT - 1; ++c) {
    x += kWeaponColumnWidths[c];
    MoveToEx(dc, x - 1, r.top, nullptr);
    LineTo(dc, x - 1, r.bottom);
  }
}

void DrawWeaponInfoRow(const DRAWITEMSTRUCT& item) {
  // Windows sends item -1 to draw the focus of an empty list box, and there is no record or text
  // to fetch then.
  if (item.itemID == static_cast<UINT>(-1)) return;
  HDC dc = item.hDC;
  const RECT& r = item.rcItem;
  BeginListRow(item, 1);
  HGDIOBJ oldFont = SelectObject(dc, g_weapons.font);
  const ListItemRecord* record = GetListItemRecord(g_weapons.window, WEAPON_LIST_ID, static_cast<int>(item.itemID));
  // Centres a 16-pixel icon in the row: in a row of 18 it starts 1 pixel down.
  const int top = r.top + (r.bottom - r.top - 16) / 2;
  if (record && record->iconKind < 255) {
    DrawCategoryIcon(dc, r.left + kWeaponColumnWidths[0] + 2, top, record->iconKind, 1);
  }
  const std::string text = GetListItemText(g_weapons.window, WEAPON_LIST_ID, static_cast<int>(item.itemID));
  int left = r.left;
  for (int c = 0; c < WEAPONCOL_COUNT; ++c) {
    // The 3 pixels taken off the right keep text clear of the grid line at the column's end.
    RECT cell{left, r.top, left + kWeaponColumnWidths[c] - 3, r.bottom};
    const std::string field = GetTabField(text, c);
    if (c == WEAPONCOL_MOVEMENT && record) {
      // The movement in the colour of what the type can cross.
      const COLORREF old = SetTextColor(dc, GetPartyValueColor(dc, record->index, PARTY_VALUE_WEAPON));
      // Right-aligned by hand at 6 pixels a character. With the row at 0 the column starts at 392,
      // its cell ends at 437, and a two-character value starts at 425.
      disptext(dc, cell.right - 6 * static_cast<int>(field.size()), top + 2, field.c_str(), 12, 0, 1);
      SetTextColor(dc, old);
    } else {
      // Leaves room for the category icon, which starts 2 pixels into this column.
      if (c == WEAPONCOL_CATEGORY) cell.left += 20;
      if (c == WEAPONCOL_NAME) cell.left += 2;
      const UINT align = (c == WEAPONCOL_NUMBER || c == WEAPONCOL_PRICE) ? DT_RIGHT : DT_LEFT;
      DrawText(dc, field.c_str(), -1, &cell, align | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    left += kWeaponColumnWidths[c];
  }
  DrawWeaponInfoGrid(dc, r);
  SelectObject(dc, oldFont);
}

void DrawWeaponInfoButton(const DRAWITEMSTRUCT& item) {
  const int c = static_cast<int>(item.CtlID) - WEAPON_SORT_FIRST;
  if (c < 0 || c >= WEAPONCOL_COUNT || !g_weapons.buttons[c]) return;
  // The sort column's button stays pressed after the mouse is released. The pressed picture is the
  // lower half of the bitmap, 20 pixels down.
  const bool pressed = (item.itemState & ODS_SELECTED) || c == g_weapons.column;
  SelectGamePalette(item.hDC);
  DrawBitmap(item.hDC, 0, 0, g_weapons.buttons[c], 0, pressed ? 20 : 0, kWeaponColumnWidths[c], 20);
}

// Pressing the current column flips the direction, while another column starts with descending
// off. The selection goes back to the top row, since refilling the list drops the old one.
void OnSortButton(HWND window, int column) {
  if (column == g_weapons.column) {
    g_weapons.descending = !g_weapons.descending;
  } else {
    g_weapons.descending = false;
    g_weapons.column = column;
  }
  // Saved first because FillWeaponInfoList overwrites it. Going from column 0 to 4, the saved 0
  // gets the old button redrawn; read afterwards it would be 4, and button 0 would still look
  // pressed.
  const int previous = g_weapons.previous;
  FillWeaponInfoList();
  SendDlgItemMessage(window, WEAPON_LIST_ID, LB_SETCURSEL, 0, 0);
  // The previous column's button is drawn released, the current one pressed.
  InvalidateRect(GetDlgItem(window, WEAPON_SORT_FIRST + previous), nullptr, FALSE);
  InvalidateRect(GetDlgItem(window, WEAPON_SORT_FIRST + column), nullptr, FALSE);
}

// Keeps the list 30 pixels from the top, below the buttons, and 10 from the bottom: a client
// height of 340 gives a list of 300. A very low window still gets one row plus the border.
void Layout(HWND window) {
  const SIZE client = ClientSize(window);
  const int width = kListWidth + GetSystemMetrics(SM_CXVSCROLL) + 2 * GetSystemMetrics(SM_CXBORDER);
  MoveWindow(g_weapons.list, 16, 30, width, std::max(kRowHeight + 2, static_cast<int>(client.cy) - 40), TRUE);
}

// Clears the list items while the list box still exists, then frees the rows, bitmaps and font.
// Resetting the state at the end leaves no stale handle, so a second call finds nothing to free.
// It also runs after a creation that stopped halfway.
void FreeWeaponInfo() {
  if (g_weapons.window) ClearListItems(g_weapons.window, WEAPON_LIST_ID, 0);
  std::free(g_weapons.rows);
  for (HBITMAP b : g_weapons.buttons) DeleteBitmapPair(b, nullptr);
  if (g_weapons.font) DeleteObject(g_weapons.font);
  g_weapons = WeaponInfoState{};
}

// Returns -1 when the list or the rows could not be made, and leaves the cleanup to WM_CREATE. The
// window handle must be stored before FillWeaponInfoList, which addresses the list through it.
LRESULT OnCreate(HWND window) {
  g_weapons = WeaponInfoState{};
  g_weapons.window = window;
  const int width = kListWidth + GetSystemMetrics(SM_CXVSCROLL);
  g_weapons.list = CreateWindowEx(0, "LISTBOX", "",
                                  WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_BORDER | LBS_NOTIFY | LBS_OWNERDRAWVARIABLE |
                                      LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT,
                                  10, 10, width, 200, window,
                                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(WEAPON_LIST_ID)), GetInstance(), nullptr);
  int x = 16;
  for (int c = 0; c < WEAPONCOL_COUNT; ++c) {
    CreateWindowEx(0, "BUTTON", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, x, 8, kWeaponColumnWidths[c], 20, window,
                   reinterpret_cast<HMENU>(static_cast<UINT_PTR>(WEAPON_SORT_FIRST + c)), GetInstance(), nullptr);
    g_weapons.buttons[c] = LoadBitmapResource(static_cast<WORD>(WEAPON_SORT_BITMAP + c), nullptr);
    x += kWeaponColumnWidths[c];
  }
  // Room for the whole table, since BuildWeaponInfoRows does no bounds check and could keep every
  // type.
  g_weapons.rows = static_cast<WeaponInfoRow*>(std::calloc(WEAPON_COUNT, sizeof(WeaponInfoRow)));
  if (!g_weapons.rows || !g_weapons.list) {
    ShowMessage("wpeaponInfo", MSG_NO_MEMORY);
    return -1;
  }
  g_weapons.font = CreateTextFont(12, 1);
  const SIZE client = ClientSize(window);
  // Rounds the height down to whole rows: a client height of 340 leaves 300, which is 16 rows, so
  // the list becomes 16 * 18 + 2 = 290 high.
  const int rows = std::max(1, (static_cast<int>(client.cy) - 40) / kRowHeight);
  MoveWindow(g_weapons.list, 16, 30, width, rows * kRowHeight + 2, TRUE);
  g_weapons.count = BuildWeaponInfoRows(g_weapons.rows, g_weapons.viewer);
  FillWeaponInfoList();
  SendMessage(g_weapons.list, LB_SETCURSEL, 0, 0);
  RestoreWindowRect(window, WIN_WEAPON);
  return 0;
}

}  // namespace

int RegisterWeaponInfoClass() {
  return RegisterInfoClass(WIN_WEAPON, WeaponInfoWindowProc, 9006, CS_DBLCLKS, 4, LTGRAY_BRUSH);
}

// 360 high and as wide as its fixed width (566), which holds the list and its buttons.
HWND CreateWeaponInfoWindow(HWND mdiClient) {
  return CreateInfoChild(mdiClient, WIN_WEAPON, IDS_WEAPON_TITLE, WS_OVERLAPPEDWINDOW & ~WS_MAXIMIZEBOX,
                         kWindowWidth, 360, "weaponInfo");
}

// rows must have room for WEAPON_COUNT entries. Returns how many were written; row numbers run
// without gaps although skipped types leave gaps in the type indices.
int BuildWeaponInfoRows(WeaponInfoRow* rows, u16 viewer) {
  const PartyRecord* parties = GetPartyTable();
  // The party table is laid out in blocks of PARTIES_PER_NATION, the first for nation 1. A viewer
  // outside 1 to NATION_COUNT has no block, so the table is not read and every mark stays
  // NO_NATION.
  const bool block = viewer >= 1 && viewer <= NATION_COUNT;
  int count = 0;
  for (u16 weapon = 0; weapon < WEAPON_COUNT; ++weapon) {
    const WeaponRecord& w = GetWeaponTable()[weapon];
    if (w.category == CATEGORY_NONE || w.cost == 0) continue;
    u16 mark = NO_NATION;
    for (int slot = 0; block && slot < PARTIES_PER_NATION; ++slot) {
      if (parties[(viewer - 1) * PARTIES_PER_NATION + slot].weapon == weapon) {
        mark = viewer;
        break;
      }
    }
    rows[count] = WeaponInfoRow{weapon, mark, static_cast<u16>(count)};
    ++count;
  }
  return count;
}

// Name, movement and price pass their keys swapped, which makes the larger one go first while
// descending is off. For price, a at 500 and b at 900 give 900 - 500 = 400, so b goes first. An
// unknown column makes all rows equal.
int CompareWeaponRows(const WeaponInfoRow& a, const WeaponInfoRow& b, int column, bool descending) {
  const WeaponRecord& x = Weapon(a.weapon);
  const WeaponRecord& y = Weapon(b.weapon);
  switch (column) {
    case WEAPONCOL_NUMBER: return CompareWeaponKey(a.weapon, b.weapon, descending);
    case WEAPONCOL_CATEGORY: return CompareWeaponKey(x.category, y.category, descending);
    case WEAPONCOL_NAME: {
      const int r = lstrcmpA(WeaponNameText(b.weapon), WeaponNameText(a.weapon));
      return descending ? -r : r;
    }
    case WEAPONCOL_MOVEMENT: return CompareWeaponKey(Movement(b.weapon), Movement(a.weapon), descending);
    case WEAPONCOL_PRICE: return CompareWeaponKey(y.cost, x.cost, descending);
    default: return 0;
  }
}

void SortWeaponInfoRows(WeaponInfoRow* rows, int count, int column, bool descending) {
  std::stable_sort(rows, rows + count, [&](const WeaponInfoRow& a, const WeaponInfoRow& b) {
    const int r = CompareWeaponRows(a, b, column, descending);
    // The tie-break stays ascending when descending is set, so rows with equal keys keep their
    // order when the direction flips. As each type occurs once, the result does not depend on the
    // order before.
    return r != 0 ? r < 0 : a.weapon < b.weapon;
  });
}

// The fields must stand in the order of the WEAPONCOL_ values, because DrawWeaponInfoRow fetches
// each by its column number. The movement is padded to two characters, which its right alignment
// counts on.
std::string FormatWeaponInfoRow(const WeaponInfoRow& row) {
  const WeaponRecord& w = Weapon(row.weapon);
  char category[32] = {};
  GetCategoryName(row.weapon, w.category, category);
  return Format("%d\t%s\t%s\t%2d\t%ld\t", row.rowIndex + 1, category, WeaponNameText(row.weapon).c_str(),
                Movement(row.weapon), static_cast<long>(w.cost));
}

// The array belongs to the window: the pointer is null while none is open, goes stale when it
// closes, and its contents move with each sort.
const WeaponInfoRow* GetWeaponInfoRows(int* count) {
  if (count) *count = g_weapons.rows ? g_weapons.count : 0;
  return g_weapons.rows;
}
int GetWeaponInfoColumn() { return g_weapons.column; }
bool IsWeaponInfoDescending() { return g_weapons.descending; }

LRESULT WeaponInfoWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      if (OnCreate(window) < 0) {
        FreeWeaponInfo();
        return -1;
      }
      break;
    case WM_GETMINMAXINFO: {
      auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
      SIZE frame{};
      GetFrameClientSize(&frame);
      const int least = GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYFRAME) + 60;
      // Equal least and greatest widths leave only the height to be dragged. The std::max keeps
      // the greatest height from falling below the least when the frame is very low.
      info->ptMinTrackSize = {kWindowWidth, least};
      info->ptMaxTrackSize = {kWindowWidth, std::max<int>(least, frame.cy)};
      return 0;
    }
    case WM_SIZE:
      // A size message can arrive before the list exists. This and WM_MOVE go on to
      // DefMDIChildProc, which MDI needs to keep its scroll bars and maximized children right.
      if (wParam != SIZE_MINIMIZED && g_weapons.list) Layout(window);
      break;
    case WM_MOVE: KeepBelowClientTop(window); break;
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      // The notification code is not tested, so a quick second click, which an owner-drawn button
      // reports as a double click, also flips the order.
      if (id >= WEAPON_SORT_FIRST && id < WEAPON_SORT_FIRST + WEAPONCOL_COUNT) {
        OnSortButton(window, id - WEAPON_SORT_FIRST);
        return 0;
      }
      if (id == WEAPON_LIST_ID && HIWORD(wParam) == LBN_DBLCLK) {
        const ListItemInfo info =
            GetListItemInfoAt(window, WEAPON_LIST_ID, static_cast<int>(SendMessage(g_weapons.list, LB_GETCURSEL, 0, 0)));
        // The range test also covers a double click with no row selected, where LB_GETCURSEL gives
        // -1.
        if (info.index >= 0 && info.index < WEAPON_COUNT) OpenWeaponDetailsDialog(GetMainFrame(), static_cast<u16>(info.index));
        return 0;
      }
      break;
    }
    // A list box with variable row heights asks for the height of each item as it is added.
    case WM_MEASUREITEM: reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = kRowHeight; return TRUE;
    case WM_DRAWITEM: {
      const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item.CtlID == WEAPON_LIST_ID) {
        DrawWeaponInfoRow(item);
      } else {
        DrawWeaponInfoButton(item);
      }
      return TRUE;
    }
    case UM_NATION_CHANGED:
      if (wParam && g_weapons.rows) {
        g_weapons.column = WEAPONCOL_NUMBER;
        g_weapons.descending = false;
        FillWeaponInfoList();
        SendMessage(g_weapons.list, LB_SETCURSEL, 0, 0);
        InvalidateRect(window, nullptr, TRUE);
      }
      return 0;
    case WM_CLOSE: CloseInfoWindow(WIN_WEAPON); return 0;
    case WM_DESTROY:
      // After a failed creation the state is already empty, so no placement is stored and nothing
      // is freed twice. The placement is stored first, while the window still has its rectangle.
      if (g_weapons.window == window) {
        StoreInfoPlacement(window, WIN_WEAPON);
        FreeWeaponInfo();
      }
      break;
    default: break;
  }
  return DefMDIChildProc(window, message, wParam, lParam);
}
