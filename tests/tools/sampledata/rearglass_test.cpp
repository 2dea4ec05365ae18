// The rear window of each sample car sits between its C pillars: from views
// all round the rear half of the car, from below the belt line to high
// above, no pixel of the screen shows the glass where, without it, the
// view would show a pillar's rear face. Where the glass came close to the
// pillars' faces, the software device's coarse depth steps let it through
// as specks of glass along the pillars and at their feet on the rear deck.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "carmarks.h"
#include "common/sample_models.h"
#include "tools/sampledata/cars.h"

namespace {

class RearGlass : public MarkedCarTest, public testing::WithParamInterface<int> {
 protected:
  // The polygons of the mesh nodes whose names hold the text, or of the
  // shell "$0body" that face up and back: the C pillars' rear faces.
  std::vector<TPolygon*> Polygons(TAutoData& model, const std::string& name, bool pillarFaces) {
    std::vector<TPolygon*> found;
    for (TMeshNode* node : model.mainMeshes) {
      if (!node || !node->mesh || std::string(node->name.GetText()).find(name) == std::string::npos) continue;
      for (int p = 0; p < node->mesh->polygonCount; ++p) {
        TPolygon& polygon = node->mesh->polygons[p];
        if (pillarFaces) {
          const TVector3 a = polygon.corners[0]->position, b = polygon.corners[1]->position,
                         c = polygon.corners[2]->position;
          TVector3 normal = Cross(b - a, c - a);
          normal.Normalize();
          // The game's frame: +y up, the rear at +z.
          if (!(normal.y > 0.2f && normal.z > 0.2f)) continue;
        }
        found.push_back(&polygon);
      }
    }
    return found;
  }
};

TEST_P(RearGlass, ShowsOnNoPillar) {
  TAutoData* model = FindAutoData(GetParam(), true);
  ASSERT_NE(model, nullptr);
  const std::unique_ptr<TAuto> car = PaintedCar(GetParam());
  const std::vector<TPolygon*> glass = Polygons(*model, "rearwindow", false);
  const std::vector<TPolygon*> pillars = Polygons(*model, "$0body", true);
  ASSERT_FALSE(glass.empty());
  ASSERT_GE(pillars.size(), 4u) << "the two pillars' rear faces";
  std::vector<TMeshNode*> windows;
  for (TMeshNode* node : model->mainMeshes)
    if (node && std::string(node->name.GetText()).find("rearwindow") != std::string::npos)
      windows.push_back(node);

  int through = 0, pillarShown = 0, views = 0;
  for (const float pitch : {-0.1f, 0.2f, 0.5f, 0.8f, 1.1f})
    for (int step = -6; step <= 6; ++step)
      for (const float distance : {360.0f, 620.0f}) {
        // Round the rear half, from one side to the other.
        const float yaw = static_cast<float>(step) * 0.2618f;
        const TVector3 target(0.0f, 80.0f, 100.0f);
        const TVector3 eye = OrbitEye(target, yaw, pitch, distance);
        const std::vector<char> onGlass = Showing(*model, glass, eye, target);
        for (TMeshNode* node : windows) node->Hide();
        const std::vector<char> onPillar = Showing(*model, pillars, eye, target);
        for (TMeshNode* node : windows) node->Show();
        int here = 0;
        for (int i = 0; i < 640 * 480; ++i) {
          pillarShown += onPillar[i];
          if (onGlass[i] && onPillar[i] && here++ == 0)
            ADD_FAILURE() << "glass on a pillar at " << i % 640 << "," << i / 640 << " seen from pitch "
                          << pitch << ", yaw " << yaw << ", " << distance;
        }
        through += here;
        ++views;
      }
  EXPECT_EQ(through, 0) << through << " pixels of glass on the pillars in " << views << " views";
  EXPECT_GT(pillarShown, views * 100) << "the pillars' rear faces are in sight";
  RecordProperty("GlassOnPillarPixels", through);
}

INSTANTIATE_TEST_SUITE_P(BothModels, RearGlass,
                         testing::Values(sampledata::kMustangModel, sampledata::kCabModel), SampleModelName);

}  // namespace
