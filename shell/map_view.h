// The map view (window 5): an MDI child of class RnViewFrameWinClass holding the map child
// (RnViewMapClass), two scroll bars, a grey corner and two status panes. The frame scrolls the map
// two cells at a time and keeps its map area a whole number of hexes; the map child shows the back
// buffer that graphics/ draws and takes the clicks of play: selection, moves and commands with the
// left button, a scroll drag and the cancel with the right.
#pragma once

#include "model/records.h"
#include "win/user.h"

inline constexpr int MAP_VIEW_CELLS = 64;
inline constexpr int SCROLL_STEP = 2;         // cells of a line or page scroll
inline constexpr int DRAG_SCROLL_PIXELS = 32;  // a right drag this far scrolls one step
inline constexpr int COORD_PANE_CHARS = 12;    // average characters of the coordinate pane
inline constexpr int STATUS_PANE_CHARS = 24;
inline constexpr WORD DRAG_CURSOR = 115;
inline constexpr UINT CMD_ZOOM = 2012;

enum : int {
  VIEW_CHILD_MAP = 1,
  VIEW_CHILD_VSCROLL = 2,
  VIEW_CHILD_HSCROLL = 3,
  VIEW_CHILD_COORDS = 4,
  VIEW_CHILD_STATUS = 5,
};

// The frame, as an MDI child of the client with the view title, minimised or maximised as its
// placement's show value says; null (after message 116) when it cannot be made.
HWND CreateViewFrame(HWND mdiClient);
LRESULT ViewFrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
int RegisterViewMapClass(HINSTANCE instance);
LRESULT ViewMapProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

HWND GetMapChild();
HWND GetViewFrame();
// The caption the next map view takes.
void SetViewTitle(const char* title);
int IsMapViewMinimised();

// Scrolls to the origin (made even and kept within range), sets both bars, and renders and
// repaints the map when the back buffer exists.
void ScrollMapTo(int x, int y);
// The map is drawn again before the next paint, which is asked for: the whole map area, a block
// of cells (map coordinates; with or without erasing), a rectangle of the map child.
void RedrawMap();
void RedrawCells(int x, int y, int w, int h, int erase);
void RedrawMapRect(const RECT& rect);
// Both scroll bars and every visible window of the table but the command window, the map view
// and the chat.
void RedrawAllWindows();

// 1 for 32-pixel cells.
int GetZoomMode();
// The cell size, the map image, the tool window's zoom button and the frame's size for the zoom;
// the origin is kept and the HQ map told.
void SetZoom(int on);
void ToggleZoom();

// The cell (map coordinates) under the mouse, 0 when the cursor is not over a cell of the map.
int GetCursorCell(int* x, int* y);
// The coordinate pane: "X:%02d Y:%02d", or "X:-- Y:--" when x or y is -1; set only on a change.
void SetCursorCellText(int x, int y);

// The party chosen by the last click or pick on the map (65535 none).
u16 GetSelectedParty();
void SetSelectedParty(u16 party);
// The cell of the last left click on the map (map coordinates).
POINT GetLastClickCell();

// The left click on a cell of the map as the person makes it: the pick menu for a hex of several
// candidates, else the select, walk, confirm and command clicks; in the end phase the production
// dialog of an own site. 1 when it did something.
int MapClickDispatcher(HWND mapChild, int x, int y);
// A waiting command or move is cancelled: the cancel button pressed three times in the action
// phase, unless the computer holds the turn.
void CancelCommandMode();
// The map image built again from the cells (after the map images were rendered anew).
void RebuildMapImage();
