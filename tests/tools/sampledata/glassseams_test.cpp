// Seen from all round each sample car, from the belt line's height to high
// above, near and far, the glass of no window shows through a seam between
// parts: not at the door glass's edges against the pillars and the roof,
// nor at the windscreen's and the rear window's feet, nor in a window's
// corner. Glass showed there in specks of a few pixels in two ways: where
// two faces come closer than a step of the software device's depth buffer,
// whichever it draws last shows, so glass running on inside a part showed
// through its faces; and where parts left a slit between them, the view
// ran through it into the cabin and met another window from inside.
//
// The device cannot tell which face is nearer there, so the test finds it
// from the exact depths: every triangle the device draws is projected by
// the device's own transform and filled at the pixels' centres, where the
// device samples, keeping the nearest 1/depth of the body (every face that
// is not glass), of all the glass, and of each glass node's glass, and of
// that glass seen from its inner side (the side towards the cabin). A
// pixel is a speck of a glass node when its glass changes the pixel (drawn
// in a material of its own) and either
//  - its glass covers the pixel's centre and a body face covers it nearer,
//  - or the nearest glass there is its glass seen from inside, and no body
//    face is nearer: no window lies between the eye and that glass, so the
//    view reached it through a gap.
// A body face counts only where the centre lies clearly inside it, so that
// a body edge in front of the glass, which the device may round to the
// pixel on either side, makes no speck. The interior seen through a window
// lies behind the nearer glass and makes none either.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Src/WorkShop/carview.h"
#include "carmarks.h"
#include "common/sample_models.h"
#include "engine/meshnode.h"
#include "tools/sampledata/cars.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;
// How far (in pixels) a pixel's centre lies inside a body face for the face
// to count as covering it.
constexpr float kBodyInset = 0.02f;

// A triangle as drawn: its corners in the world.
struct WorldTriangle {
  TVector3 corner[3];
  TPolygon* polygon;
  TMeshNode* node;
};

bool IsGlass(const TPolygon& polygon) {
  return polygon.material && std::string(polygon.material->name.GetText()) == "glass";
}

// The triangles of the shown mesh nodes under the node (polygons fanned).
void CollectShown(TSceneNode* node, std::vector<WorldTriangle>& out) {
  if (!node || !node->IsVisible()) return;
  auto* meshNode = dynamic_cast<TMeshNode*>(node);
  if (meshNode && meshNode->mesh && meshNode->renderMode == kRenderSolid) {
    const TMesh& mesh = *meshNode->mesh;
    for (int p = 0; p < mesh.polygonCount; ++p) {
      TPolygon& polygon = mesh.polygons[p];
      for (int k = 1; k + 1 < polygon.cornerCount; ++k)
        out.push_back({{polygon.corners[0]->position * meshNode->worldMatrix,
                        polygon.corners[k]->position * meshNode->worldMatrix,
                        polygon.corners[k + 1]->position * meshNode->worldMatrix},
                       &polygon,
                       meshNode});
    }
  }
  for (TSceneNode* child = node->firstChild; child; child = child->nextSibling) CollectShown(child, out);
}

// Keeps, per pixel, the largest 1/depth of the triangle at the pixel's
// centre, where the centre lies at least inset pixels inside it. A face
// that looks away from the eye is drawn only when two-sided, as the device
// does. The device's view transform must be the frame's, its world
// transform the identity.
void FillNearest(TRenderDevice* device, const TVector3& eye, const WorldTriangle& t, float inset,
                 std::vector<float>& nearest) {
  const bool twoSided = t.polygon->material && (t.polygon->material->flags & kMaterialTwoSided) != 0;
  if (!twoSided && Cross(t.corner[1] - t.corner[0], t.corner[2] - t.corner[0]).Dot(eye - t.corner[0]) <= 0.0f)
    return;
  TVector3 s[3];
  for (int i = 0; i < 3; ++i) {
    device->ProjectPoint(&s[i], &t.corner[i]);
    if (s[i].z <= 1.0f) return;
  }
  const float area = (s[1].x - s[0].x) * (s[2].y - s[0].y) - (s[1].y - s[0].y) * (s[2].x - s[0].x);
  if (std::fabs(area) < 1e-6f) return;
  const float sign = area > 0 ? 1.0f : -1.0f;
  float edgeLength[3];
  for (int i = 0; i < 3; ++i) {
    const TVector3 &a = s[(i + 1) % 3], &b = s[(i + 2) % 3];
    edgeLength[i] = std::hypot(b.x - a.x, b.y - a.y);
  }
  const int x0 = std::max(0, static_cast<int>(std::floor(std::min({s[0].x, s[1].x, s[2].x}))));
  const int x1 = std::min(kWidth - 1, static_cast<int>(std::ceil(std::max({s[0].x, s[1].x, s[2].x}))));
  const int y0 = std::max(0, static_cast<int>(std::floor(std::min({s[0].y, s[1].y, s[2].y}))));
  const int y1 = std::min(kHeight - 1, static_cast<int>(std::ceil(std::max({s[0].y, s[1].y, s[2].y}))));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const float px = x + 0.5f, py = y + 0.5f;
      float weight[3];
      bool inside = true;
      for (int i = 0; i < 3 && inside; ++i) {
        // The signed area over the edge opposite corner i.
        const TVector3 &a = s[(i + 1) % 3], &b = s[(i + 2) % 3];
        weight[i] = sign * ((b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x));
        inside = weight[i] >= inset * edgeLength[i];
      }
      if (!inside) continue;
      const float total = weight[0] + weight[1] + weight[2];
      const float inverse = (weight[0] / s[0].z + weight[1] / s[1].z + weight[2] / s[2].z) / total;
      float& kept = nearest[y * kWidth + x];
      kept = std::max(kept, inverse);
    }
}

struct Specks {
  int pixels = 0;
  int views = 0;
  int shown = 0;  // pixels the glass shows in all views
  int gap = 0;    // specks seen through a gap
  std::string firstView;
};

class GlassSeams : public MarkedCarTest, public testing::WithParamInterface<int> {};

TEST_P(GlassSeams, ShowNoGlassThroughTheBody) {
  TAutoData* model = FindAutoData(GetParam(), true);
  ASSERT_NE(model, nullptr);
  const std::unique_ptr<TAuto> car = PaintedCar(GetParam());
  TRenderDevice* device = VideoSystem->GetDevice();

  // Every glass node: the windscreen, the rear window and the doors.
  std::map<std::string, std::vector<TPolygon*>> glass;
  for (TMeshNode* node : model->mainMeshes) {
    if (!node || !node->mesh || !node->IsVisible()) continue;
    for (int p = 0; p < node->mesh->polygonCount; ++p)
      if (IsGlass(node->mesh->polygons[p])) glass[node->name.GetText()].push_back(&node->mesh->polygons[p]);
  }
  ASSERT_GE(glass.size(), 4u) << "the windscreen, the rear window and at least two doors";

  // A point inside the cabin of both cars: each window's inner side faces
  // it.
  const TVector3 cabin(0.0f, 110.0f, 30.0f);
  std::map<std::string, Specks> specks;
  int views = 0;
  // As the car view looks, from the nearest it comes to a part to the
  // whole car, from the belt line's height to nearly its highest. (From
  // lower down the view looks into the cabin and the trunk through the
  // car's open underside, which is no seam.)
  for (const float pitch : {0.0f, 0.3f, 0.6f, 0.9f, 1.15f})
    for (int step = 0; step < 16; ++step)
      for (const float distance : {380.0f, 900.0f}) {
        const float yaw = static_cast<float>(step) * 0.3927f;
        const TVector3 target(0.0f, 90.0f, 0.0f);
        const TVector3 eye = OrbitEye(target, yaw, pitch, distance);
        const TKitImage plain = Plain(*model, eye, target, CarViewFocal);
        std::ostringstream view;
        view << "pitch " << pitch << ", yaw " << yaw << ", distance " << distance;
        ++views;

        // The nodes' world matrices are those of the frame just drawn.
        std::vector<WorldTriangle> triangles;
        CollectShown(model->mainNode, triangles);
        CollectShown(model->specNode, triangles);
        const TMatrix4 identity = IdentityMatrix();
        device->SetWorldMatrix(&identity);
        std::vector<float> body(kWidth * kHeight, 0.0f);
        std::map<std::string, std::vector<float>> glassDepth, innerGlass;
        std::vector<float> anyGlass(kWidth * kHeight, 0.0f);
        for (const WorldTriangle& t : triangles) {
          if (!IsGlass(*t.polygon)) {
            FillNearest(device, eye, t, kBodyInset, body);
            continue;
          }
          std::vector<float>& depth = glassDepth[t.node->name.GetText()];
          if (depth.empty()) depth.assign(kWidth * kHeight, 0.0f);
          FillNearest(device, eye, t, 0.0f, depth);
          FillNearest(device, eye, t, 0.0f, anyGlass);
          // The glass's outer side looks away from the cabin.
          TVector3 normal = Cross(t.corner[1] - t.corner[0], t.corner[2] - t.corner[0]);
          const TVector3 middle = (t.corner[0] + t.corner[1] + t.corner[2]) * (1.0f / 3.0f);
          if (normal.Dot(middle - cabin) < 0.0f) normal = normal * -1.0f;
          if (normal.Dot(eye - middle) < 0.0f) {
            std::vector<float>& inner = innerGlass[t.node->name.GetText()];
            if (inner.empty()) inner.assign(kWidth * kHeight, 0.0f);
            FillNearest(device, eye, t, 0.0f, inner);
          }
        }

        // The frame for a person to look at: the specks behind a body face
        // in magenta, those through a gap in cyan (the palette's last two
        // entries).
        TKitImage shown = plain;
        std::fill(shown.Palette() + 762, shown.Palette() + 768, 255);
        shown.Palette()[766] = 0;
        shown.Palette()[762] = 0;
        bool any = false;
        for (const auto& [name, polygons] : glass) {
          const std::vector<char> changed = Changed(plain, *model, polygons, eye, target, CarViewFocal);
          const std::vector<float>& depth = glassDepth[name];
          std::vector<float>& inner = innerGlass[name];
          if (inner.empty()) inner.assign(kWidth * kHeight, 0.0f);
          ASSERT_EQ(depth.size(), body.size()) << name << " is drawn";
          Specks& found = specks[name];
          int here = 0;
          for (int i = 0; i < kWidth * kHeight; ++i) {
            if (!changed[i]) continue;
            ++found.shown;
            const bool behind = depth[i] > 0.0f && body[i] > depth[i] * 1.000001f;
            const bool throughGap = inner[i] > 0.0f && inner[i] >= anyGlass[i] && inner[i] >= body[i];
            if (behind || throughGap) {
              if (throughGap) ++found.gap;
              ++here;
              shown.Row(i / kWidth)[i % kWidth] = throughGap ? 254 : 255;
            }
          }
          if (here == 0) continue;
          any = true;
          found.pixels += here;
          if (found.views++ == 0) found.firstView = view.str();
        }
        if (any) Keep(shown, "glassseams_" + std::to_string(GetParam()) + "_" + std::to_string(views));
      }

  for (const auto& [name, found] : specks) {
    EXPECT_EQ(found.pixels, 0) << found.pixels << " pixels of " << name
                               << "'s glass show through the body in " << found.views << " of " << views
                               << " views (" << found.gap << " through gaps), first from " << found.firstView;
    EXPECT_GT(found.shown, views * 20) << name << "'s glass is in sight";
    RecordProperty(name + "Specks", found.pixels);
  }
}

INSTANTIATE_TEST_SUITE_P(BothModels, GlassSeams,
                         testing::Values(sampledata::kMustangModel, sampledata::kCabModel), SampleModelName);

}  // namespace
