// The HQ map (window 0): the whole map at 3 x 3 pixels a cell in one of three modes (terrain,
// ownership, the parties the user's nation sees), the part the map view shows framed in white;
// a click or a drag scrolls the map view.
#pragma once

#include "model/records.h"
#include "win/user.h"

inline constexpr int HQ_CLIENT_WIDTH = 198;
inline constexpr int HQ_CLIENT_HEIGHT = 224;
inline constexpr int HQ_MAP_PIXELS = 192;
inline constexpr int HQ_MARGIN = 3;
inline constexpr int HQ_CELL_PIXELS = 3;
inline constexpr UINT IDS_HQ_TITLE = 4;
inline constexpr WORD HQ_MODE_PICTURES = 8245;  // 8245 to 8247, one a mode

enum : int {
  HQ_MODE_TERRAIN = 1,
  HQ_MODE_OWNER = 2,
  HQ_MODE_UNITS = 3,
};
enum : u16 {
  HQ_BUTTON_TERRAIN = 3150,
  HQ_BUTTON_OWNER = 3151,
  HQ_BUTTON_UNITS = 3152,
};

// The tile of the HQ strip for a cell in a mode; always one the strip holds.
int HQTileForCell(const MapCell& cell, int mode);
// The 64 x 64 map in a mode into a dc at (x, y) through a 192 x 192 bitmap (the cells'
// device bitmap, made compatible with dc when null).
void RenderHQMap(HDC dc, int x, int y, const MapCell* cells, int mode);
// The view rectangle for a point of the client: the cell under it less half the visible cells,
// kept within 0 and the largest origin and made even. The origin it stands for.
POINT MoveHQViewTo(HWND window, int x, int y);
// The view rectangle of the map view's origin and visible cells, in client pixels.
RECT HQViewRect();
int GetHQMode();

HWND CreateHQWindow(HWND frame);
LRESULT HQWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
