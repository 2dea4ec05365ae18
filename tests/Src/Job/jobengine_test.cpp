// The job engine over the workshop, played with scripted clicks on the
// virtual clock: the tutorial job offered to a new mechanic, its car and
// budget, the tab's update dialog, giving up, and completing it with the
// celebration and the payment.

#include "Src/Job/jobengine.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Src/Job/globjob.h"
#include "Src/Job/jobmoney.h"
#include "Src/Job/jobscreen_fixture.h"
#include "Src/SignIn/signin.h"
#include "Src/damaged_data_files.h"
#include "Src/file_size_limit.h"
#include "Src/globauto.h"
#include "Src/skills.h"
#include "platform/messagequeue.h"

namespace {

constexpr int kScanPageUp = 0x49;
constexpr int kScanInsert = 0x52;

bool TabShown() {
  for (TUIElement* child : WorkShop->children)
    if (child == &JobEngine->jobTab) return true;
  return false;
}

using JobEngineTest = JobScreenTest;

TEST_F(JobEngineTest, ANewMechanicIsOfferedTheTutorialJobInTheWorkshopAndItsCarComesIn) {
  TJobTestMechanic& ann = SignInAs();
  // The first step comes after two seconds of game clock; OK is clicked then.
  Click(plat::NowMs() + 2600, kOkX, kButtonY);
  Play();
  ASSERT_EQ(DialogsSeen().size(), 1u);
  EXPECT_EQ(DialogsSeen()[0].title, "Job Request");
  EXPECT_EQ(DialogsSeen()[0].buttons, (std::vector<const TUIElement*>{&JobEngine->okButton}));
  EXPECT_EQ(DialogsSeen()[0].savedDefault, WorkShop);

  TJob* job = JobEngine->job;
  ASSERT_NE(job, nullptr);
  EXPECT_EQ(job->id, 0);
  EXPECT_EQ(ann.currentJob, job);
  ASSERT_NE(job->car, nullptr);
  EXPECT_EQ(ann.currentCar, job->car.get());
  EXPECT_FLOAT_EQ(ann.cash, 240.0f);
  EXPECT_EQ(JobEngine->cashPutAside, 1234);
  EXPECT_EQ(WorkShop->currentRegion, 0);
  // The tab is on the workshop with the request's picture in it.
  EXPECT_TRUE(TabShown());
  TKitImage* tab = JobEngine->jobTab.images[0];
  EXPECT_EQ(FrontPixel(522 + 21 + 37, 147 + 33 + 37), job->phases[0]->image->Row(37)[37]);
  EXPECT_EQ(FrontPixel(522 + 10, 147 + 10), tab->Row(10)[10]);
  // The workshop's job rules: no Jobs button, the sign-in way out open.
  EXPECT_EQ(WorkShop->carActions.jobsButton.state, kButtonDisabled);
  EXPECT_EQ(WorkShop->leavePanel.signInButton.state, kButtonUp);
  EXPECT_EQ(EventDispatcher.defaultTarget, WorkShop);
  // The profile on disk is the one from before the job.
  EXPECT_NEAR(SavedProfile()->cash, 1234.56f, 0.001f);
  EXPECT_EQ(SavedProfile()->CarCount(), 0);
}

TEST_F(JobEngineTest, AnOfferDueWhenTheWorkshopOpensComesOverTheDrawnWorkshop) {
  TJobTestMechanic& ann = SignInAs(1, 1234.56f, false);
  Run(2500);
  ASSERT_TRUE(DialogsSeen().empty());
  // Signing in again later, with the offer due at once.
  ann.autoJobRequest = true;
  WorkShopHost.lastSecondTick = 0;
  Click(plat::NowMs() + 300, kOkX, kButtonY);
  WorkShop->SetActive();
  EXPECT_TRUE(DialogsSeen().empty());
  Play();
  ASSERT_EQ(DialogsSeen().size(), 1u);
  EXPECT_EQ(DialogsSeen()[0].title, "Job Request");
  EXPECT_TRUE(DialogsSeen()[0].signInButtonDrawn);
  EXPECT_NE(JobEngine->job, nullptr);
}

TEST_F(JobEngineTest, JobsComeThroughTheJobsButtonOnceTheAutomaticRequestIsOff) {
  TJobTestMechanic& ann = SignInAs(1, 1234.56f, false);
  EXPECT_EQ(WorkShop->carActions.jobsButton.state, kButtonUp);
  Run(3000);
  EXPECT_TRUE(DialogsSeen().empty());
  std::uint32_t t = Click(plat::NowMs() + 100, kJobsX, kJobsY);
  Click(t + 300, kSecondX, kButtonY);
  Play();
  ASSERT_EQ(DialogsSeen().size(), 1u);
  EXPECT_EQ(DialogsSeen()[0].buttons,
            (std::vector<const TUIElement*>{&JobEngine->okButton, &JobEngine->cancelButton}));
  EXPECT_EQ(JobEngine->job, nullptr);
  EXPECT_EQ(ann.currentJob, nullptr);
  t = Click(plat::NowMs() + 100, kJobsX, kJobsY);
  Click(t + 300, kOkX, kButtonY);
  Play();
  ASSERT_NE(JobEngine->job, nullptr);
  EXPECT_EQ(ann.currentJob, JobEngine->job);
}

TEST_F(JobEngineTest, TheTabShowsAnUpdateAndCancelGivesTheJobUpRestoringTheProfile) {
  TJobTestMechanic& ann = SignInAs(1, 1234.56f, false);
  TAuto* ownCar = ann.AddNewCar(1);
  ASSERT_NE(ownCar, nullptr);
  ann.currentCar = ownCar;
  ASSERT_TRUE(ann.Save());
  WorkShop->SetActive();
  const int ownParts = ownCar->parts.GetCount();
  AcceptTutorialJob();
  EXPECT_TRUE(ann.Spend(100, false));

  // OK keeps the job and shows the tab again.
  std::uint32_t t = Click(plat::NowMs() + 100, kTabX, kTabY);
  Click(t + 300, kOkX, kButtonY);
  Play();
  ASSERT_EQ(DialogsSeen().size(), 2u);
  EXPECT_EQ(DialogsSeen()[1].title, "Job Update");
  EXPECT_EQ(DialogsSeen()[1].buttons,
            (std::vector<const TUIElement*>{&JobEngine->okButton, &JobEngine->cancelButton}));
  ASSERT_NE(JobEngine->job, nullptr);
  EXPECT_EQ(JobEngine->jobTab.state, kButtonUp);

  // Cancel gives it up: the profile is loaded back as it was.
  t = Click(plat::NowMs() + 100, kTabX, kTabY);
  Click(t + 300, kSecondX, kButtonY);
  Play();
  EXPECT_EQ(JobEngine->job, nullptr);
  TMechanic& back = *CurrentMechanic;
  EXPECT_EQ(back.currentJob, nullptr);
  EXPECT_NEAR(back.cash, 1234.56f, 0.001f);
  ASSERT_EQ(back.CarCount(), 1);
  EXPECT_EQ(back.cars[0]->parts.GetCount(), static_cast<unsigned>(ownParts));
  EXPECT_FALSE(back.IsJobCompleted(0));
  EXPECT_FALSE(TabShown());
  EXPECT_EQ(EventDispatcher.defaultTarget, WorkShop);
  EXPECT_EQ(WorkShop->carActions.jobsButton.state, kButtonUp);
}

TEST_F(JobEngineTest, ACompletedJobIsCelebratedAndPaidAndSaved) {
  TJobTestMechanic& ann = SignInAs();
  AcceptTutorialJob();
  TJob* job = JobEngine->job;
  ann.cash = 120.0f;  // 120 of the budget of 240 spent
  FinishTheWork(*job->car);
  ASSERT_TRUE(job->IsComplete());
  const float yawBefore = WorkShop->carView.angles.y;
  LoggedLines().clear();
  // The next step celebrates for three seconds, then the completion waits
  // for its OK.
  Click(plat::NowMs() + 5000, kOkX, kButtonY);
  Play();
  EXPECT_EQ(JobEngine->job, nullptr);
  ASSERT_EQ(DialogsSeen().size(), 2u);
  EXPECT_EQ(DialogsSeen()[1].title, "Job Complete!");
  EXPECT_EQ(DialogsSeen()[1].buttons, (std::vector<const TUIElement*>{&JobEngine->okButton}));
  // The celebration gave the targets back before the dialog took them.
  EXPECT_EQ(DialogsSeen()[1].savedDefault, WorkShop);
  EXPECT_NE(WorkShop->carView.angles.y, yawBefore);
  EXPECT_FALSE(WorkShop->carView.inputBlocked);

  EXPECT_FLOAT_EQ(ann.cash, 1234.0f + 240.0f + 120.0f);
  EXPECT_TRUE(ann.IsJobCompleted(0));
  EXPECT_EQ(ann.currentJob, nullptr);
  EXPECT_EQ(ann.currentCar, nullptr);
  EXPECT_EQ(job->car, nullptr);
  EXPECT_FALSE(TabShown());
  EXPECT_EQ(EventDispatcher.defaultTarget, WorkShop);
  const std::string saving = "Saving Mechanic \"Ann\" to Disk: " + std::string(MechanicFilePath(1).GetText());
  EXPECT_NE(std::find(LoggedLines().begin(), LoggedLines().end(), saving), LoggedLines().end());
  const auto saved = SavedProfile();
  EXPECT_FLOAT_EQ(saved->cash, 1594.0f);
  EXPECT_TRUE(saved->IsJobCompleted(0));
}

// The program ends during a job: the job car goes with the engine, and the
// workshop keeps nothing of it.
TEST_F(JobEngineTest, AJobRunningAtTheEndIsDroppedWithTheEngine) {
  TJobTestMechanic& ann = SignInAs();
  AcceptTutorialJob();
  TJob* job = JobEngine->job;
  ASSERT_TRUE(TabShown());
  int children = 0;
  for (TUIElement* child : WorkShop->children) children += child != nullptr;
  delete JobEngine;
  JobEngine = nullptr;
  EXPECT_EQ(job->car, nullptr);
  EXPECT_EQ(ann.currentJob, nullptr);
  EXPECT_EQ(ann.currentCar, nullptr);
  int left = 0;
  for (TUIElement* child : WorkShop->children) left += child != nullptr;
  EXPECT_EQ(left, children - 1);
  Frame();
}

// The celebration on its own: the turn, and every target back as it was.
TEST_F(JobEngineTest, TheCelebrationTurnsTheCarAndGivesTheTargetsBack) {
  SignInAs();
  AcceptTutorialJob();
  const std::uint32_t start = plat::NowMs();
  JobEngine->Celebrate();
  EXPECT_GE(plat::NowMs() - start, 3000u);
  EXPECT_FLOAT_EQ(WorkShop->carView.targetAngles.x, 1.2566371f);
  EXPECT_EQ(EventDispatcher.target, WorkShop);
  EXPECT_EQ(EventDispatcher.defaultTarget, WorkShop);
  EXPECT_EQ(EventDispatcher.keyboardTarget, WorkShop);
}

TEST_F(JobEngineTest, TheCompletionKeysAreForDeveloperMechanicsOnly) {
  const struct {
    int id;
    bool completes;
  } cases[] = {{1, false}, {667, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    TJobTestMechanic& who = SignInAs(c.id);
    AcceptTutorialJob();
    plat::ScriptKeyDown(Next(), kScanPageUp);
    plat::ScriptKeyDown(Next(), kScanInsert);
    Frame();
    Click(plat::NowMs() + 3500, kOkX, kButtonY);
    JobEngine->Update();
    EXPECT_EQ(JobEngine->job == nullptr, c.completes);
    EXPECT_EQ(who.IsJobCompleted(0), c.completes);
    plat::ScriptKeyUp(Next(), kScanPageUp);
    plat::ScriptKeyUp(Next(), kScanInsert);
    plat::ClearScriptedInput();
    Frame();
    if (JobEngine->job) JobEngine->EndJob(false, false);
  }
}

TEST_F(JobEngineTest, CompletionKeysStillHeldDoNotEndTheNextJobAtItsFirstStep) {
  SignInAs(667);
  AcceptTutorialJob();
  plat::ScriptKeyDown(Next(), kScanPageUp);
  plat::ScriptKeyDown(Next(), kScanInsert);
  Frame();
  Click(plat::NowMs() + 3500, kOkX, kButtonY);
  JobEngine->Update();
  ASSERT_EQ(JobEngine->job, nullptr);
  // The next job starts with the keys still down: the step after the one
  // that took them lets it run.
  JobEngine->StartJob(FindJob(0));
  ASSERT_NE(JobEngine->job, nullptr);
  Click(plat::NowMs() + 3500, kOkX, kButtonY);
  JobEngine->Update();
  EXPECT_NE(JobEngine->job, nullptr);
  JobEngine->Update();
  EXPECT_EQ(JobEngine->job, nullptr);
  plat::ScriptKeyUp(Next(), kScanPageUp);
  plat::ScriptKeyUp(Next(), kScanInsert);
  plat::ClearScriptedInput();
  Frame();
}

TEST_F(JobEngineTest, ADeveloperRunOffersTheJobOfItsIdZeroIncluded) {
  SignInAs(667, 100.0f, false);
  JobEngine->OfferDeveloperJob();
  EXPECT_TRUE(DialogsSeen().empty());
  StartJobID = 0;
  Click(plat::NowMs() + 200, kOkX, kButtonY);
  JobEngine->OfferDeveloperJob();
  Play();
  ASSERT_NE(JobEngine->job, nullptr);
  EXPECT_EQ(JobEngine->job->id, 0);
  // A completed job moves the run on to the next id.
  FinishTheWork(*JobEngine->job->car);
  Click(plat::NowMs() + 3500, kOkX, kButtonY);
  JobEngine->EndJob(true, false);
  EXPECT_EQ(StartJobID, 1);
  // An id no job has offers nothing.
  StartJobID = 77;
  DialogsSeen().clear();
  JobEngine->OfferDeveloperJob();
  Frame();
  EXPECT_TRUE(DialogsSeen().empty());
  EXPECT_EQ(JobEngine->job, nullptr);
}

// A job whose car's file broke after start-up is not offered: its model is
// loaded as the job is chosen, fails, and the next job comes instead. When
// only jobs that wait for their cars are left, that is not the end of the
// jobs: the player is told once, and the profile keeps asking for jobs, so
// the first job comes once the file is mended. The log names the file and
// the job passed over.
TEST_F(JobEngineTest, AJobWhoseCarCannotBeLoadedIsPassedOverForTheNext) {
  const TDataFileUnderTest mustang("Data/Cars/mustang.car");
  for (const TDataFileDamage& damage : DataFileDamages) {
    SCOPED_TRACE(damage.what);
    mustang.DamageAfterStart(damage);
    LoggedLines().clear();
    // Each damage in a session of its own: a session tells a profile once.
    JobEngine->heldOffersTold.clear();
    // For a Learning mechanic the Mustang's tutorial was the only job.
    TJobTestMechanic& ben = SignInAs(2);
    JobEngine->Update();
    EXPECT_EQ(ben.titles, std::vector<std::string>{"No Jobs Now."});
    JobEngine->Update();
    EXPECT_EQ(ben.titles.size(), 1u) << "told once";
    EXPECT_TRUE(DialogsSeen().empty());
    EXPECT_EQ(JobEngine->job, nullptr);
    EXPECT_TRUE(ben.autoJobRequest);
    ASSERT_TRUE(ben.Save());
    EXPECT_TRUE(SavedProfile(2)->autoJobRequest);
    const std::vector<std::string>& lines = LoggedLines();
    for (const char* line : {"Couldn't read car file \"Data\\Cars\\mustang.car\"",
                             "Job 0 not offered: its car model 1 cannot be loaded"})
      EXPECT_EQ(CountLines(lines, line), 1) << line;
  }
  // Mended, the game offers the profile its first job.
  mustang.Mend();
  DeleteAllAutoData();
  InitAllAutoData();
  const std::unique_ptr<TMechanic> saved = SavedProfile(2);
  const TJob* first = ChooseNextJob(*saved);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->id, 0);

  // With the Mustang broken, a Handy one is offered a Cab's job, and its
  // car comes in whole.
  mustang.Damage(DataFileDamages[0]);
  TJobTestMechanic& ann = SignInAs();
  ann.skillLevel = GetSkillLevel(2);
  Click(plat::NowMs() + 2600, kOkX, kButtonY);
  Play();
  ASSERT_EQ(DialogsSeen().size(), 1u);
  EXPECT_EQ(DialogsSeen()[0].title, "Job Request");
  const TJob* job = JobEngine->job;
  ASSERT_NE(job, nullptr);
  EXPECT_NE(job->id, 0);
  ASSERT_NE(job->car, nullptr);
  EXPECT_EQ(job->car->model->modelNumber, 2);
  EXPECT_GT(job->car->parts.GetCount(), 0u);
}

// A job file that cannot be read holds the offers back for the session
// when the jobs that were read are done: the player is told once, with the
// file named, and the profile keeps asking for jobs, so they come again once
// the file is mended. Only the real end of the jobs turns the offers off.
TEST_F(JobEngineTest, AJobFileThatCannotBeReadHoldsTheOffersAndIsNamed) {
  const TDataFileUnderTest tutorial("Data/Jobs/tutorial.jpk");
  for (const TDataFileDamage& damage : DataFileDamages) {
    SCOPED_TRACE(damage.what);
    tutorial.Damage(damage);
    DeleteAllJobs();
    LoggedLines().clear();
    LoadAllJobs();
    EXPECT_EQ(CountLines(LoggedLines(), "Couldn't read job file \"Data\\Jobs\\tutorial.jpk\""), 1);
    // Each damage in a session of its own: a session tells a profile once.
    JobEngine->heldOffersTold.clear();
    TJobTestMechanic& ann = SignInAs();
    for (const int id : {1, 2}) ann.MarkJobCompleted(id);
    ann.titles.clear();
    ann.texts.clear();
    JobEngine->Update();
    EXPECT_EQ(ann.titles, std::vector<std::string>{"No Jobs Now."});
    ASSERT_EQ(ann.texts.size(), 1u);
    EXPECT_NE(ann.texts[0].find("(Data\\Jobs\\tutorial.jpk)"), std::string::npos) << ann.texts[0];
    JobEngine->Update();
    EXPECT_EQ(ann.titles.size(), 1u) << "told once";
    EXPECT_TRUE(DialogsSeen().empty());
    EXPECT_TRUE(ann.autoJobRequest);
    ASSERT_TRUE(ann.Save());
    EXPECT_TRUE(SavedProfile()->autoJobRequest);
  }
  // Mended, the saved profile is offered the tutorial by itself.
  tutorial.Mend();
  DeleteAllJobs();
  LoadAllJobs();
  const std::unique_ptr<TMechanic> saved = SavedProfile();
  EXPECT_TRUE(saved->ExpectsJobOffer());
  const TJob* first = ChooseNextJob(*saved);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->id, 0);
}

// Held offers whose names do not fit the message box are counted there, the
// log names each of them, and the player is told once a session for the
// same reasons, however often the profile is signed in again.
TEST_F(JobEngineTest, HeldOffersTooManyToNameInTheBoxAreCountedAndToldOnceASession) {
  std::vector<std::pair<TJob*, int>> models;
  for (TJob* job : AllJobs)
    if (job) models.emplace_back(job, job->modelNumber);
  ASSERT_EQ(models.size(), 3u);
  for (auto& [job, model] : models) job->modelNumber = 97 + job->id;
  LoggedLines().clear();
  TJobTestMechanic& ann = SignInAs();
  ann.titles.clear();
  ann.texts.clear();
  JobEngine->Update();
  EXPECT_EQ(ann.titles, std::vector<std::string>{"No Jobs Now."});
  ASSERT_EQ(ann.texts.size(), 1u);
  EXPECT_EQ(
      ann.texts[0],
      "No job can be offered now: 3 jobs cannot be offered as written. Output.log names them. Jobs come "
      "again once they are mended.");
  EXPECT_TRUE(ann.MessageShowsWhole(ann.texts[0].c_str()));
  std::string logged;
  for (const std::string& line : LoggedLines())
    if (line.find("No job can be offered now: jobs cannot be offered as written (") != std::string::npos)
      logged = line;
  EXPECT_FALSE(ann.MessageShowsWhole(logged.c_str())) << "the names would not fit";
  for (auto& [job, model] : models)
    EXPECT_NE(logged.find("job " + std::to_string(job->id) + " in Data\\Jobs\\"), std::string::npos)
        << logged;
  EXPECT_NE(logged.find("Jobs come again once they are mended."), std::string::npos) << logged;

  TJobTestMechanic& again = SignInAs();
  JobEngine->Update();
  EXPECT_TRUE(again.titles.empty()) << "told once a session";
  EXPECT_TRUE(again.jobOffersHeld);
  TJobTestMechanic& ben = SignInAs(2);
  JobEngine->Update();
  EXPECT_EQ(ben.titles, std::vector<std::string>{"No Jobs Now."}) << "another profile is told";
  for (auto& [job, model] : models) job->modelNumber = model;
}

// A job whose own record names a car model no car file has is held back as
// an unreadable job file is: once the other jobs are done the player is told
// once, with the job and its file named, the log names it too, and the
// profile keeps asking for jobs. Only the real end of the jobs turns the
// offers off.
TEST_F(JobEngineTest, AJobNamingACarModelThatDoesNotExistHoldsTheOffersAndIsNamed) {
  TJob* cabJob = nullptr;
  for (TJob* job : AllJobs)
    if (job && job->id == 1) cabJob = job;
  ASSERT_NE(cabJob, nullptr);
  const int model = cabJob->modelNumber;
  cabJob->modelNumber = 99;
  LoggedLines().clear();
  TJobTestMechanic& ann = SignInAs();
  for (const int id : {0, 2}) ann.MarkJobCompleted(id);
  ann.titles.clear();
  ann.texts.clear();
  JobEngine->Update();
  EXPECT_EQ(ann.titles, std::vector<std::string>{"No Jobs Now."});
  ASSERT_EQ(ann.texts.size(), 1u);
  const std::string named = "job 1 in Data\\Jobs\\cab.jpk: car model 99 does not exist";
  EXPECT_NE(ann.texts[0].find(named), std::string::npos) << ann.texts[0];
  EXPECT_EQ(
      CountLines(LoggedLines(), "Job 1 of \"Data\\Jobs\\cab.jpk\" not offered: car model 99 does not exist"),
      1);
  EXPECT_EQ(CountLines(LoggedLines(), named), 1) << "the held offers are named in the log";
  JobEngine->Update();
  EXPECT_EQ(ann.titles.size(), 1u) << "told once";
  EXPECT_TRUE(DialogsSeen().empty());
  EXPECT_EQ(JobEngine->job, nullptr);
  EXPECT_TRUE(ann.autoJobRequest);
  ASSERT_TRUE(ann.Save());
  EXPECT_TRUE(SavedProfile()->autoJobRequest);

  // With the job's model back and the job done, that is the end of the jobs.
  cabJob->modelNumber = model;
  TJobTestMechanic& ben = SignInAs(2);
  for (const int id : {0, 1, 2}) ben.MarkJobCompleted(id);
  ben.titles.clear();
  JobEngine->Update();
  EXPECT_EQ(ben.titles, std::vector<std::string>{"No More Jobs."});
  EXPECT_FALSE(ben.autoJobRequest);
}

// A job taken while the disk is full is not started, as it could never be
// given up; it is not offered again by itself this session, yet the profile
// keeps asking for jobs, so a later save still has them come.
TEST_F(JobEngineTest, AJobTheDiskCannotTakeIsNotStartedAndTheOffersStayOn) {
  TJobTestMechanic& ann = SignInAs();
  {
    TFileSizeLimit full(8);
    Click(plat::NowMs() + 2600, kOkX, kButtonY);
    Play();
  }
  ASSERT_EQ(DialogsSeen().size(), 1u);
  EXPECT_EQ(DialogsSeen()[0].title, "Job Request");
  EXPECT_EQ(JobEngine->job, nullptr);
  EXPECT_EQ(ann.currentJob, nullptr);
  EXPECT_TRUE(ann.autoJobRequest);
  JobEngine->Update();
  EXPECT_EQ(DialogsSeen().size(), 1u) << "not offered again by itself";
  ASSERT_TRUE(ann.Save());
  EXPECT_TRUE(SavedProfile(1)->autoJobRequest);
}

TEST_F(JobEngineTest, WithNoJobLeftThePlayerIsToldOnceAndTheDeveloperNothing) {
  TJobTestMechanic& ann = SignInAs();
  for (int id = 0; id < 3; ++id) ann.MarkJobCompleted(id);
  ann.titles.clear();  // the skill advances that came with the jobs
  JobEngine->Update();
  EXPECT_EQ(ann.titles, std::vector<std::string>{"No More Jobs."});
  EXPECT_FALSE(ann.autoJobRequest);
  JobEngine->Update();
  EXPECT_EQ(ann.titles.size(), 1u);

  TJobTestMechanic& dev = SignInAs(667);
  for (int id = 0; id < 3; ++id) dev.MarkJobCompleted(id);
  dev.titles.clear();
  JobEngine->OfferJob();
  EXPECT_TRUE(dev.titles.empty());
  EXPECT_TRUE(dev.autoJobRequest);
  EXPECT_TRUE(DialogsSeen().empty());
}

// Leaving for the sign-in screen during a job asks first; giving the job up
// on the way out writes nothing, so the profile keeps its state from before.
TEST_F(JobEngineTest, SigningOutDuringAJobAsksAndGivesTheJobUpWithoutSaving) {
  TSignIn signIn;
  signIn.Load();
  ::SignIn = &signIn;
  SignInAs(1, 1234.56f, false);
  AcceptTutorialJob();
  const std::filesystem::path profile = "Data/Mechanics/1.mek";
  const auto written = std::filesystem::last_write_time(profile);
  // The standard question waits in frames of its own: the clock moves on as
  // it is read.
  plat::SetVirtualClockStep(2);
  constexpr int kSignOutX = 615, kSignOutY = 466;
  constexpr int kAskOkX = 200 + 11 + 50, kAskCancelX = 200 + 128 + 50, kAskY = 135 + 132 + 15;
  std::uint32_t t = Click(plat::NowMs() + 100, kSignOutX, kSignOutY);
  Click(t + 400, kAskCancelX, kAskY);
  Play();
  EXPECT_NE(JobEngine->job, nullptr);
  EXPECT_EQ(EventDispatcher.defaultTarget, WorkShop);
  t = Click(plat::NowMs() + 100, kSignOutX, kSignOutY);
  Click(t + 400, kAskOkX, kAskY);
  Play();
  plat::SetVirtualClockStep(0);
  EXPECT_EQ(JobEngine->job, nullptr);
  EXPECT_EQ(EventDispatcher.defaultTarget, &signIn);
  TMechanic& back = *CurrentMechanic;
  EXPECT_EQ(back.currentJob, nullptr);
  EXPECT_EQ(back.currentCar, nullptr);
  EXPECT_NEAR(back.cash, 1234.56f, 0.001f);
  EXPECT_EQ(std::filesystem::last_write_time(profile), written);
  EXPECT_NEAR(SavedProfile()->cash, 1234.56f, 0.001f);
  ::SignIn = nullptr;
}

// A developer job given up on the way to the sign-in screen ends the game:
// the workshop, still active for the rest of that frame and after, offers
// no further job.
TEST_F(JobEngineTest, LeavingADeveloperJobEndsTheGameWithoutAnotherOffer) {
  TSignIn signIn;
  signIn.Load();
  ::SignIn = &signIn;
  StartJobID = 0;
  SignInAs(667, 100.0f, true);
  AcceptTutorialJob();
  ASSERT_EQ(DialogsSeen().size(), 1u);
  plat::SetVirtualClockStep(2);
  constexpr int kSignOutX = 615, kSignOutY = 466;
  constexpr int kAskOkX = 200 + 11 + 50, kAskY = 135 + 132 + 15;
  const std::uint32_t t = Click(plat::NowMs() + 100, kSignOutX, kSignOutY);
  Click(t + 400, kAskOkX, kAskY);
  // A dialog that opened anyway is answered, so the test goes on.
  Click(t + 3000, kOkX, kButtonY);
  Play();
  Run(3000);
  plat::SetVirtualClockStep(0);
  EXPECT_TRUE(signIn.quit);
  EXPECT_EQ(JobEngine->job, nullptr);
  EXPECT_EQ(DialogsSeen().size(), 1u);
  EXPECT_EQ(EventDispatcher.defaultTarget, WorkShop);
  ::SignIn = nullptr;
}

// Once the player is leaving, by the sign-in screen's quit flag or by
// closing the window, no job is offered, whoever asks.
TEST_F(JobEngineTest, NoJobIsOfferedOnceThePlayerIsLeaving) {
  TSignIn signIn;
  ::SignIn = &signIn;
  for (bool closeWindow : {false, true}) {
    SCOPED_TRACE(closeWindow ? "window closed" : "quit flag");
    SignInAs(1, 1234.56f, true);
    signIn.quit = !closeWindow;
    if (closeWindow) plat::RequestQuit(0);
    EXPECT_TRUE(GameEnding());
    JobEngine->OfferJob();
    JobEngine->Update();
    Run(3000);
    EXPECT_TRUE(DialogsSeen().empty());
    EXPECT_EQ(JobEngine->job, nullptr);
    plat::ResetMessageQueue();
  }
  signIn.quit = false;
  EXPECT_FALSE(GameEnding());
  ::SignIn = nullptr;
}

}  // namespace
