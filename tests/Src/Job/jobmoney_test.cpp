// The money of a job: the budget while it runs, the pay at its completion,
// and a given-up job that leaves the mechanic as it was before.
#include "Src/Job/jobmoney.h"

#include <gtest/gtest.h>

#include "Src/auto.h"
#include "Src/partsbank.h"
#include "job_fixture.h"

namespace {

using namespace jobtest;

class JobMoney : public JobWorld {
 protected:
  JobMoney() {
    WriteJobFile("money.jpk", {{.id = 37, .fee = 500.0f, .start = {Stat(0, kHood, 3)}}});
    LoadJobFile("money.jpk");
    job = AllJobs[0];
    lotCar = mechanic.AddNewCar(kEasyModel);
  }

  // The profile as its file holds it.
  std::unique_ptr<TTestMechanic> OnDisk() const {
    auto saved = std::make_unique<TTestMechanic>("", mechanic.id, 0.0f, 0);
    EXPECT_TRUE(saved->Load());
    return saved;
  }

  void ExpectNothingCurrent() const {
    EXPECT_EQ(mechanic.currentJob, nullptr);
    EXPECT_EQ(mechanic.currentCar, nullptr);
    EXPECT_EQ(mechanic.currentPartsBank, nullptr);
    EXPECT_EQ(job->car, nullptr);
  }

  TTestMechanic mechanic{"Ann", 5, 1234.56f, 4};
  TJob* job = nullptr;
  TAuto* lotCar = nullptr;
  int putAside = -1;
};

TEST_F(JobMoney, AtTheStartTheFeeIsTheBudgetAndTheCashIsPutAside) {
  ASSERT_TRUE(BeginJob(mechanic, *job, putAside));
  EXPECT_EQ(putAside, 1234);
  EXPECT_FLOAT_EQ(mechanic.cash, 500.0f);
  EXPECT_EQ(mechanic.currentJob, job);
  ASSERT_NE(job->car, nullptr);
  EXPECT_EQ(mechanic.currentCar, job->car.get());
  ASSERT_NE(mechanic.currentPartsBank, nullptr);
  EXPECT_EQ(mechanic.currentPartsBank->modelNumber, kTestModel);
  EXPECT_NE(job->car->FindPart(kHood), nullptr);
  EXPECT_EQ(mechanic.cars.GetCount(), 1u);
  // Saved as it was before the job.
  EXPECT_FLOAT_EQ(OnDisk()->cash, 1234.56f);
}

TEST_F(JobMoney, AtCompletionTheMechanicGetsCashPutAsideFeeAndBudgetLeft) {
  ASSERT_TRUE(BeginJob(mechanic, *job, putAside));
  mechanic.cash -= 120.0f;
  CompleteJob(mechanic, *job, putAside);
  EXPECT_FLOAT_EQ(mechanic.cash, 2114.0f);
  EXPECT_TRUE(mechanic.IsJobCompleted(37));
  ExpectNothingCurrent();
  ASSERT_EQ(mechanic.messages.size(), 2u);
  EXPECT_EQ(mechanic.messages[0],
            "Congratulations: Way to go. You've just completed your first job as a Hobwright.");
  const auto saved = OnDisk();
  EXPECT_FLOAT_EQ(saved->cash, 2114.0f);
  EXPECT_TRUE(saved->IsJobCompleted(37));
  EXPECT_EQ(saved->cars.GetCount(), 1u);
}

// Giving up undoes the job whether the player stays in the workshop or
// leaves it: a save afterwards writes the mechanic of before the job, not
// the job's budget.
TEST_F(JobMoney, GivingUpRestoresTheMechanicOfBeforeTheJob) {
  ASSERT_TRUE(BeginJob(mechanic, *job, putAside));
  mechanic.cash = 380.0f;
  TPart* hood = job->car->FindPart(kHood);
  ASSERT_TRUE(job->car->TakePart(hood));
  mechanic.currentPartsBank->binParts.Add(hood);

  EXPECT_TRUE(GiveUpJob(mechanic, *job, putAside));
  EXPECT_FLOAT_EQ(mechanic.cash, 1234.56f);
  EXPECT_EQ(mechanic.cars.GetCount(), 1u);
  ASSERT_EQ(mechanic.partsBanks.GetCount(), 1u);
  EXPECT_EQ(mechanic.partsBanks[0]->modelNumber, kEasyModel);
  EXPECT_FALSE(mechanic.IsJobCompleted(37));
  EXPECT_EQ(mechanic.name, "Ann");
  ExpectNothingCurrent();

  ASSERT_TRUE(mechanic.Save());
  EXPECT_FLOAT_EQ(OnDisk()->cash, 1234.56f);
}

TEST_F(JobMoney, GivingUpWithAnUnreadableProfileRestoresTheCashPutAside) {
  ASSERT_TRUE(BeginJob(mechanic, *job, putAside));
  WriteWholeFile(folder / "Data/Mechanics/5.mek", "damaged");
  EXPECT_FALSE(GiveUpJob(mechanic, *job, putAside));
  EXPECT_FLOAT_EQ(mechanic.cash, 1234.0f);
  ExpectNothingCurrent();
  EXPECT_TRUE(Logged("Job 37 given up: the mechanic could not be loaded back, cash restored"));
}

// Giving up relies on the profile saved at the start.
TEST_F(JobMoney, AJobDoesNotStartWhenTheProfileCannotBeSaved) {
  mechanic.unreadable = true;
  EXPECT_FALSE(BeginJob(mechanic, *job, putAside));
  EXPECT_FLOAT_EQ(mechanic.cash, 1234.56f);
  EXPECT_EQ(mechanic.currentCar, lotCar);
  EXPECT_EQ(mechanic.currentJob, nullptr);
  EXPECT_EQ(job->car, nullptr);
  EXPECT_TRUE(Logged("Job 37 not started: the mechanic could not be saved"));
}

}  // namespace
