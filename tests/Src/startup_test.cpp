#include "Src/startup.h"

#include <gtest/gtest.h>
#include <strings.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "Src/Job/globjob.h"
#include "Src/Job/jobengine.h"
#include "Src/WorkShop/workshop.h"
#include "Src/SignIn/signin.h"
#include "Src/cmdline.h"
#include "Src/damaged_data_files.h"
#include "Src/eventdispatcher.h"
#include "Src/game_globals.h"
#include "Src/globauto.h"
#include "Src/jukebox.h"
#include "Src/loadbar.h"
#include "Src/mechanic.h"
#include "Src/resourcer.h"
#include "Src/screens.h"
#include "Src/splash.h"
#include "Src/startup_fixture.h"
#include "Src/ui_fixture.h"
#include "Src/videosys.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/mouse.h"
#include "platform/random.h"
#include "platform/scriptedinput.h"

namespace {

// The start-up and shut-down sequences run in this process, in a game folder,
// with the software mode.
class StartUp : public testing::Test {
 protected:
  void SetUp() override {
    ResetGameGlobals();
    LoggedLines().clear();
    CreateDebugger(CaptureLog);
    MakeGameFolder();
    VideoMode = 0;
  }
  void TearDown() override {
    StartCarID = StartJobID = -1;
    // Shut-down freed the screens and the pointer's shared glove; the program
    // ends there, the tests that follow in this process run on.
    ResetEventDispatcher();
    plat::ResetInput();
    DestroyDebugger();
  }

  static bool HoldsResource(const char* tail) {
    const std::string wanted = tail;
    for (const TResourceEntry* entry : Resourcer.entries) {
      if (!entry) continue;
      const std::string path = entry->path.GetText();
      if (path.size() >= wanted.size() &&
          strcasecmp(path.c_str() + path.size() - wanted.size(), wanted.c_str()) == 0)
        return true;
    }
    return false;
  }

  TGameFolder folder;
};

TEST_F(StartUp, LoadsUnderTheSplashWithThirteenStepsAndShutsDownInOrder) {
  TLoadBar loadBar(LoadBarRect);
  ASSERT_TRUE(RunStartUp(loadBar));

  EXPECT_EQ(loadBar.count, 13);
  EXPECT_EQ(Splash, nullptr);
  ASSERT_NE(JukeBox, nullptr);
  // The splash ran to its end under track 1; the sign-in screen, the first
  // screen of a normal start, then took the display and its own track 0.
  EXPECT_EQ(JukeBox->currentTrack, 0);
  ASSERT_NE(SignIn, nullptr);
  EXPECT_EQ(EventDispatcher.defaultTarget, static_cast<TUIElement*>(SignIn));
  // The splash's picture and sound were freed with it; the jingles stay.
  EXPECT_FALSE(HoldsResource("Splash\\Loading1.tga"));
  EXPECT_FALSE(HoldsResource("Splash\\Loading2.tga"));
  EXPECT_FALSE(HoldsResource("misc\\gamego.wav"));
  EXPECT_TRUE(HoldsResource("music\\victory2.wav"));

  // The jukebox's jingles, the splash's picture and sound, track 1, the load
  // bar's picture, then the loading, the screens, the sign-in screen, and
  // the splash's resources freed last.
  const std::vector<std::string>& lines = LoggedLines();
  const std::vector<std::string> startUp = {"Opening video mode: Software 8-bit",
                                            "Loading Resource: Data\\Sound8\\music\\victory2.wav",
                                            "Loading Resource: Data\\GfxDemo\\Splash\\Loading1.tga",
                                            "Loading Resource: Data\\Sound8\\misc\\gamego.wav",
                                            "Loading Resource: Data\\Sound8\\music\\loop2.wav",
                                            "Loading Resource: Data\\GfxDemo\\Splash\\Loading2.tga",
                                            "Loading BlitFonts..",
                                            "Loading FixedFonts..",
                                            "Initing all AutoData..",
                                            "Loading all DecalData..",
                                            "Loading jobs from \"Data\\Jobs\\tutorial.jpk\"..",
                                            // The screens' set-ups in the order of their creation.
                                            "Loading Resource: Data\\GfxDemo\\WorkShop.tga",
                                            "Loading Resource: Data\\GfxDemo\\Catalog.tga",
                                            "Loading Resource: Data\\GfxDemo\\Auction.tga",
                                            "Loading Resource: Data\\GfxDemo\\CarLot.tga",
                                            "Loading Resource: Data\\GfxDemo\\SignIn.tga",
                                            "Loading Resource: Data\\GfxDemo\\CreditsUP.tga",
                                            "Loading Resource: Data\\GfxDemo\\Overlays\\Job\\JobFrame.tga",
                                            "Setting SignIn Active..",
                                            "Detaching Resource: Data\\GfxDemo\\Splash\\Loading1.tga"};
  auto found = lines.begin();
  for (const std::string& line : startUp) {
    found = std::find(found, lines.end(), line);
    ASSERT_NE(found, lines.end()) << "missing or out of order: " << line;
  }

  const std::size_t before = lines.size();
  RunShutDown();
  EXPECT_EQ(JukeBox, nullptr);
  EXPECT_EQ(AllAutoData.GetCount(), 0u);
  const std::vector<std::string> shutDown(lines.begin() + static_cast<std::ptrdiff_t>(before), lines.end());
  auto at = shutDown.begin();
  for (const std::string& line : ShutDownLines()) {
    at = std::find(at, shutDown.end(), line);
    ASSERT_NE(at, shutDown.end()) << "missing or out of order: " << line;
  }
  EXPECT_NE(std::find(std::find(shutDown.begin(), shutDown.end(), "Detaching all resources.."),
                      shutDown.end(), "Deleting all AutoData.."),
            shutDown.end());
  EXPECT_EQ(shutDown[2], " deleting JukeBox");
  // Every object deleted, and only these, in the reverse order of their
  // creation after the jukebox.
  std::vector<std::string> deleting;
  std::copy_if(shutDown.begin(), shutDown.end(), std::back_inserter(deleting),
               [](const std::string& line) { return line.rfind(" deleting ", 0) == 0; });
  std::vector<std::string> wanted;
  std::copy_if(ShutDownLines().begin(), ShutDownLines().end(), std::back_inserter(wanted),
               [](const std::string& line) { return line.rfind(" deleting ", 0) == 0; });
  EXPECT_EQ(deleting, wanted);
  EXPECT_EQ(deleting.back(), " deleting WorkShop");
  EXPECT_EQ(AllJobs.GetCount(), 0u);
  EXPECT_EQ(shutDown.back(), "Gracefully exiting program.");
  EXPECT_EQ(VideoSystem, nullptr);
}

// The player of the developer starts: answers each job dialog that waits
// with OK, as one would, and counts them.
int JobRequests = 0;
bool Answering = false;

void AnswerJobRequests() {
  if (JobDialogResult >= 0) Answering = false;
  if (!JobEngine || EventDispatcher.defaultTarget != JobEngine || JobDialogResult >= 0 || Answering) return;
  ++JobRequests;
  Answering = true;
  const TRect& ok = JobEngine->okButton.rect;
  const std::uint32_t now = plat::NowMs();
  plat::ScriptMouseMove(now, (ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2);
  plat::ScriptButtonDown(now + 60, plat::MouseLeft);
  plat::ScriptButtonUp(now + 120, plat::MouseLeft);
}

// Runs the start-up with every job request answered as it comes, counting
// them in JobRequests.
bool StartUpAnsweringJobs() {
  JobRequests = 0;
  Answering = false;
  plat::SetPumpHook(AnswerJobRequests);
  TLoadBar loadBar(LoadBarRect);
  const bool started = RunStartUp(loadBar);
  plat::SetPumpHook(nullptr);
  return started;
}

TEST_F(StartUp, DeveloperJobStartOffersTheJobOverTheWorkshop) {
  StartJobID = 0;
  ASSERT_TRUE(StartUpAnsweringJobs());
  EXPECT_EQ(JobRequests, 1);
  ASSERT_NE(CurrentMechanic, nullptr);
  EXPECT_STREQ(CurrentMechanic->name.GetText(), "JobDev");
  EXPECT_EQ(CurrentMechanic->id, 667);
  // Accepted: the tutorial job runs in the workshop on its budget.
  ASSERT_NE(CurrentMechanic->currentJob, nullptr);
  EXPECT_NE(CurrentMechanic->currentCar, nullptr);
  EXPECT_FLOAT_EQ(CurrentMechanic->cash, 240.0f);
  EXPECT_EQ(EventDispatcher.defaultTarget, static_cast<TUIElement*>(WorkShop));
  EXPECT_EQ(Splash, nullptr);
  // The job engine frees the job's car with the job.
  RunShutDown();
  EXPECT_EQ(JobEngine, nullptr);
  EXPECT_EQ(CurrentMechanic->currentCar, nullptr);
  delete CurrentMechanic;
  CurrentMechanic = nullptr;
}

TEST_F(StartUp, CarStartWinsOverJobStartAndOffersNoJob) {
  StartCarID = 1;  // the sample data's Mustang
  StartJobID = 0;
  ASSERT_TRUE(StartUpAnsweringJobs());
  EXPECT_EQ(JobRequests, 0);
  ASSERT_NE(CurrentMechanic, nullptr);
  EXPECT_STREQ(CurrentMechanic->name.GetText(), "CarDev");
  EXPECT_EQ(CurrentMechanic->id, 666);
  EXPECT_FLOAT_EQ(CurrentMechanic->cash, 50000.0f);
  EXPECT_EQ(CurrentMechanic->currentJob, nullptr);
  ASSERT_NE(CurrentMechanic->currentCar, nullptr);
  EXPECT_FALSE(CurrentMechanic->autoJobRequest);
  EXPECT_EQ(EventDispatcher.defaultTarget, static_cast<TUIElement*>(WorkShop));
  // The program ends with its mechanic alive; the test frees it while its
  // car's model is still loaded.
  delete CurrentMechanic;
  CurrentMechanic = nullptr;
  RunShutDown();
}

// What a new process draws after a developer car start begun at a clock
// reading (the car start draws the car's parts first).
std::vector<int> DrawsAfterStartUpAt(std::uint32_t clockMs) {
  plat::UseVirtualClock(clockMs);
  plat::SeedRandom(1);  // the state every process starts with
  TLoadBar loadBar(LoadBarRect);
  EXPECT_TRUE(RunStartUp(loadBar));
  std::vector<int> draws;
  for (int i = 0; i < 8; ++i) draws.push_back(plat::NextRandom());
  delete CurrentMechanic;
  CurrentMechanic = nullptr;
  RunShutDown();
  ResetEventDispatcher();
  plat::ResetInput();
  plat::UseRealClock();
  return draws;
}

TEST_F(StartUp, StartUpsAtDifferentClockReadingsDrawDifferentNumbers) {
  StartCarID = 1;
  const std::vector<int> first = DrawsAfterStartUpAt(200000);
  EXPECT_EQ(DrawsAfterStartUpAt(200000), first) << "the same reading draws the same numbers";
  EXPECT_NE(DrawsAfterStartUpAt(900000), first);
}

// A car file that cannot be read is named once, and the game starts on.
TEST_F(StartUp, ACarFileThatCannotBeReadIsNamedAndTheGameStartsOn) {
  const TDataFileUnderTest mustang("Data/Cars/mustang.car");
  for (const TDataFileDamage& damage : DataFileDamages) {
    SCOPED_TRACE(damage.what);
    mustang.Damage(damage);
    LoggedLines().clear();
    TLoadBar loadBar(LoadBarRect);
    ASSERT_TRUE(RunStartUp(loadBar));
    EXPECT_EQ(CountLines(LoggedLines(), "Couldn't read car file \"Data\\Cars\\mustang.car\""), 1);
    EXPECT_EQ(CountLines(LoggedLines(), "Couldn't read car file"), 1);
    EXPECT_EQ(EventDispatcher.defaultTarget, static_cast<TUIElement*>(SignIn));
    RunShutDown();
    ResetEventDispatcher();
    plat::ResetInput();
  }
}

// No developer car is made of a model whose file cannot be read, whether it
// is asked for by its number or by the 0 an unread file would leave.
TEST_F(StartUp, ADeveloperCarOfAModelThatCannotBeReadIsNeverMade) {
  const TDataFileUnderTest mustang("Data/Cars/mustang.car");
  for (const TDataFileDamage& damage : DataFileDamages) {
    SCOPED_TRACE(damage.what);
    mustang.Damage(damage);
    for (const int model : {0, 1}) {
      SCOPED_TRACE(model);
      StartCarID = model;
      EXPECT_EXIT(
          {
            TLoadBar loadBar(LoadBarRect);
            RunStartUp(loadBar);
          },
          testing::ExitedWithCode(4), "Couldn't find Auto with ModelNumber == " + std::to_string(model));
    }
  }
}

TEST_F(StartUp, MissingLoadBarPictureIsFatal) {
  std::filesystem::remove("Data/GfxDemo/Splash/Loading2.tga");
  EXPECT_EXIT(
      {
        TLoadBar loadBar(LoadBarRect);
        RunStartUp(loadBar);
      },
      testing::ExitedWithCode(4), "Loading2");
}

}  // namespace
