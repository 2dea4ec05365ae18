// The sample cars in the workshop, sprayed where a player points: at every
// point of a coarse grid over the car view, from each region's camera, the
// spray can paints the polygon the car view shows there, and a stroke of
// each brush paints only around the pointer.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Src/WorkShop/samplecar_fixture.h"
#include "Src/WorkShop/viewselect.h"
#include "Src/paintcolors.h"
#include "Src/picking.h"
#include "engine/material.h"
#include "engine/mesh.h"
#include "engine/meshnode.h"
#include "engine/scene.h"
#include "engine/texture.h"

namespace {

class SamplePaintTest : public SampleCarTest {
 protected:
  // Paint colours the strokes can be told by: red, green, ... of the test
  // palette's cube.
  void SetUp() override {
    for (int i = 0; i < PaintColorCount; ++i)
      PaintColorTable[i] = TVector3((5 - i % 6) * 0.198f, (i / 6 % 6) * 0.198f, (i % 2 * 5) * 0.198f);
    SampleCarTest::SetUp();
  }

  void TearDown() override {
    for (TVector3& colour : PaintColorTable) colour.Zero();
    SampleCarTest::TearDown();
  }

  TSprayCan& Can() { return WorkShop->sprayCan; }

  // The polygon the car view drew at a screen point on its last frame: the
  // nearest along the ray through the point among the meshes it drew,
  // leaving out faces turned away unless their material shows both sides,
  // as the device does.
  TPolygon* ShownPolygon(float x, float y) {
    const TCarView& view = WorkShop->carView;
    const TViewport& area = Can().area;
    TPickRay ray;
    ray.FromScreen(area, view.camera, x - static_cast<float>(area.x), y - static_cast<float>(area.y));
    TPolygon* shown = nullptr;
    float best = 1e30f;
    for (TSceneNode* listed = view.scene.renderList; listed; listed = listed->listLink) {
      if (listed->kind != kNodeMesh) continue;
      auto* node = static_cast<TMeshNode*>(listed);
      if (!node->mesh) continue;
      const TMatrix4 toNode = MakeRelativeMatrix(IdentityMatrix(), node->worldMatrix);
      TPickRay local;
      local.origin = ray.origin * toNode;
      local.direction = (ray.origin + ray.direction) * toNode - local.origin;
      local.direction.Normalize();
      TMesh& mesh = *node->mesh;
      for (int p = 0; p < mesh.polygonCount; ++p) {
        TPolygon& polygon = mesh.polygons[p];
        const bool twoSided = polygon.material && (polygon.material->flags & kMaterialTwoSided) != 0;
        if (!local.HitPolygon(polygon, !twoSided) || local.HitDistance() >= best) continue;
        best = local.HitDistance();
        shown = &polygon;
      }
    }
    return shown;
  }

  // The painted polygon the spray can's lookup chooses at a screen point's
  // first sample; null where it would paint nothing.
  const TPolygon* PaintedPolygon(float x, float y) {
    const TPtrArray<TPaintTriangle>* cell = Can().grid.CellAt(x, y);
    TPaintHit nearest;
    if (!cell || !TPaintGrid::KeepNearest(*cell, x, y, nearest)) return nullptr;
    return nearest.triangle->polygon;
  }

  // The shown polygon at the point or within half a pixel of it: rays
  // through pixel centres and the device's spans differ by less.
  bool ShownNear(float x, float y, const TPolygon* polygon) {
    for (float dy : {0.0f, -0.5f, 0.5f})
      for (float dx : {0.0f, -0.5f, 0.5f})
        if (ShownPolygon(x + dx, y + dy) == polygon) return true;
    return false;
  }

  // Two faces drawn over one another in one plane: the device shows either.
  bool SameDepth(float x, float y, const TPolygon* a, const TPolygon* b) {
    const TPtrArray<TPaintTriangle>* cell = Can().grid.CellAt(x, y);
    float depths[2] = {-1.0f, -2.0f};
    for (unsigned int k = 0; cell && k < cell->GetCount() && (*cell)[k]; ++k) {
      const TPaintTriangle* t = (*cell)[k];
      TPaintHit hit;
      TPtrArray<TPaintTriangle> one;
      one.Add(const_cast<TPaintTriangle*>(t));
      if (!TPaintGrid::KeepNearest(one, x, y, hit)) continue;
      if (t->polygon == a) depths[0] = hit.depth;
      if (t->polygon == b) depths[1] = hit.depth;
    }
    return std::fabs(depths[0] - depths[1]) < 1e-3f * depths[0];
  }

  // Pixels between sampled points of the car view.
  static constexpr int kStep = 5;
};

struct ViewCase {
  int model;
  int region;
};
const ViewCase kViews[] = {{1, 0}, {1, 1}, {1, 2}, {1, 3}, {2, 0}, {2, 1}, {2, 2}, {2, 3}};

TEST_F(SamplePaintTest, EveryPointShowingPaintIsPaintedOnTheShownPolygon) {
  for (const ViewCase& v : kViews) {
    TAuto* car = EnterRegion(v.model, v.region);
    Can().UpdatePaintGrid();
    int paintShown = 0;
    for (int y = 86 + kStep / 2; y < 341; y += kStep) {
      for (int x = 6 + kStep / 2; x < 384; x += kStep) {
        const float fx = static_cast<float>(x), fy = static_cast<float>(y);
        const TPolygon* shown = ShownPolygon(fx, fy);
        const TPolygon* painted = PaintedPolygon(fx, fy);
        if (shown && shown->material == car->paintMaterial) {
          ++paintShown;
          EXPECT_TRUE(painted && (ShownNear(fx, fy, painted) || SameDepth(fx, fy, painted, shown)))
              << "car " << v.model << " region " << v.region << " at " << x << "," << y;
        } else if (!shown) {
          EXPECT_TRUE(!painted || ShownNear(fx, fy, painted))
              << "background, car " << v.model << " region " << v.region << " at " << x << "," << y;
        }
      }
    }
    if (v.region == 2) {
      EXPECT_GT(paintShown, 200) << "car " << v.model;
    }
  }
}

// Each brush's stroke on the body paints only the texels of the polygons
// shown under the brush, not blobs elsewhere on the car.
TEST_F(SamplePaintTest, ABrushStrokePaintsOnlyWhatTheBrushCovers) {
  const TPoint brushButtons[3] = {{407, 241}, {432, 241}, {457, 241}};
  const int reaches[3] = {0, 2, 5};  // the test brushes' dark squares
  for (int modelId : {1, 2}) {
    TAuto* car = EnterRegion(modelId, 2);
    Click(440, 200);
    ASSERT_TRUE(WorkShop->IsToolCurrent(kToolSprayCan));
    TTexture* paint = car->GetPaintTexture();
    std::vector<TPoint> points;
    for (int y = 100; y < 330; y += 23)
      for (int x = 20; x < 370; x += 29) {
        const TPolygon* shown = ShownPolygon(static_cast<float>(x), static_cast<float>(y));
        if (shown && shown->material == car->paintMaterial) points.push_back(TPoint(x, y));
      }
    ASSERT_GT(points.size(), 10u);
    for (int b = 0; b < 3; ++b) {
      Click(brushButtons[b].x, brushButtons[b].y);
      ASSERT_EQ(Can().brushSize, b);
      for (std::size_t i = b; i < points.size(); i += 5) {
        const TPoint at = points[i];
        Click(i % 2 ? 440 : 400, 260);
        // The texel box of the polygons shown under the brush, grown by
        // the brush size and a texel of rounding.
        float lo[2] = {1e9f, 1e9f}, hi[2] = {-1e9f, -1e9f};
        const int reach = reaches[b] + 1;
        for (int dy = -reach; dy <= reach; ++dy)
          for (int dx = -reach; dx <= reach; ++dx) {
            const TPolygon* shown =
                ShownPolygon(static_cast<float>(at.x + dx), static_cast<float>(at.y + dy));
            if (!shown || shown->material != car->paintMaterial) continue;
            for (int c = 0; c < 3; ++c) {
              lo[0] = std::min(lo[0], shown->uv1[c].x * paint->Width());
              lo[1] = std::min(lo[1], shown->uv1[c].y * paint->Height());
              hi[0] = std::max(hi[0], shown->uv1[c].x * paint->Width());
              hi[1] = std::max(hi[1], shown->uv1[c].y * paint->Height());
            }
          }
        const std::vector<std::uint8_t> before(paint->Pixels(), paint->Pixels() + paint->PixelBytes());
        Click(at.x, at.y);
        const float grow = static_cast<float>(b + 1);
        int changed = 0, stray = 0;
        const int bytes = paint->BytesPerPixel();
        for (int ty = 0; ty < paint->Height(); ++ty)
          for (int tx = 0; tx < paint->Width(); ++tx) {
            const std::size_t o = (static_cast<std::size_t>(ty) * paint->Width() + tx) * bytes;
            if (std::memcmp(paint->Pixels() + o, &before[o], static_cast<std::size_t>(bytes)) == 0) continue;
            ++changed;
            stray += tx < lo[0] - grow || tx > hi[0] + grow || ty < lo[1] - grow || ty > hi[1] + grow;
          }
        EXPECT_GT(changed, 0) << "car " << modelId << " brush " << b << " at " << at.x << "," << at.y;
        EXPECT_EQ(stray, 0) << "car " << modelId << " brush " << b << " at " << at.x << "," << at.y;
      }
    }
  }
}

}  // namespace
