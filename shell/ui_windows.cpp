/*
 * Places and sizes windows, makes child controls and tooltips, and lays windows out from dialog
 * resources. A popup beside a map cell has the cell turned into screen coordinates first and is
 * then placed by PlacePopupBesidePoint, which works on numbers and the screen size alone. The
 * template layout creates nothing: it moves children that already exist, matched by control id, so
 * they must be made before it runs. Tooltips can be added only after CreateToolTips has succeeded.
 */
#include "shell/ui_windows.h"

#include "graphics/view_geometry.h"
#include "model/settings_record.h"
#include "shell/main_frame.h"
#include "shell/map_view.h"
#include "shell/win_main.h"
#include "win/comctl.h"
#include "win/resource.h"

namespace {

// On a 640-pixel screen a size of 400 starts at 120. A size beyond the screen starts at 0, so the
// upper left part stays visible.
int Centred(int screen, int size) { return size > screen ? 0 : (screen - size) / 2; }

// For a child window the menu argument of CreateWindow carries the control id.
HMENU IdMenu(int id) { return reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)); }

// Dialog units become pixels by a fixed scale, whatever the font: 100 across gives 155 and 100
// down gives 175. Multiplying first keeps the fraction until the division.
int DialogX(int x) { return x * 62 / 40; }
int DialogY(int y) { return y * 140 / 80; }

}  // namespace

void CenterWindow(HWND window) {
  RECT client;
  if (!GetClientRect(window, &client)) return;
  // The client size grows by a sizing frame on both sides and a caption; a menu bar is not
  // counted.
  const int width = client.right + 2 * GetSystemMetrics(SM_CXFRAME);
  const int height = client.bottom + 2 * GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION);
  CenterWindowSize(window, width, height);
}

void CenterWindowSize(HWND window, int width, int height) {
  MoveWindow(window, Centred(GetSystemMetrics(SM_CXSCREEN), width), Centred(GetSystemMetrics(SM_CYSCREEN), height),
             width, height, TRUE);
}

void CenterWindowOnScreen(HWND window, int width, int height, UINT flags) {
  // The full-screen metrics leave out the taskbar, unlike those in CenterWindowSize. SWP_NOZORDER
  // matters because the null handle would otherwise mean the top of the Z order.
  SetWindowPos(window, nullptr, Centred(GetSystemMetrics(SM_CXFULLSCREEN), width),
               Centred(GetSystemMetrics(SM_CYFULLSCREEN), height), width, height, flags | SWP_NOZORDER);
}

void CenterInParent(HWND parent, HWND window, int width, int height, UINT flags) {
  RECT area;
  if (!GetClientRect(parent, &area)) return;
  POINT origin{0, 0};
  // A popup is placed in screen coordinates, a child in its parent's.
  if (!(GetWindowLong(window, GWL_STYLE) & WS_CHILD)) ClientToScreen(parent, &origin);
  SetWindowPos(window, nullptr, origin.x + (area.right - width) / 2, origin.y + (area.bottom - height) / 2, width,
               height, flags | SWP_NOZORDER);
}

HWND CreateButton(HWND parent, int id, int x, int y, int width, int height, DWORD style) {
  return CreateWindow("BUTTON", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, x, y, width, height, parent,
                      IdMenu(id), GetInstance(), nullptr);
}

HWND CreateButtonWithText(HWND parent, int id, int x, int y, int width, int height, DWORD style, const char* text,
                          HFONT font) {
  HWND button = CreateWindow("BUTTON", text ? text : "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, x, y, width,
                             height, parent, IdMenu(id), GetInstance(), nullptr);
  // The button only refers to the font, so the caller must keep it until the button is gone and
  // then delete it.
  if (button && font) SendMessage(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  return button;
}

HWND CreateEdit(HWND parent, int id, int x, int y, int width, int height, DWORD style) {
  return CreateWindow("EDIT", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, x, y, width, height, parent,
                      IdMenu(id), GetInstance(), nullptr);
}

ToolTipObject::~ToolTipObject() {
  // The tooltip is a popup owned by another window and is destroyed along with it, so the handle
  // may already be dead here.
  if (exists && IsWindow(window)) DestroyWindow(window);
}

int ToolTipObject::CreateToolTips(HINSTANCE instance, HWND ownerWindow) {
  owner = ownerWindow;
  window = CreateWindowEx(WS_EX_TOPMOST, TOOLTIPS_CLASS, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                          CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, ownerWindow, nullptr, instance, nullptr);
  exists = window ? 1 : 0;
  return exists;
}

int ToolTipObject::AddToolTip(HWND tool, const char* text) {
  if (!exists) return 0;
  TOOLINFO info{};
  info.cbSize = sizeof info;
  // The id is a window handle, which makes the whole control the tool. TTF_SUBCLASS lets the
  // tooltip watch the mouse itself, so no message has to be relayed.
  info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  info.hwnd = GetParent(tool) ? GetParent(tool) : owner;
  info.uId = reinterpret_cast<UINT_PTR>(tool);
  info.lpszText = const_cast<LPSTR>(text);
  return static_cast<int>(SendMessage(window, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&info)));
}

int ToolTipObject::AddToolTipRect(UINT id, const RECT& rect, const char* text) {
  if (!exists) return 0;
  TOOLINFO info{};
  info.cbSize = sizeof info;
  info.uFlags = TTF_SUBCLASS;
  info.hwnd = owner;
  info.uId = id;
  // The rectangle is in the owner's client coordinates and does not follow later changes of the
  // layout.
  info.rect = rect;
  info.lpszText = const_cast<LPSTR>(text);
  return static_cast<int>(SendMessage(window, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&info)));
}

// Corners 0 and 1 lie left of the cell, 0 and 2 above it. For a cell at (300, 200), c 32 and a 100
// x 80 popup, corner 0 starts at (184, 120) and corner 3 at (348, 232).
POINT PlacePopupBesidePoint(POINT cell, int c, int corner, int width, int height, int mode) {
  const bool left = corner == 0 || corner == 1;
  const bool upper = corner == 0 || corner == 2;
  POINT p{left ? cell.x - (c / 2 + width) : cell.x + (c + c / 2), upper ? cell.y - height : cell.y + c};
  // Mode 1 moves further away from the cell, corner 3 of the example to (412, 280). Other modes
  // shift right and down whatever the corner, so corner 0 goes to (232, 152).
  if (mode == 1) {
    p.x += left ? -2 * c : 2 * c;
    p.y += upper ? -(c + c / 2) : c + c / 2;
  } else {
    p.x += c + c / 2;
    p.y += c;
  }
  // A popup over an edge jumps to the other side of the cell: on a 640-pixel screen x 600 with
  // width 100 and c 32 becomes 436. The new place is not tested again.
  if (p.x + width > GetSystemMetrics(SM_CXSCREEN)) {
    p.x -= width + 2 * c;
  } else if (p.x < 1) {
    p.x += width + 2 * c;
  }
  if (p.y + height > GetSystemMetrics(SM_CYSCREEN)) {
    p.y -= height + c;
  } else if (p.y < 1) {
    p.y += height + c;
  }
  return p;
}

POINT PlacePopupBesideHex(int cellX, int cellY, int width, int height, int mode) {
  POINT cell{0, 0};
  CellToScreen(GetMapChild(), cellX, cellY, &cell);
  // The low two bits of the option give the corner, 0 to 3.
  const int corner = GetOptionSwitches()[OPT_POS_STATUS] & 3;
  return PlacePopupBesidePoint(cell, static_cast<int>(GetViewGeometry()->cellSize), corner, width, height, mode);
}

int LayoutFromDialogTemplate(HWND window, UINT dialogId) {
  return LayoutFromDialogTemplateOf(GetInstance(), window, dialogId);
}

int LayoutFromDialogTemplateOf(HINSTANCE module, HWND window, UINT dialogId) {
  HRSRC found = FindResource(module, MAKEINTRESOURCE(static_cast<WORD>(dialogId)), RT_DIALOG);
  if (!found) return 0;
  platform::DialogTemplateInfo info;
  // The window is untouched up to here, so a result of 0 means that nothing was moved.
  if (!platform::ReadDialogTemplate(LockResource(LoadResource(module, found)), SizeofResource(module, found), info)) {
    return 0;
  }
  // The template's height is that of the client area, so the caption is added to it.
  MoveWindow(window, DialogX(info.x), DialogY(info.y), DialogX(info.cx),
             DialogY(info.cy) + GetSystemMetrics(SM_CYCAPTION), TRUE);
  SetFrameFont(window);
  for (const platform::DialogControlInfo& item : info.controls) {
    HWND child = GetDlgItem(window, item.id);
    // Template items without a matching child are passed over.
    if (!child) continue;
    MoveWindow(child, DialogX(item.x), DialogY(item.y), DialogX(item.cx), DialogY(item.cy), TRUE);
    SetFrameFont(child);
  }
  return 1;
}
