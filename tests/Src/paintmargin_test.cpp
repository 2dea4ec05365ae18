// The paint map's margins: a brush that reaches past the map's edges paints
// the texels it covers inside the map, with their margins, and nothing for
// the texels it covers outside.

#include "Src/paintmargin.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "Src/pick_fixture.h"
#include "engine/paintmark.h"
#include "platform/kit/kitformats.h"
#include "platform/kit/kitimage.h"

namespace {

constexpr int kSide = 16;
const TVector3 kRedPaint(0.9f, 0.1f, 0.1f);

class PaintMarginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Two pieces touching the map's edges and corners: one along the top row
    // and down the left column, one at the far corner, so that the map's
    // rim holds touched texels, margins and texels of no piece.
    const float far = 1.0f - 0.5f / kSide;
    nodes.push_back(MakeMeshNode({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0.0f, 0.0f}, {0.6f, 0.0f}, {0.0f, far}},
                                 {{0, 1, 2, NoMaterialMark()}}));
    nodes.push_back(MakeMeshNode({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{far, 0.7f}, {far, far}, {0.7f, far}},
                                 {{0, 1, 2, NoMaterialMark()}}));
    for (auto& node : nodes) meshes.Add(node.get());
    margin.Build(meshes, kSide, kSide);
    ASSERT_TRUE(margin.BuiltFor(kSide, kSide));
  }

  static std::vector<std::uint8_t> Bytes(const TKitImage& picture) {
    return std::vector<std::uint8_t>(picture.Pixels(), picture.Pixels() + kSide * kSide * 2);
  }

  std::vector<std::unique_ptr<TMeshNode>> nodes;
  TPtrArray<TMeshNode> meshes;
  TPaintMargin margin;
};

TEST_F(PaintMarginTest, TexelsOutsideTheMapPaintNothing) {
  TKitImage picture(kSide, kSide, plat::kPixelRgb565);
  ASSERT_TRUE(picture.IsOk());
  std::memset(picture.Pixels(), 0, kSide * kSide * 2);
  // Among them (-1, 0) and (last column, -1), whose index y x width + x is
  // -1, and (side, y) and (x, side), whose index is a texel's of the map.
  for (int k = -3; k < kSide + 3; ++k) {
    for (const int edge : {-1, -2, kSide, kSide + 1}) {
      margin.Paint(&picture, kRedPaint, k, edge);
      margin.Paint(&picture, kRedPaint, edge, k);
    }
  }
  const std::vector<std::uint8_t> untouched(kSide * kSide * 2, 0);
  EXPECT_EQ(Bytes(picture), untouched);
}

TEST_F(PaintMarginTest, ABrushOnTheMapsEdgesPaintsOnlyWhatItCoversInside) {
  for (const int size : {1, 2}) {
    for (int k = 0; k < kSide; ++k) {
      for (const auto& [x, y] :
           {std::pair{k, 0}, std::pair{0, k}, std::pair{k, kSide - 1}, std::pair{kSide - 1, k}}) {
        TKitImage brush(kSide, kSide, plat::kPixelRgb565);
        TKitImage inside(kSide, kSide, plat::kPixelRgb565);
        ASSERT_TRUE(brush.IsOk() && inside.IsOk());
        std::memset(brush.Pixels(), 0, kSide * kSide * 2);
        std::memset(inside.Pixels(), 0, kSide * kSide * 2);
        for (int dy = -size; dy <= size; ++dy)
          for (int dx = -size; dx <= size; ++dx) {
            margin.Paint(&brush, kRedPaint, x + dx, y + dy);
            if (x + dx >= 0 && y + dy >= 0 && x + dx < kSide && y + dy < kSide)
              margin.Paint(&inside, kRedPaint, x + dx, y + dy);
          }
        ASSERT_EQ(Bytes(brush), Bytes(inside)) << "brush " << size << " at " << x << "," << y;
        // The texel under the brush's centre is painted.
        ASSERT_NE(brush.Pixels()[(y * kSide + x) * 2 + 1], 0) << x << "," << y;
      }
    }
  }
}

// A triangle's texels wrap into the map however far off its coordinates
// lie: each texel at most once, none outside the map, and none at all where
// floats no longer tell one texel from the next, or a coordinate is no
// number or an infinity (a damaged car file).
TEST(TouchedTexelsTest, FarOrHugeTrianglesTouchOnlyTexelsOfTheMap) {
  const float huge = std::numeric_limits<float>::max();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float infinity = std::numeric_limits<float>::infinity();
  const struct {
    std::vector<TVector2> uvs;
    std::size_t least, most;
  } cases[] = {
      {{{0.2f, 0.2f}, {0.5f, 0.2f}, {0.2f, 0.5f}}, 10, 40},
      {{{-3000.2f, 0.2f}, {-2999.8f, 0.2f}, {-3000.2f, 0.6f}}, 10, 60},
      {{{0.0f, 0.0f}, {1000.0f, 0.0f}, {0.0f, 1000.0f}}, kSide * kSide, kSide * kSide},
      {{{-1e30f, 0.0f}, {1e30f, 0.0f}, {0.0f, 1e30f}}, 0, 0},
      {{{huge, huge}, {-huge, huge}, {0.0f, -huge}}, 0, 0},
      {{{1e7f, 0.0f}, {1e7f + 1.0f, 0.0f}, {1e7f, 1.0f}}, 0, 0},
      {{{nan, 0.2f}, {0.5f, 0.2f}, {0.2f, 0.5f}}, 0, 0},
      {{{0.2f, 0.2f}, {0.5f, 0.2f}, {0.2f, nan}}, 0, 0},
      {{{nan, nan}, {nan, nan}, {nan, nan}}, 0, 0},
      {{{0.2f, 0.2f}, {infinity, 0.2f}, {0.2f, 0.5f}}, 0, 0},
      {{{0.2f, -infinity}, {0.5f, 0.2f}, {0.2f, 0.5f}}, 0, 0},
  };
  for (const auto& c : cases) {
    std::unique_ptr<TMeshNode> node =
        MakeMeshNode({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, c.uvs, {{0, 1, 2, NoMaterialMark()}});
    const std::vector<int> touched = TouchedTexels(node->mesh->polygons[0], kSide, kSide);
    SCOPED_TRACE(::testing::Message() << "from " << c.uvs[0].x << ", " << c.uvs[0].y);
    EXPECT_GE(touched.size(), c.least);
    EXPECT_LE(touched.size(), c.most);
    std::vector<char> seen(kSide * kSide, 0);
    for (const int t : touched) {
      ASSERT_GE(t, 0);
      ASSERT_LT(t, kSide * kSide);
      EXPECT_FALSE(seen[static_cast<std::size_t>(t)]++) << t;
    }
  }
}

}  // namespace
