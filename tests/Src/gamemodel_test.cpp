// The game model as a whole, without a screen: a mechanic's career from the
// first car to a saved and loaded profile.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "Src/Job/job.h"
#include "Src/Job/jobmoney.h"
#include "Src/mechanic_fixture.h"
#include "Src/texelpaint.h"
#include "engine/texture.h"

namespace {

using TMessages = std::vector<std::pair<std::string, std::string>>;

class GameModelTest : public MechanicTest {
 protected:
  void TearDown() override {
    mechanic.Clear();
    loaded.Clear();
    MechanicTest::TearDown();
  }

  TPart* On(int id) { return mechanic.currentCar->FindPart(id); }
  TPartsBank& Bank() { return *mechanic.currentPartsBank; }
  // The part of the type in the bin.
  TPart* InBin(int id) {
    for (TPart* part : Bank().binParts) {
      if (part && part->partData->id == id) return part;
    }
    return nullptr;
  }
  TPart* InYard(int id) {
    for (TPart* part : Bank().yardParts) {
      if (part && part->partData->id == id) return part;
    }
    return nullptr;
  }
  std::string LastMessage() const { return mechanic.messages.empty() ? "" : mechanic.messages.back().second; }

  TTestMechanic mechanic{"Ann", 1, 5000.0f, 0};
  TTestMechanic loaded;
};

TEST_F(GameModelTest, ACareerFromTheFirstCarToALoadedProfile) {
  // Signing up saves the new mechanic at once.
  ASSERT_TRUE(mechanic.Save());

  // Buying a car at the auction: a Learning mechanic's cars are complete and
  // perfect.
  ASSERT_LT(mechanic.CarCount(), MaxCarLotCars);
  auto* car = new TAuto(1);
  const float centre = mechanic.skillLevel->RandomCondition();
  const float spread = mechanic.skillLevel->RandomConditionSpread();
  car->PopulateRandom(centre, spread, 1.0f);
  ASSERT_TRUE(mechanic.CanAfford(1200));
  mechanic.BuyCar(car, 1200);
  EXPECT_FLOAT_EQ(mechanic.cash, 3800.0f);
  EXPECT_EQ(mechanic.currentCar, car);
  EXPECT_EQ(car->purchaseCost, 1200.0f);
  ASSERT_NE(mechanic.currentPartsBank, nullptr);
  EXPECT_GE(Bank().yardParts.GetCount(), 15u);
  for (int id : {1, 2, 3, 4, 5, 7, 8}) ASSERT_NE(On(id), nullptr) << id;

  // Taking parts off and putting them on, under the dependency and conflict
  // rules.
  EXPECT_FALSE(mechanic.RemovePart(On(1)));
  mechanic.ShowAssemblyError();
  EXPECT_EQ(LastMessage(), "You can't remove that part until the Starter is taken off.");
  ASSERT_TRUE(mechanic.RemovePart(On(2)));
  ASSERT_TRUE(mechanic.RemovePart(On(3)));
  ASSERT_TRUE(mechanic.RemovePart(On(1)));
  EXPECT_FALSE(mechanic.AttachPart(InBin(2)));
  mechanic.ShowAssemblyError();
  EXPECT_EQ(LastMessage(), "You can't attach that part until the Engine block is attached.");
  ASSERT_TRUE(mechanic.AttachPart(InBin(1)));
  ASSERT_TRUE(mechanic.AttachPart(InBin(2)));
  ASSERT_TRUE(mechanic.AttachPart(InBin(3)));
  EXPECT_EQ(Bank().binParts.GetCount(), 0u);

  // Buying the racing plugs back from the junkyard; the spark plugs are in
  // their way.
  TPart* racing = InYard(6);
  ASSERT_NE(racing, nullptr);
  // A worn pair: a broken one would be refused for that alone.
  racing->condition = 2;
  const float cashBefore = mechanic.cash;
  ASSERT_TRUE(mechanic.BuyYardPart(racing));
  EXPECT_FLOAT_EQ(mechanic.cash, cashBefore - float(int(racing->GetScrapValue())));
  EXPECT_FALSE(mechanic.AttachPart(racing));
  mechanic.ShowAssemblyError();
  EXPECT_EQ(LastMessage(), "That part replaces the Spark plugs, which are already attached.");

  // Repairing a worn starter: the repair square pays, then repairs.
  TPart* starter = On(2);
  starter->condition = 1;
  const int repairCost = int(starter->GetRepairCost());
  const float costBefore = car->repairCost;
  ASSERT_TRUE(mechanic.Spend(repairCost, true));
  ASSERT_TRUE(mechanic.RepairPart(starter));
  EXPECT_EQ(starter->condition, 3);
  EXPECT_FLOAT_EQ(car->repairCost, costBefore + float(repairCost));

  // Scrapping the racing plugs.
  const float scrapBefore = mechanic.cash;
  const float scrapValue = racing->GetScrapValue();
  ASSERT_TRUE(mechanic.ScrapPart(racing));
  EXPECT_FLOAT_EQ(mechanic.cash, scrapBefore + scrapValue);
  EXPECT_TRUE(Bank().IsInYard(racing));

  // Painting with the spray can: texels of the car's own paint texture.
  TTexture* paint = car->GetPaintTexture();
  ASSERT_NE(paint, nullptr);
  PaintPixel(paint, TVector3(0.9f, 0.1f, 0.3f), 10, 20);
  std::uint8_t painted[2];
  std::memcpy(painted, paint->PixelAt(10, 20), 2);

  // Starting the engine: a complete, sound region 1 runs, and the start ends
  // when its sounds are over.
  car->StartEngine();
  EXPECT_TRUE(car->running);
  EXPECT_FALSE(car->falseStart);
  int frames = 0;
  while (car->UpdateEngine() && frames < 1000) ++frames;
  car->StopEngine();
  EXPECT_FALSE(car->running);

  // A customer's job: the starter comes in barely working, and is done when
  // it is perfect again. The budget pays the repair.
  TJob job;
  job.id = 5;
  job.modelNumber = 1;
  job.fee = 500.0f;
  job.startConditions.Add(new TJobStat{TJobStat::PartCondition, 2, 1});
  job.completeConditions.Add(new TJobStat{TJobStat::PartCondition, 2, 3});
  const int cashBeforeJob = int(mechanic.cash);
  int putAside = 0;
  ASSERT_TRUE(BeginJob(mechanic, job, putAside));
  EXPECT_EQ(putAside, cashBeforeJob);
  EXPECT_EQ(mechanic.currentCar, job.car.get());
  EXPECT_FLOAT_EQ(mechanic.cash, 500.0f);
  EXPECT_FALSE(mechanic.AutoSave());
  EXPECT_FALSE(job.IsComplete());
  TPart* jobStarter = On(2);
  ASSERT_NE(jobStarter, nullptr);
  const int jobRepair = int(jobStarter->GetRepairCost());
  ASSERT_TRUE(mechanic.Spend(jobRepair, false));
  ASSERT_TRUE(mechanic.RepairPart(jobStarter));
  ASSERT_TRUE(job.IsComplete());
  mechanic.messages.clear();
  CompleteJob(mechanic, job, putAside);
  EXPECT_FLOAT_EQ(mechanic.cash, float(cashBeforeJob + 500 + (500 - jobRepair)));
  EXPECT_TRUE(mechanic.IsJobCompleted(5));
  EXPECT_EQ(mechanic.messages.size(), 2u);
  EXPECT_EQ(mechanic.currentJob, nullptr);
  EXPECT_EQ(mechanic.currentCar, nullptr);

  // A second job given up: the mechanic is as it was before it, and a later
  // save does not keep the job's budget as cash.
  mechanic.currentCar = car;
  mechanic.SelectPartsBank(car);
  const float cashBeforeSecond = mechanic.cash;
  TJob second;
  second.id = 6;
  second.modelNumber = 1;
  second.fee = 9000.0f;
  ASSERT_TRUE(BeginJob(mechanic, second, putAside));
  ASSERT_TRUE(mechanic.Spend(100, false));
  ASSERT_TRUE(GiveUpJob(mechanic, second, putAside));
  EXPECT_FLOAT_EQ(mechanic.cash, cashBeforeSecond);
  EXPECT_FALSE(mechanic.IsJobCompleted(6));
  EXPECT_EQ(mechanic.CarCount(), 1);
  car = mechanic.cars[0];
  mechanic.currentCar = car;
  mechanic.SelectPartsBank(car);

  // Buying decals, a second car, and selling it again.
  ASSERT_TRUE(mechanic.BuyDecal(FindDecalData(4)));
  EXPECT_TRUE(mechanic.UseDecal(mechanic.decals[0]));
  auto* cab = new TAuto(2);
  mechanic.BuyCar(cab, 700);
  EXPECT_EQ(mechanic.CarCount(), 2);
  mechanic.SellCurrentCar(800);
  delete cab;
  EXPECT_EQ(mechanic.CarCount(), 1);
  mechanic.currentCar = car;
  mechanic.SelectPartsBank(car);

  // Saving and loading again.
  mechanic.totalWorkTime = 4000;
  ASSERT_TRUE(mechanic.Save());
  loaded.id = 1;
  ASSERT_TRUE(loaded.Load());
  EXPECT_STREQ(loaded.name.GetText(), "Ann");
  EXPECT_FLOAT_EQ(loaded.cash, mechanic.cash);
  EXPECT_EQ(loaded.totalWorkTime, 4000);
  EXPECT_EQ(loaded.careerCarCounter, mechanic.careerCarCounter);
  EXPECT_TRUE(loaded.IsJobCompleted(5));
  EXPECT_FALSE(loaded.IsJobCompleted(6));
  ASSERT_EQ(loaded.CarCount(), 1);
  TAuto* back = loaded.cars[0] ? loaded.cars[0] : loaded.cars[1];
  EXPECT_EQ(loaded.currentCar, back);
  ASSERT_NE(loaded.currentPartsBank, nullptr);
  EXPECT_EQ(loaded.currentPartsBank->yardParts.GetCount(), Bank().yardParts.GetCount());
  ASSERT_EQ(back->parts.GetCount(), car->parts.GetCount());
  for (unsigned int i = 0; i < car->parts.GetCount(); ++i) {
    EXPECT_EQ(back->parts[i]->partData, car->parts[i]->partData);
    EXPECT_EQ(back->parts[i]->condition, car->parts[i]->condition);
  }
  EXPECT_FLOAT_EQ(back->repairCost, car->repairCost);
  EXPECT_EQ(0, std::memcmp(back->GetPaintTexture()->PixelAt(10, 20), painted, 2));
  ASSERT_EQ(loaded.decals.GetCount(), 1u);
  EXPECT_EQ(loaded.decals[0]->copies, 4);
}

}  // namespace
