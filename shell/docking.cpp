/*
 * Makes a moved palette jump against a neighbouring one. OnPaletteMove passes a move to
 * SnapWindowOnMove, which collects the other visible palettes, asks SnapSide for a matching edge
 * and SnapPosition for the target, and then moves the window. The snapping flag marks that move,
 * so that the WM_MOVE it causes does not start another snap.
 */
#include "shell/docking.h"

#include <algorithm>
#include <vector>

#include "model/settings_record.h"
#include "shell/main_frame.h"
#include "shell/window_table.h"

namespace {

constexpr int kPalettes[] = {WIN_TOOL, WIN_HQ, WIN_PARTY_INFO, WIN_TERRAIN_INFO};

// One end of either span lies within the other.
bool Overlap(LONG a0, LONG a1, LONG b0, LONG b1) {
  auto within = [](LONG v, LONG lo, LONG hi) { return v >= lo && v <= hi; };
  // The last two tests catch a span that encloses the other: for 0 to 100 against 20 to 50, only
  // the ends of the second lie within the first. Spans that just touch count as overlapping.
  return within(a0, b0, b1) || within(a1, b0, b1) || within(b0, a0, a1) || within(b1, a0, a1);
}

bool Near(LONG a, LONG b) { return (a > b ? a - b : b - a) < SNAP_DISTANCE; }

const RECT* PaletteAt(POINT p, const RECT* palettes, int count) {
  for (int i = 0; i < count; ++i) {
    if (PtInRect(&palettes[i], p)) return &palettes[i];
  }
  return nullptr;
}

}  // namespace

int SnapSide(const RECT& own, const RECT& other) {
  const bool vertical = Overlap(own.top, own.bottom, other.top, other.bottom);
  const bool horizontal = Overlap(own.left, own.right, other.left, other.right);
  // The first match wins, so near a corner a left-of snap goes before one above.
  if (Near(own.right, other.left) && vertical) return SNAP_LEFT_OF;
  if (Near(own.bottom, other.top) && horizontal) return SNAP_ABOVE;
  if (Near(own.left, other.right) && vertical) return SNAP_RIGHT_OF;
  if (Near(own.top, other.bottom) && horizontal) return SNAP_BELOW;
  return SNAP_NONE;
}

POINT SnapPosition(const RECT& own, const RECT& other, int side, int alignment, int border, const RECT* palettes,
                   int paletteCount) {
  const LONG width = own.right - own.left, height = own.bottom - own.top;
  POINT p{own.left, own.top};
  switch (side) {
    case SNAP_ABOVE: p.y = other.top - height; return p;
    case SNAP_BELOW: p.y = other.bottom; return p;
    case SNAP_LEFT_OF: p.x = other.left - width; break;
    case SNAP_RIGHT_OF: p.x = other.right; break;
    default: return p;
  }
  // A column just inside the moved window's new left edge, where other palettes are looked for.
  const LONG probe = p.x + 3 * border;
  if (alignment == 0) {
    p.y = other.top;
    // Scans upwards from the lower of the two tops. With tops at 300 and 100 and a palette from
    // 150 to 250 in the probe column, the first hit is y 249, since a rectangle's bottom line is
    // outside it, and the window goes to 250, directly below that palette.
    for (LONG y = std::max(own.top, other.top); y > std::min(own.top, other.top); --y) {
      if (const RECT* r = PaletteAt(POINT{probe, y}, palettes, paletteCount)) {
        p.y = r->bottom;
        break;
      }
    }
  } else if (alignment == 1) {
    p.y = other.bottom - height;
    // The mirror case: scans downwards from the higher bottom and stands the window on the first
    // palette found.
    for (LONG y = std::min(own.bottom, other.bottom); y < std::max(own.bottom, other.bottom); ++y) {
      if (const RECT* r = PaletteAt(POINT{probe, y}, palettes, paletteCount)) {
        p.y = r->top - height;
        break;
      }
    }
  }
  return p;
}

int SnapWindowOnMove(HWND window, POINT position) {
  if (!window || GetOptionSwitches()[OPT_WINDOW] != 1 || !IsWindowVisible(window)) return 0;
  if (HWND frame = GetMainFrame()) ScreenToClient(frame, &position);
  if (position.x == 0 && position.y == 0) return 0;
  RECT own;
  GetWindowRect(window, &own);
  std::vector<RECT> palettes;
  std::vector<HWND> others;
  for (int index : kPalettes) {
    HWND other = GetToolWindow(index);
    if (!other || other == window || !IsWindowVisible(other)) continue;
    RECT r;
    GetWindowRect(other, &r);
    // Both lists grow together, so one index names the same palette in each.
    palettes.push_back(r);
    others.push_back(other);
  }
  for (std::size_t i = 0; i < others.size(); ++i) {
    const int side = SnapSide(own, palettes[i]);
    if (side == SNAP_NONE) continue;
    POINT p = SnapPosition(own, palettes[i], side, GetOptionSwitches()[OPT_WINDOW_STATUS],
                           GetSystemMetrics(SM_CXBORDER), palettes.data(), static_cast<int>(palettes.size()));
    const LONG width = own.right - own.left, height = own.bottom - own.top;
    p.x = std::clamp<LONG>(p.x, 0, std::max<LONG>(0, GetSystemMetrics(SM_CXSCREEN) - width));
    p.y = std::clamp<LONG>(p.y, 0, std::max<LONG>(0, GetSystemMetrics(SM_CYSCREEN) - height));
    // A window that already touches stays; no move comes back to clear the flag then.
    if (p.x == own.left && p.y == own.top) return 0;
    // Set before the move, because WM_MOVE arrives while SetWindowPos is still running.
    SetSnapping(1);
    SetWindowPos(window, nullptr, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return 1;
  }
  return 0;
}

int OnPaletteMove(HWND window) {
  if (IsSnapping()) {
    SetSnapping(0);
    return 0;
  }
  RECT r;
  GetWindowRect(window, &r);
  return SnapWindowOnMove(window, POINT{r.left, r.top});
}
