/*
 * Tests for the mechanic's actions on the fixture's car, each checked against its cash, parts
 * bank, counters and recorded messages. The fixture buys one car into the mechanic and clears the
 * messages. Each test then sets only the fields it needs: cash, part conditions, the current car
 * or job, and the global GameClock and GameClockBefore. Messages are compared as title and text
 * pairs, in the order they were shown. Cars made with new are handed to the mechanic, and TearDown
 * clears them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Src/Job/job.h"
#include "Src/frameclock.h"
#include "Src/mechanic_fixture.h"

namespace {

using TMessages = std::vector<std::pair<std::string, std::string>>;

// Mustang with every non-custom part perfect, wiggles 0, bought for 1000.
class MechanicActionTest : public MechanicTest {
 protected:
  // Each of these parts is added at 3.0, and the junkyard test relies on part 6 being the one type
  // left off the car. Buying at 1000 leaves 4000 of the 5000 cash. The messages from buying are
  // cleared so that tests see only their own.
  void SetUp() override {
    MechanicTest::SetUp();
    car = new TAuto(1);
    for (int id : {1, 2, 3, 4, 5, 7, 8}) car->AddPart(id, 3.0f, 0.0f, 999, false);
    for (TPart* part : car->parts) part->valueWiggle = 0.0f;
    m.BuyCar(car, 1000);
    m.messages.clear();
  }
  // The cars go before their models.
  void TearDown() override {
    m.Clear();
    MechanicTest::TearDown();
  }

  // A null result means the part is not on the car, as after RemovePart.
  TPart* On(int id) { return car->FindPart(id); }
  TPartsBank& Bank() { return *m.currentPartsBank; }

  // Starts with 5000 cash at skill level 0.
  TTestMechanic m{"Ann", 1, 5000.0f, 0};
  TAuto* car = nullptr;
};

TEST_F(MechanicActionTest, SpendingCutsToWholeDollarsAndChargesTheCurrentCar) {
  struct TCase {
    float cash;
    int dollars;
    bool paid;
    float cashAfter;
    float carCost;
  };
  // 99.99 cannot cover 100, so nothing changes. 250.75 minus 100 leaves 150.75, with the fraction
  // kept. Spending 0 always succeeds and charges nothing.
  const TCase cases[] = {
      {100.0f, 100, true, 0.0f, 100.0f},
      {99.99f, 100, false, 99.99f, 0.0f},
      {250.75f, 100, true, 150.75f, 100.0f},
      {10.0f, 0, true, 10.0f, 0.0f},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.dollars);
    m.cash = c.cash;
    car->repairCost = 0.0f;
    m.messages.clear();
    EXPECT_EQ(m.Spend(c.dollars, true), c.paid);
    EXPECT_FLOAT_EQ(m.cash, c.cashAfter);
    EXPECT_FLOAT_EQ(car->repairCost, c.carCost);
    if (c.paid) {
      EXPECT_TRUE(m.messages.empty());
    } else {
      EXPECT_EQ(m.messages, (TMessages{{"* Bummer *", "You don't have the cash!"}}));
    }
  }
  // A finished car is not charged, and a null current car does not stop the spending: 50 - 20 - 20
  // = 10.
  car->finished = true;
  m.cash = 50.0f;
  EXPECT_TRUE(m.Spend(20, false));
  EXPECT_FLOAT_EQ(car->repairCost, 0.0f);
  m.currentCar = nullptr;
  EXPECT_TRUE(m.Spend(20, false));
  EXPECT_FLOAT_EQ(m.cash, 10.0f);
}

TEST_F(MechanicActionTest, ScrappingPaysTheValueAndChargesItTruncated) {
  TPart* starter = On(2);
  ASSERT_TRUE(m.RemovePart(starter));
  // MIN 10, MAX 100, condition 1: 10 + (1 + w) x 60 / 3 = 33.7.
  starter->condition = 1;
  starter->valueWiggle = 0.185f;
  const float value = starter->GetScrapValue();
  ASSERT_NEAR(value, 33.7f, 0.0001f);
  m.cash = 100.0f;
  car->repairCost = 0.0f;
  // Cash gets the full 33.7 while the car is charged only 33, the whole dollars. The scrapped part
  // moves from the bin to the yard.
  EXPECT_TRUE(m.ScrapPart(starter));
  EXPECT_FLOAT_EQ(m.cash, 100.0f + value);
  EXPECT_FLOAT_EQ(car->repairCost, 33.0f);
  EXPECT_TRUE(Bank().IsInYard(starter));
  EXPECT_FALSE(Bank().IsInBin(starter));
  // A part that is not in the bin is neither paid for nor moved.
  EXPECT_FALSE(m.ScrapPart(starter));
  EXPECT_FALSE(m.ScrapPart(On(1)));
  EXPECT_FLOAT_EQ(m.cash, 100.0f + value);
  EXPECT_NE(On(1), nullptr);
}

TEST_F(MechanicActionTest, AssemblyErrorTexts) {
  // A name starting with a lower-case vowel covers the "an" article case.
  car->model->LookupPartData(8)->name = "oil filter";
  struct TCase {
    int code;
    int id;
    const char* text;
  };
  const TCase cases[] = {
      {1, 5, "There's already some Spark plugs on the car. Remove those first."},
      {1, 7, "There's already a Exhaust on the car. Remove that first."},
      {1, 8, "There's already an oil filter on the car. Remove that first."},
      {2, 1, "You can't attach that part until the Engine block is attached."},
      {2, 5, "You can't attach that part until the Spark plugs are attached."},
      {3, 2, "You can't remove that part until the Starter is taken off."},
      {3, 5, "You can't remove that part until the Spark plugs are taken off."},
      {4, 3, "That part's too messed up. It won't last ten minutes. You'll have to scrap it."},
      {5, 5, "That part replaces the Spark plugs, which are already attached."},
      {5, 3, "That part replaces the Fan, which is already attached."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.text);
    m.messages.clear();
    m.partCheck.Begin(c.code);
    m.partCheck.List(c.id);
    m.ShowAssemblyError();
    EXPECT_EQ(m.messages, (TMessages{{"Assembly Error!", c.text}}));
  }
  // Begin with no listed id shows nothing. A listed id with no current car also shows nothing.
  m.messages.clear();
  m.partCheck.Begin(2);
  m.ShowAssemblyError();
  m.partCheck.List(1);
  m.currentCar = nullptr;
  m.ShowAssemblyError();
  EXPECT_TRUE(m.messages.empty());
}

TEST_F(MechanicActionTest, TakingPartsOffAndPuttingThemOn) {
  TPart* engine = On(1);
  TPart* starter = On(2);
  // The engine lies under the starter and the fan, so code 3 lists them in that order, ids 2 and
  // 3.
  EXPECT_FALSE(m.RemovePart(engine));
  EXPECT_EQ(m.partCheck.code, 3);
  ASSERT_EQ(m.partCheck.count, 2);
  EXPECT_EQ(m.partCheck.ids[0], 2);
  EXPECT_EQ(m.partCheck.ids[1], 3);
  m.ShowAssemblyError();
  EXPECT_EQ(m.messages,
            (TMessages{{"Assembly Error!", "You can't remove that part until the Starter is taken off."}}));

  // A removed part goes to the bin, and attaching takes it back out.
  ASSERT_TRUE(m.RemovePart(starter));
  EXPECT_EQ(On(2), nullptr);
  EXPECT_TRUE(Bank().IsInBin(starter));
  ASSERT_TRUE(m.AttachPart(starter));
  EXPECT_EQ(On(2), starter);
  EXPECT_FALSE(Bank().IsInBin(starter));

  // A part from nowhere is refused even where the rules would let it on,
  // and no earlier check is shown for it.
  ASSERT_TRUE(m.RemovePart(starter));
  // This part is in neither the bin nor the yard, so it is refused before any assembly rule runs.
  TPart stray(1, 2, 3);
  const unsigned int onCar = car->parts.GetCount();
  EXPECT_FALSE(m.AttachPart(&stray));
  EXPECT_EQ(car->parts.GetCount(), onCar);
  EXPECT_EQ(On(2), nullptr);
  m.messages.clear();
  m.ShowAssemblyError();
  EXPECT_TRUE(m.messages.empty());
  ASSERT_TRUE(m.AttachPart(starter));

  // From the bin: a broken part, then a conflicting one.
  auto* broken = new TPart(1, 2, 0);
  auto* racing = new TPart(1, 6, 3);
  Bank().binParts.Add(broken);
  Bank().binParts.Add(racing);
  // The starter slot is freed so that the broken starter reaches the condition check (code 4).
  // Part 6 is refused with code 5, naming part 5, the Spark plugs, which it would replace. Refused
  // parts stay in the bin.
  ASSERT_TRUE(m.RemovePart(On(2)));
  EXPECT_FALSE(m.AttachPart(broken));
  EXPECT_EQ(m.partCheck.code, 4);
  EXPECT_FALSE(m.AttachPart(racing));
  EXPECT_EQ(m.partCheck.code, 5);
  EXPECT_EQ(m.partCheck.ids[0], 5);
  EXPECT_TRUE(Bank().IsInBin(broken));
  EXPECT_TRUE(Bank().IsInBin(racing));
}

TEST_F(MechanicActionTest, RepairingOneAndAll) {
  TPart* fan = On(3);
  fan->condition = 0;
  // A condition-0 part cannot be repaired; one repair raises condition 2 to 3.
  EXPECT_FALSE(m.RepairPart(fan));
  EXPECT_EQ(fan->condition, 0);
  fan->condition = 2;
  EXPECT_TRUE(m.RepairPart(fan));
  EXPECT_EQ(fan->condition, 3);

  // Repair costs: condition 1 costs 30, condition 2 costs 15.
  struct TCase {
    int region;
    float cash;
    int starter, fan, hood;
    float cashAfter;
    std::size_t noCashMessages;
  };
  // Region 0 covers the starter, fan and hood. With 40 cash the starter is repaired for 30,
  // leaving 10, and the fan and hood are each refused with a message. Region 1 is the starter and
  // fan (100 - 30 - 15 = 55), and region 2 is the hood (100 - 15 = 85). The condition-0 engine is
  // never repaired and never adds a message.
  const TCase cases[] = {
      {0, 40.0f, 3, 2, 2, 10.0f, 2},
      {1, 100.0f, 3, 3, 2, 55.0f, 0},
      {2, 100.0f, 1, 2, 3, 85.0f, 0},
      {0, 10.0f, 1, 2, 2, 10.0f, 3},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.region);
    On(2)->condition = 1;
    On(3)->condition = 2;
    On(4)->condition = 2;
    On(1)->condition = 0;
    m.cash = c.cash;
    m.messages.clear();
    m.RepairAll(c.region);
    EXPECT_EQ(On(2)->condition, c.starter);
    EXPECT_EQ(On(3)->condition, c.fan);
    EXPECT_EQ(On(4)->condition, c.hood);
    EXPECT_EQ(On(1)->condition, 0);
    EXPECT_FLOAT_EQ(m.cash, c.cashAfter);
    EXPECT_EQ(m.messages.size(), c.noCashMessages);
  }
}

TEST_F(MechanicActionTest, CompletedJobsAndTheAutoJobRule) {
  // Only the first completion congratulates; the trade word is the one the manual test looks for.
  m.MarkJobCompleted(3);
  EXPECT_EQ(
      m.messages,
      (TMessages{{"Congratulations", "Way to go. You've just completed your first job as a Hobwright."},
                 {"The Future",
                  "With any luck, more jobs will roll in until you can afford to buy your own cars."}}));
  m.messages.clear();
  m.MarkJobCompleted(4);
  m.MarkJobCompleted(5);
  EXPECT_TRUE(m.autoJobRequest);
  // The fourth completion switches the offers off, silently.
  m.MarkJobCompleted(6);
  EXPECT_FALSE(m.autoJobRequest);
  m.MarkJobCompleted(7);
  EXPECT_FALSE(m.autoJobRequest);
  EXPECT_TRUE(m.messages.empty());
  EXPECT_EQ(m.CompletedJobCount(), 5);

  // Job numbers outside 0 to 2047 are ignored, and the count stays at 5.
  for (int n : {-1, 2048, 5000}) {
    m.MarkJobCompleted(n);
    EXPECT_FALSE(m.IsJobCompleted(n));
  }
  EXPECT_EQ(m.CompletedJobCount(), 5);
  m.MarkJobCompleted(2047);
  EXPECT_TRUE(m.IsJobCompleted(2047));
  EXPECT_TRUE(m.IsJobCompleted(0) == false);

  // With offers already off, even a first completion shows no message.
  TTestMechanic quiet("Q", 2, 0.0f, 0);
  quiet.autoJobRequest = false;
  quiet.MarkJobCompleted(1);
  EXPECT_TRUE(quiet.messages.empty());
}

std::pair<std::string, std::string> Advance(const char* from, const char* to) {
  return {"Skill Advance", std::string("Congratulations! You just moved up from ") + from + " skill to the " +
                               to + " skill level!"};
}

const std::pair<std::string, std::string> kAvailableCars = {
    "Available Cars",
    "You'll have access to more cars in the Auction, and there may be new jobs to complete."};

TEST_F(MechanicActionTest, SkillAdvances) {
  struct TCase {
    int level;
    float cash;
    int jobs;
    int cars;
    TMessages messages;
    int levelAfter;
  };
  // One check can climb more than one level, with an Available Cars message after each step: level
  // 1 with 40000 cash ends at 3. Cash alone does not lift level 0, which needs jobs, while cars or
  // jobs alone can lift levels 1 and 2. Level 4 never moves.
  const TCase cases[] = {
      {1,
       40000.0f,
       0,
       1,
       {Advance("Novice", "Handy"), kAvailableCars, Advance("Handy", "Expert"), kAvailableCars},
       3},
      {0, 0.0f, 9, 1, {Advance("Learning", "Novice")}, 1},
      {0, 200000.0f, 0, 1, {}, 0},
      {3, 120000.0f, 0, 1, {Advance("Expert", "Vantrel"), kAvailableCars}, 4},
      {4, 1e6f, 20, 12, {}, 4},
      {1, 0.0f, 0, 5, {Advance("Novice", "Handy"), kAvailableCars}, 2},
      {1, 0.0f, 20, 1, {Advance("Novice", "Handy"), kAvailableCars}, 2},
      {2, 0.0f, 0, 11, {Advance("Handy", "Expert"), kAvailableCars}, 3},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " cash " << c.cash << " cars " << c.cars);
    TTestMechanic t("T", 3, c.cash, c.level);
    // Job j sets bit j % 32 of word j / 32, so job 9 is bit 9 of word 0.
    for (int j = 0; j < c.jobs; ++j) t.completedJobs[j / 32] |= 1u << (j % 32);
    for (int i = 0; i < c.cars; ++i) t.cars.Add(new TAuto(2));
    t.CheckSkillAdvance();
    EXPECT_EQ(t.messages, c.messages);
    EXPECT_EQ(t.skillLevel->index, c.levelAfter);
  }
  // The two direct calls end at level 1 with no message.
  TTestMechanic t("T", 3, 0.0f, 1);
  t.AdvanceSkill(3);
  t.AdvanceSkill(1);
  EXPECT_EQ(t.skillLevel->index, 1);
  EXPECT_TRUE(t.messages.empty());
}

TEST_F(MechanicActionTest, BuyingAndSellingCars) {
  EXPECT_FLOAT_EQ(m.cash, 4000.0f);
  EXPECT_EQ(car->purchaseCost, 1000.0f);
  EXPECT_EQ(car->careerNumber, 0);
  EXPECT_EQ(m.careerCarCounter, 1);
  // A car of a second model opens a second parts bank and becomes the current car.
  auto* second = new TAuto(2);
  m.BuyCar(second, 300);
  EXPECT_EQ(m.currentCar, second);
  EXPECT_EQ(second->careerNumber, 1);
  EXPECT_EQ(m.currentPartsBank->modelNumber, 2);
  EXPECT_EQ(m.partsBanks.GetCount(), 2u);
  m.currentCar = car;
  // 4000 - 300 + 1500 = 5200. The car's slot is set to null rather than removed.
  m.SellCurrentCar(1500);
  EXPECT_FLOAT_EQ(m.cash, 5200.0f);
  EXPECT_EQ(m.currentCar, nullptr);
  EXPECT_EQ(m.CarCount(), 1);
  EXPECT_EQ(m.cars[0], nullptr);
  // The auction holds the sold car; the next one takes its slot.
  auto* third = new TAuto(1);
  // The new car of model 1 reuses slot 0 and the existing model-1 bank.
  m.BuyCar(third, 100);
  EXPECT_EQ(m.cars[0], third);
  EXPECT_EQ(m.partsBanks.GetCount(), 2u);
  // Sold, the car no longer belongs to the mechanic, so the test frees it. Selling with no current
  // car pays nothing: the 100 for the third car leaves 5100.
  delete car;
  m.currentCar = nullptr;
  m.SellCurrentCar(999);
  EXPECT_FLOAT_EQ(m.cash, 5100.0f);
}

TEST_F(MechanicActionTest, DecalsAreBoughtByTypeAndUsedUp) {
  TDecalData* flames = FindDecalData(4);
  TDecalData* stripes = FindDecalData(9);
  m.cash = 100.0f;
  // Two purchases of one type share a single entry: 10 copies for 50, i.e. 5 copies and 25 each.
  ASSERT_TRUE(m.BuyDecal(flames));
  ASSERT_TRUE(m.BuyDecal(flames));
  ASSERT_EQ(m.decals.GetCount(), 1u);
  EXPECT_EQ(m.decals[0]->copies, 10);
  EXPECT_FLOAT_EQ(m.cash, 50.0f);
  ASSERT_TRUE(m.BuyDecal(stripes));
  ASSERT_EQ(m.decals.GetCount(), 2u);
  TDecal* first = m.decals[0];
  for (int i = 0; i < 9; ++i) EXPECT_TRUE(m.UseDecal(first));
  EXPECT_FALSE(m.UseDecal(first));
  ASSERT_EQ(m.decals.GetCount(), 1u);
  EXPECT_EQ(m.decals[0]->type, stripes);
  // A decal the mechanic does not hold is refused and its copies are left as they are.
  TDecal foreign;
  foreign.copies = 3;
  EXPECT_FALSE(m.UseDecal(&foreign));
  EXPECT_EQ(foreign.copies, 3);
  m.cash = 5.0f;
  m.messages.clear();
  EXPECT_FALSE(m.BuyDecal(flames));
  EXPECT_EQ(m.messages.size(), 1u);
}

TEST_F(MechanicActionTest, TheJunkyardStock) {
  TPtrArray<TPart>& yard = Bank().yardParts;
  ASSERT_GE(yard.GetCount(), 15u);
  // The first entry is the type missing from the car, and parts that are always perfect never
  // appear in the yard.
  for (TPart* part : yard) EXPECT_NE(part->partData->special, kPartSpecialAlwaysPerfect);
  // Every type not on the car comes first, in list order: here only the
  // custom racing plugs.
  EXPECT_EQ(yard[0]->partData->id, 6);

  TPart* bought = yard[1];
  // The price is the scrap value cut to whole dollars.
  const float price = float(int(bought->GetScrapValue()));
  m.cash = 1000.0f;
  ASSERT_TRUE(m.BuyYardPart(bought));
  EXPECT_FLOAT_EQ(m.cash, 1000.0f - price);
  EXPECT_TRUE(Bank().IsInBin(bought));
  // A part already bought is no longer in the yard, so a second purchase is refused.
  EXPECT_FALSE(m.BuyYardPart(bought));
  m.cash = 0.0f;
  m.messages.clear();
  TPart* expensive = yard[0];
  // Only a part with a nonzero price can be refused for lack of cash.
  if (int(expensive->GetScrapValue()) > 0) {
    EXPECT_FALSE(m.BuyYardPart(expensive));
    EXPECT_TRUE(Bank().IsInYard(expensive));
    EXPECT_EQ(m.messages.size(), 1u);
  }

  // A refresh changes the stock by at most five parts, and every condition-0 part still in the
  // yard comes back at condition 1.
  for (TPart* part : yard) part->condition = 0;
  std::vector<TPart*> before(yard.begin(), yard.end());
  m.RefreshYard();
  const int change = int(yard.GetCount()) - int(before.size());
  EXPECT_LE(std::abs(change), 5);
  for (TPart* part : before) {
    if (Bank().IsInYard(part)) EXPECT_EQ(part->condition, 1);
  }
}

TEST_F(MechanicActionTest, WorkTimeCountsWholeSeconds) {
  m.lastWorkTimeTick = 0;
  m.totalWorkTime = 10;
  car->repairTime = 0;
  // 2500 ms since the last tick adds 2 whole seconds and moves the tick to 2500. The car gets the
  // 20 ms frame, GameClock - GameClockBefore.
  GameClock = 2500;
  GameClockBefore = 2480;
  m.UpdateWorkTime();
  EXPECT_EQ(m.totalWorkTime, 12);
  EXPECT_EQ(m.lastWorkTimeTick, 2500);
  EXPECT_EQ(car->repairTime, 20);
  // Only 900 ms have passed since 2500, so no second is added, but the car still gets its 20 ms
  // frame.
  GameClock = 3400;
  GameClockBefore = 3380;
  m.UpdateWorkTime();
  EXPECT_EQ(m.totalWorkTime, 12);
  EXPECT_EQ(car->repairTime, 40);
  car->finished = true;
  m.UpdateWorkTime();
  EXPECT_EQ(car->repairTime, 40);
}

// Counters a damaged profile set to the int's largest value stop there:
// the work time, a car's repair time, a decal's copies and the career car
// counter never wrap round to negative values.
TEST_F(MechanicActionTest, CountersAtTheirLargestValueStopThere) {
  // 5 more seconds on INT_MAX - 1, and 20 ms on INT_MAX - 10, both stop at INT_MAX instead of
  // wrapping.
  m.lastWorkTimeTick = 0;
  m.totalWorkTime = INT_MAX - 1;
  car->repairTime = INT_MAX - 10;
  car->finished = false;
  GameClock = 5000;
  GameClockBefore = 4980;
  m.UpdateWorkTime();
  EXPECT_EQ(m.totalWorkTime, INT_MAX);
  EXPECT_EQ(car->repairTime, INT_MAX);
  GameClock = 10000;
  GameClockBefore = 9980;
  m.UpdateWorkTime();
  EXPECT_EQ(m.totalWorkTime, INT_MAX);
  EXPECT_EQ(car->repairTime, INT_MAX);
  // INT_MAX seconds is 2147483647 / 3600 = 596523 whole hours.
  EXPECT_EQ(FormatDuration(m.totalWorkTime, true).Left(7), "596523:");

  TDecalData* flames = FindDecalData(4);
  m.cash = 100.0f;
  ASSERT_TRUE(m.BuyDecal(flames));
  // A second purchase adds 5 copies to INT_MAX - 1 and stops at INT_MAX.
  m.decals[0]->copies = INT_MAX - 1;
  ASSERT_TRUE(m.BuyDecal(flames));
  EXPECT_EQ(m.decals[0]->copies, INT_MAX);

  m.careerCarCounter = INT_MAX;
  m.cash = 1000.0f;
  auto* bought = new TAuto(1);
  m.BuyCar(bought, 10);
  EXPECT_EQ(bought->careerNumber, INT_MAX);
  EXPECT_EQ(m.careerCarCounter, INT_MAX);
}

// However the counter stands, a car that comes in takes a number no other
// car holds: the counter's, or the nearest free one above it, or below it.
TEST_F(MechanicActionTest, TwoCarsNeverShareANumber) {
  const struct {
    const char* what;
    int counter;
    std::vector<int> held;
    int given;
  } cases[] = {
      {"the counter's number", 7, {0, 3}, 7},
      {"the counter at its largest, held", INT_MAX, {INT_MAX}, INT_MAX - 1},
      {"the counter at its largest, it and the next below held",
       INT_MAX,
       {INT_MAX, INT_MAX - 1},
       INT_MAX - 2},
      {"a damaged profile's car ahead of the counter", 5, {5, 6}, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Every car goes, the fixture's included, so only the numbers of the case are held.
    for (TAuto* held : m.cars) delete held;
    m.cars.Clear();
    m.currentCar = nullptr;
    for (int number : c.held) {
      auto* held = new TAuto(1);
      held->careerNumber = number;
      m.cars.Add(held);
    }
    m.careerCarCounter = c.counter;
    m.cash = 1000.0f;
    auto* bought = new TAuto(1);
    m.BuyCar(bought, 10);
    EXPECT_EQ(bought->careerNumber, c.given);
    // A second car added straight after the purchase must also get a free number: the set counts
    // distinct numbers only.
    TAuto* added = m.AddNewCar(1);
    std::set<int> numbers;
    for (const TAuto* car : m.cars) numbers.insert(car->careerNumber);
    EXPECT_EQ(numbers.size(), c.held.size() + 2) << added->careerNumber;
  }
}

TEST_F(MechanicActionTest, TheCarCompleteMessage) {
  // 3723000 ms is 3723 s, or 1 hour, 2 minutes and 3 seconds; the cost is shown with two decimals.
  car->repairTime = 3723000;
  car->repairCost = 1234.5f;
  m.ShowCarCompleteMessage();
  EXPECT_EQ(m.messages,
            (TMessages{{"Car Complete",
                        "Congratulations! You've fixed this baby up to Top Condition. And it only took "
                        "you 1 hour and 2 minutes and 3 seconds. You spent a total of $1234.50."}}));
  m.messages.clear();
  // The message is not shown while a job is current, for mechanic id 666, or with no current car.
  TJob job;
  m.currentJob = &job;
  m.ShowCarCompleteMessage();
  m.currentJob = nullptr;
  m.id = 666;
  m.ShowCarCompleteMessage();
  m.id = 1;
  m.currentCar = nullptr;
  m.ShowCarCompleteMessage();
  EXPECT_TRUE(m.messages.empty());
}

}  // namespace
