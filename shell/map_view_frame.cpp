// The map view's frame: its children, the size kept a whole number of hexes, the scroll bars, the
// arrow keys, the zoom, and the redraw and scroll calls of the rest of the program.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "graphics/map_image.h"
#include "graphics/map_view.h"
#include "graphics/view_geometry.h"
#include "model/attack.h"
#include "model/host.h"
#include "model/messages.h"
#include "net/net_session_manager.h"
#include "shell/main_frame.h"
#include "shell/map_view.h"
#include "shell/map_view_state.h"
#include "shell/settings.h"
#include "shell/status_bar.h"
#include "shell/tool_window.h"
#include "shell/win_main.h"
#include "shell/window_table.h"
#include "win/controls.h"
#include "win/gdi.h"
#include "win/mdi.h"

namespace {

ViewState& V() { return GetViewState(); }

int CellSize() { return static_cast<int>(GetViewGeometry()->cellSize); }
int RowPitch() { return static_cast<int>(GetViewGeometry()->rowPitch); }

int AverageCharWidth(HWND window) {
  HDC dc = GetDC(window);
  HGDIOBJ old = SelectObject(dc, GetFrameFont() ? GetFrameFont() : GetStockObject(SYSTEM_FONT));
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(window, dc);
  return std::max<int>(1, tm.tmAveCharWidth);
}

HWND MakeChild(HWND frame, const char* className, DWORD style, int id) {
  return CreateWindowEx(0, className, nullptr, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, frame,
                        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), GetInstance(), nullptr);
}

bool MakeChildren(HWND frame) {
  ViewState& v = V();
  v.map = MakeChild(frame, kViewMapClass, WS_CLIPSIBLINGS, VIEW_CHILD_MAP);
  v.vbar = MakeChild(frame, WC_SCROLLBAR, SBS_VERT, VIEW_CHILD_VSCROLL);
  v.hbar = MakeChild(frame, WC_SCROLLBAR, SBS_HORZ, VIEW_CHILD_HSCROLL);
  v.coords = MakeChild(frame, kStatusBarClass, WS_BORDER | STATUSBAR_SUNKEN, VIEW_CHILD_COORDS);
  v.status = MakeChild(frame, kStatusBarClass, WS_BORDER | STATUSBAR_SUNKEN, VIEW_CHILD_STATUS);
  // False makes WM_CREATE return -1, so the frame is not created and CreateViewFrame reports it.
  if (!v.map || !v.vbar || !v.hbar || !v.coords || !v.status) return false;
  SetFrameFont(v.coords);
  SetFrameFont(v.status);
  MakeStatusStrip(v.status);
  v.averageChar = AverageCharWidth(frame);
  for (HWND bar : {v.vbar, v.hbar}) {
    SetScrollRange(bar, SB_CTL, 0, MAP_VIEW_CELLS, FALSE);
    SetScrollPos(bar, SB_CTL, 0, FALSE);
  }
  // -2 matches neither a cell nor the -1 for no cell, so the call below counts as a change and
  // fills the pane; starting at -1 would leave it empty.
  v.lastCursor = POINT{-2, -2};
  SetCursorCellText(-1, -1);
  return true;
}

// The map area for a client size: the width cut to whole pairs of columns plus half a cell, the
// height to whole pairs of rows plus a quarter cell; at most the whole map.
SIZE MapArea(int width, int height) {
  const int s = CellSize(), rp = RowPitch();
  const int usableW = std::max(0, width - GetSystemMetrics(SM_CXVSCROLL));
  const int usableH = std::max(0, height - GetSystemMetrics(SM_CYHSCROLL));
  // With 16-pixel cells and 500 usable pixels, (500 - 8) / 32 gives 15 pairs, so 30 columns and a
  // width of 30 * 16 + 8 = 488.
  int columns = usableW >= s / 2 ? (usableW - s / 2) / (2 * s) * 2 : 0;
  int rows = usableH >= s / 4 ? (usableH - s / 4) / (2 * rp) * 2 : 0;
  columns = std::min(columns, MAP_VIEW_CELLS);
  rows = std::min(rows, MAP_VIEW_CELLS);
  return SIZE{columns * s + s / 2, rows * rp + s / 4};
}

void SetBarRanges() {
  const MapViewGeometry& g = *GetViewGeometry();
  SetScrollRange(V().hbar, SB_CTL, 0, g.maxScrollColumn, TRUE);
  SetScrollRange(V().vbar, SB_CTL, 0, g.maxScrollRow, TRUE);
  SetScrollPos(V().hbar, SB_CTL, g.scrollColumn, TRUE);
  SetScrollPos(V().vbar, SB_CTL, g.scrollRow, TRUE);
}

// WM_SIZE: the visible cells and the largest origin for the client size; the frame made to fit the
// map area exactly (unless it is maximised); the children placed again.
void Layout(HWND frame, int width, int height) {
  ViewState& v = V();
  if (!v.map) return;
  MapViewGeometry& g = *GetViewGeometry();
  const SIZE area = MapArea(width, height);
  const int s = CellSize(), rp = RowPitch();
  // The division drops the extra half cell: 488 / 16 gives 30 columns, so the largest origin is 64
  // - 30 = 34.
  g.visibleColumns = static_cast<u32>(area.cx / s);
  g.visibleRows = static_cast<u32>(area.cy / rp);
  g.maxScrollColumn = static_cast<u16>(MAP_VIEW_CELLS - g.visibleColumns);
  g.maxScrollRow = static_cast<u16>(MAP_VIEW_CELLS - g.visibleRows);
  // The same origin is set again because the largest values have just changed and it may now lie
  // beyond them.
  SetViewScrollOrigin(g.scrollColumn, g.scrollRow);
  const int vbar = GetSystemMetrics(SM_CXVSCROLL), hbar = GetSystemMetrics(SM_CYHSCROLL);
  const int fitW = area.cx + vbar, fitH = area.cy + hbar;
  // The corrected size yields the same area (488 map pixels give 30 columns again), so the second
  // pass finds it fitting and goes on to place the children. A maximised or minimised frame keeps
  // its size.
  if (!IsZoomed(frame) && !IsIconic(frame) && (fitW != width || fitH != height)) {
    RECT outer;
    GetWindowRect(frame, &outer);
    // The WM_SIZE of the new size lays the children out.
    SetWindowPos(frame, nullptr, 0, 0, outer.right - outer.left + fitW - width, outer.bottom - outer.top + fitH - height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return;
  }
  const int coordsW = COORD_PANE_CHARS * v.averageChar;
  // The status pane gets what the coordinate pane and 24 characters kept for the scroll bar leave,
  // up to 24 characters. With 8-pixel characters and 488 pixels, 488 - 96 - 192 = 200 is cut to
  // 192; at 264 pixels it is -24, so 0.
  const int statusW = std::clamp(area.cx - coordsW - STATUS_PANE_CHARS * v.averageChar, 0, STATUS_PANE_CHARS * v.averageChar);
  MoveWindow(v.map, 0, 0, area.cx, area.cy, TRUE);
  MoveWindow(v.vbar, area.cx, 0, vbar, area.cy, TRUE);
  MoveWindow(v.coords, 0, area.cy, coordsW, hbar, TRUE);
  MoveWindow(v.status, coordsW, area.cy, statusW, hbar, TRUE);
  MoveWindow(v.hbar, coordsW + statusW, area.cy, std::max(0, static_cast<int>(area.cx) - coordsW - statusW), hbar, TRUE);
  SetBarRanges();
}

void LayoutNow(HWND frame) {
  RECT client;
  GetClientRect(frame, &client);
  Layout(frame, client.right, client.bottom);
}

// The outer size of a frame whose map area shows the whole map.
SIZE WholeMapFrameSize() {
  const MapViewGeometry& g = *GetViewGeometry();
  return SIZE{static_cast<LONG>(g.mapPixelWidth) + GetSystemMetrics(SM_CXVSCROLL) + 2 * GetSystemMetrics(SM_CXFRAME),
              static_cast<LONG>(g.mapPixelHeight) + GetSystemMetrics(SM_CYHSCROLL) + 2 * GetSystemMetrics(SM_CYFRAME) +
                  GetSystemMetrics(SM_CYCAPTION)};
}

void OnMinMaxInfo(HWND frame, MINMAXINFO* info) {
  const int s = CellSize(), rp = RowPitch();
  // Fewer of the larger cells keep the smallest map area nearly alike: 16 * 16 + 8 = 264 pixels
  // wide against 8 * 32 + 16 = 272.
  const int cells = GetZoomMode() ? 8 : 16;
  const int borderW = 2 * GetSystemMetrics(SM_CXFRAME), borderH = 2 * GetSystemMetrics(SM_CYFRAME);
  info->ptMinTrackSize.x = cells * s + s / 2 + borderW + GetSystemMetrics(SM_CXVSCROLL);
  info->ptMinTrackSize.y =
      cells * rp + s / 4 + borderH + GetSystemMetrics(SM_CYHSCROLL) + GetSystemMetrics(SM_CYCAPTION);
  SIZE whole = WholeMapFrameSize();
  RECT client{};
  if (GetMdiClient()) GetClientRect(GetMdiClient(), &client);
  // The frame may grow to the whole map or the MDI client, whichever is smaller, but a client
  // below the minimum counts as the minimum, so a small client does not push the upper limit under
  // the lower one.
  info->ptMaxTrackSize.x = std::min<LONG>(whole.cx, std::max<LONG>(client.right, info->ptMinTrackSize.x));
  info->ptMaxTrackSize.y = std::min<LONG>(whole.cy, std::max<LONG>(client.bottom, info->ptMinTrackSize.y));
  (void)frame;
}

// A scroll bar's request: line and page steps of two cells, a thumb position cut toward the start
// to an even number of cells.
void OnScroll(HWND frame, bool vertical, WORD code, int thumb) {
  MapViewGeometry& g = *GetViewGeometry();
  const int position = vertical ? g.scrollRow : g.scrollColumn;
  const int largest = vertical ? g.maxScrollRow : g.maxScrollColumn;
  int delta = 0;
  switch (code) {
    case SB_LINEUP:
    case SB_PAGEUP: delta = -SCROLL_STEP; break;
    case SB_LINEDOWN:
    case SB_PAGEDOWN: delta = SCROLL_STEP; break;
    case SB_THUMBPOSITION:
    // From position 10 a thumb at 15 gives 5 / 2 * 2 = 4 and so 14; a thumb at 7 gives -2 and so
    // 8. A one-cell move gives 0 and does not scroll.
    case SB_THUMBTRACK: delta = (thumb - position) / SCROLL_STEP * SCROLL_STEP; break;
    default: return;
  }
  const int next = std::clamp(position + delta, 0, largest);
  if (next == position) return;
  if (vertical) {
    ScrollMapTo(g.scrollColumn, next);
  } else {
    ScrollMapTo(next, g.scrollRow);
  }
  // Sent after the scroll, so the HQ map finds the new origin. ScrollMapTo itself does not send
  // it.
  SendToToolWindow(WIN_HQ, UM_HQ_VIEW_MOVED, 0, 0);
  (void)frame;
}

void OnArrowKey(HWND frame, WPARAM key, bool down) {
  ViewState& v = V();
  const bool vertical = key == VK_UP || key == VK_DOWN;
  if (!vertical && key != VK_LEFT && key != VK_RIGHT) return;
  const WORD code = !down ? SB_ENDSCROLL : (key == VK_LEFT || key == VK_UP) ? SB_LINEUP : SB_LINEDOWN;
  // Posted in the form a scroll bar uses, so arrow keys take the path through OnScroll; the
  // SB_ENDSCROLL of a released key falls into its default branch and moves nothing.
  PostMessage(frame, vertical ? WM_VSCROLL : WM_HSCROLL, code, reinterpret_cast<LPARAM>(vertical ? v.vbar : v.hbar));
}

void OnSysCommand(HWND frame, WPARAM command) {
  ViewState& v = V();
  // Windows uses the low four bits of the command itself, so they are masked off before comparing.
  const WPARAM c = command & 0xFFF0;
  HWND commandWindow = GetToolWindow(WIN_COMMAND);
  if ((c == SC_MAXIMIZE || c == SC_RESTORE) && IsIconic(frame)) ShowWindow(frame, SW_SHOWNORMAL);
  // The flag records that the minimising hid the command window; one that was already hidden is
  // not opened by the later restore.
  if (c == SC_MINIMIZE && commandWindow && IsWindowVisible(commandWindow)) {
    ShowWindow(commandWindow, SW_HIDE);
    v.commandHiddenByMinimise = true;
  } else if ((c == SC_MAXIMIZE || c == SC_RESTORE) && v.commandHiddenByMinimise) {
    if (commandWindow) ShowWindow(commandWindow, SW_SHOWNOACTIVATE);
    v.commandHiddenByMinimise = false;
  }
}

void OnDestroy(HWND frame) {
  ViewState& v = V();
  GetGameHost().StopMoveSound();
  CloseAllToolWindows();
  SetToolWindowState(WIN_VIEW, v.minimised ? PLACE_MINIMISED : PLACE_CLOSED);
  // A minimised or maximised rectangle is not the one to go back to, so the one saved before is
  // kept.
  if (!v.minimised && !IsZoomed(frame)) SaveWindowRect(WIN_VIEW);
  if (NetSessionManager* session = GetSession()) session->CloseNetworkSession();
  // The map's handle is left alone: a child gets WM_DESTROY after its parent, and ViewMapProc
  // clears it there.
  v.frame = v.vbar = v.hbar = v.coords = v.status = nullptr;
}

}  // namespace

HWND CreateViewFrame(HWND mdiClient) {
  if (!mdiClient) return nullptr;
  const int show = GetToolWindowState(WIN_VIEW);
  DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
  if (show == PLACE_MINIMISED) style |= WS_MINIMIZE;
  if (show == PLACE_MAXIMISED) style |= WS_MAXIMIZE;
  // The default position is provisional: for a normal frame WM_CREATE restores the saved
  // rectangle. The title must have been set beforehand with SetViewTitle.
  MDICREATESTRUCT mcs{GetWinClassName(WIN_VIEW), V().title, GetInstance(), CW_USEDEFAULT, CW_USEDEFAULT,
                      CW_USEDEFAULT, CW_USEDEFAULT, style, 0};
  HWND frame = reinterpret_cast<HWND>(SendMessage(mdiClient, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
  if (!frame) ShowMessage(GetWinClassName(WIN_VIEW), MSG_CANNOT_CREATE_WINDOW);
  return frame;
}

// Cases that break go on to DefMDIChildProc, which needs messages such as WM_MOVE, WM_SIZE and
// WM_SYSCOMMAND for its own MDI upkeep; returning early from those would upset the handling of the
// children.
LRESULT ViewFrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ViewState& v = V();
  switch (message) {
    case WM_CREATE: {
      v.frame = window;
      v.zoom = GetViewGeometry()->cellSize == 32 ? 1 : 0;
      SetToolWindow(WIN_VIEW, window);
      v.minimised = false;
      v.commandHiddenByMinimise = false;
      GetGameHost().StopMoveSound();
      BuildMapImage();
      if (!MakeChildren(window)) return -1;
      const int show = GetToolWindowState(WIN_VIEW);
      if (show != PLACE_MINIMISED && show != PLACE_MAXIMISED) RestoreWindowRect(window, WIN_VIEW);
      LayoutNow(window);
      return 0;
    }
    case WM_DESTROY: OnDestroy(window); break;
    case WM_MOVE: {
      RECT r;
      GetWindowRect(window, &r);
      POINT corner{r.left, r.top};
      if (GetMdiClient()) ScreenToClient(GetMdiClient(), &corner);
      // A top edge above the client is set to 0, so the caption stays within reach; the move this
      // causes arrives with 0 and ends there.
      if (corner.y < 0) SetWindowPos(window, nullptr, corner.x, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      break;
    }
    case WM_SIZE:
      if (wParam == SIZE_MINIMIZED) {
        v.minimised = true;
        // The flag makes the buttons change just on passing into or out of the minimised state,
        // not on each size message.
        if (!v.searchDisabled) EnableSearchButtons(0);
        v.searchDisabled = true;
      } else {
        v.minimised = false;
        if (v.searchDisabled) EnableSearchButtons(1);
        v.searchDisabled = false;
        Layout(window, LOWORD(lParam), HIWORD(lParam));
      }
      SendToToolWindow(WIN_HQ, UM_HQ_VIEW_MOVED, 0, 0);
      break;
    case WM_CLOSE:
      // Closing goes through the main frame's command handling, and the return keeps
      // DefMDIChildProc from destroying the window by itself. During an attack the request is
      // dropped.
      if (!GetAttackInProgress() && GetMainFrame()) SendMessage(GetMainFrame(), WM_COMMAND, 2007, 0);
      return 0;
    case WM_SYSCOMMAND: OnSysCommand(window, wParam); break;
    case WM_WINDOWPOSCHANGING: {
      auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
      // A change of Z-order puts the frame at the bottom, so activating the map does not cover the
      // other MDI children.
      if (!(pos->flags & SWP_NOZORDER)) pos->hwndInsertAfter = HWND_BOTTOM;
      break;
    }
    case WM_GETMINMAXINFO: {
      const LRESULT r = DefMDIChildProc(window, message, wParam, lParam);
      OnMinMaxInfo(window, reinterpret_cast<MINMAXINFO*>(lParam));
      return r;
    }
    case WM_SETCURSOR:
      // A child's DefWindowProc passes WM_SETCURSOR up to its parent, so the frame sees the mouse
      // move over the map child.
      if (reinterpret_cast<HWND>(wParam) == v.map) {
        int x = -1, y = -1;
        if (!GetCursorCell(&x, &y)) x = y = -1;
        SetCursorCellText(x, y);
      }
      break;
    case WM_HSCROLL:
    case WM_VSCROLL: OnScroll(window, message == WM_VSCROLL, LOWORD(wParam), static_cast<short>(HIWORD(wParam))); return 0;
    case WM_KEYDOWN:
    case WM_KEYUP: OnArrowKey(window, wParam, message == WM_KEYDOWN); break;
    case UM_SCROLL_TO: ScrollMapTo(LOWORD(lParam), HIWORD(lParam)); return 0;
    default: break;
  }
  return DefMDIChildProc(window, message, wParam, lParam);
}

HWND GetViewFrame() { return V().frame; }

void SetViewTitle(const char* title) {
  const std::size_t n = title ? std::min(std::strlen(title), sizeof V().title - 1) : 0;
  std::memcpy(V().title, title ? title : "", n);
  V().title[n] = 0;
}

int IsMapViewMinimised() { return V().frame && V().minimised ? 1 : 0; }

void ScrollMapTo(int x, int y) {
  // Clamped before the cast: -3 would otherwise wrap to 65533 and scroll to the far end instead of
  // 0.
  SetViewScrollOrigin(static_cast<u16>(std::clamp(x, 0, 0xFFFF)), static_cast<u16>(std::clamp(y, 0, 0xFFFF)));
  const MapViewGeometry& g = *GetViewGeometry();
  ViewState& v = V();
  if (v.hbar) SetScrollPos(v.hbar, SB_CTL, g.scrollColumn, TRUE);
  if (v.vbar) SetScrollPos(v.vbar, SB_CTL, g.scrollRow, TRUE);
  // Rendered at once, so the flag is cleared and the next paint just copies the buffer.
  if (v.map && GetBackBufferDC()) {
    RenderMapView();
    v.rebuild = false;
    InvalidateRect(v.map, nullptr, FALSE);
  }
}

void RedrawMap() {
  ViewState& v = V();
  v.rebuild = true;
  if (v.map) InvalidateRect(v.map, nullptr, FALSE);
}

void RedrawCells(int x, int y, int w, int h, int erase) {
  ViewState& v = V();
  v.rebuild = true;
  if (!v.map) return;
  const MapViewGeometry& g = *GetViewGeometry();
  const int s = CellSize(), rp = RowPitch();
  // With 16-pixel cells, origin column 10, x 12 and w 2, the rectangle runs from 32 to 4 * 16 + 8
  // = 72. It limits what is copied to the screen; the flag above still has the whole view
  // rendered.
  RECT r{(x - g.scrollColumn) * s, (y - g.scrollRow) * rp, (x - g.scrollColumn + w) * s + s / 2,
         (y - g.scrollRow + h) * rp + s / 4};
  InvalidateRect(v.map, &r, erase ? TRUE : FALSE);
}

void RedrawMapRect(const RECT& rect) {
  V().rebuild = true;
  if (V().map) InvalidateRect(V().map, &rect, FALSE);
}

void RedrawAllWindows() {
  ViewState& v = V();
  for (HWND bar : {v.hbar, v.vbar}) {
    if (bar) InvalidateRect(bar, nullptr, TRUE);
  }
  for (int index = 0; index < WIN_MAIN; ++index) {
    if (index == WIN_COMMAND || index == WIN_VIEW || index == WIN_CHAT) continue;
    HWND window = GetToolWindow(index);
    if (window && IsWindowVisible(window)) InvalidateRect(window, nullptr, TRUE);
  }
}

int GetZoomMode() { return V().zoom; }

void SetZoom(int on) {
  ViewState& v = V();
  v.zoom = on ? 1 : 0;
  MapViewGeometry& g = *GetViewGeometry();
  // Copied by value, because the geometry and the layout below may change the origin before
  // ScrollMapTo puts it back.
  const u16 column = g.scrollColumn, row = g.scrollRow;
  SetViewGeometry(MAP_VIEW_CELLS, v.zoom ? 32 : 16);
  // The image is built for the cell size, so it follows SetViewGeometry.
  FreeMapImage();
  BuildMapImage();
  ShowZoomButtons(v.zoom);
  if (v.frame && !IsIconic(v.frame)) {
    if (!IsZoomed(v.frame)) {
      const SIZE whole = WholeMapFrameSize();
      RECT client{};
      GetClientRect(GetMdiClient(), &client);
      const bool fits = client.right > whole.cx && client.bottom > whole.cy;
      SetWindowPos(v.frame, nullptr, 0, 0, fits ? whole.cx : client.right, fits ? whole.cy : client.bottom,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // A maximised frame, or one whose size did not change, gets no WM_SIZE, yet the number of
    // visible cells has changed with the cell size.
    LayoutNow(v.frame);
  }
  ScrollMapTo(column, row);
  RedrawMap();
  SendToToolWindow(WIN_HQ, UM_HQ_VIEW_MOVED, 0, 0);
}

void ToggleZoom() { SetZoom(V().zoom ? 0 : 1); }

int GetCursorCell(int* x, int* y) {
  ViewState& v = V();
  if (!v.map) return 0;
  POINT p;
  GetCursorPos(&p);
  ScreenToClient(v.map, &p);
  RECT client;
  GetClientRect(v.map, &client);
  int cx = -1, cy = -1;
  // On 0 the outputs are untouched, so the caller supplies its own values for no cell.
  if (!PtInRect(&client, p) || !PixelToCell(p.x, p.y, &cx, &cy)) return 0;
  const MapViewGeometry& g = *GetViewGeometry();
  if (x) *x = cx + g.scrollColumn;
  if (y) *y = cy + g.scrollRow;
  return 1;
}

void SetCursorCellText(int x, int y) {
  ViewState& v = V();
  // Mouse moves within one cell would otherwise set the same text over and over.
  if (x == v.lastCursor.x && y == v.lastCursor.y) return;
  v.lastCursor = POINT{x, y};
  char text[32];
  if (x == -1 || y == -1) {
    std::snprintf(text, sizeof text, "X:-- Y:--");
  } else {
    std::snprintf(text, sizeof text, "X:%02d Y:%02d", x, y);
  }
  if (v.coords) SetWindowText(v.coords, text);
}

void RebuildMapImage() {
  // The old image goes first, then the flag set by RedrawMap brings the new one into the back
  // buffer.
  FreeMapImage();
  BuildMapImage();
  RedrawMap();
}
