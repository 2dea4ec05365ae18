// A job's conditions: how a start condition prepares the customer's car and
// how a complete condition judges it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "Src/auto.h"
#include "engine/jobrecords.h"
#include "job_fixture.h"

namespace {

using namespace jobtest;

// Stat(type, subject, condition) as these tests use it: type 0 names a part, type 1 a region, and
// other types neither change a car nor hold.
class JobConditions : public JobWorld {
 protected:
  // A car of the test model holding the parts given, all in condition 3.
  std::unique_ptr<TAuto> Car(std::initializer_list<int> parts) {
    auto car = std::make_unique<TAuto>(kTestModel);
    for (int id : parts) car->AddPart(id, 3.0f, 0.0f, 999, true);
    return car;
  }

  // Sorted, so a comparison ignores the order in which Apply added parts.
  static std::vector<int> Installed(const TAuto& car) {
    std::vector<int> ids;
    for (const TPart* part : car.parts) ids.push_back(part->partData->id);
    std::sort(ids.begin(), ids.end());
    return ids;
  }
};

TEST_F(JobConditions, APartConditionAddsRemovesOrSetsThePart) {
  struct Case {
    const char* name;
    std::initializer_list<int> before;
    TJobStat stat;
    std::vector<int> after;
  };
  // For a part, condition -1 means absent. Example: removing the frame takes the engine, hood and
  // seat with it and leaves nothing, while adding the hood to an empty car brings its frame too.
  const Case cases[] = {
      {"absent part to be absent: nothing", {kFrame}, Stat(0, kHood, -1), {kFrame}},
      {"present part to be absent: it goes with its dependants",
       {kFrame, kEngine, kHood, kSeat},
       Stat(0, kFrame, -1),
       {}},
      {"absent part in a condition: added with its dependencies", {}, Stat(0, kHood, 3), {kFrame, kHood}},
      {"a custom part is added too", {kFrame}, Stat(0, kSpoiler, 3), {kFrame, kSpoiler}},
      {"present part in a condition: only its condition",
       {kFrame, kHood},
       Stat(0, kHood, 1),
       {kFrame, kHood}},
      {"another type does nothing", {kFrame}, Stat(4, kHood, 3), {kFrame}},
  };
  // Each case gets a fresh car, and the trace names the case that fails.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto car = Car(c.before);
    c.stat.Apply(*car);
    EXPECT_EQ(Installed(*car), c.after);
  }
  // A part already present only has its condition moved, both down (to 1) and back up (to 3).
  auto car = Car({kFrame, kHood});
  Stat(0, kHood, 1).Apply(*car);
  EXPECT_EQ(car->FindPart(kHood)->condition, 1);
  Stat(0, kHood, 3).Apply(*car);
  EXPECT_EQ(car->FindPart(kHood)->condition, 3);
}

// On an empty car, region 2 brings in the frame, hood and door, all at the condition given, which
// completes the region.
TEST_F(JobConditions, ARegionConditionFillsTheRegionWithNonCustomParts) {
  auto car = Car({});
  Stat(1, 2, 3).Apply(*car);
  EXPECT_EQ(Installed(*car), (std::vector<int>{kFrame, kHood, kDoor}));
  for (const TPart* part : car->parts) EXPECT_EQ(part->condition, 3);
  EXPECT_TRUE(car->IsRegionComplete(2));
}

// Unlike a part condition, -1 in a region condition does not remove anything: the three parts go
// on in condition 0.
TEST_F(JobConditions, ARegionConditionOfMinusOneGivesBrokenParts) {
  auto car = Car({});
  Stat(1, 2, -1).Apply(*car);
  ASSERT_EQ(car->parts.GetCount(), 3u);
  for (const TPart* part : car->parts) EXPECT_EQ(part->condition, 0);
}

// Region 3 holds an always-perfect badge, which the condition passes over:
// the seat goes on, the badge does not, and the region stays incomplete.
TEST_F(JobConditions, ARegionConditionSkipsAlwaysPerfectParts) {
  auto car = Car({});
  Stat(1, 3, 2).Apply(*car);
  EXPECT_EQ(Installed(*car), (std::vector<int>{kFrame, kSeat}));
  // The missing badge keeps region 3 incomplete, so the same condition does not hold after it was
  // applied.
  EXPECT_FALSE(Stat(1, 3, 2).Evaluate(*car));
}

// Region 0 covers the whole car: from the badge alone it adds the five other parts, and the
// condition then holds.
TEST_F(JobConditions, RegionZeroStopsOnceTheWholeCarIsComplete) {
  auto car = Car({kBadge});
  Stat(1, 0, 3).Apply(*car);
  EXPECT_EQ(Installed(*car), (std::vector<int>{kFrame, kEngine, kHood, kDoor, kSeat, kBadge}));
  EXPECT_TRUE(Stat(1, 0, 3).Evaluate(*car));
}

TEST_F(JobConditions, APartConditionHoldsForThePartInAtLeastThatCondition) {
  auto car = Car({kFrame, kHood});
  car->FindPart(kHood)->condition = 2;
  struct Case {
    TJobStat stat;
    bool holds;
  };
  // With the hood at 2, the conditions 2, 0 and -1 hold and 3 does not. The absent door fails even
  // -1, so when judging, -1 asks for the part present in any condition, not for it to be absent.
  const Case cases[] = {
      {Stat(0, kHood, 2), true},  {Stat(0, kHood, 3), false},  {Stat(0, kHood, -1), true},
      {Stat(0, kHood, 0), true},  {Stat(0, kDoor, -1), false}, {Stat(0, kDoor, 0), false},
      {Stat(2, kHood, 0), false},
  };
  for (const Case& c : cases) {
    // The stat's fields identify the failing row.
    EXPECT_EQ(c.stat.Evaluate(*car), c.holds)
        << "type " << c.stat.type << " subject " << c.stat.subject << " condition " << c.stat.condition;
  }
}

// A region condition holds only when the region is complete and every part in it is at least at
// the condition. -1 accepts any condition once the region is complete.
TEST_F(JobConditions, ARegionConditionNeedsTheRegionCompleteAndGoodEnough) {
  const TJobStat perfectBody = Stat(1, 2, 3);
  auto car = Car({kFrame, kHood});
  EXPECT_FALSE(perfectBody.Evaluate(*car)) << "the door could go on";
  car->AddPart(kDoor, 3.0f, 0.0f, 999, false);
  EXPECT_TRUE(perfectBody.Evaluate(*car));
  car->FindPart(kDoor)->condition = 2;
  EXPECT_FALSE(perfectBody.Evaluate(*car)) << "the door is worn";
  EXPECT_TRUE(Stat(1, 2, 2).Evaluate(*car));
  car->FindPart(kDoor)->condition = 0;
  EXPECT_TRUE(Stat(1, 2, -1).Evaluate(*car)) << "any complete region will do";
}

}  // namespace
