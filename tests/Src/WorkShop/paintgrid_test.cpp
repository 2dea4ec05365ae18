#include "Src/WorkShop/paintgrid.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/mesh.h"

namespace {

bool Add(TPaintGrid& grid, float x0, float y0, float x1, float y1, float x2, float y2) {
  const TVector2 points[3] = {{x0, y0}, {x1, y1}, {x2, y2}};
  const float distances[3] = {1.0f, 1.0f, 1.0f};
  return grid.Add(points, distances, nullptr);
}

bool Listed(const TPtrArray<TPaintTriangle>* cell, const TPaintTriangle* triangle) {
  if (!cell) return false;
  for (const TPaintTriangle* each : *cell)
    if (each == triangle) return true;
  return false;
}

TEST(PaintGridTest, CellsCoverTheTrianglesBoxWithASpareCellOnEachSide) {
  TPaintGrid grid;
  grid.Begin();
  ASSERT_TRUE(Add(grid, 100, 100, 200, 100, 100, 200));
  ASSERT_TRUE(Add(grid, 150, 150, 200, 150, 200, 200));
  grid.Finish();
  EXPECT_FLOAT_EQ(grid.cellWidth, 10.0f);
  EXPECT_FLOAT_EQ(grid.cellHeight, 10.0f);
  EXPECT_FLOAT_EQ(grid.origin.x, 90.0f);
  EXPECT_FLOAT_EQ(grid.origin.y, 90.0f);
  const TPaintTriangle* first = &grid.triangles[0];
  const TPaintTriangle* second = &grid.triangles[1];
  EXPECT_TRUE(Listed(grid.CellAt(105, 105), first));
  EXPECT_FALSE(Listed(grid.CellAt(105, 105), second));
  EXPECT_TRUE(Listed(grid.CellAt(175, 175), first));
  EXPECT_TRUE(Listed(grid.CellAt(175, 175), second));
  EXPECT_EQ(grid.CellAt(89, 100), nullptr);
  EXPECT_EQ(grid.CellAt(100, 89), nullptr);
  EXPECT_EQ(grid.CellAt(210, 150), nullptr) << "column 12";
}

// Cells of a fractional size: a point just past a cell's left edge is
// looked up in that cell, which lists the triangle beginning there, not in
// the cell before.
TEST(PaintGridTest, APointJustPastACellEdgeFindsTheTriangleBeginningThere) {
  TPaintGrid grid;
  grid.Begin();
  ASSERT_TRUE(Add(grid, 0.0f, 0.0f, 102.5f, 0.0f, 0.0f, 102.5f));
  ASSERT_TRUE(Add(grid, 41.1f, 10.0f, 60.0f, 10.0f, 41.1f, 30.0f));
  grid.Finish();
  ASSERT_FLOAT_EQ(grid.cellWidth, 10.25f);
  // Columns 4 and 5 meet at x = 41.0.
  const TPaintTriangle* beginning = &grid.triangles[1];
  EXPECT_TRUE(Listed(grid.CellAt(41.3f, 12.0f), beginning));
  EXPECT_TRUE(Listed(grid.CellAt(50.0f, 12.0f), beginning));
  EXPECT_FALSE(Listed(grid.CellAt(40.9f, 12.0f), beginning));
  TPaintHit hit;
  ASSERT_TRUE(TPaintGrid::KeepNearest(*grid.CellAt(41.3f, 12.0f), 41.3f, 12.0f, hit));
}

TEST(PaintGridTest, WeightsFindThePointInsideTheTriangle) {
  TPaintGrid grid;
  grid.Begin();
  ASSERT_TRUE(Add(grid, 0, 0, 10, 0, 0, 10));
  float w[3];
  ASSERT_TRUE(TPaintGrid::Contains(grid.triangles[0], 2, 3, w));
  EXPECT_NEAR(w[0], 0.5f, 1e-5f);
  EXPECT_NEAR(w[1], 0.2f, 1e-5f);
  EXPECT_NEAR(w[2], 0.3f, 1e-5f);
  EXPECT_FALSE(TPaintGrid::Contains(grid.triangles[0], 8, 8, w));
  EXPECT_FALSE(TPaintGrid::Contains(grid.triangles[0], -1, 3, w));
}

// The nearest triangle holding the point is kept, wherever the cell lists
// it; of equal depths the later entry; a hit of an earlier point stays
// unless a nearer one is found.
TEST(PaintGridTest, TheNearestTriangleHoldingThePointIsKept) {
  TPaintGrid grid;
  grid.Begin();
  const TVector2 points[3] = {{0.0f, 0.0f}, {100.0f, 0.0f}, {0.0f, 100.0f}};
  for (int i = 0; i < 150; ++i) {
    const float d = i == 99 || i == 120 ? 3.0f : 9.0f + static_cast<float>(i % 5);
    const float distances[3] = {d, d, d};
    ASSERT_TRUE(grid.Add(points, distances, nullptr));
  }
  grid.Finish();
  const TPtrArray<TPaintTriangle>* cell = grid.CellAt(10.0f, 10.0f);
  ASSERT_NE(cell, nullptr);
  TPaintHit hit;
  ASSERT_TRUE(TPaintGrid::KeepNearest(*cell, 10.0f, 10.0f, hit));
  EXPECT_EQ(hit.triangle, &grid.triangles[120]);
  EXPECT_FLOAT_EQ(hit.depth, 3.0f);
  EXPECT_NEAR(hit.weights[0] + hit.weights[1] + hit.weights[2], 1.0f, 1e-5f);
  // Outside every triangle the earlier hit stays.
  ASSERT_TRUE(TPaintGrid::KeepNearest(*cell, 99.0f, 99.0f, hit));
  EXPECT_EQ(hit.triangle, &grid.triangles[120]);
  TPaintHit none;
  EXPECT_FALSE(TPaintGrid::KeepNearest(*cell, 99.0f, 99.0f, none));
  EXPECT_EQ(none.triangle, nullptr);
}

// A triangle slanting far away behind the point is nearer there than its
// corners' plain mean says: the depths go through the perspective.
TEST(PaintGridTest, ASlantingTriangleIsNearerThanItsCornersMeanSays) {
  TPaintGrid grid;
  grid.Begin();
  const TVector2 points[3] = {{0.0f, 0.0f}, {90.0f, 0.0f}, {0.0f, 90.0f}};
  const float level[3] = {20.0f, 20.0f, 20.0f};
  const float slanting[3] = {5.0f, 100.0f, 100.0f};
  ASSERT_TRUE(grid.Add(points, level, nullptr));
  ASSERT_TRUE(grid.Add(points, slanting, nullptr));
  const float behind[3] = {5.0f, -1.0f, 5.0f};
  EXPECT_FALSE(grid.Add(points, behind, nullptr)) << "a corner behind the eye";
  grid.Finish();
  // At the middle, 1 / ((1/5 + 1/100 + 1/100) / 3) = 13.6 against 20.
  TPaintHit hit;
  ASSERT_TRUE(TPaintGrid::KeepNearest(*grid.CellAt(30.0f, 30.0f), 30.0f, 30.0f, hit));
  EXPECT_EQ(hit.triangle, &grid.triangles[1]);
  EXPECT_NEAR(hit.depth, 3.0f / 0.22f, 0.01f);
}

// Triangles that span no screen height gave cells of height 0 and a lookup
// that divided by it; an empty grid gave cells of negative size.
TEST(PaintGridTest, CellsNeverShrinkBelowAPixel) {
  TPaintGrid grid;
  grid.Begin();
  grid.Finish();
  EXPECT_GE(grid.cellWidth, TPaintGrid::kMinCellSize);
  EXPECT_GE(grid.cellHeight, TPaintGrid::kMinCellSize);
  for (float x : {0.0f, 100.0f, 639.0f}) {
    const TPtrArray<TPaintTriangle>* cell = grid.CellAt(x, 200.0f);
    EXPECT_TRUE(!cell || cell->GetCount() == 0 || (*cell)[0] == nullptr);
  }

  grid.Begin();
  ASSERT_TRUE(Add(grid, 50.0f, 80.0f, 50.4f, 80.0f, 50.0f, 80.3f));
  grid.Finish();
  EXPECT_FLOAT_EQ(grid.cellWidth, TPaintGrid::kMinCellSize);
  EXPECT_FLOAT_EQ(grid.cellHeight, TPaintGrid::kMinCellSize);
  EXPECT_TRUE(Listed(grid.CellAt(50.1f, 80.1f), &grid.triangles[0]));
}

TEST(PaintGridTest, EdgeOnAndUnusableTrianglesAreLeftOutAndAnyNumberOfOthersKept) {
  TPaintGrid grid;
  grid.Begin();
  EXPECT_FALSE(Add(grid, 0, 5, 10, 5, 20, 5)) << "edge-on";
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_FALSE(Add(grid, 0, 0, inf, 0, 0, 10));
  EXPECT_FALSE(Add(grid, 0, 0, 10, 0, std::numeric_limits<float>::quiet_NaN(), 10));
  EXPECT_EQ(grid.Count(), 0);
  // A view of a whole car draws more triangles than the records made at
  // first.
  const int many = TPaintGrid::kFirstRecords + 1;
  for (int i = 0; i < many; ++i) ASSERT_TRUE(Add(grid, 0, 0, 10, 0, 0, 10));
  EXPECT_EQ(grid.Count(), many);
  grid.Finish();
  EXPECT_EQ(grid.CellAt(2, 2)->GetCount() >= static_cast<unsigned int>(many), true);
  EXPECT_EQ((*grid.CellAt(2, 2))[many - 1], &grid.triangles[static_cast<std::size_t>(many - 1)]);
}

// Texture coordinates follow the surface through the perspective: halfway
// across the screen between a near and a far corner lies nearer the near
// one on the surface.
TEST(PaintGridTest, TextureCoordinatesAreInterpolatedThroughThePerspective) {
  TPolygon polygon;
  polygon.uv1[0].Set(0.0f, 0.0f);
  polygon.uv1[1].Set(1.0f, 0.0f);
  polygon.uv1[2].Set(0.0f, 1.0f);
  TPaintTriangle t{{{0.0f, 0.0f}, {100.0f, 0.0f}, {0.0f, 100.0f}}, {10.0f, 30.0f, 10.0f}, 10000.0f, &polygon};
  const TVector2 mid = TPaintGrid::TextureCoordinate(t, 50.0f, 0.0f);
  EXPECT_NEAR(mid.x, 0.25f, 1e-5f);
  EXPECT_NEAR(mid.y, 0.0f, 1e-5f);
  // Outside the triangle the plane goes on.
  const TVector2 out = TPaintGrid::TextureCoordinate(t, 50.0f, -10.0f);
  EXPECT_NEAR(out.x, 0.25f, 1e-5f);
  EXPECT_LT(out.y, 0.0f);
}

}  // namespace
