// Screen geometry values: IntRect (inclusive edges: a point is inside when left <= x <= right and
// top <= y <= bottom) and IntPoint.
#pragma once

#include <cstdint>

#include "win/user.h"

// Also carries sizes and offsets, as RectSize and RectOffsetBy use it. Of its methods only
// PointSet and the InPlace pair change the object; the rest return a new point.
class IntPoint {
 public:
  IntPoint() = default;
  IntPoint(std::int32_t px, std::int32_t py) : x(px), y(py) {}
  explicit IntPoint(const POINT& p) : x(p.x), y(p.y) {}

  void PointSet(std::int32_t px, std::int32_t py) {
    x = px;
    y = py;
  }
  IntPoint PointAdd(std::int32_t dx, std::int32_t dy) const { return {x + dx, y + dy}; }
  IntPoint PointSubtract(std::int32_t dx, std::int32_t dy) const { return {x - dx, y - dy}; }
  IntPoint PointMultiply(std::int32_t n) const { return {x * n, y * n}; }
  // A divisor of 0 leaves the point as it is.
  IntPoint PointDivide(std::int32_t n) const { return n ? IntPoint{x / n, y / n} : *this; }
  // The comparisons give 1 or 0 as an int.
  int PointEquals(const IntPoint& o) const { return x == o.x && y == o.y; }
  int PointNotEquals(const IntPoint& o) const { return !PointEquals(o); }

  IntPoint ClientToScreenCopy(HWND window) const;
  IntPoint ScreenToClientCopy(HWND window) const;
  void ClientToScreenInPlace(HWND window) { *this = ClientToScreenCopy(window); }
  void ScreenToClientInPlace(HWND window) { *this = ScreenToClientCopy(window); }

  std::int32_t x = 0;
  std::int32_t y = 0;
};

// The edges are stored as given: no constructor sorts them, and the tests below expect left <=
// right and top <= bottom.
class IntRect {
 public:
  IntRect() = default;  // RectZero
  IntRect(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) : left(l), top(t), right(r), bottom(b) {}
  IntRect(const IntPoint& topLeft, const IntPoint& bottomRight)
      : IntRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y) {}
  IntRect(const IntPoint& topLeft, std::int32_t r, std::int32_t b) : IntRect(topLeft.x, topLeft.y, r, b) {}
  IntRect(std::int32_t l, std::int32_t t, const IntPoint& bottomRight) : IntRect(l, t, bottomRight.x, bottomRight.y) {}

  IntRect ClientToScreenCopy(HWND window) const;
  IntRect ScreenToClientCopy(HWND window) const;
  void ClientToScreenInPlace(HWND window) { *this = ClientToScreenCopy(window); }
  void ScreenToClientInPlace(HWND window) { *this = ScreenToClientCopy(window); }

  // Size, width and height are plain differences of the edges: left 0 and right 31 give 31,
  // although RectContainsPoint accepts 32 columns there.
  IntPoint RectSize() const { return {right - left, bottom - top}; }
  std::int32_t RectWidth() const { return right - left; }
  std::int32_t RectHeight() const { return bottom - top; }
  // Both corners move by the same amount, so the size is kept. A size from RectSize can serve as
  // the offset too.
  IntRect RectOffsetBy(const IntPoint& p) const { return {left + p.x, top + p.y, right + p.x, bottom + p.y}; }
  IntRect RectOffsetByNegative(const IntPoint& p) const { return {left - p.x, top - p.y, right - p.x, bottom - p.y}; }
  // This rectangle moved so that its centre lies on the other's.
  IntRect RectCentreIn(const IntRect& other) const;
  // Shared edges are allowed, so a rectangle is inside itself.
  int RectIsInside(const IntRect& other) const;
  // Touching edges count.
  int RectIntersects(const IntRect& other) const;
  // (0, 0, 0, 0) when they do not intersect.
  IntRect RectIntersection(const IntRect& other) const;
  // The smallest rectangle around both, which takes in the gap between two that lie apart.
  IntRect RectUnion(const IntRect& other) const;
  // Points on the right and bottom edges count, unlike in the Win32 PtInRect.
  int RectContainsPoint(const IntPoint& p) const;
  IntPoint RectTopLeft() const { return {left, top}; }
  IntPoint RectBottomRight() const { return {right, bottom}; }

  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
};

// The rectangle's corner accessors, as the dialogs name them.
inline IntPoint RectTopLeft(const IntRect& r) { return r.RectTopLeft(); }
inline IntPoint RectBottomRight(const IntRect& r) { return r.RectBottomRight(); }
