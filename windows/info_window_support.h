// What the information windows share: their MDI child made for a tool-window index, kept below
// the top of the MDI client, closed by its close box and its placement stored as it goes; the
// strings they load; and the number formats of their texts.
#pragma once

#include <string>

#include "model/records.h"
#include "win/gdi.h"
#include "win/user.h"

// The MDI child of tool-window index in the MDI client: the class of the index, the title of
// string titleId, the style, at the default place, of width x height (or the default size for
// 0). Minimised without activation when the stored show value of the index is 2 (PLACE_MINIMISED),
// else shown. Entered into the window table; null (with message 116 captioned failCaption) when
// it could not be made.
HWND CreateInfoChild(HWND client, int index, unsigned titleId, DWORD style, int width, int height,
                     const char* failCaption, LPARAM param = 0);
// A popup of the frame with caption and system menu of a client size; entered into the window
// table. Null with message 116 when it could not be made.
HWND CreateInfoPopup(HWND owner, int index, const char* title, int clientWidth, int clientHeight);
// The outer size of such a popup with a client area of the given size.
SIZE InfoPopupOuterSize(int clientWidth, int clientHeight);

// What a selected-cell popup is: its index, its background resource, how it paints and takes a
// click; and the background while it lives.
struct InfoPopup {
  int index;
  WORD backgroundId;
  void (*paint)(HDC dc, HBITMAP background);
  void (*click)(POINT point);
  HBITMAP background = nullptr;
  HPALETTE palette = nullptr;
};
// The procedure the two popups share: made with their background (a box "Load error" captioned "HQ"
// when it is missing) and their stored placement, painted from it, repainted on UM_REFRESH,
// snapped to the other palettes as they move, kept hidden when the frame is restored in another
// nation's turn, closed by their close box with their placement stored.
LRESULT InfoPopupProc(InfoPopup& popup, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Registers the class of a window index with its procedure, icon, class style, extra bytes and
// background (a stock brush, or -1 for none); 1 when it was registered.
int RegisterInfoClass(int index, WNDPROC procedure, WORD icon, UINT style, int extraBytes, int background);

// WM_MOVE of an MDI child: a window moved above the top of its MDI client is put back there.
void KeepBelowClientTop(HWND window);
// WM_CLOSE: the index's show value 0 and the window closed by the tool-window manager.
void CloseInfoWindow(int index);
// WM_DESTROY: the placement stored, show value 2 when the window is minimised (unless the person
// closed it); the table entry cleared when it still names the window.
void StoreInfoPlacement(HWND window, int index);

// String id as a std::string ("" when missing).
std::string LoadText(unsigned id);
// printf into a std::string.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A window's client size.
SIZE ClientSize(HWND window);
