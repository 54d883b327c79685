/*
 * Pins down the arithmetic of IntRect and IntPoint with small numbers. Right and bottom belong to
 * the rectangle for hits, yet its size is the plain difference of the edges.
 */
#include "graphics/rect.h"

#include <gtest/gtest.h>

namespace {

bool Same(const IntRect& a, const IntRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(IntRect, EdgesAreInclusive) {
  IntRect a(0, 0, 10, 10);
  EXPECT_EQ(a.RectIntersects(IntRect(10, 10, 20, 20)), 1);
  EXPECT_EQ(a.RectIntersects(IntRect(11, 0, 20, 20)), 0);
  EXPECT_EQ(a.RectContainsPoint({10, 10}), 1);
  EXPECT_EQ(a.RectContainsPoint({11, 10}), 0);
  EXPECT_TRUE(Same(a.RectIntersection(IntRect(5, -5, 20, 3)), IntRect(5, 0, 10, 3)));
  // Rectangles that do not meet give a default IntRect, not one with crossed edges.
  EXPECT_TRUE(Same(a.RectIntersection(IntRect(30, 30, 40, 40)), IntRect()));
  EXPECT_TRUE(Same(a.RectUnion(IntRect(-2, 4, 3, 12)), IntRect(-2, 0, 10, 12)));
  EXPECT_EQ(IntRect(1, 1, 9, 9).RectIsInside(a), 1);
  EXPECT_EQ(a.RectIsInside(IntRect(1, 1, 9, 9)), 0);
}

TEST(IntRect, MovesAndCentres) {
  IntRect a(0, 0, 4, 2);
  // The spare width is 11 - 4 = 7, halved to 3, so left is 13; the spare height 8 gives top 14.
  EXPECT_TRUE(Same(a.RectCentreIn(IntRect(10, 10, 21, 20)), IntRect(13, 14, 17, 16)));
  // The operations return new rectangles: this result starts from (0, 0) again, not from the
  // centred one.
  EXPECT_TRUE(Same(a.RectOffsetBy({3, 1}), IntRect(3, 1, 7, 3)));
  EXPECT_TRUE(Same(a.RectOffsetByNegative({3, 1}), IntRect(-3, -1, 1, 1)));
  EXPECT_EQ(a.RectSize().PointEquals({4, 2}), 1);
  EXPECT_EQ(RectBottomRight(a).PointEquals({4, 2}), 1);
  IntPoint p(6, -4);
  EXPECT_EQ(p.PointDivide(2).PointEquals({3, -2}), 1);
  EXPECT_EQ(p.PointMultiply(3).PointAdd(1, 1).PointSubtract(0, 2).PointEquals({19, -13}), 1);
  EXPECT_EQ(p.PointNotEquals(p), 0);
}

}  // namespace
