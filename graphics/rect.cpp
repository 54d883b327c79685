/*
 * Converts points and rectangles between a window's client area and the screen, and does rectangle
 * arithmetic on inclusive edges. A rectangle is converted corner by corner through the point
 * methods, which share one helper around the Win32 calls. No state is kept, and each method
 * returns a new value and leaves its object as it was.
 */
#include "graphics/rect.h"

#include <algorithm>

#include "win/user.h"

namespace {

IntPoint Converted(const IntPoint& p, HWND window, bool toScreen) {
  POINT q{p.x, p.y};
  if (toScreen) {
    ClientToScreen(window, &q);
  } else {
    ScreenToClient(window, &q);
  }
  return {static_cast<std::int32_t>(q.x), static_cast<std::int32_t>(q.y)};
}

}  // namespace

IntPoint IntPoint::ClientToScreenCopy(HWND window) const { return Converted(*this, window, true); }
IntPoint IntPoint::ScreenToClientCopy(HWND window) const { return Converted(*this, window, false); }

IntRect IntRect::ClientToScreenCopy(HWND window) const {
  return {RectTopLeft().ClientToScreenCopy(window), RectBottomRight().ClientToScreenCopy(window)};
}
IntRect IntRect::ScreenToClientCopy(HWND window) const {
  return {RectTopLeft().ScreenToClientCopy(window), RectBottomRight().ScreenToClientCopy(window)};
}

// The halved gap is cut towards zero, so an odd pixel stays on the right or bottom: width 10 in a
// width of 15 starts at 2 and leaves 3.
IntRect IntRect::RectCentreIn(const IntRect& other) const {
  IntPoint to{other.left + (other.RectWidth() - RectWidth()) / 2, other.top + (other.RectHeight() - RectHeight()) / 2};
  return {to.x, to.y, to.x + RectWidth(), to.y + RectHeight()};
}

int IntRect::RectIsInside(const IntRect& o) const {
  return left >= o.left && top >= o.top && right <= o.right && bottom <= o.bottom;
}

int IntRect::RectIntersects(const IntRect& o) const {
  return std::max(left, o.left) <= std::min(right, o.right) && std::max(top, o.top) <= std::min(bottom, o.bottom);
}

IntRect IntRect::RectIntersection(const IntRect& o) const {
  // Disjoint rectangles would otherwise come out with left beyond right or top beyond bottom.
  if (!RectIntersects(o)) return {};
  return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom)};
}

// A zero rectangle is not skipped as empty: it stretches the union to (0, 0).
IntRect IntRect::RectUnion(const IntRect& o) const {
  return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right), std::max(bottom, o.bottom)};
}

int IntRect::RectContainsPoint(const IntPoint& p) const {
  return left <= p.x && p.x <= right && top <= p.y && p.y <= bottom;
}
