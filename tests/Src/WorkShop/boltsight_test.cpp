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
#include "common/sample_models.h"
#include "engine/material.h"
#include "engine/spriteset.h"
#include "tools/sampledata/cars.h"
#include "tools/sampledata/toolart.h"

namespace {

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
  // The on-screen radius of a bolt's ring on the last drawn frame.
  float RingRadius(const TVector3& bolt) {
    const TMatrix4& eye = View().camera->worldMatrix;
    const float depth = (bolt - TVector3(eye[3])).Dot(TVector3(eye[2]));
    return BoltArrowSize * CarViewFocal * float(Ratchet().area.height) * 0.5f / depth;
  }

  // The on-screen radius of the ring drawn round a bolt: the flare's
  // picture is twice the radius above wide.
  float RingOuterRadius(const TVector3& bolt) {
    return RingRadius(bolt) * sampledata::kBoltRingRadius / (sampledata::kBoltArrowSize / 2.0f);
  }

  // Takes off, those before it first, every part the car's rules want off
  // before this one can come off; gives them in the order they came off.
  std::vector<TPart*> ClearWayTo(TAuto* car, TPart* part) {
    std::vector<TPart*> off;
    TPartCheck check;
    while (!car->CanRemove(*part, check)) {
      TPart* blocking = car->FindPart(check.ids[0]);
      if (!blocking) blocking = car->FindConflictingPart(check.ids[0]);
      if (!blocking) {
        ADD_FAILURE() << "nothing to take off before " << part->partData->name.GetText();
        break;
      }
      for (TPart* each : ClearWayTo(car, blocking)) off.push_back(each);
      EXPECT_TRUE(CurrentMechanic->RemovePart(blocking));
      off.push_back(blocking);
    }
    CurrentMechanic->ShowCurrentCar();
    View().sceneChanged = true;
    return off;
  }
  void PutBack(const std::vector<TPart*>& off) {
    for (auto each = off.rbegin(); each != off.rend(); ++each)
      EXPECT_TRUE(CurrentMechanic->AttachPart(*each));
    CurrentMechanic->ShowCurrentCar();
    View().sceneChanged = true;
  }

  // Every part of the car with bolts, by region.
  static std::vector<TPart*> WorkedParts(TAuto* car, int region) {
    std::vector<TPart*> worked;
    for (TPart* part : car->parts)
      if (part && part->partData->region == region && TAirRatchet::ShownBolts(part) > 0)
        worked.push_back(part);
    return worked;
  }

  std::vector<bool> ReachedBolts(TAuto* car, TPart* part);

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

// The views a player reaches while working a part: the region's camera
// (zoomed onto the part outside region 1) turned all round and up and down,
// with the parts off that must come off before it. Whether each bolt of the
// part shows its ring bright and on screen from one of them at least.
std::vector<bool> BoltSightTest::ReachedBolts(TAuto* car, TPart* part) {
  const int region = part->partData->region;
  SelectView(region, true);
  Settle();
  const std::vector<TPart*> off = ClearWayTo(car, part);
  Ratchet().currentPart = part;
  Ratchet().mode = TAirRatchet::kRemoving;
  const int shown = Ratchet().ShowBolts(part);
  std::vector<bool> reached(std::size_t(shown), false);
  auto all = [&] { return std::find(reached.begin(), reached.end(), false) == reached.end(); };
  for (float pitch : {1.5707964f, CarViewMinPitch, 1.0f, 2.1f, CarViewMaxPitch}) {
    for (int turn = 0; turn < 12 && !all(); ++turn) {
      View().targetAngles.Set(pitch, float(turn) * 0.5235988f, 0.0f);
      if (region == 1) {
        View().FitCamera();
      } else {
        View().FocusOnPart(part);
      }
      DrawArrived();
      for (int i = 0; i < shown; ++i)
        if (DrawnBright(i) && Inside(OnScreen(Ratchet().boltCubes[unsigned(i)]->position)))
          reached[std::size_t(i)] = true;
    }
  }
  EndWork();
  PutBack(off);
  return reached;
}

// Every bolt of every part can be undone from some view, or a job with
// that part could never be finished.
TEST_P(BoltSightTest, EveryBoltIsBrightOnScreenFromAViewThePlayerReaches) {
  TAuto* car = EnterRegion(GetParam(), 1);
  int bolts = 0;
  for (int region = 1; region <= 3; ++region) {
    for (TPart* part : WorkedParts(car, region)) {
      SCOPED_TRACE(part->partData->name.GetText());
      const std::vector<bool> reached = ReachedBolts(car, part);
      bolts += int(reached.size());
      for (std::size_t i = 0; i < reached.size(); ++i)
        EXPECT_TRUE(reached[i]) << "bolt " << i << " is never reached";
    }
  }
  EXPECT_GE(bolts, 40);
}

// The search above finds a bolt no view reaches: one buried in the middle
// of its part, with the other bolts of the part still reached.
TEST_P(BoltSightTest, ABoltBuriedInItsPartIsReachedFromNoView) {
  TAuto* car = EnterRegion(GetParam(), 1);
  TPart* part = WorkedParts(car, 1).front();
  ASSERT_GE(TAirRatchet::ShownBolts(part), 2);
  TBounds bounds;
  ComputeTreeBounds(bounds, part->meshNode);
  const TVector3 middle = (bounds.min + bounds.max) * 0.5f - part->meshNode->position;
  *part->partData->bolts[0] = middle;
  const std::vector<bool> reached = ReachedBolts(car, part);
  EXPECT_FALSE(reached[0]) << part->partData->name.GetText();
  EXPECT_TRUE(reached[1]);
}

// What the camera sees of the bolts is found once and stands while nothing
// changes: the frames of the work with the pointer moving over the car pick
// nothing. It is found again when the camera turns, when the car shows other
// meshes and when the bolts move, and the arrows then show what a fresh look
// sees.
TEST_P(BoltSightTest, TheSightIsFoundAgainOnlyWhenTheViewChanges) {
  TAuto* car = EnterRegion(GetParam(), 1);
  const std::vector<TPart*> worked = WorkedParts(car, 1);
  ASSERT_GE(worked.size(), 2u);
  ShowWork(worked[0], TAirRatchet::kRemoving, 0.0f, 0.0f);
  const TBoltSight& sight = Ratchet().sight;
  auto expectFresh = [&](const char* when) {
    SCOPED_TRACE(when);
    TBoltSight fresh;
    int bright = 0;
    for (int i = 0; i < Ratchet().arrows->count; ++i) {
      const bool seen =
          fresh.Sees(View().scene, *View().camera, Ratchet().boltCubes, Ratchet().boltCubes[unsigned(i)]);
      EXPECT_EQ(DrawnBright(i), seen) << "bolt " << i;
      bright += seen;
    }
    return bright;
  };
  expectFresh("at rest");

  int picks = sight.PickCount();
  for (int step = 0; step < 8; ++step) {
    plat::ScriptMouseMove(Next(), 60 + 40 * step, 120 + 25 * step);
    Frame();
  }
  EXPECT_TRUE(View().pointerInside);
  EXPECT_EQ(sight.PickCount(), picks) << "frames at rest picked the scene";

  View().targetAngles.y += 2.0f;
  View().FitCamera();
  Settle();
  EXPECT_GT(sight.PickCount(), picks) << "turned";
  const int brightTurned = expectFresh("turned");

  picks = sight.PickCount();
  for (TMeshNode* node : car->model->mainMeshes)
    if (node) node->Hide();
  View().SetDirty(true);
  Frame();
  EXPECT_GT(sight.PickCount(), picks) << "the car's meshes hidden";
  EXPECT_GT(expectFresh("the car's meshes hidden"), brightTurned) << "bolts the car hid are seen";

  picks = sight.PickCount();
  CurrentMechanic->ShowCurrentCar();
  Ratchet().ShowBolts(worked[1]);
  View().SetDirty(true);
  Frame();
  EXPECT_GT(sight.PickCount(), picks) << "the bolts of another part";
  expectFresh("the bolts of another part");
  EndWork();
}

// The engine view does not zoom onto a part. The first job sends a new
// player there for the starter motor, before any tip about turning the
// view: from the region's camera the rings of its bolts stand apart, so
// that the player sees two bolts and can aim at each.
using FirstJobBoltSightTest = BoltSightTest;
TEST_F(FirstJobBoltSightTest, InTheEngineViewTheMustangsStarterRingsStandApart) {
  TAuto* car = EnterRegion(sampledata::kMustangModel, 1);
  TPart* starter = nullptr;
  for (TPart* part : WorkedParts(car, 1))
    if (part->partData->name == "Starter motor") starter = part;
  ASSERT_NE(starter, nullptr);
  ShowWork(starter, TAirRatchet::kRemoving, 0.0f, 0.0f);
  ASSERT_EQ(Ratchet().boltsLeft, 2);
  ASSERT_TRUE(DrawnBright(0) && DrawnBright(1));
  const TVector3& a = Ratchet().boltCubes[0]->position;
  const TVector3& b = Ratchet().boltCubes[1]->position;
  const TPoint pa = OnScreen(a), pb = OnScreen(b);
  EXPECT_TRUE(Inside(pa) && Inside(pb));
  EXPECT_GE(std::hypot(float(pa.x - pb.x), float(pa.y - pb.y)),
            RingOuterRadius(a) + RingOuterRadius(b) - 1.0f)
      << "the rings at " << pa.x << "," << pa.y << " and " << pb.x << "," << pb.y << " overlap";
  EndWork();
}

// The zoom onto a part outside region 1 shows the part with every ring of
// its bolts whole inside the car view, and keeps them there while the
// player turns the camera round the part.
TEST_P(BoltSightTest, TheZoomShowsEveryRingOfThePartWhole) {
  TAuto* car = EnterRegion(GetParam(), 2);
  int parts = 0;
  for (int region = 2; region <= 3; ++region) {
    SelectView(region, true);
    Settle();
    for (TPart* part : WorkedParts(car, region)) {
      SCOPED_TRACE(part->partData->name.GetText());
      const std::vector<TPart*> off = ClearWayTo(car, part);
      Ratchet().StartRemoval(part);
      ASSERT_EQ(Ratchet().mode, TAirRatchet::kRemoving);
      ++parts;
      for (float turn : {0.0f, 1.6f, -2.5f}) {
        SCOPED_TRACE("turned " + std::to_string(turn));
        View().targetAngles.y += turn;
        View().FitCamera();
        Settle();
        for (int i = 0; i < Ratchet().arrows->count; ++i) {
          const TVector3& bolt = Ratchet().boltCubes[unsigned(i)]->position;
          const TPoint centre = OnScreen(bolt);
          const int r = int(std::ceil(RingRadius(bolt)));
          EXPECT_TRUE(Inside(centre))
              << "bolt " << i << "'s ring is centred off screen at " << centre.x << "," << centre.y;
          EXPECT_TRUE(Inside(TPoint(centre.x - r, centre.y - r)) &&
                      Inside(TPoint(centre.x + r, centre.y + r)))
              << "bolt " << i << "'s ring of radius " << r << " at " << centre.x << "," << centre.y
              << " reaches past the view's edge";
        }
      }
      Ratchet().Cancel();
      PutBack(off);
    }
  }
  EXPECT_GE(parts, 8);
}

INSTANTIATE_TEST_SUITE_P(BothSampleCars, BoltSightTest,
                         testing::Values(sampledata::kMustangModel, sampledata::kCabModel), SampleModelName);

}  // namespace
