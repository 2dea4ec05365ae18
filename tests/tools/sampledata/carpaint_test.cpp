// The sample cars' paint map, loaded through the game's own car-model
// loader: every texel of the paint texture shows at one place of the car,
// and the part brush paints its part alone.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Src/auto.h"
#include "Src/autodata.h"
#include "Src/paintmargin.h"
#include "Src/partdata.h"
#include "Src/texelpaint.h"
#include "common/sample_models.h"
#include "engine/mesh.h"
#include "engine/meshnode.h"
#include "engine/paintmark.h"
#include "engine/texture.h"
#include "gamedata_fixture.h"
#include "tools/sampledata/carmesh.h"
#include "tools/sampledata/cars.h"

namespace {

using sampledata::kCabModel;
using sampledata::kMustangModel;

class SampleCarPaint : public SampleGameData, public testing::WithParamInterface<int> {};

// A texel of paint and a place of the car it shows at: the point of a paint
// polygon nearest the texel's centre.
struct Place {
  const TMeshNode* node;
  int polygon;
  TVector3 point;
  float texelSize;  // metres a texel spans there
};

// Every texel that each paint polygon of the model reaches (its centre
// within half a texel of the polygon), in the texels the software device
// draws, with the place it shows.
std::vector<std::vector<Place>> TexelPlaces(TAutoData& model, int side) {
  const float shown = static_cast<float>(ShownSpan(side));
  std::vector<std::vector<Place>> places(static_cast<std::size_t>(side * side));
  int index = 0;
  for (TMeshNode* node : model.mainMeshes) {
    if (!node || !node->mesh) continue;
    const TMesh& mesh = *node->mesh;
    for (int p = 0; p < mesh.polygonCount; ++p, ++index) {
      const TPolygon& polygon = mesh.polygons[p];
      if (!IsNoMaterialMark(polygon.material)) continue;
      TVector2 t[3];
      TVector3 at[3];
      float lo[2] = {1e9f, 1e9f}, hi[2] = {-1e9f, -1e9f};
      for (int c = 0; c < 3; ++c) {
        t[c] = polygon.uv1[c] * shown;
        at[c] = RotateByMatrix(polygon.corners[c]->position, node->localRotation) + node->position;
        lo[0] = std::min(lo[0], t[c].x), hi[0] = std::max(hi[0], t[c].x);
        lo[1] = std::min(lo[1], t[c].y), hi[1] = std::max(hi[1], t[c].y);
      }
      const TVector2 e1 = t[1] - t[0], e2 = t[2] - t[0];
      const float det = e1.x * e2.y - e1.y * e2.x;
      EXPECT_GT(det, 0.0f) << node->name.GetText() << " polygon " << p << " is laid turned over or flat";
      if (!(det > 0.0f)) continue;
      const float texelSize = (at[1] - at[0]).Length() / std::sqrt(e1.x * e1.x + e1.y * e1.y);
      for (int ty = static_cast<int>(std::floor(lo[1] - 0.5f)); ty <= static_cast<int>(hi[1] + 0.5f); ++ty) {
        for (int tx = static_cast<int>(std::floor(lo[0] - 0.5f)); tx <= static_cast<int>(hi[0] + 0.5f);
             ++tx) {
          if (tx < 0 || ty < 0 || tx >= side || ty >= side) continue;
          // The nearest point of the triangle to the centre, by barycentric
          // weights clamped onto it.
          const TVector2 c(tx + 0.5f, ty + 0.5f);
          float best = 1e9f, w1 = 0, w2 = 0;
          const auto consider = [&](float a, float b) {
            const TVector2 q = t[0] + e1 * a + e2 * b;
            const float d = (q.x - c.x) * (q.x - c.x) + (q.y - c.y) * (q.y - c.y);
            if (d < best) best = d, w1 = a, w2 = b;
          };
          const float a = ((c.x - t[0].x) * e2.y - (c.y - t[0].y) * e2.x) / det;
          const float b = ((c.y - t[0].y) * e1.x - (c.x - t[0].x) * e1.y) / det;
          if (a >= 0 && b >= 0 && a + b <= 1) {
            consider(a, b);
          } else {
            for (int k = 0; k <= 64; ++k) {
              const float f = k / 64.0f;
              consider(f, 0), consider(0, f), consider(f, 1 - f);
            }
          }
          if (best > 0.25f) continue;
          const TVector3 point = at[0] * (1 - w1 - w2) + at[1] * w1 + at[2] * w2;
          places[static_cast<std::size_t>(ty * side + tx)].push_back({node, index, point, texelSize});
        }
      }
    }
  }
  return places;
}

// One texel is painted from one place of the car only: polygons that share
// a texel meet there, and the texels a brush of the largest size spreads to
// (two more, and the texel along a polygon's edge) hold no far place either.
TEST_P(SampleCarPaint, EveryTexelBelongsToOnePlaceOfTheCar) {
  TAutoData* model = FindAutoData(GetParam(), true);
  ASSERT_NE(model, nullptr);
  TAuto car(GetParam());
  TTexture* paint = car.GetPaintTexture();
  ASSERT_NE(paint, nullptr);
  const int side = paint->Width();
  const std::vector<std::vector<Place>> places = TexelPlaces(*model, side);
  int used = 0, shared = 0, far = 0;
  for (int ty = 0; ty < side; ++ty) {
    for (int tx = 0; tx < side; ++tx) {
      const std::vector<Place>& here = places[static_cast<std::size_t>(ty * side + tx)];
      used += !here.empty();
      for (std::size_t i = 0; i < here.size(); ++i)
        for (std::size_t j = i + 1; j < here.size(); ++j) {
          if (here[i].polygon == here[j].polygon) continue;
          const float reach = 1.5f * std::max(here[i].texelSize, here[j].texelSize);
          if (here[i].point.DistanceTo(here[j].point) > reach && shared++ < 5)
            ADD_FAILURE() << "texel " << tx << "," << ty << " shows at two places "
                          << here[i].point.DistanceTo(here[j].point) << " apart";
        }
      for (const Place& a : here) {
        for (int dy = -3; dy <= 3; ++dy)
          for (int dx = -3; dx <= 3; ++dx) {
            const int x = tx + dx, y = ty + dy;
            if (x < 0 || y < 0 || x >= side || y >= side) continue;
            for (const Place& b : places[static_cast<std::size_t>(y * side + x)]) {
              const float reach = 6.0f * std::max(a.texelSize, b.texelSize);
              if (a.point.DistanceTo(b.point) > reach && far++ < 5)
                ADD_FAILURE() << "a brush on texel " << tx << "," << ty << " reaches texel " << x << "," << y
                              << " of a place " << a.point.DistanceTo(b.point) << " away";
            }
          }
      }
    }
  }
  EXPECT_EQ(shared, 0);
  EXPECT_EQ(far, 0);
  // The map, margins and all, fills the texture well enough to be fine on
  // the screen.
  EXPECT_GT(used, side * side / 6);
}

// The part brush paints the whole of the part's paint and nothing of any
// other part or fixed piece.
TEST_P(SampleCarPaint, ThePartBrushPaintsItsPartAndNothingElse) {
  TAutoData* model = FindAutoData(GetParam(), true);
  ASSERT_NE(model, nullptr);
  TAuto car(GetParam());
  TTexture* paint = car.GetPaintTexture();
  ASSERT_NE(paint, nullptr);
  const int side = paint->Width(), bytes = paint->BytesPerPixel();
  const std::vector<std::vector<Place>> places = TexelPlaces(*model, side);
  TPaintMargin margin;
  margin.Build(model->mainMeshes, side, side);
  int parts = 0;
  for (const TPartData* type : model->partTypes) {
    if (type->paintablePolygons.GetCount() == 0) continue;
    ++parts;
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) PaintPixel(paint, TVector3(0.0f, 0.0f, 0.0f), x, y);
    const std::vector<std::uint8_t> before(paint->Pixels(), paint->Pixels() + paint->PixelBytes());
    for (const TPolygon* polygon : type->paintablePolygons)
      margin.PaintPolygon(paint, *polygon, TVector3(0.99f, 0.5f, 0.0f));
    int others = 0, missed = 0;
    for (int t = 0; t < side * side; ++t) {
      const bool changed =
          std::memcmp(paint->Pixels() + t * bytes, &before[static_cast<std::size_t>(t * bytes)],
                      static_cast<std::size_t>(bytes)) != 0;
      for (const Place& place : places[static_cast<std::size_t>(t)]) {
        const bool own = place.node == type->meshNode;
        others += changed && !own;
        missed += !changed && own;
      }
    }
    EXPECT_EQ(others, 0) << type->name.GetText();
    EXPECT_EQ(missed, 0) << type->name.GetText();
  }
  EXPECT_GE(parts, 8);
}

INSTANTIATE_TEST_SUITE_P(BothModels, SampleCarPaint, testing::Values(kMustangModel, kCabModel),
                         SampleModelName);

}  // namespace
