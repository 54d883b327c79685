// Placing windows, child controls and tooltips, the popup beside a hex, and a window laid out from
// a dialog template.
#pragma once

#include "win/gdi.h"
#include "win/user.h"

// Centres the window on the screen at its client size plus frame and caption (an axis larger than
// the screen starts at 0).
void CenterWindow(HWND window);
// Centres it on the screen at the given outer size.
void CenterWindowSize(HWND window, int width, int height);
// Centres it at that size on the screen's full-screen work area; an axis that does not fit starts at
// 0. flags go to SetWindowPos.
void CenterWindowOnScreen(HWND window, int width, int height, UINT flags);
// Centres it at that size in the parent's client area.
void CenterInParent(HWND parent, HWND window, int width, int height, UINT flags);

// Visible child buttons and edits with a tab stop; style is added to the class's own.
HWND CreateButton(HWND parent, int id, int x, int y, int width, int height, DWORD style);
HWND CreateButtonWithText(HWND parent, int id, int x, int y, int width, int height, DWORD style, const char* text,
                          HFONT font);
HWND CreateEdit(HWND parent, int id, int x, int y, int width, int height, DWORD style);

// A window's tooltips: one tooltip window (always tips) owned by the window, and its tools.
class ToolTipObject {
 public:
  ToolTipObject() = default;
  ~ToolTipObject();
  ToolTipObject(const ToolTipObject&) = delete;
  ToolTipObject& operator=(const ToolTipObject&) = delete;

  // Makes the tooltip window; 1 on success.
  int CreateToolTips(HINSTANCE instance, HWND owner);
  // A tool for the whole window, known by its handle; the tooltip subclasses it.
  int AddToolTip(HWND window, const char* text);
  // A tool for a rectangle of the owner's client area.
  int AddToolTipRect(UINT id, const RECT& rect, const char* text);

  int exists = 0;  // 1 while the tooltip window exists
  HWND window = nullptr;
  HWND owner = nullptr;
};

// The screen position of a popup of w x h beside the hex at cell (x, y): at the corner the settings
// choose (mode 1, the command window, a little farther off), then kept on the screen by moving it
// to the hex's other side.
POINT PlacePopupBesideHex(int cellX, int cellY, int width, int height, int mode);
// The same from the cell's screen position and the cell size.
POINT PlacePopupBesidePoint(POINT cell, int cellSize, int corner, int width, int height, int mode);

// Places the window and those of its children that the dialog template of the module names (by
// their ids), converting dialog units as x * 62 / 40 and y * 140 / 80, and gives them the frame's
// font. 0 when the module has no such template.
int LayoutFromDialogTemplate(HWND window, UINT dialogId);
int LayoutFromDialogTemplateOf(HINSTANCE module, HWND window, UINT dialogId);
