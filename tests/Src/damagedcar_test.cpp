// A car file that cannot be read, in a copy of the build's sample data: the
// start-up names it, and no car of its model is ever made: not at the
// auction, not for a job, not into a profile, which therefore loads again
// once the file is back.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Src/Auction/auction.h"
#include "Src/Job/globjob.h"
#include "Src/Job/job.h"
#include "Src/auto.h"
#include "Src/autodata.h"
#include "Src/globauto.h"
#include "Src/log_capture.h"
#include "Src/mechanic_fixture.h"
#include "Src/sounddevice.h"
#include "Src/startup_fixture.h"
#include "platform/random.h"

namespace {

namespace fs = std::filesystem;

// The sample data's models and its tutorial job, on the Mustang.
constexpr int kMustang = 1;
constexpr int kCab = 2;
constexpr int kTutorialJob = 0;
// What the sign-in screen gives a new mechanic.
constexpr int kNewMechanicSkill = 4;
constexpr float kNewMechanicCash = 5000.0f;

constexpr const char* kMustangFile = "Data/Cars/mustang.car";
constexpr const char* kCabFile = "Data/Cars/cab.car";

int CountLines(const std::string& text) {
  int n = 0;
  for (const std::string& line : TLogCapture::Lines()) n += line.find(text) != std::string::npos;
  return n;
}

class DamagedCarFile : public testing::Test {
 protected:
  void SetUp() override {
    ResetGameGlobals();
    SoundDevice.Release();
    SoundQuality = 0;
    CopySampleData();
    intactMustang = ReadWholeFile(kMustangFile);
    ASSERT_GT(intactMustang.size(), 100u);
  }
  void TearDown() override {
    for (std::unique_ptr<TTestMechanic>* mechanic : {&player, &reloaded})
      if (*mechanic) (*mechanic)->Clear();
    CurrentMechanic = nullptr;
    DeleteAllJobs();
    DeleteAllAutoData();
    Resourcer.UnrefAll();
    Resourcer.DetachUnused();
    SoundDevice.Release();
    SoundQuality = 3;
  }

  // The start-up's loading of the car models and the jobs, afresh.
  static void Start() {
    DeleteAllJobs();
    DeleteAllAutoData();
    TLogCapture::Lines().clear();
    InitAllAutoData();
    LoadAllJobs();
  }
  static void CutFile(const char* path, std::size_t size) { fs::resize_file(path, size); }
  void RepairMustang() const { WriteWholeFile(kMustangFile, intactMustang); }

  // A new mechanic as the sign-in screen makes one, signed in.
  TTestMechanic& SignUp(int id = 1) {
    player = std::make_unique<TTestMechanic>("Ann", id, kNewMechanicCash, kNewMechanicSkill);
    CurrentMechanic = player.get();
    return *player;
  }

  TGameFolder folder;
  TLogCapture log;
  std::string intactMustang;
  std::unique_ptr<TTestMechanic> player;
  std::unique_ptr<TTestMechanic> reloaded;
  TAuction auction;
};

// However the Mustang's file is damaged, one line names it, and only the
// Cab is left to be drawn or found.
TEST_F(DamagedCarFile, TheStartUpNamesTheFileAndOnlyTheOtherModelIsUsed) {
  struct Case {
    const char* what;
    void (*damage)();
  };
  const Case cases[] = {
      {"cut to 100 bytes", [] { CutFile(kMustangFile, 100); }},
      {"cut to nothing", [] { CutFile(kMustangFile, 0); }},
      {"cut short by one byte", [] { CutFile(kMustangFile, fs::file_size(kMustangFile) - 1); }},
      {"missing", [] { fs::remove(kMustangFile); }},
      {"not a car file", [] { WriteWholeFile(kMustangFile, "not a tagged file at all"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RepairMustang();
    c.damage();
    Start();
    EXPECT_EQ(CountLines("Couldn't read car file \"Data\\Cars\\mustang.car\""), 1);
    EXPECT_EQ(CountLines("Couldn't read car file"), 1);
    EXPECT_EQ(FindAutoData(kMustang, true), nullptr);
    // A model that was never read would have the number 0.
    EXPECT_EQ(FindAutoData(0, true), nullptr);
    const TAutoData* cab = FindAutoData(kCab, true);
    ASSERT_NE(cab, nullptr);
    EXPECT_GT(cab->partTypes.GetCount(), 0u);
    plat::SeedRandom(3);
    for (int i = 0; i < 200; ++i) ASSERT_EQ(GetRandomModelNumber(), kCab) << "draw " << i;
  }
  // Intact, both models are drawn and nothing is named.
  RepairMustang();
  Start();
  EXPECT_EQ(CountLines("Couldn't read car file"), 0);
  int mustangs = 0;
  for (int i = 0; i < 200; ++i) mustangs += GetRandomModelNumber() == kMustang;
  EXPECT_GT(mustangs, 0);
  EXPECT_LT(mustangs, 200);
}

// Every car the auction brings is a Cab with its parts, for a player and
// for a developer, who takes the first draw.
TEST_F(DamagedCarFile, ManyAuctionDrawsBringOnlyCarsThatLoad) {
  CutFile(kMustangFile, 100);
  Start();
  for (const int id : {1, FirstDeveloperMechanicId}) {
    SCOPED_TRACE(id);
    SignUp(id);
    for (int i = 0; i < 300; ++i) {
      std::unique_ptr<TAuto> car(auction.NewRandomCar());
      ASSERT_NE(car, nullptr) << "draw " << i;
      ASSERT_EQ(car->model->modelNumber, kCab) << "draw " << i;
      ASSERT_GT(car->parts.GetCount(), 0u) << "draw " << i;
    }
  }
}

// With no car file left the auction has no car and no job is offered; each
// job passed over is named in the log.
TEST_F(DamagedCarFile, WithEveryCarFileDamagedNoCarIsMadeAndNoJobOffered) {
  CutFile(kMustangFile, 100);
  CutFile(kCabFile, 100);
  Start();
  EXPECT_EQ(CountLines("Couldn't read car file"), 2);
  for (const int id : {1, FirstDeveloperMechanicId}) {
    SCOPED_TRACE(id);
    TTestMechanic& mechanic = SignUp(id);
    EXPECT_EQ(auction.NewRandomCar(), nullptr);
    EXPECT_EQ(ChooseNextJob(mechanic), nullptr);
  }
  EXPECT_EQ(FindJob(kTutorialJob), nullptr);
  for (const TJob* job : AllJobs)
    EXPECT_GT(CountLines("Job " + std::to_string(job->id) + " not offered: its car model " +
                         std::to_string(job->modelNumber) + " cannot be loaded"),
              0)
        << job->id;
}

// The tutorial waits for its Mustang, and the log says why; the Cab's jobs
// are offered meanwhile. With the file back the tutorial comes first again.
TEST_F(DamagedCarFile, TheTutorialJobIsNotOfferedWithoutItsCarAndTheLogSaysWhy) {
  CutFile(kMustangFile, 100);
  Start();
  TTestMechanic& mechanic = SignUp();
  TJob* job = ChooseNextJob(mechanic);
  ASSERT_NE(job, nullptr);
  EXPECT_NE(job->id, kTutorialJob);
  EXPECT_EQ(job->modelNumber, kCab);
  EXPECT_EQ(CountLines("Job 0 not offered: its car model 1 cannot be loaded"), 1);
  EXPECT_EQ(FindJob(kTutorialJob), nullptr);
  EXPECT_EQ(CountLines("Job 0 not offered: its car model 1 cannot be loaded"), 2);
  // The job's car is a whole Cab.
  job->CreateCar();
  ASSERT_NE(job->car, nullptr);
  EXPECT_EQ(job->car->model->modelNumber, kCab);
  EXPECT_GT(job->car->parts.GetCount(), 0u);
  job->FreeCar();

  RepairMustang();
  Start();
  TJob* tutorial = ChooseNextJob(SignUp());
  ASSERT_NE(tutorial, nullptr);
  EXPECT_EQ(tutorial->id, kTutorialJob);
  EXPECT_EQ(CountLines("not offered"), 0);
}

// Cars bought while the Mustang's file was damaged are all Cabs; the profile
// saved then loads, whole, after the file is put back.
TEST_F(DamagedCarFile, AProfileSavedMeanwhileLoadsOnceTheFileIsBack) {
  CutFile(kMustangFile, 100);
  Start();
  TTestMechanic& mechanic = SignUp();
  for (int i = 0; i < 6; ++i) mechanic.BuyCar(auction.NewRandomCar(), 100);
  ASSERT_EQ(mechanic.CarCount(), 6);
  std::vector<unsigned int> partCounts;
  for (const TAuto* car : mechanic.cars) {
    ASSERT_EQ(car->model->modelNumber, kCab);
    partCounts.push_back(car->parts.GetCount());
  }
  ASSERT_TRUE(mechanic.Save());
  mechanic.Clear();

  RepairMustang();
  Start();
  reloaded = std::make_unique<TTestMechanic>();
  reloaded->id = 1;
  ASSERT_TRUE(reloaded->Load());
  ASSERT_EQ(reloaded->CarCount(), 6);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(reloaded->cars[i]->model->modelNumber, kCab) << i;
    EXPECT_EQ(reloaded->cars[i]->parts.GetCount(), partCounts[static_cast<std::size_t>(i)]) << i;
  }
  EXPECT_EQ(reloaded->currentCar, reloaded->cars[5]);
  // And the Mustang is bought again.
  CurrentMechanic = reloaded.get();
  bool mustang = false;
  for (int i = 0; i < 100 && !mustang; ++i) {
    std::unique_ptr<TAuto> car(auction.NewRandomCar());
    mustang = car->model->modelNumber == kMustang && car->parts.GetCount() > 0;
  }
  EXPECT_TRUE(mustang);
}

}  // namespace
