// The part thumbnails of the sample cars. The part list draws each part's
// mesh in its own space, unturned, with the camera looking along +z from
// where the mesh's bounding sphere just fills the view, and only ever turns
// it about the vertical. So a mesh must be built with its broad side (or the
// length of a long part) towards -z, or the catalog and the parts bin show a
// thin line or a dot; the part's node turns it back into place on the car.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "Src/autodata.h"
#include "Src/partdata.h"
#include "common/sample_models.h"
#include "engine/matrix.h"
#include "engine/mesh.h"
#include "engine/meshnode.h"
#include "engine/vector.h"
#include "gamedata_fixture.h"
#include "tools/sampledata/cars.h"

namespace {

using sampledata::kCabModel;
using sampledata::kMustangModel;

// The thumbnail's lens: the bounding sphere fills the view.
constexpr float kFocal = 2.4142134f;
constexpr int kGrid = 128;

struct Flat {
  float x, y;
};

float Side(const Flat& a, const Flat& b, float x, float y) {
  return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
}

// The share of the thumbnail's view the mesh covers, turned by the matrix
// about its origin, as the part list draws it.
float ViewShare(const TMesh& mesh, const TMatrix4& turn) {
  const float distance = mesh.bounds.radius / std::tan(std::numbers::pi_v<float> / 8.0f);
  std::vector<char> covered(kGrid * kGrid, 0);
  for (int p = 0; p < mesh.polygonCount; ++p) {
    const TPolygon& polygon = mesh.polygons[p];
    std::vector<Flat> corners;
    for (int c = 0; c < polygon.cornerCount; ++c) {
      const TVector3 v = RotateByMatrix(polygon.corners[c]->position, turn);
      const float z = v.z + distance;
      corners.push_back({v.x / z * kFocal, v.y / z * kFocal});
    }
    for (std::size_t k = 2; k < corners.size(); ++k) {
      const Flat& a = corners[0];
      const Flat& b = corners[k - 1];
      const Flat& c = corners[k];
      const float area = Side(a, b, c.x, c.y);
      if (area == 0.0f) continue;
      const auto cell = [](float u) { return std::clamp(int((u + 1.0f) * 0.5f * kGrid), 0, kGrid - 1); };
      for (int gy = cell(std::min({a.y, b.y, c.y})); gy <= cell(std::max({a.y, b.y, c.y})); ++gy) {
        for (int gx = cell(std::min({a.x, b.x, c.x})); gx <= cell(std::max({a.x, b.x, c.x})); ++gx) {
          const float x = (gx + 0.5f) * 2.0f / kGrid - 1.0f, y = (gy + 0.5f) * 2.0f / kGrid - 1.0f;
          const float s0 = Side(a, b, x, y) * area, s1 = Side(b, c, x, y) * area,
                      s2 = Side(c, a, x, y) * area;
          if (s0 >= 0.0f && s1 >= 0.0f && s2 >= 0.0f) covered[std::size_t(gy * kGrid + gx)] = 1;
        }
      }
    }
  }
  return float(std::count(covered.begin(), covered.end(), 1)) / float(kGrid * kGrid);
}

class SampleCarThumbnails : public SampleGameData, public testing::WithParamInterface<int> {};

TEST_P(SampleCarThumbnails, EveryPartShowsItsBroadSideAtRest) {
  TAutoData* model = FindAutoData(GetParam(), true);
  ASSERT_NE(model, nullptr);
  constexpr float kQuarter = std::numbers::pi_v<float> / 2.0f;
  // The part seen from each of its six sides.
  const TMatrix4 sides[] = {IdentityMatrix(),
                            EulerRotationMatrix(0.0f, kQuarter, 0.0f),
                            EulerRotationMatrix(0.0f, -kQuarter, 0.0f),
                            EulerRotationMatrix(0.0f, 2.0f * kQuarter, 0.0f),
                            EulerRotationMatrix(kQuarter, 0.0f, 0.0f),
                            EulerRotationMatrix(-kQuarter, 0.0f, 0.0f)};
  int checked = 0;
  for (TPartData* type : model->partTypes) {
    ASSERT_NE(type->meshNode, nullptr) << type->name.GetText();
    const TMesh& mesh = *type->meshNode->mesh;
    const float rest = ViewShare(mesh, IdentityMatrix());
    float broadest = 0.0f;
    for (const TMatrix4& side : sides) broadest = std::max(broadest, ViewShare(mesh, side));
    // A fair share of its broadest side, and never a sliver of the view.
    EXPECT_GE(rest, 0.35f * broadest) << type->name.GetText() << " shows " << rest << " of the view at rest, "
                                      << broadest << " from its broad side";
    EXPECT_GE(rest, 0.015f) << type->name.GetText() << " shows " << rest << " of the view at rest";
    ++checked;
  }
  EXPECT_GE(checked, 40);
}

// The node's turn puts the mesh back in place on the car: a rotation, with
// nothing stretched or mirrored (a mirror would turn every face inside out).
TEST_P(SampleCarThumbnails, EveryPartNodeOnlyTurns) {
  TAutoData* model = FindAutoData(GetParam(), true);
  ASSERT_NE(model, nullptr);
  int turned = 0;
  for (TPartData* type : model->partTypes) {
    ASSERT_NE(type->meshNode, nullptr) << type->name.GetText();
    const TMatrix4& r = type->meshNode->localRotation;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        EXPECT_NEAR(r[i].Dot(r[j]), i == j ? 1.0f : 0.0f, 1e-6f) << type->name.GetText();
    EXPECT_NEAR(Cross(r[0], r[1]).Dot(r[2]), 1.0f, 1e-6f) << type->name.GetText();
    if (r[0].x < 0.5f || r[1].y < 0.5f) ++turned;
  }
  // The panels that lie level and the pipes down the car are turned.
  EXPECT_GE(turned, 5);
}

INSTANTIATE_TEST_SUITE_P(BothModels, SampleCarThumbnails, testing::Values(kMustangModel, kCabModel),
                         SampleModelName);

}  // namespace
