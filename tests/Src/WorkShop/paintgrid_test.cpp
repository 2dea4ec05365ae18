#include "Src/WorkShop/paintgrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Src/WorkShop/samplecar_fixture.h"
#include "Src/part.h"
#include "Src/partdata.h"
#include "Src/texelpaint.h"
#include "common/sample_models.h"
#include "engine/material.h"
#include "engine/mesh.h"
#include "engine/texture.h"
#include "tools/sampledata/cars.h"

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
  ASSERT_TRUE(grid.KeepNearest(*grid.CellAt(41.3f, 12.0f), 41.3f, 12.0f, hit));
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
  ASSERT_TRUE(grid.KeepNearest(*cell, 10.0f, 10.0f, hit));
  EXPECT_EQ(hit.triangle, &grid.triangles[120]);
  EXPECT_FLOAT_EQ(hit.depth, 3.0f);
  EXPECT_NEAR(hit.weights[0] + hit.weights[1] + hit.weights[2], 1.0f, 1e-5f);
  // Outside every triangle the earlier hit stays.
  ASSERT_TRUE(grid.KeepNearest(*cell, 99.0f, 99.0f, hit));
  EXPECT_EQ(hit.triangle, &grid.triangles[120]);
  TPaintHit none;
  EXPECT_FALSE(grid.KeepNearest(*cell, 99.0f, 99.0f, none));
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
  // At the middle, 1 / ((1/5 + 1/100 + 1/100) / 3) = 13.6 against 20: the
  // pixel whose centre it is.
  TPaintHit hit;
  ASSERT_TRUE(grid.KeepNearest(*grid.CellAt(30.0f, 30.0f), 29.5f, 29.5f, hit));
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

// The device tests depth at the pixel's centre, and in steps of 65535 x the
// focal length over the depth. On the left edge of a level panel, a surface
// slanting away behind it would be nearer a pixel farther left, but at the
// centre it lies behind and the panel shows.
TEST(PaintGridTest, DepthIsTestedWhereTheDeviceTestsIt) {
  TPaintGrid grid;
  grid.Begin(2.0f);
  EXPECT_EQ(grid.DepthStep(100.0f), 1310);
  const TVector2 panel[3] = {{10.2f, 0.0f}, {60.0f, 0.0f}, {10.2f, 60.0f}};
  const float level[3] = {100.0f, 100.0f, 100.0f};
  const TVector2 behind[3] = {{0.0f, 0.0f}, {60.0f, 0.0f}, {0.0f, 60.0f}};
  // Behind it, a surface at 100.5 at x = 10.5 and 99.5 at x = 9.5 (the
  // inverse of the depth is linear on the screen).
  float far[3];
  const float atCentre = 1.0f / 100.5f, perPixel = 1.0f / 99.5f - 1.0f / 100.5f;
  far[0] = 1.0f / (atCentre + 10.5f * perPixel);
  far[1] = 1.0f / (atCentre - 49.5f * perPixel);
  far[2] = far[0];
  ASSERT_TRUE(grid.Add(panel, level, nullptr));
  ASSERT_TRUE(grid.Add(behind, far, nullptr));
  grid.Finish();
  TPaintHit hit;
  ASSERT_TRUE(grid.KeepNearest(*grid.CellAt(10.5f, 5.5f), 10.0f, 5.0f, hit));
  EXPECT_EQ(hit.triangle, &grid.triangles[0]);
  EXPECT_NEAR(hit.depth, 100.0f, 0.01f);
  // Coverage goes by the centre too: the pixel whose centre lies left of
  // the panel's edge is the slanting surface's whatever its depth.
  TPaintHit outside;
  ASSERT_TRUE(grid.KeepNearest(*grid.CellAt(9.5f, 5.5f), 9.0f, 5.0f, outside));
  EXPECT_EQ(outside.triangle, &grid.triangles[1]);
  EXPECT_NEAR(outside.depth, 99.5f, 0.01f);
}

// Two surfaces at the same step of the depth buffer: of two seen from the
// front the later shows, as the device draws them in order; one seen from
// behind never shows over one seen from the front, whichever comes first.
TEST(PaintGridTest, AFaceSeenFromBehindGivesWayAtTheSameDepthStep) {
  const TVector2 front[3] = {{0.0f, 0.0f}, {60.0f, 0.0f}, {0.0f, 60.0f}};
  const TVector2 back[3] = {{0.0f, 0.0f}, {0.0f, 60.0f}, {60.0f, 0.0f}};
  const float depth[3] = {100.0f, 100.0f, 100.0f};
  const float aLittleNearer[3] = {99.99f, 99.99f, 99.99f};
  const struct {
    const TVector2 (*first)[3];
    const float (*firstDepth)[3];
    const TVector2 (*second)[3];
    int shown;
  } cases[] = {
      {&front, &depth, &front, 1},
      {&front, &depth, &back, 0},
      {&back, &depth, &front, 1},
      {&front, &aLittleNearer, &back, 0},
  };
  for (const auto& c : cases) {
    TPaintGrid grid;
    grid.Begin(2.0f);
    ASSERT_EQ(grid.DepthStep((*c.firstDepth)[0]), grid.DepthStep(100.0f));
    ASSERT_TRUE(grid.Add(*c.first, *c.firstDepth, nullptr));
    ASSERT_TRUE(grid.Add(*c.second, depth, nullptr));
    grid.Finish();
    TPaintHit hit;
    ASSERT_TRUE(grid.ShownAt(10.0f, 10.0f, hit));
    EXPECT_EQ(hit.triangle, &grid.triangles[static_cast<std::size_t>(c.shown)])
        << "case " << (&c - cases) << ": first seen from behind " << grid.triangles[0].SeenFromBehind()
        << ", second " << grid.triangles[1].SeenFromBehind();
  }
}

// The grid against what the software device draws on the sample cars. The
// paint map is patterned one bit of each texel's column or row at a time,
// white where the bit is set and black where not, so that the frames tell
// which texel the device shows at each pixel of the car view. The grid's
// answer there, the triangle the device shows and the texel it reads (the
// device reads the texture through the perspective only at the ends of
// runs of pixels, along a straight line between them, and from a pixel
// left of the centre, though it tests depth at the centre), is that texel.
class PaintGridOnTheDeviceTest : public SampleCarTest {
 protected:
  static constexpr int kLeft = 5, kTop = 85, kRight = 385, kBottom = 342;

  TTexture* Paint() { return car->GetPaintTexture(); }
  template <typename White>
  std::vector<std::uint8_t> ShotOver(White white) {
    TTexture* paint = Paint();
    const TVector3 colours[2] = {{0.0f, 0.0f, 0.0f}, {0.99f, 0.99f, 0.99f}};
    for (int y = 0; y < paint->Height(); ++y)
      for (int x = 0; x < paint->Width(); ++x) PaintPixel(paint, colours[white(x, y) ? 1 : 0], x, y);
    WorkShop->sprayCan.UploadPaint();
    return Shot();
  }
  // The texel the device shows at each pixel of the screen, as
  // y x width + x; -1 where no paint shows.
  std::vector<int> DeviceTexels() {
    const int width = Paint()->Width(), height = Paint()->Height();
    const std::vector<std::uint8_t> white = ShotOver([](int, int) { return true; });
    const std::vector<std::uint8_t> black = ShotOver([](int, int) { return false; });
    std::vector<int> column(white.size(), 0), row(white.size(), 0);
    std::vector<char> known(white.size(), 0);
    for (std::size_t i = 0; i < white.size(); ++i) known[i] = white[i] != black[i];
    const auto read = [&](std::vector<int>& into, int bit, const std::vector<std::uint8_t>& shot) {
      for (std::size_t i = 0; i < shot.size(); ++i) {
        if (!known[i]) continue;
        if (shot[i] == white[i])
          into[i] |= 1 << bit;
        else
          EXPECT_EQ(shot[i], black[i]) << "pixel " << i % 640 << ", " << i / 640 << " shows no texel";
      }
    };
    for (int bit = 0; (1 << bit) < width; ++bit)
      read(column, bit, ShotOver([bit](int x, int) { return (x >> bit) & 1; }));
    for (int bit = 0; (1 << bit) < height; ++bit)
      read(row, bit, ShotOver([bit](int, int y) { return (y >> bit) & 1; }));
    std::vector<int> texels(white.size(), -1);
    for (std::size_t i = 0; i < white.size(); ++i)
      if (known[i]) texels[i] = row[i] * width + column[i];
    return texels;
  }
  // The texel the grid finds at each pixel of the car view; -1 where no
  // paint face shows.
  std::vector<int> GridTexels() {
    TSprayCan& can = WorkShop->sprayCan;
    can.UpdatePaintGrid();
    const int width = Paint()->Width(), height = Paint()->Height();
    std::vector<int> texels(640 * 480, -1);
    for (int y = kTop; y < kBottom; ++y)
      for (int x = kLeft; x < kRight; ++x) {
        TPaintHit shown;
        const float px = static_cast<float>(x), py = static_cast<float>(y);
        if (!can.grid.ShownAt(px, py, shown) || shown.triangle->polygon->material != car->paintMaterial)
          continue;
        const TVector2 uv = can.grid.ShownCoordinate(*shown.triangle, px, py);
        texels[static_cast<std::size_t>(y * 640 + x)] =
            ShownTexel(std::clamp(uv.y, 0.0f, 1.0f), height) * width +
            ShownTexel(std::clamp(uv.x, 0.0f, 1.0f), width);
      }
    return texels;
  }
  // Pixels of the car view where the grid or the device shows paint, and
  // of those the ones where the two differ; the first few differences are
  // kept as notes. Returns the pixels of paint the device shows on the
  // view's edges.
  int Compare(const std::string& what) {
    const std::vector<int> device = DeviceTexels();
    const std::vector<int> grid = GridTexels();
    int onEdge = 0;
    for (int y = kTop; y < kBottom; ++y)
      for (int x = kLeft; x < kRight; ++x) {
        const std::size_t i = static_cast<std::size_t>(y * 640 + x);
        onEdge += (x == kLeft || x == kRight - 1 || y == kTop || y == kBottom - 1) && device[i] >= 0;
        if (device[i] < 0 && grid[i] < 0) continue;
        ++compared;
        if (device[i] == grid[i]) continue;
        if (++differing <= 8)
          notes += what + ": at " + std::to_string(x) + ", " + std::to_string(y) +
                   " the device shows texel " + std::to_string(device[i]) + ", the grid finds " +
                   std::to_string(grid[i]) + "\n";
      }
    return onEdge;
  }

  int compared = 0;
  int differing = 0;
  std::string notes;
  TAuto* car = nullptr;
};

// One case per sample car, so that a sharded run spreads the two.
class PaintGridOnEachCarTest : public PaintGridOnTheDeviceTest, public testing::WithParamInterface<int> {};

// The grid works in floating point where the device steps in fixed point:
// a pixel whose texel lies on a texel's border, or whose two surfaces share
// a depth step, may come out the other way, up to 2 in 10,000 on the
// sample cars.
TEST_P(PaintGridOnEachCarTest, TheGridFindsTheTexelTheDeviceShowsAtEveryPixel) {
  const int modelId = GetParam();
  const std::string name = modelId == sampledata::kMustangModel ? "Mustang" : "Cab";
  car = EnterRegion(modelId, 2);
  Click(440, 200);
  ASSERT_TRUE(WorkShop->IsToolCurrent(kToolSprayCan));
  FromAllRound([&](const std::string& view) { Compare(name + " " + view); });
  // Faces seen nearly edge-on, where the device reads the first pixel of
  // a span from the face's edge rather than from a pixel left of it.
  FromSteepTilts([&](const std::string& view) { Compare(name + " " + view); }, 3);
  // Near a panel, so that the view's edges cut the car's spans where the
  // device's runs begin.
  for (TPart* part : car->parts)
    if (part && part->partData && part->partData->paintablePolygons.GetCount() > 0) {
      WorkShop->carView.FocusOnPart(part);
      break;
    }
  DrawArrived();
  SettleCamera();
  EXPECT_GT(Compare(name + " from near"), 20) << name << ": the near view's edges cut no paint";
  EXPECT_GT(compared, 100000) << name;
  EXPECT_LE(differing * 2000, compared) << name << ": " << differing << " of " << compared << " pixels\n"
                                        << notes;
  RecordProperty(name + "PixelsCompared", compared);
  RecordProperty(name + "PixelsDiffering", differing);
}

INSTANTIATE_TEST_SUITE_P(BothSampleCars, PaintGridOnEachCarTest,
                         testing::Values(sampledata::kMustangModel, sampledata::kCabModel), SampleModelName);

// What is read outside a triangle's own texels is measured in texels, and
// counts as the neighbour's when a triangle of the same material goes on
// there with the same coordinates; not when the neighbour's texels lie
// elsewhere.
TEST(PaintGridTest, ReadingOutsideAFacesTexelsIsMeasuredAndContinuesOnlyIntoTheSamePlace) {
  TMaterial paint;
  TPolygon left, right, elsewhere;
  for (TPolygon* p : {&left, &right, &elsewhere}) p->material = &paint;
  // Two halves of a square, 100 px on the screen and a quarter of a
  // 256-texel map: 0.64 texel per pixel.
  left.uv1[0].Set(0.25f, 0.0f), left.uv1[1].Set(0.5f, 0.0f), left.uv1[2].Set(0.25f, 0.25f);
  right.uv1[0].Set(0.25f, 0.25f), right.uv1[1].Set(0.5f, 0.0f), right.uv1[2].Set(0.5f, 0.25f);
  elsewhere.uv1[0].Set(0.75f, 0.75f), elsewhere.uv1[1].Set(1.0f, 0.5f), elsewhere.uv1[2].Set(1.0f, 0.75f);
  TPaintGrid grid;
  grid.Begin();
  // Both turned towards the camera.
  const TVector2 a[3] = {{100.0f, 100.0f}, {200.0f, 100.0f}, {100.0f, 200.0f}};
  const TVector2 b[3] = {{100.0f, 200.0f}, {200.0f, 100.0f}, {200.0f, 200.0f}};
  const float d[3] = {10.0f, 10.0f, 10.0f};
  ASSERT_TRUE(grid.Add(a, d, &left));
  ASSERT_TRUE(grid.Add(b, d, &right));
  grid.Finish();
  const TPaintTriangle& first = grid.triangles[0];
  const TPaintTriangle& second = grid.triangles[1];
  // Inside the right half, on its diagonal edge, and 10 px left of that
  // edge: 6.375 texels to the left, 4.51 from the edge.
  EXPECT_EQ(TPaintGrid::TexelsOutside(second, TPaintGrid::TextureCoordinate(second, 180.0f, 150.0f), 256),
            0.0f);
  EXPECT_NEAR(TPaintGrid::TexelsOutside(second, TPaintGrid::TextureCoordinate(second, 150.0f, 150.0f), 256),
              0.0f, 0.01f);
  const TVector2 read = TPaintGrid::TextureCoordinate(second, 140.0f, 150.0f);
  EXPECT_NEAR(TPaintGrid::TexelsOutside(second, read, 256), 10.0f * 0.25f * 255.0f / 100.0f / std::sqrt(2.0f),
              0.01f);
  // Beyond a corner the distance is to the corner.
  const TVector2 corner = right.uv1[1] + TVector2(0.03f, -0.04f);
  EXPECT_NEAR(TPaintGrid::TexelsOutside(second, corner, 256), 0.05f * 255.0f, 0.01f);
  EXPECT_TRUE(grid.Continues(second, read, 140.0f, 150.0f, 256));
  EXPECT_FALSE(
      grid.Continues(first, TPaintGrid::TextureCoordinate(first, 140.0f, 150.0f), 140.0f, 150.0f, 256))
      << "a triangle does not continue into itself";
  // A face seen from behind shows the texels of its front, which faces a
  // place out of sight: nothing goes on into it.
  TPolygon back;
  back.material = &paint;
  back.uv1[0] = left.uv1[0], back.uv1[1] = left.uv1[2], back.uv1[2] = left.uv1[1];
  grid.Begin();
  const TVector2 turned[3] = {a[0], a[2], a[1]};
  ASSERT_TRUE(grid.Add(turned, d, &back));
  ASSERT_TRUE(grid.Add(b, d, &right));
  grid.Finish();
  ASSERT_TRUE(grid.triangles[0].SeenFromBehind());
  EXPECT_FALSE(grid.Continues(grid.triangles[1], read, 140.0f, 150.0f, 256));
  // The same screen halves with the second half's texels far away.
  grid.Begin();
  ASSERT_TRUE(grid.Add(a, d, &left));
  ASSERT_TRUE(grid.Add(b, d, &elsewhere));
  grid.Finish();
  EXPECT_FALSE(grid.Continues(grid.triangles[1],
                              TPaintGrid::TextureCoordinate(grid.triangles[1], 140.0f, 150.0f), 140.0f,
                              150.0f, 256));
}

}  // namespace
