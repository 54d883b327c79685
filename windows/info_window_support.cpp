/*
 * Creates, registers and tears down tool windows that are known by an index, either as MDI
 * children or as popups of an owner. Creation enters the handle in the window table; destruction
 * stores the placement and clears the entry. The show value links the two ends: a close marks the
 * index closed before the window is destroyed, and the destroy step reads that mark. The rest are
 * small text and size helpers.
 */
#include "windows/info_window_support.h"

#include <cstdarg>
#include <cstdio>

#include "graphics/bitmap_helpers.h"
#include "model/host.h"
#include "model/messages.h"
#include "model/nations.h"
#include "model/tables.h"
#include "model/settings_record.h"
#include "shell/docking.h"
#include "shell/main_frame.h"
#include "shell/pending/map_windows.h"
#include "shell/settings.h"
#include "shell/ui_messages.h"
#include "shell/win_main.h"
#include "shell/window_table.h"
#include "win/mdi.h"
#include "win/dialog.h"
#include "win/resource.h"

HWND CreateInfoChild(HWND client, int index, unsigned titleId, DWORD style, int width, int height,
                     const char* failCaption, LPARAM param) {
  const std::string title = LoadText(titleId);
  const bool minimised = GetToolWindowState(index) == PLACE_MINIMISED;
  // The structure points into title, which therefore has to outlive the synchronous WM_MDICREATE
  // below. At WM_CREATE the child finds param in the lParam of this structure, reached through
  // lpCreateParams.
  MDICREATESTRUCT create{GetWinClassName(index), title.c_str(), GetInstance(), CW_USEDEFAULT, CW_USEDEFAULT,
                         width > 0 ? width : CW_USEDEFAULT, height > 0 ? height : CW_USEDEFAULT,
                         style | (minimised ? WS_MINIMIZE : 0), param};
  HWND window = client ? reinterpret_cast<HWND>(SendMessage(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&create)))
                       : nullptr;
  if (!window) {
    ShowMessage(failCaption, MSG_CANNOT_CREATE_WINDOW);
    return nullptr;
  }
  SetToolWindow(index, window);
  return window;
}

namespace {
constexpr DWORD kPopupStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
}  // namespace

SIZE InfoPopupOuterSize(int clientWidth, int clientHeight) {
  RECT r{0, 0, clientWidth, clientHeight};
  AdjustWindowRect(&r, kPopupStyle, FALSE);
  // The frame grows outwards from a client at 0,0, so left and top turn negative and the size is
  // the difference of the edges, not right and bottom alone.
  return {r.right - r.left, r.bottom - r.top};
}

HWND CreateInfoPopup(HWND owner, int index, const char* title, int clientWidth, int clientHeight) {
  const SIZE outer = InfoPopupOuterSize(clientWidth, clientHeight);
  // Made at 0,0 without WS_VISIBLE; a procedure that runs InfoPopupProc restores the stored place
  // in WM_CREATE, before the window is first shown.
  HWND window = CreateWindowEx(0, GetWinClassName(index), title, kPopupStyle, 0, 0, outer.cx, outer.cy, owner, nullptr,
                               GetInstance(), nullptr);
  if (!window) {
    ShowMessage(GetWinClassName(index), MSG_CANNOT_CREATE_WINDOW);
    return nullptr;
  }
  SetToolWindow(index, window);
  // Shown without activation, so the keyboard focus stays where it was.
  ShowWindow(window, SW_SHOWNOACTIVATE);
  return window;
}

LRESULT InfoPopupProc(InfoPopup& popup, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      // WM_CREATE runs inside CreateWindowEx, so the entry exists before CreateInfoPopup gets the
      // handle and enters it again.
      SetToolWindow(popup.index, window);
      popup.background = LoadBitmapResource(popup.backgroundId, &popup.palette);
      // The window is still made without its background, so popup.paint can be handed a null
      // bitmap.
      if (!popup.background) MessageBox(window, "Load error", "HQ", MB_OK);
      RestoreWindowRect(window, popup.index);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(window, &ps);
      popup.paint(dc, popup.background);
      EndPaint(window, &ps);
      return 0;
    }
    // Reporting the background as erased avoids flicker, but leaves popup.paint to cover the whole
    // client area.
    case WM_ERASEBKGND: return 1;
    case UM_REFRESH: InvalidateRect(window, nullptr, FALSE); return 0;
    case WM_MOVE: OnPaletteMove(window); return 0;
    // DefWindowProc is what shows an owned popup again with its owner, so returning before it is
    // enough to keep the popup hidden.
    case WM_SHOWWINDOW:
      // Restoring the frame in another nation's turn leaves the popup hidden.
      if (wParam && lParam == SW_PARENTOPENING && GetUserNation() != GetGameState()->nation) return 0;
      break;
    case WM_LBUTTONDOWN:
      // The casts to short keep the sign: a low word of 0xFFFF is -1, not 65535.
      popup.click(POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
      return 0;
    case WM_CLOSE:
      // The mark comes first because DestroyWindow runs WM_DESTROY before it returns, and
      // StoreInfoPlacement reads the show value there.
      SetToolWindowState(popup.index, PLACE_CLOSED);
      DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      StoreInfoPlacement(window, popup.index);
      DeleteBitmapPair(popup.background, popup.palette);
      popup.background = nullptr;
      popup.palette = nullptr;
      return 0;
    default: break;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

int RegisterInfoClass(int index, WNDPROC procedure, WORD icon, UINT style, int extraBytes, int background) {
  WNDCLASS wc{};
  wc.style = style;
  wc.lpfnWndProc = procedure;
  wc.cbWndExtra = extraBytes;
  wc.hInstance = GetInstance();
  wc.hIcon = LoadIcon(GetInstance(), MAKEINTRESOURCE(icon));
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  // Stock object numbers start at 0, which is WHITE_BRUSH, so only a negative value can mean no
  // brush.
  wc.hbrBackground = background < 0 ? nullptr : static_cast<HBRUSH>(GetStockObject(background));
  wc.lpszClassName = GetWinClassName(index);
  return RegisterClass(&wc) ? 1 : 0;
}

void KeepBelowClientTop(HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  POINT corner{r.left, r.top};
  HWND parent = GetParent(window);
  // GetWindowRect gives screen coordinates, while SetWindowPos places a child in those of its
  // parent.
  if (parent) ScreenToClient(parent, &corner);
  // Only y is corrected. The WM_MOVE that follows finds y at 0 and moves nothing, so the calls do
  // not go round in a loop.
  if (corner.y < 0) SetWindowPos(window, nullptr, corner.x, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CloseInfoWindow(int index) {
  SetToolWindowState(index, PLACE_CLOSED);
  CloseToolWindow(index);
}

void StoreInfoPlacement(HWND window, int index) {
  // A newer window may already hold the index; its entry and placement are then left alone.
  if (GetToolWindow(index) == window) {
    if (IsIconic(window)) {
      // A minimised window's rectangle is not saved, since it would be that of the icon. The entry
      // is cleared last, after SaveWindowRect, which is given only the index.
      if (GetToolWindowState(index) != PLACE_CLOSED) SetToolWindowState(index, PLACE_MINIMISED);
    } else {
      SaveWindowRect(index);
    }
    SetToolWindow(index, nullptr);
  }
}

std::string LoadText(unsigned id) {
  char text[STATIC_STRING_SIZE];
  return LoadStringTo(id, text, sizeof text);
}

std::string Format(const char* format, ...) {
  // Results beyond 511 bytes are cut.
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

SIZE ClientSize(HWND window) {
  // Zeroed first, so a failed call gives 0 by 0; a client rectangle starts at 0,0, which makes
  // right and bottom its size.
  RECT r{};
  GetClientRect(window, &r);
  return {r.right, r.bottom};
}
