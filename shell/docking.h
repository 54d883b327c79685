// Docking of the palettes (the tool window, the HQ map, the selected-party and selected-terrain
// windows): a palette moved within 19 pixels of another palette's edge jumps to touch it, its top
// or bottom aligned as the settings say.
#pragma once

#include "win/user.h"

enum : int {
  SNAP_NONE = 0,
  SNAP_LEFT_OF = 1,   // the moved window's right edge meets the other's left edge
  SNAP_ABOVE = 2,
  SNAP_RIGHT_OF = 3,
  SNAP_BELOW = 4,
};
inline constexpr int SNAP_DISTANCE = 20;  // edges nearer than this snap

// The side on which own (the moved window's rectangle) snaps to other, SNAP_NONE when it does not.
int SnapSide(const RECT& own, const RECT& other);

// Where own goes when it snaps to other on side: x and y before the clamp to the screen. For a
// left or right snap the top follows alignment (OPT_WINDOW_STATUS: 0 tops, 1 bottoms, 2 kept):
// a palette among others found along the moved window's left edge (3 borders in) between the two
// tops (bottoms) is stacked against instead. palettes lists the other palettes' rectangles.
POINT SnapPosition(const RECT& own, const RECT& other, int side, int alignment, int border, const RECT* palettes,
                   int paletteCount);

// WM_MOVE of a palette: unless its own snap moved it (the snapping flag, cleared here), tries the
// other visible palettes in the order tool, HQ map, selected party, selected terrain and moves
// the window to the first it snaps to, kept on the screen. 1 when it moved the window.
int OnPaletteMove(HWND window);
int SnapWindowOnMove(HWND window, POINT position);
