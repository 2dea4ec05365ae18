// Job files loaded into the game's job list, the job found by id, and the
// job offered next.
#include "Src/Job/globjob.h"

#include <gtest/gtest.h>

#include "Src/Job/job.h"
#include "Src/skills.h"
#include "job_fixture.h"

namespace {

using namespace jobtest;

// Uses the JobWorld fixture unchanged: the two test car models, the Data folders and the captured
// log.
class JobFiles : public JobWorld {};

TEST_F(JobFiles, EveryJobOfAFileIsLoadedInOrderWithItsFileIndex) {
  WriteJobFile("first.jpk", {{.id = 3, .fee = 250.0f}});
  WriteJobFile("second.jpk",
               {{.id = 10, .model = kEasyModel, .fee = 75.5f},
                {.id = 11,
                 .phases = {Phase(TJobPhase::Request, "Fix it")},
                 .start = {Stat(0, kHood, 2)},
                 .complete = {Stat(1, 0, 3)}}},
               {Solid(1, 2, 3)});
  // Each job records the index of its file in load order, so first.jpk is file 0 and second.jpk is
  // file 1.
  LoadJobFile("first.jpk");
  LoadJobFile("second.jpk");

  ASSERT_EQ(AllJobs.GetCount(), 3u);
  ASSERT_EQ(JobFileNames.GetCount(), 2u);
  // File names are stored relative to the working folder with backslash separators.
  EXPECT_EQ(*JobFileNames[1], "Data\\Jobs\\second.jpk");
  EXPECT_EQ(AllJobs[0]->id, 3);
  EXPECT_EQ(AllJobs[0]->fileIndex, 0);
  EXPECT_FLOAT_EQ(AllJobs[0]->fee, 250.0f);
  EXPECT_EQ(AllJobs[1]->modelNumber, kEasyModel);
  EXPECT_EQ(AllJobs[1]->fileIndex, 1);
  const TJob& job = *AllJobs[2];
  EXPECT_EQ(job.id, 11);
  ASSERT_EQ(job.phases.GetCount(), 1u);
  EXPECT_EQ(job.phases[0]->text, "Fix it");
  ASSERT_EQ(job.startConditions.GetCount(), 1u);
  EXPECT_EQ(job.startConditions[0]->subject, kHood);
  EXPECT_EQ(job.startConditions[0]->condition, 2);
  ASSERT_EQ(job.completeConditions.GetCount(), 1u);
  // A stat of type 1 is read as RegionCondition.
  EXPECT_EQ(job.completeConditions[0]->type, TJobStat::RegionCondition);
  EXPECT_TRUE(Logged("Loading jobs from \"Data\\Jobs\\first.jpk\".."));
  EXPECT_EQ(LogLines().back(), "..Done");
}

// Neither file is read: each is named in the log, not reported done.
TEST_F(JobFiles, AMissingOrForeignFileAddsItsNameAndNoJobs) {
  {
    TTagWriter writer;
    // The file is tagged as a decal file, so the job loader refuses it even though it holds a
    // valid job record.
    writer.Open(TString((folder / "Data/Jobs/decals.jpk").c_str()), DECALFILE.GetId());
    WriteJob(writer, {.id = 1});
    ASSERT_TRUE(writer.Close());
  }
  LoadJobFile("missing.jpk");
  LoadJobFile("decals.jpk");
  EXPECT_EQ(AllJobs.GetCount(), 0u);
  // A file that cannot be read still takes a place in JobFileNames, so later file indexes stay in
  // step with load order.
  ASSERT_EQ(JobFileNames.GetCount(), 2u);
  EXPECT_EQ(*JobFileNames[0], "Data\\Jobs\\missing.jpk");
  const std::vector<std::string> expected{
      "Loading jobs from \"Data\\Jobs\\missing.jpk\"..", "Couldn't read job file \"Data\\Jobs\\missing.jpk\"",
      "Loading jobs from \"Data\\Jobs\\decals.jpk\"..", "Couldn't read job file \"Data\\Jobs\\decals.jpk\""};
  // Only job-related lines and "..Done" are kept, which proves that neither load logged "..Done".
  std::vector<std::string> jobLines;
  for (const std::string& line : LogLines())
    if (line.find("job") != std::string::npos || line == "..Done") jobLines.push_back(line);
  EXPECT_EQ(jobLines, expected);
}

// cab.jpk is written first, yet the tutorial's jobs 1 and 2 come before cab job 20, and the
// tutorial is file 0.
TEST_F(JobFiles, LoadAllJobsReadsTheTutorialThenTheCabJobs) {
  WriteJobFile("cab.jpk", {{.id = 20}});
  WriteJobFile("tutorial.jpk", {{.id = 1}, {.id = 2}});
  LoadAllJobs();
  ASSERT_EQ(AllJobs.GetCount(), 3u);
  EXPECT_EQ(AllJobs[0]->id, 1);
  EXPECT_EQ(AllJobs[2]->id, 20);
  EXPECT_EQ(*JobFileNames[0], "Data\\Jobs\\tutorial.jpk");
}

// A job's id is its bit among 2048 completed-job bits: one outside them
// could never be marked done, so it is never loaded.
TEST_F(JobFiles, AJobIdOutsideTheCompletedJobBitsIsRefused) {
  // 0 and 2047 are the bounds that are accepted. The fourth job writes no id field of its own (its
  // id stays -1); its more callback writes JOB_ID as -5 instead.
  WriteJobFile("ids.jpk", {{.id = 0}, {.id = 2047}, {.id = 2048}, {.more = [](TTagWriter& w) {
                             w.WriteInt(JOB_ID.GetId(), -5);
                           }}});
  LoadJobFile("ids.jpk");
  ASSERT_EQ(AllJobs.GetCount(), 2u);
  EXPECT_EQ(AllJobs[0]->id, 0);
  EXPECT_EQ(AllJobs[1]->id, 2047);
  EXPECT_TRUE(Logged("Job with id 2048 outside 0..2047 skipped"));
  EXPECT_TRUE(Logged("Job with id -5 outside 0..2047 skipped"));
  // Such a job is never completed: the jobs are never all done while it is
  // there, and the player is told which it is.
  TTestMechanic mechanic("Ann", 1, 100.0f, 4);
  // Refused jobs stay on record and are listed comma-separated, each with its file and reason.
  EXPECT_EQ(JobsHeldByTheirRecords(mechanic),
            "job 2048 in Data\\Jobs\\ids.jpk: its id is outside 0..2047, "
            "job -5 in Data\\Jobs\\ids.jpk: its id is outside 0..2047");
  // DeleteAllJobs clears this record too.
  DeleteAllJobs();
  EXPECT_EQ(JobsHeldByTheirRecords(mechanic), "");
}

// What keeps the jobs from being offered before they are all done: a job
// naming a car model no car file has, until it is completed; an unreadable
// job file beside it is named first.
TEST_F(JobFiles, AJobOfAModelNoCarFileHasIsHeldByItsRecordUntilDone) {
  // Model 99 has no car file, so job 2 is held while job 1 is not.
  WriteJobFile("models.jpk", {{.id = 1, .model = kEasyModel}, {.id = 2, .model = kUnknownModel}});
  LoadJobFile("models.jpk");
  TTestMechanic mechanic("Ann", 1, 100.0f, 4);
  const char* held = "job 2 in Data\\Jobs\\models.jpk: car model 99 does not exist";
  EXPECT_EQ(JobsHeldByTheirRecords(mechanic), held);
  const std::string offered = std::string("jobs cannot be offered as written (") + held + ")";
  EXPECT_EQ(WhatHoldsTheJobs(FindWhatHoldsTheJobs(mechanic)), offered.c_str());
  // A missing file is put in front of the held jobs in the message, after "files the jobs need
  // cannot be read".
  LoadJobFile("missing.jpk");
  EXPECT_EQ(WhatHoldsTheJobs(FindWhatHoldsTheJobs(mechanic)),
            ("files the jobs need cannot be read (Data\\Jobs\\missing.jpk); " + offered).c_str());
  // Marks job 2 done: it is bit 2 of completed-jobs word 0. Once done, it no longer holds the
  // jobs.
  mechanic.completedJobs[0] |= 1u << 2;
  EXPECT_EQ(JobsHeldByTheirRecords(mechanic), "");
}

TEST_F(JobFiles, DeleteAllJobsEmptiesTheLists) {
  WriteJobFile("a.jpk", {{.id = 1, .phases = {Phase(0, "a")}}}, {Solid(0, 0, 0)});
  LoadJobFile("a.jpk");
  // Loading the single phase's picture fills one slot, so the test can check that DeleteAllJobs
  // empties the slots as well.
  AllJobs[0]->LoadPhaseImages();
  ASSERT_EQ(JobPhaseImages.GetCount(), 1u);
  DeleteAllJobs();
  EXPECT_EQ(AllJobs.GetCount(), 0u);
  EXPECT_EQ(JobFileNames.GetCount(), 0u);
  EXPECT_EQ(JobPhaseImages.GetCount(), 0u);
}

// Job 4's first record has a model that exists, so FindJob returns it and its model is loaded. Job
// 6's first record names model 99, so FindJob returns nullptr even though a later record with id 6
// names the test model. Id 5 is absent and also gives nullptr.
TEST_F(JobFiles, FindJobGivesTheFirstJobWithTheIdWhenItsModelExists) {
  WriteJobFile("find.jpk", {{.id = 4, .model = kEasyModel},
                            {.id = 4, .model = kTestModel},
                            {.id = 6, .model = kUnknownModel},
                            {.id = 6, .model = kTestModel}});
  LoadJobFile("find.jpk");
  EXPECT_EQ(FindJob(4), AllJobs[0]);
  EXPECT_TRUE(FindAutoData(kEasyModel, false)->loaded);
  EXPECT_EQ(FindJob(6), nullptr);
  EXPECT_EQ(FindJob(5), nullptr);
}

// Choose builds a fresh job list on each call and asks for the next job for a mechanic of the
// given skill. A completed id sets bit id % 32 of word id / 32; for example, id 33 sets bit 1 of
// word 1.
class NextJob : public JobWorld {
 protected:
  TJob* Choose(const std::vector<TJobSpec>& jobs, int skill, const std::vector<int>& completed = {}) {
    DeleteAllJobs();
    WriteJobFile("choose.jpk", jobs);
    LoadJobFile("choose.jpk");
    TTestMechanic mechanic("Ann", 1, 100.0f, skill);
    for (int id : completed) mechanic.completedJobs[id / 32] |= 1u << (id % 32);
    return ChooseNextJob(mechanic);
  }
  // Turns the chosen job into its position in AllJobs. A null job, or one not in the list, gives
  // -1.
  int Index(const TJob* job) const {
    for (unsigned int i = 0; i < AllJobs.GetCount(); ++i)
      if (AllJobs[i] == job) return int(i);
    return -1;
  }
};

TEST_F(NextJob, TheCheapestOpenJobTheMechanicIsSkilledForLaterAmongEquals) {
  struct Case {
    const char* name;
    std::vector<TJobSpec> jobs;
    int skill;
    std::vector<int> completed;
    int expected;
  };
  // With fees 300, 200 and 200 the later 200 job (index 2) wins. The test model needs skill 2, so
  // skill 1 gets the easy model's 500 job (index 1), while skill 2 gets the 10 job (index 0).
  // Unknown models, all jobs completed, or no jobs give -1.
  const Case cases[] = {
      {"fees 300, 200, 200", {{.id = 1, .fee = 300}, {.id = 2, .fee = 200}, {.id = 3, .fee = 200}}, 4, {}, 2},
      {"completed jobs are passed over", {{.id = 1, .fee = 300}, {.id = 2, .fee = 200}}, 4, {2}, 0},
      {"minimum skill 2 is not for a Novice",
       {{.id = 1, .model = kTestModel, .fee = 10}, {.id = 2, .model = kEasyModel, .fee = 500}},
       1,
       {},
       1},
      {"minimum skill 2 is for a Handy mechanic",
       {{.id = 1, .model = kTestModel, .fee = 10}, {.id = 2, .model = kEasyModel, .fee = 500}},
       2,
       {},
       0},
      {"unknown models are never offered", {{.id = 1, .model = kUnknownModel, .fee = 1}}, 4, {}, -1},
      {"all done", {{.id = 1}, {.id = 2}}, 4, {1, 2}, -1},
      {"no jobs at all", {}, 4, {}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Index(Choose(c.jobs, c.skill, c.completed)), c.expected);
  }
}

// The chosen job's model is left unloaded, unlike after FindJob.
TEST_F(NextJob, ChoosingDoesNotLoadTheModels) {
  EXPECT_NE(Choose({{.id = 1, .model = kEasyModel}}, 4), nullptr);
  EXPECT_FALSE(FindAutoData(kEasyModel, false)->loaded);
}

}  // namespace
