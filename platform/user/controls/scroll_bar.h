// Scroll bar geometry and drawing shared by the bars of windows and the scroll bar control, and the
// hooks the window layer calls for the bars of windows.
#pragma once

#include <functional>
#include <vector>

#include "win/controls.h"

namespace platform {

struct Window;

// Where the parts of a bar lie: arrows at both ends, the track between them, the thumb on it.
struct BarGeometry {
  enum { kLineUp, kLineDown, kThumb, kPageUp, kPageDown };
  bool vertical = true;
  RECT bar{};
  int trackStart = 0;  // along the bar, from its start
  int trackLength = 0;
  int thumbStart = 0;
  int thumbLength = 0;  // 0: no thumb (nothing to scroll, or no room)
  RECT Part(int part) const;
  int PartAt(POINT p) const;  // -1 when outside
};
BarGeometry GeometryOf(const RECT& bar, bool vertical, int min, int max, UINT page, int pos);
// Draws through fill (a rectangle and a system colour).
void DrawBar(const BarGeometry& g, bool enabled, const std::function<void(const RECT&, int)>& fill);

// A press on a window's bar (HTVSCROLL, HTHSCROLL): scrolls as the mouse says until it is released.
void TrackWindowScrollBar(HWND window, int bar, POINT screenPoint);
// Draws the window's bars into its top-level window's store (kernel lock held); client is the
// client area in store coordinates.
void DrawWindowScrollBarsLocked(Window& w, Window& top, const RECT& client, const std::vector<RECT>& clip);

}  // namespace platform
