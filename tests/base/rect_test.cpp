/*
 * Tests TRect, whose width is right minus left and whose edges all count as inside for Contains,
 * and whose Intersect replaces the rectangle with the overlap, or with all zeros when there is
 * none. TPoint gives the top-left corner.
 */
#include "base/rect.h"

#include <gtest/gtest.h>

namespace {

TEST(Rect, ConstructionAndSize) {
  TRect empty;
  EXPECT_EQ(empty, TRect(0, 0, 0, 0));
  TRect r(10, 20, 40, 25);
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.top, 20);
  EXPECT_EQ(r.right, 40);
  EXPECT_EQ(r.bottom, 25);
  // Width and height are plain differences: 40 - 10 is 30 and 25 - 20 is 5.
  EXPECT_EQ(r.Width(), 30);
  EXPECT_EQ(r.Height(), 5);
  TRect copy(r);
  EXPECT_EQ(copy, r);
  EXPECT_EQ(r.TopLeft(), TPoint(10, 20));
  EXPECT_EQ(TPoint(), TPoint(0, 0));
}

TEST(Rect, ContainsBothEdges) {
  TRect r(10, 10, 20, 20);
  struct Case {
    int x, y;
    bool inside;
  } cases[] = {
      {10, 10, true}, {20, 20, true},  {15, 15, true},  {21, 20, false},
      {20, 21, false}, {9, 10, false}, {10, 9, false},  {20, 10, true},
  };
  // Right and bottom edges are inclusive: (20,20) is inside a 10..20 square, but (21,20) is not.
  for (const Case& c : cases) {
    EXPECT_EQ(r.Contains(c.x, c.y), c.inside) << c.x << "," << c.y;
    EXPECT_EQ(r.Contains(TPoint(c.x, c.y)), c.inside) << c.x << "," << c.y;
  }
}

TEST(Rect, IsNotEmpty) {
  EXPECT_TRUE(TRect(0, 0, 1, 1).IsNotEmpty());
  EXPECT_FALSE(TRect(0, 0, 0, 1).IsNotEmpty());
  EXPECT_FALSE(TRect(0, 0, 1, 0).IsNotEmpty());
  // Inverted edges, with right below left, also count as empty.
  EXPECT_FALSE(TRect(5, 5, 2, 8).IsNotEmpty());
}

TEST(Rect, Inflate) {
  TRect r(0, 0, 10, 10);
  r.Inflate(-3);
  EXPECT_EQ(r, TRect(3, 3, 7, 7));
  r.Inflate(5);
  EXPECT_EQ(r, TRect(-2, -2, 12, 12));
}

TEST(Rect, Intersect) {
  struct Case {
    TRect a, b, result;
    bool overlaps;
  } cases[] = {
      {{0, 0, 10, 10}, {5, 5, 20, 20}, {5, 5, 10, 10}, true},
      {{0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}, true},
      {{0, 0, 10, 10}, {10, 0, 20, 10}, {0, 0, 0, 0}, false},
      {{0, 0, 10, 10}, {0, 10, 10, 20}, {0, 0, 0, 0}, false},
      {{0, 0, 10, 10}, {30, 30, 40, 40}, {0, 0, 0, 0}, false},
      {{-5, -5, 5, 5}, {-10, 0, 0, 10}, {-5, 0, 0, 5}, true},
  };
  for (Case& c : cases) {
    TRect r = c.a;
    // Rectangles that only touch along an edge, such as 0..10 and 10..20, count as not overlapping
    // and leave all zeros, even though Contains puts that shared edge inside both.
    EXPECT_EQ(r.Intersect(c.b), c.overlaps);
    EXPECT_EQ(r, c.result);
  }
}

TEST(Rect, KitOperations) {
  TRect r(1, 2, 3, 4);
  r.Set(5, 6, 7, 8);
  EXPECT_EQ(r, TRect(5, 6, 7, 8));
  TRect other;
  other.Copy(r);
  EXPECT_EQ(other, r);
  r.Clear();
  EXPECT_EQ(r, TRect());
}

}  // namespace
