// What the drawing layer plugs into the window layer: device contexts for BeginPaint, the colour
// of a brush for the default background erase, and where a window's pixels are.
#pragma once

#include <cstdint>
#include <vector>

#include "win/user.h"

namespace platform {

struct DrawingHooks {
  // A device context for the window's client area, clipped to paintRect (client coordinates);
  // null when none can be made.
  HDC (*acquirePaintDc)(HWND window, const RECT& paintRect) = nullptr;
  void (*releasePaintDc)(HWND window, HDC dc) = nullptr;
  // The colour a brush fills with; false for a brush that is not a plain colour.
  bool (*brushColor)(HBRUSH brush, COLORREF* colour) = nullptr;
};
void SetDrawingHooks(const DrawingHooks& hooks);
// The drawing layer's own hooks, in place from the start (platform/gdi/dc.cpp).
HDC AcquirePaintDc(HWND window, const RECT& paintRect);
void ReleasePaintDc(HWND window, HDC dc);
bool BrushColour(HBRUSH brush, COLORREF* colour);

// The pixels a window draws into: those of its top-level window's store (0x00RRGGBB, rows
// top-down, width pixels a row), the store position of the client area's (or whole window's)
// top-left corner, and the rectangles of the store it may change. Valid on the window's thread
// until the top-level window is resized or destroyed.
struct WindowDrawTarget {
  std::uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  POINT origin{};
  std::vector<RECT> clip;
};
bool GetWindowDrawTarget(HWND window, bool client, WindowDrawTarget& target);
// The window drew into storeRect of its store: the desktop shows it when it is next composed.
void MarkWindowDrawn(HWND window, const RECT& storeRect);

}  // namespace platform
