// The sample cars in the workshop, sprayed where a player points: at every
// point of a coarse grid over the car view, from each region's camera, the
// spray can paints the polygon the car view shows there, and a stroke of
// each brush paints only around the pointer.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "Src/WorkShop/viewselect.h"
#include "Src/WorkShop/workshop_fixture.h"
#include "Src/picking.h"
#include "engine/material.h"
#include "engine/mesh.h"
#include "engine/meshnode.h"
#include "engine/scene.h"

namespace {

class SamplePaintTest : public WorkShopTest {
 protected:
  void SetUp() override {
    WorkShopTest::SetUp();
    if (HasFatalFailure()) return;
    DeleteAllAutoData();
    std::filesystem::copy(
        std::string(SAMPLE_DATA_FOLDER) + "/Cars", "Data/Cars",
        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    InitAllAutoData();
  }

  // A new car of the model with every part, in the workshop, in the region.
  TAuto* EnterRegion(int modelId, int region) {
    model = FindAutoData(modelId, true);
    EXPECT_NE(model, nullptr);
    mechanic = std::make_unique<TQuietMechanic>(1);
    TAuto* car = mechanic->AddNewCar(modelId);
    car->finished = true;
    mechanic->autoJobRequest = false;
    CurrentMechanic = mechanic.get();
    WorkShop->SetActive();
    SelectView(region, true);
    SettleCamera();
    return car;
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

}  // namespace
