// The bolt sight looks at all bolts in one pass over the scene. On the
// sample cars, from the whole-car view and every region's, turned round and
// up, it must decide every bolt as a pick of the whole scene along the ray
// from the eye to that bolt decides it, and the one pass must give each ray
// the node that pick gives, also for rays that graze the corners and edges
// of what the view drew.

#include "Src/eyepick.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Src/WorkShop/samplecar_fixture.h"
#include "Src/WorkShop/viewselect.h"
#include "Src/part.h"
#include "Src/partdata.h"
#include "Src/picking.h"
#include "common/sample_models.h"
#include "engine/camera.h"
#include "engine/mesh.h"
#include "engine/meshnode.h"
#include "engine/spriteset.h"
#include "tools/sampledata/cars.h"

namespace {

struct TTurn {
  float yaw, pitch;
};
const TTurn kTurns[] = {{0.0f, 1.5707964f}, {2.2f, 1.0f}, {-1.3f, 2.1f}, {3.6f, CarViewMinPitch}};

class EyePickTest : public SampleCarTest, public testing::WithParamInterface<int> {
 protected:
  TCarView& View() { return WorkShop->carView; }
  TAirRatchet& Ratchet() { return WorkShop->airRatchet; }

  // The view's camera turned so, drawn as it stands once arrived.
  void Turn(const TTurn& turn) {
    View().targetAngles.Set(turn.pitch, turn.yaw, 0.0f);
    View().FitCamera();
    DrawArrived();
  }

  TVector3 Eye() { return View().camera->worldMatrix[3]; }

  // What one pick of the scene along the ray from the eye towards the point
  // meets first.
  TMeshNode* PickedAlone(const TVector3& point) {
    TPickRay ray;
    ray.origin = Eye();
    ray.direction = point - ray.origin;
    TPickResult result;
    result.Pick(&View().scene, ray, false);
    return result.GetNode();
  }

  bool DrawnBright(int i) {
    const TFlare& arrow = Ratchet().arrows->flares[i];
    return arrow.size > 0.0f && arrow.material->texture == Ratchet().arrowTexture.get();
  }
};

TEST_P(EyePickTest, EveryBoltIsDecidedAsAPickOfTheWholeSceneDecidesIt) {
  TAuto* car = EnterRegion(GetParam(), 0);
  int seen = 0, hidden = 0;
  for (int region = 0; region <= 3; ++region) {
    SelectView(region, true);
    for (TPart* part : car->parts) {
      if (!part || TAirRatchet::ShownBolts(part) == 0) continue;
      if (region != 0 && part->partData->region != region) continue;
      SCOPED_TRACE(std::string(part->partData->name.GetText()) + " in view " + std::to_string(region));
      Ratchet().mode = TAirRatchet::kRemoving;
      const int shown = Ratchet().ShowBolts(part);
      for (const TTurn& turn : kTurns) {
        SCOPED_TRACE("turned " + std::to_string(turn.yaw) + ", " + std::to_string(turn.pitch));
        Turn(turn);
        for (int i = 0; i < shown; ++i) {
          const TMeshNode* cube = Ratchet().boltCubes[unsigned(i)];
          const bool alone = PickedAlone(cube->position) == cube;
          EXPECT_EQ(DrawnBright(i), alone) << "bolt " << i;
          EXPECT_EQ(Ratchet().BoltInSight(cube), alone) << "bolt " << i;
          ++(alone ? seen : hidden);
        }
      }
      Ratchet().HideBolts();
      Ratchet().mode = TAirRatchet::kIdle;
    }
  }
  EXPECT_GT(seen, 100);
  EXPECT_GT(hidden, 100);
}

TEST_P(EyePickTest, RaysAtTheCornersOfWhatTheViewDrewMeetWhatAPickOfEachMeets) {
  EnterRegion(GetParam(), 0);
  int hits = 0, elsewhere = 0;
  for (const TTurn& turn : kTurns) {
    SCOPED_TRACE("turned " + std::to_string(turn.yaw) + ", " + std::to_string(turn.pitch));
    Turn(turn);
    std::vector<TVector3> corners;
    std::vector<const TMeshNode*> owners;
    for (TSceneNode* listed = View().scene.renderList; listed; listed = listed->listLink) {
      if (listed->kind != kNodeMesh) continue;
      auto* node = static_cast<TMeshNode*>(listed);
      // Every seventh corner: a few hundred rays per view, from every node.
      for (int v = 0; v < node->mesh->vertexCount; v += 7) {
        corners.push_back(node->mesh->vertices[v].position * node->worldMatrix);
        owners.push_back(node);
      }
    }
    const TVector3 eye = Eye();
    std::vector<TVector3> directions;
    for (const TVector3& corner : corners) directions.push_back(corner - eye);
    std::vector<TMeshNode*> nearest(corners.size());
    PickFromEye(View().scene, eye, directions, nearest);
    for (std::size_t i = 0; i < corners.size(); ++i) {
      TMeshNode* alone = PickedAlone(corners[i]);
      EXPECT_EQ(nearest[i], alone) << "ray " << i << " to a corner of " << owners[i]->name.GetText();
      if (alone == owners[i]) {
        ++hits;
      } else if (alone) {
        ++elsewhere;
      }
    }
  }
  EXPECT_GT(hits, 100);
  EXPECT_GT(elsewhere, 100) << "corners hidden behind other nodes";
}

INSTANTIATE_TEST_SUITE_P(BothSampleCars, EyePickTest,
                         testing::Values(sampledata::kMustangModel, sampledata::kCabModel), SampleModelName);

}  // namespace
