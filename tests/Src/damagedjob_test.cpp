// A job file that cannot be read, in a copy of the build's sample data, in
// every way the shared table damages one: the start-up names it and takes
// none of its jobs, the other file's jobs are offered meanwhile, and running
// out of jobs then is not their end: the files they wait for are named. With
// the file back its jobs come again.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Src/Job/globjob.h"
#include "Src/Job/job.h"
#include "Src/damaged_sample_fixture.h"
#include "Src/log_capture.h"
#include "Src/mechanic_fixture.h"

namespace {

// The sample data's jobs on the Cab.
const std::vector<int> kCabJobsByFee = {2, 1};
constexpr int kTopSkill = 4;

constexpr const char* kTutorialFile = "Data/Jobs/tutorial.jpk";
constexpr const char* kCabJobFile = "Data/Jobs/cab.jpk";

class DamagedJobFile : public DamagedSampleFiles {
 protected:
  DamagedJobFile() : DamagedSampleFiles(kTutorialFile, kCabJobFile) {}

  std::unique_ptr<TDataFileUnderTest>& tutorial = files[0];
  std::unique_ptr<TDataFileUnderTest>& cab = files[1];
};

// However the tutorial's file is damaged, one line names it and none of its
// jobs is loaded; the Cab's jobs are offered, and once they are done the
// mechanic has not seen the end of the jobs: the file is named as what they
// wait for.
TEST_F(DamagedJobFile, TheFileIsNamedItsJobsAreLeftOutAndTheirEndIsNotTheEnd) {
  for (const TDataFileDamage& damage : DataFileDamages) {
    SCOPED_TRACE(damage.what);
    tutorial->Damage(damage);
    LoadModelsAndJobs();
    EXPECT_EQ(CountLines(TLogCapture::Lines(), "Couldn't read job file \"Data\\Jobs\\tutorial.jpk\""), 1);
    EXPECT_EQ(CountLines(TLogCapture::Lines(), "Couldn't read job file"), 1);
    EXPECT_EQ(UnreadableJobFiles(), "Data\\Jobs\\tutorial.jpk");
    ASSERT_EQ(AllJobs.GetCount(), 2u);
    EXPECT_EQ(FindJob(kTutorialJob), nullptr);
    TTestMechanic mechanic("Ann", 1, 5000.0f, kTopSkill);
    std::vector<int> offered;
    while (const TJob* job = ChooseNextJob(mechanic)) {
      offered.push_back(job->id);
      mechanic.MarkJobCompleted(job->id);
      ASSERT_LE(offered.size(), 2u);
    }
    EXPECT_EQ(offered, kCabJobsByFee);
    EXPECT_EQ(FilesTheJobsWaitFor(mechanic), "Data\\Jobs\\tutorial.jpk");
  }
  // Mended, every job is back, and running out of them is their end.
  tutorial->Mend();
  LoadModelsAndJobs();
  EXPECT_EQ(CountLines(TLogCapture::Lines(), "Couldn't read job file"), 0);
  EXPECT_EQ(UnreadableJobFiles(), "");
  ASSERT_EQ(AllJobs.GetCount(), 3u);
  TTestMechanic mechanic("Ann", 1, 5000.0f, kTopSkill);
  const TJob* first = ChooseNextJob(mechanic);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->id, kTutorialJob);
  for (const TJob* job : AllJobs) mechanic.MarkJobCompleted(job->id);
  EXPECT_EQ(ChooseNextJob(mechanic), nullptr);
  EXPECT_EQ(FilesTheJobsWaitFor(mechanic), "");
}

// With both job files damaged there is no job at all, and both are named,
// and a car file the jobs need is named beside them.
TEST_F(DamagedJobFile, WithEveryJobFileDamagedBothAreNamed) {
  const TDataFileUnderTest mustang("Data/Cars/mustang.car");
  for (const TDataFileDamage& damage : DataFileDamages) {
    SCOPED_TRACE(damage.what);
    tutorial->Damage(damage);
    cab->Damage(damage);
    LoadModelsAndJobs();
    EXPECT_EQ(CountLines(TLogCapture::Lines(), "Couldn't read job file"), 2);
    EXPECT_EQ(CountLines(TLogCapture::Lines(), "..Done"), 1) << "the car models' line only";
    EXPECT_EQ(AllJobs.GetCount(), 0u);
    TTestMechanic mechanic("Ann", 1, 5000.0f, kTopSkill);
    EXPECT_EQ(ChooseNextJob(mechanic), nullptr);
    EXPECT_EQ(FilesTheJobsWaitFor(mechanic), "Data\\Jobs\\tutorial.jpk, Data\\Jobs\\cab.jpk");
  }
  // A job whose car cannot be loaded names its car file, beside the job
  // files.
  tutorial->Mend();
  cab->Mend();
  mustang.Damage(DataFileDamages[0]);
  LoadModelsAndJobs();
  TTestMechanic mechanic("Ann", 1, 5000.0f, kTopSkill);
  for (const int id : kCabJobsByFee) mechanic.MarkJobCompleted(id);
  EXPECT_EQ(ChooseNextJob(mechanic), nullptr);
  EXPECT_EQ(FilesTheJobsWaitFor(mechanic), "Data\\Cars\\mustang.car");
  cab->Damage(DataFileDamages[0]);
  LoadModelsAndJobs();
  EXPECT_EQ(FilesTheJobsWaitFor(mechanic), "Data\\Jobs\\cab.jpk, Data\\Cars\\mustang.car");
}

}  // namespace
