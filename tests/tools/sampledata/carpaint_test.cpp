// The sample cars' paint islands, loaded through the game's own car-model
// loader: the spray can's part brush paints a part's paint-texture box
// grown by 16 texels, and that must not reach another part's paint.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Src/auto.h"
#include "Src/autodata.h"
#include "Src/partdata.h"
#include "engine/texture.h"
#include "gamedata_fixture.h"
#include "tools/sampledata/carmesh.h"
#include "tools/sampledata/cars.h"

namespace {

using sampledata::kCabModel;
using sampledata::kMustangModel;

constexpr int kBrushMargin = 16;  // the part brush's growth, in texels

struct TexelBox {
  int left, top, right, bottom;  // right and bottom exclusive
  bool Holds(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  int Area() const { return std::max(right - left, 0) * std::max(bottom - top, 0); }
};

// The texels the part brush paints for the part type, as it reckons them.
TexelBox BrushBox(const TPartData& type, int width, int height) {
  float loX = 999.0f, loY = 999.0f, hiX = -999.0f, hiY = -999.0f;
  for (const TPolygon* polygon : type.paintablePolygons) {
    for (int c = 0; c < 3; ++c) {
      loX = std::min(loX, polygon->uv1[c].x), loY = std::min(loY, polygon->uv1[c].y);
      hiX = std::max(hiX, polygon->uv1[c].x), hiY = std::max(hiY, polygon->uv1[c].y);
    }
  }
  return {std::max(static_cast<int>(loX * width + 0.5f) - kBrushMargin, 0),
          std::max(static_cast<int>(loY * height + 0.5f) - kBrushMargin, 0),
          std::min(static_cast<int>(hiX * width + 0.5f) + kBrushMargin, width),
          std::min(static_cast<int>(hiY * height + 0.5f) + kBrushMargin, height)};
}

// Every texel a triangle of the part type's paint covers: those whose
// centre lies inside it, and those its corners fall on.
std::vector<std::pair<int, int>> PaintTexels(const TPartData& type, int width, int height) {
  std::vector<std::pair<int, int>> texels;
  for (const TPolygon* polygon : type.paintablePolygons) {
    float x[3], y[3];
    for (int c = 0; c < 3; ++c) {
      x[c] = polygon->uv1[c].x * width, y[c] = polygon->uv1[c].y * height;
      texels.emplace_back(static_cast<int>(std::floor(x[c])), static_cast<int>(std::floor(y[c])));
    }
    const float area = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
    if (std::fabs(area) < 1e-6f) continue;
    const int x0 = static_cast<int>(std::floor(std::min({x[0], x[1], x[2]})));
    const int x1 = static_cast<int>(std::ceil(std::max({x[0], x[1], x[2]})));
    const int y0 = static_cast<int>(std::floor(std::min({y[0], y[1], y[2]})));
    const int y1 = static_cast<int>(std::ceil(std::max({y[0], y[1], y[2]})));
    for (int ty = y0; ty <= y1; ++ty) {
      for (int tx = x0; tx <= x1; ++tx) {
        const float px = tx + 0.5f, py = ty + 0.5f;
        bool inside = true;
        for (int e = 0; e < 3 && inside; ++e) {
          const int f = (e + 1) % 3;
          const float side = (x[f] - x[e]) * (py - y[e]) - (y[f] - y[e]) * (px - x[e]);
          inside = side * area >= 0;
        }
        if (inside) texels.emplace_back(tx, ty);
      }
    }
  }
  std::sort(texels.begin(), texels.end());
  texels.erase(std::unique(texels.begin(), texels.end()), texels.end());
  return texels;
}

class SampleCarPaint : public SampleGameData, public testing::WithParamInterface<int> {};

TEST_P(SampleCarPaint, ThePartBrushPaintsOnlyItsOwnPart) {
  TAutoData* model = FindAutoData(GetParam(), true);
  ASSERT_NE(model, nullptr);
  TAuto car(GetParam());
  TTexture* paint = car.GetPaintTexture();
  ASSERT_NE(paint, nullptr);
  const int width = paint->Width(), height = paint->Height();
  std::vector<const TPartData*> painted;
  for (const TPartData* type : model->partTypes)
    if (type->paintablePolygons.GetCount() > 0) painted.push_back(type);
  ASSERT_GE(painted.size(), 8u);
  std::vector<std::vector<std::pair<int, int>>> texels;
  for (const TPartData* type : painted) texels.push_back(PaintTexels(*type, width, height));
  for (std::size_t a = 0; a < painted.size(); ++a) {
    const TexelBox box = BrushBox(*painted[a], width, height);
    ASSERT_GT(box.Area(), 0) << painted[a]->name.GetText();
    // The box is the part's own: a texel or two of a neighbour's edge at
    // most, from rounding.
    for (std::size_t b = 0; b < painted.size(); ++b) {
      if (b == a) continue;
      const auto reached =
          std::count_if(texels[b].begin(), texels[b].end(),
                        [&](const std::pair<int, int>& t) { return box.Holds(t.first, t.second); });
      EXPECT_LE(reached, 2) << "the part brush on " << painted[a]->name.GetText() << " reaches " << reached
                            << " texels of " << painted[b]->name.GetText();
    }
  }
}

// Each island is drawn finely enough that a stroke of the ordinary brushes
// keeps its shape: a part's longest reach spans some 24 texels a metre.
TEST_P(SampleCarPaint, EveryPaintIslandKeepsAFairDensity) {
  TAutoData* model = FindAutoData(GetParam(), true);
  ASSERT_NE(model, nullptr);
  TAuto car(GetParam());
  TTexture* paint = car.GetPaintTexture();
  ASSERT_NE(paint, nullptr);
  for (const TPartData* type : model->partTypes) {
    if (type->paintablePolygons.GetCount() == 0) continue;
    TVector3 low(1e9f, 1e9f, 1e9f), high(-1e9f, -1e9f, -1e9f);
    float loU = 1e9f, loV = 1e9f, hiU = -1e9f, hiV = -1e9f;
    for (const TPolygon* polygon : type->paintablePolygons) {
      for (int c = 0; c < 3; ++c) {
        const TVector3& p = polygon->corners[c]->position;
        low.Set(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
        high.Set(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
        loU = std::min(loU, polygon->uv1[c].x), hiU = std::max(hiU, polygon->uv1[c].x);
        loV = std::min(loV, polygon->uv1[c].y), hiV = std::max(hiV, polygon->uv1[c].y);
      }
    }
    const float reach =
        std::max({high.x - low.x, high.y - low.y, high.z - low.z}) / sampledata::kUnitsPerMetre;
    const float texels = std::max((hiU - loU) * paint->Width(), (hiV - loV) * paint->Height());
    EXPECT_GE(texels / reach, 24.0f) << type->name.GetText();
  }
}

INSTANTIATE_TEST_SUITE_P(BothModels, SampleCarPaint, testing::Values(kMustangModel, kCabModel),
                         [](const testing::TestParamInfo<int>& info) {
                           return std::string(info.param == kMustangModel ? "Mustang" : "Cab");
                         });

}  // namespace
