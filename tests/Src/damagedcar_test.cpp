// A car file that cannot be read, in a copy of the build's sample data, in
// every way the shared table damages one: the start-up names it, and no car
// of its model is ever made: not at the auction, not for a job, not into a
// profile, which therefore loads again once the file is back. A profile
// that holds what cannot be loaded is refused, with what is missing named,
// and left as it is.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Src/Auction/auction.h"
#include "Src/Job/globjob.h"
#include "Src/Job/job.h"
#include "Src/auto.h"
#include "Src/autodata.h"
#include "Src/damaged_sample_fixture.h"
#include "Src/globauto.h"
#include "Src/log_capture.h"
#include "Src/mechanic_fixture.h"
#include "Src/mechcheck.h"
#include "Src/partsbank.h"
#include "Src/sounddevice.h"
#include "Src/startup_fixture.h"
#include "platform/random.h"
#include "tools/sampledata/cars.h"

namespace {

namespace fs = std::filesystem;

// What the sign-in screen gives a new mechanic.
constexpr int kNewMechanicSkill = 4;
constexpr float kNewMechanicCash = 5000.0f;

constexpr const char* kMustangFile = "Data/Cars/mustang.car";
constexpr const char* kCabCarFile = "Data/Cars/cab.car";

class DamagedCarFile : public DamagedSampleFiles {
 protected:
  DamagedCarFile() : DamagedSampleFiles(kMustangFile, kCabCarFile) {}

  void TearDown() override {
    for (std::unique_ptr<TTestMechanic>* mechanic : {&player, &reloaded})
      if (*mechanic) (*mechanic)->Clear();
    CurrentMechanic = nullptr;
    DamagedSampleFiles::TearDown();
  }

  // The start-up's loading, afresh. The mechanics made before go first:
  // their cars are of the models let go.
  void Start() {
    for (std::unique_ptr<TTestMechanic>* mechanic : {&player, &reloaded}) {
      if (*mechanic) (*mechanic)->Clear();
      mechanic->reset();
    }
    CurrentMechanic = nullptr;
    LoadModelsAndJobs();
  }

  // A new mechanic as the sign-in screen makes one, signed in.
  TTestMechanic& SignUp(int id = 1) {
    player = std::make_unique<TTestMechanic>("Ann", id, kNewMechanicCash, kNewMechanicSkill);
    CurrentMechanic = player.get();
    return *player;
  }

  std::unique_ptr<TDataFileUnderTest>& mustang = files[0];
  std::unique_ptr<TDataFileUnderTest>& cab = files[1];
  std::unique_ptr<TTestMechanic> player;
  std::unique_ptr<TTestMechanic> reloaded;
  TAuction auction;
};

// However the Mustang's file is damaged, one line names it, and only the
// Cab is left to be drawn or found.
TEST_F(DamagedCarFile, TheStartUpNamesTheFileAndOnlyTheOtherModelIsUsed) {
  for (const TDataFileDamage& damage : DataFileDamages) {
    SCOPED_TRACE(damage.what);
    mustang->Damage(damage);
    Start();
    EXPECT_EQ(CountLines(TLogCapture::Lines(), "Couldn't read car file \"Data\\Cars\\mustang.car\""), 1);
    EXPECT_EQ(CountLines(TLogCapture::Lines(), "Couldn't read car file"), 1);
    EXPECT_EQ(FindAutoData(sampledata::kMustangModel, true), nullptr);
    // A model that was never read would have the number 0.
    EXPECT_EQ(FindAutoData(0, true), nullptr);
    const TAutoData* cabModel = FindAutoData(sampledata::kCabModel, true);
    ASSERT_NE(cabModel, nullptr);
    EXPECT_GT(cabModel->partTypes.GetCount(), 0u);
    EXPECT_EQ(UnusableCarFiles(), "Data\\Cars\\mustang.car");
    plat::SeedRandom(3);
    for (int i = 0; i < 200; ++i) ASSERT_EQ(GetRandomModelNumber(), sampledata::kCabModel) << "draw " << i;
  }
  // Intact, both models are drawn and nothing is named.
  mustang->Mend();
  Start();
  EXPECT_EQ(CountLines(TLogCapture::Lines(), "Couldn't read car file"), 0);
  EXPECT_EQ(UnusableCarFiles(), "");
  int mustangs = 0;
  for (int i = 0; i < 200; ++i) mustangs += GetRandomModelNumber() == sampledata::kMustangModel;
  EXPECT_GT(mustangs, 0);
  EXPECT_LT(mustangs, 200);
}

// Every car the auction brings is a Cab with its parts, for a player and
// for a developer, who takes the first draw.
TEST_F(DamagedCarFile, ManyAuctionDrawsBringOnlyCarsThatLoad) {
  for (const TDataFileDamage& damage : DataFileDamages) {
    SCOPED_TRACE(damage.what);
    mustang->Damage(damage);
    Start();
    for (const int id : {1, FirstDeveloperMechanicId}) {
      SCOPED_TRACE(id);
      SignUp(id);
      for (int i = 0; i < 100; ++i) {
        std::unique_ptr<TAuto> car(auction.NewRandomCar());
        ASSERT_NE(car, nullptr) << "draw " << i;
        ASSERT_EQ(car->model->modelNumber, sampledata::kCabModel) << "draw " << i;
        ASSERT_GT(car->parts.GetCount(), 0u) << "draw " << i;
      }
    }
  }
}

// With no car file left the auction has no car and no job is offered; each
// job passed over is named in the log.
TEST_F(DamagedCarFile, WithEveryCarFileDamagedNoCarIsMadeAndNoJobOffered) {
  for (const TDataFileDamage& damage : DataFileDamages) {
    SCOPED_TRACE(damage.what);
    mustang->Damage(damage);
    cab->Damage(damage);
    Start();
    EXPECT_EQ(CountLines(TLogCapture::Lines(), "Couldn't read car file"), 2);
    EXPECT_EQ(UnusableCarFiles(), "Data\\Cars\\mustang.car, Data\\Cars\\cab.car");
    for (const int id : {1, FirstDeveloperMechanicId}) {
      SCOPED_TRACE(id);
      TTestMechanic& mechanic = SignUp(id);
      EXPECT_EQ(auction.NewRandomCar(), nullptr);
      EXPECT_EQ(ChooseNextJob(mechanic), nullptr);
      // Not the end of the jobs: they wait for their cars.
      EXPECT_TRUE(JobsWaitForCarFiles(mechanic));
    }
    EXPECT_EQ(FindJob(kTutorialJob), nullptr);
    for (const TJob* job : AllJobs)
      EXPECT_GT(
          CountLines(TLogCapture::Lines(), "Job " + std::to_string(job->id) + " not offered: its car model " +
                                               std::to_string(job->modelNumber) + " cannot be loaded"),
          0)
          << job->id;
  }
}

// The tutorial waits for its Mustang, and the log says why; the Cab's jobs
// are offered meanwhile. With the file back the tutorial comes first again.
TEST_F(DamagedCarFile, TheTutorialJobIsNotOfferedWithoutItsCarAndTheLogSaysWhy) {
  for (const TDataFileDamage& damage : DataFileDamages) {
    SCOPED_TRACE(damage.what);
    mustang->Damage(damage);
    Start();
    TTestMechanic& mechanic = SignUp();
    TJob* job = ChooseNextJob(mechanic);
    ASSERT_NE(job, nullptr);
    EXPECT_NE(job->id, kTutorialJob);
    EXPECT_EQ(job->modelNumber, sampledata::kCabModel);
    EXPECT_EQ(CountLines(TLogCapture::Lines(), "Job 0 not offered: its car model 1 cannot be loaded"), 1);
    EXPECT_EQ(FindJob(kTutorialJob), nullptr);
    EXPECT_EQ(CountLines(TLogCapture::Lines(), "Job 0 not offered: its car model 1 cannot be loaded"), 2);
    // The job's car is a whole Cab.
    job->CreateCar();
    ASSERT_NE(job->car, nullptr);
    EXPECT_EQ(job->car->model->modelNumber, sampledata::kCabModel);
    EXPECT_GT(job->car->parts.GetCount(), 0u);
    job->FreeCar();

    mustang->Mend();
    Start();
    TJob* tutorial = ChooseNextJob(SignUp());
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(tutorial->id, kTutorialJob);
    EXPECT_EQ(CountLines(TLogCapture::Lines(), "not offered"), 0);
  }
}

// Cars bought while the Mustang's file was damaged are all Cabs; the profile
// saved then loads, whole, after the file is put back.
TEST_F(DamagedCarFile, AProfileSavedMeanwhileLoadsOnceTheFileIsBack) {
  for (const TDataFileDamage& damage : DataFileDamages) {
    SCOPED_TRACE(damage.what);
    mustang->Damage(damage);
    Start();
    TTestMechanic& mechanic = SignUp();
    for (int i = 0; i < 6; ++i) mechanic.BuyCar(auction.NewRandomCar(), 100);
    ASSERT_EQ(mechanic.CarCount(), 6);
    std::vector<unsigned int> partCounts;
    for (const TAuto* car : mechanic.cars) {
      ASSERT_EQ(car->model->modelNumber, sampledata::kCabModel);
      partCounts.push_back(car->parts.GetCount());
    }
    ASSERT_TRUE(mechanic.Save());

    mustang->Mend();
    Start();
    reloaded = std::make_unique<TTestMechanic>();
    reloaded->id = 1;
    ASSERT_TRUE(reloaded->Load());
    ASSERT_EQ(reloaded->CarCount(), 6);
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(reloaded->cars[i]->model->modelNumber, sampledata::kCabModel) << i;
      EXPECT_EQ(reloaded->cars[i]->parts.GetCount(), partCounts[static_cast<std::size_t>(i)]) << i;
    }
    EXPECT_EQ(reloaded->currentCar, reloaded->cars[5]);
    // And the Mustang is bought again.
    CurrentMechanic = reloaded.get();
    bool boughtMustang = false;
    for (int i = 0; i < 100 && !boughtMustang; ++i) {
      std::unique_ptr<TAuto> car(auction.NewRandomCar());
      boughtMustang = car->model->modelNumber == sampledata::kMustangModel && car->parts.GetCount() > 0;
    }
    EXPECT_TRUE(boughtMustang);
  }
}

// A profile that holds a car model or part type the game cannot load is
// refused whole, before anything of it is built: what is missing is named,
// the file keeps every byte, nothing is saved over it, and a profile of
// what can be loaded is played meanwhile.
TEST_F(DamagedCarFile, AProfileHoldingWhatCannotBeLoadedIsRefusedAndLeftAsItIs) {
  constexpr int kStarter = 2;
  struct Case {
    const char* what;
    // Gives the profile of id 1 what it holds.
    void (*fill)(TTestMechanic& mechanic);
    bool damagesMustang;
    const char* missing;
  };
  const Case cases[] = {
      {"a Mustang", [](TTestMechanic& m) { m.AddNewCar(sampledata::kMustangModel); }, true, "car model 1"},
      {"the Mustang spare parts of the first job",
       [](TTestMechanic& m) {
         auto* bank = new TPartsBank;
         bank->modelNumber = sampledata::kMustangModel;
         bank->binParts.Add(new TPart(sampledata::kMustangModel, kStarter, 2));
         m.partsBanks.Add(bank);
       },
       true, "car model 1"},
      {"a part id the Mustang does not have",
       [](TTestMechanic& m) {
         static TPartData unknown;
         unknown.id = 9999;
         unknown.modelNumber = sampledata::kMustangModel;
         m.AddNewCar(sampledata::kMustangModel)->parts[0]->partData = &unknown;
       },
       false, "part 9999 of the Mustang"},
      {"a model number no car file has",
       [](TTestMechanic& m) {
         static TPartData unknown;
         unknown.id = 1;
         unknown.modelNumber = 7;
         auto* bank = new TPartsBank;
         bank->modelNumber = 7;
         bank->yardParts.Add(new TPart(sampledata::kCabModel, FindAutoData(sampledata::kCabModel, true)->partTypes[0]->id, 1));
         bank->yardParts[0]->partData = &unknown;
         m.partsBanks.Add(bank);
       },
       false, "car model 7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mustang->Mend();
    Start();
    TTestMechanic& mechanic = SignUp(1);
    c.fill(mechanic);
    ASSERT_TRUE(mechanic.Save());
    const std::string saved = ReadWholeFile("Data/Mechanics/1.mek");
    TTestMechanic& other = SignUp(2);
    other.AddNewCar(sampledata::kCabModel);
    ASSERT_TRUE(other.Save());
    for (const TDataFileDamage& damage : DataFileDamages) {
      if (!c.damagesMustang && &damage != &DataFileDamages[0]) break;
      SCOPED_TRACE(c.damagesMustang ? damage.what : "every file intact");
      if (c.damagesMustang) mustang->Damage(damage);
      Start();
      reloaded = std::make_unique<TTestMechanic>();
      reloaded->id = 1;
      EXPECT_FALSE(reloaded->Load());
      EXPECT_EQ(reloaded->missingContent, c.missing);
      EXPECT_EQ(reloaded->CarCount(), 0);
      EXPECT_EQ(reloaded->partsBanks.GetCount(), 0u);
      EXPECT_EQ(
          CountLines(
              TLogCapture::Lines(),
              std::string("Couldn't load Mechanic from Disk: Data\\Mechanics\\1.mek: it holds ") + c.missing),
          1);
      const std::string message = MissingContentMessage(reloaded->missingContent).GetText();
      EXPECT_NE(message.find(c.missing), std::string::npos) << message;
      EXPECT_EQ(message.find("mustang.car") != std::string::npos, c.damagesMustang) << message;
      EXPECT_FALSE(reloaded->Save());
      EXPECT_EQ(ReadWholeFile("Data/Mechanics/1.mek"), saved);
      // The other profile is played all the same.
      TTestMechanic second;
      second.id = 2;
      EXPECT_TRUE(second.Load());
      EXPECT_EQ(second.CarCount(), 1);
      second.Clear();
    }
  }
}

}  // namespace
