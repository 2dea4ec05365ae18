// The bolts of the sample cars as the air ratchet shows them at work: an
// arrow drawn bright is a bolt a click on its ring works from this view; the
// arrow of a bolt the camera cannot see is drawn dimmed, and a click on it
// does nothing to it. Every part with bolts, from its region's camera and
// from views turned round and up.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "Src/WorkShop/samplecar_fixture.h"
#include "Src/WorkShop/viewselect.h"
#include "Src/meshutil.h"
#include "Src/part.h"
#include "Src/partdata.h"
#include "Src/partsbank.h"
#include "engine/material.h"
#include "engine/spriteset.h"

namespace {

constexpr int kMustang = 1;
constexpr int kCab = 2;

class BoltSightTest : public SampleCarTest, public testing::WithParamInterface<int> {
 protected:
  TAirRatchet& Ratchet() { return WorkShop->airRatchet; }
  TCarView& View() { return WorkShop->carView; }

  // Frames with the pointer away from the car view, until the camera rests.
  void Settle() {
    plat::ScriptMouseMove(Next(), 600, 440);
    Frame();
    SettleCamera();
  }

  // The screen point the camera of the last drawn frame shows the bolt at.
  TPoint OnScreen(const TVector3& bolt) {
    TScreenProjector projector;
    projector.Setup(View().camera, &Ratchet().area);
    TVector3 shown;
    projector.Project(shown, bolt);
    return TPoint(int(std::lround(shown.x)), int(std::lround(shown.y)));
  }
  static bool Inside(TPoint p) { return p.x >= 6 && p.x < 384 && p.y >= 86 && p.y < 341; }

  bool CubeIs(int i, const TVector3& colour) {
    return Ratchet().boltCubes[unsigned(i)]->mesh->polygons[0].material->color.DistanceTo(colour) < 0.001f;
  }
  bool DrawnBright(int i) {
    const TFlare& arrow = Ratchet().arrows->flares[i];
    return arrow.size > 0.0f && arrow.material->texture == Ratchet().arrowTexture.get();
  }

  // The bolts of the part shown as at the start of the work in the mode,
  // the camera on the part as the ratchet puts it, turned by the angles.
  void ShowWork(TPart* part, int mode, float turnYaw, float turnPitch) {
    TAirRatchet& ratchet = Ratchet();
    ratchet.currentPart = part;
    ratchet.mode = mode;
    ratchet.ShowBolts(part);
    if (part->partData->region != 1) View().FocusOnPart(part);
    View().targetAngles.y += turnYaw;
    View().targetAngles.x = std::clamp(View().targetAngles.x + turnPitch, CarViewMinPitch, CarViewMaxPitch);
    View().FitCamera();
    Settle();
  }
  void EndWork() {
    TAirRatchet& ratchet = Ratchet();
    ratchet.HideBolts();
    ratchet.mode = TAirRatchet::kIdle;
    View().focusNode = nullptr;
    CurrentMechanic->ShowCurrentCar();
    View().targetAngles.Set(1.5707964f, 0.0f, 0.0f);
    View().FitCamera();
  }
};

TEST_P(BoltSightTest, EveryBrightArrowIsABoltAClickWorksAndEveryHiddenBoltIsDimmed) {
  TAuto* car = EnterRegion(GetParam(), 1);
  const TVector3 in(1.0f, 1.0f, 1.0f), out(0.0f, 0.0f, 0.0f);
  struct Turn {
    float yaw, pitch;
    int mode;
  };
  const Turn kTurns[] = {{0.0f, 0.0f, TAirRatchet::kRemoving},
                         {2.2f, -0.5f, TAirRatchet::kAttaching},
                         {-1.3f, 0.6f, TAirRatchet::kRemoving}};
  int bright = 0, dimmed = 0, parts = 0;
  for (int region = 1; region <= 3; ++region) {
    SelectView(region, true);
    Settle();
    std::vector<TPart*> worked;
    for (TPart* part : car->parts)
      if (part && part->partData->region == region && TAirRatchet::ShownBolts(part) > 0)
        worked.push_back(part);
    for (TPart* part : worked) {
      SCOPED_TRACE(part->partData->name.GetText());
      ++parts;
      for (const Turn& turn : kTurns) {
        SCOPED_TRACE("turned " + std::to_string(turn.yaw) + ", " + std::to_string(turn.pitch));
        const bool removing = turn.mode == TAirRatchet::kRemoving;
        ShowWork(part, turn.mode, turn.yaw, turn.pitch);
        // One bolt more than shown is left: the work never ends, and the
        // part stays where it is whatever the car's rules say.
        const int shown = Ratchet().boltsLeft;
        Ratchet().boltsLeft = shown + 1;
        for (int i = 0; i < shown; ++i) {
          SCOPED_TRACE("bolt " + std::to_string(i));
          const TPoint ring = OnScreen(Ratchet().boltCubes[unsigned(i)]->position);
          if (!Inside(ring)) continue;
          const bool lit = DrawnBright(i);
          Click(ring.x, ring.y);
          if (lit) {
            ++bright;
            EXPECT_TRUE(CubeIs(i, removing ? out : in)) << "a bright arrow at " << ring.x << "," << ring.y
                                                        << " that a click on its ring does not reach";
          } else {
            ++dimmed;
            EXPECT_TRUE(CubeIs(i, removing ? in : out))
                << "a dimmed arrow worked at " << ring.x << "," << ring.y;
          }
          Ratchet().ShowBolts(part);
          Ratchet().boltsLeft = shown + 1;
        }
        EndWork();
      }
    }
  }
  EXPECT_GE(parts, 10);
  EXPECT_GT(bright, 3 * parts) << "most bolts are seen";
  EXPECT_GT(dimmed, 0) << "some view hides a bolt";
}

INSTANTIATE_TEST_SUITE_P(BothSampleCars, BoltSightTest, testing::Values(kMustang, kCab),
                         [](const testing::TestParamInfo<int>& info) {
                           return info.param == kMustang ? std::string("Mustang") : std::string("Cab");
                         });

}  // namespace
