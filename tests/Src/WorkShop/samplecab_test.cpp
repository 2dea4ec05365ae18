// The sample data's cab in the workshop, worked with the air ratchet as a
// player works it: the parts of the tyres job and the front-end job come
// off the car the way their job texts tell. The opening views look at the
// cab's right side, so a left part and its bolts are reached by turning the
// car round, as a player does.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Src/Job/globjob.h"
#include "Src/Job/job.h"
#include "Src/Job/jobmoney.h"
#include "Src/WorkShop/viewselect.h"
#include "Src/WorkShop/samplecar_fixture.h"
#include "Src/meshutil.h"
#include "Src/part.h"
#include "Src/partcheck.h"
#include "Src/partdata.h"
#include "Src/partsbank.h"
#include "tools/sampledata/cars.h"

namespace {

class SampleCabTest : public SampleCarTest {
 protected:
  void SetUp() override {
    SampleCarTest::SetUp();
    if (HasFatalFailure()) return;
    model = FindAutoData(sampledata::kCabModel, true);
    ASSERT_NE(model, nullptr);
  }

  // The job car goes with its job, after the workshop that shows it.
  void TearDown() override {
    delete WorkShop;
    WorkShop = nullptr;
    if (mechanic) {
      mechanic->currentJob = nullptr;
      mechanic->currentCar = nullptr;
    }
    DeleteAllJobs();
    SampleCarTest::TearDown();
  }

  // A new cab with every part, in the workshop, in the region.
  TAuto* EnterRegion(int region) { return SampleCarTest::EnterRegion(sampledata::kCabModel, region); }

  // The sample job with the id under way, its car in the workshop.
  TAuto* BeginSampleJob(int id, int region) {
    std::filesystem::copy(
        std::string(SAMPLE_DATA_FOLDER) + "/Jobs", "Data/Jobs",
        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    std::filesystem::create_directories("Data/Mechanics");
    LoadAllJobs();
    TJob* job = FindJob(id);
    EXPECT_NE(job, nullptr);
    if (!job) return nullptr;
    mechanic = std::make_unique<TQuietMechanic>(1);
    mechanic->autoJobRequest = false;
    CurrentMechanic = mechanic.get();
    int aside = 0;
    EXPECT_TRUE(BeginJob(*mechanic, *job, aside));
    WorkShop->SetActive();
    SelectView(region, true);
    SettleCamera();
    return mechanic->currentCar;
  }

  TPart* Installed(const char* name) {
    for (TPart* part : CurrentMechanic->currentCar->parts)
      if (part && part->partData && std::string(part->partData->name.GetText()) == name) return part;
    return nullptr;
  }

  // A point of the car view where the ratchet's hover finds the part;
  // (-1, -1) when there is none.
  TPoint PointOnPart(TPart* part) {
    TAirRatchet& ratchet = WorkShop->airRatchet;
    TCarView& view = WorkShop->carView;
    for (int y = 90; y < 340; y += 3)
      for (int x = 8; x < 383; x += 3)
        if (PartUnderCursor(ratchet.area, &view.scene, view.camera, TPoint(x, y),
                            CurrentMechanic->currentCar->parts) == part)
          return TPoint(x, y);
    return TPoint(-1, -1);
  }

  // A point at which a click works bolt cube i; (-1, -1) when none.
  TPoint PointOnBolt(int i) {
    TAirRatchet& ratchet = WorkShop->airRatchet;
    for (int y = 90; y < 340; y += 2)
      for (int x = 8; x < 383; x += 2)
        if (ratchet.ClickedBolt(TPoint(x, y)) == i) return TPoint(x, y);
    return TPoint(-1, -1);
  }

  // Turns the car with the right button held, as a player looks around it.
  void Orbit(int dx, int dy) {
    const TPoint middle(195, 213);
    plat::ScriptMouseMove(Next(), middle.x, middle.y);
    Frame();
    plat::ScriptButtonDown(Next(), plat::MouseRight);
    Frame();
    plat::ScriptMouseMove(Next(), middle.x + dx, middle.y + dy);
    Frame();
    plat::ScriptButtonUp(Next(), plat::MouseRight);
    Frame();
    SettleCamera();
  }

  // A point on the part, turning the car round for a part out of sight.
  TPoint LookForPart(TPart* part) {
    TPoint at = PointOnPart(part);
    for (int turn = 0; turn < 24 && at == TPoint(-1, -1); ++turn) {
      Orbit(26, turn % 8 == 7 ? 15 : 0);
      at = PointOnPart(part);
    }
    return at;
  }

  // Works every bolt the ratchet shows, one click each, turning the car
  // round and up and down for a bolt out of sight; false when some bolt
  // showed from no side.
  bool WorkEveryBolt() {
    TAirRatchet& ratchet = WorkShop->airRatchet;
    const int shown = ratchet.boltsLeft;
    for (int i = 0; i < shown; ++i) {
      TPoint at = PointOnBolt(i);
      for (int turn = 0; turn < 24 && at == TPoint(-1, -1); ++turn) {
        Orbit(26, turn % 8 == 7 ? 15 : 0);
        at = PointOnBolt(i);
      }
      if (at == TPoint(-1, -1)) return false;
      ClickAt(at);
    }
    return true;
  }

  // The hover follows the pointer for a frame before the button goes down.
  void ClickAt(TPoint p) {
    plat::ScriptMouseMove(Next(), p.x, p.y);
    Frame();
    Frame();
    plat::ScriptButtonDown(Next(), plat::MouseLeft);
    Frame();
    plat::ScriptButtonUp(Next(), plat::MouseLeft);
    Frame();
  }
};

TEST_F(SampleCabTest, InTheTyresJobTheRearLeftWheelComesOffAfterItsTyre) {
  ASSERT_NE(BeginSampleJob(2, 3), nullptr);
  TPart* tyre = Installed("Rear left tyre");
  TPart* wheel = Installed("Rear left wheel");
  ASSERT_NE(tyre, nullptr);
  ASSERT_NE(wheel, nullptr);
  auto* quiet = static_cast<TQuietMechanic*>(CurrentMechanic);
  // With its tyre on, the wheel refuses and the message names the tyre.
  const TPoint onWheelFirst = PointOnPart(wheel);
  ASSERT_NE(onWheelFirst, TPoint(-1, -1));
  ClickAt(onWheelFirst);
  ASSERT_EQ(quiet->titles, std::vector<std::string>{"Assembly Error!"});
  EXPECT_EQ(CurrentMechanic->partCheck.code, kCheckHasDependants);
  EXPECT_EQ(CurrentMechanic->partCheck.ids[0], tyre->partData->id);
  EXPECT_EQ(WorkShop->airRatchet.mode, TAirRatchet::kIdle);
  quiet->titles.clear();
  // The tyre has no bolts: one click takes it off.
  const TPoint onTyre = PointOnPart(tyre);
  ASSERT_NE(onTyre, TPoint(-1, -1));
  ClickAt(onTyre);
  SettleCamera();
  EXPECT_EQ(Installed("Rear left tyre"), nullptr);
  const TPoint onWheel = PointOnPart(wheel);
  ASSERT_NE(onWheel, TPoint(-1, -1));
  ClickAt(onWheel);
  EXPECT_TRUE(quiet->titles.empty());
  EXPECT_EQ(WorkShop->airRatchet.mode, TAirRatchet::kRemoving);
  EXPECT_EQ(WorkShop->airRatchet.currentPart, wheel);
  SettleCamera();
  EXPECT_TRUE(WorkEveryBolt());
  EXPECT_EQ(Installed("Rear left wheel"), nullptr);
}

TEST_F(SampleCabTest, TheLeftHeadlightComesOffAndGoesBackOnBoltByBolt) {
  EnterRegion(2);
  TPart* lamp = Installed("Left headlight");
  ASSERT_NE(lamp, nullptr);
  const TPoint onLamp = LookForPart(lamp);
  ASSERT_NE(onLamp, TPoint(-1, -1));
  ClickAt(onLamp);
  ASSERT_EQ(WorkShop->airRatchet.mode, TAirRatchet::kRemoving);
  SettleCamera();
  EXPECT_TRUE(WorkEveryBolt());
  EXPECT_EQ(Installed("Left headlight"), nullptr);
  ASSERT_TRUE(CurrentMechanic->currentPartsBank->IsInBin(lamp));
  WorkShop->airRatchet.StartAttach(lamp);
  ASSERT_EQ(WorkShop->airRatchet.mode, TAirRatchet::kAttaching);
  SettleCamera();
  EXPECT_TRUE(WorkEveryBolt());
  EXPECT_EQ(Installed("Left headlight"), lamp);
}

TEST_F(SampleCabTest, InTheFrontEndJobANewLeftHeadlightGoesOnBoltByBolt) {
  ASSERT_NE(BeginSampleJob(1, 2), nullptr);
  ASSERT_EQ(Installed("Left headlight"), nullptr);
  const TPartData* type = nullptr;
  for (TPartData* each : model->partTypes)
    if (std::string(each->name.GetText()) == "Left headlight") type = each;
  ASSERT_NE(type, nullptr);
  auto* lamp = new TPart(sampledata::kCabModel, type->id, 3);
  CurrentMechanic->currentPartsBank->binParts.Add(lamp);
  WorkShop->airRatchet.StartAttach(lamp);
  ASSERT_EQ(WorkShop->airRatchet.mode, TAirRatchet::kAttaching);
  SettleCamera();
  EXPECT_TRUE(WorkEveryBolt());
  EXPECT_EQ(Installed("Left headlight"), lamp);
}

}  // namespace
