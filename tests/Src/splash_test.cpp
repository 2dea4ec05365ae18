/*
 * Tests the splash: the default item's picture, sound and reference counts, their release when the
 * splash is deleted, the rules that end each item's wait (a table of cases), several items shown
 * in turn, a quit request during the wait, and key presses after the splash is gone. Every test
 * starts the virtual clock at Start and measures Run by how far the clock moved from there.
 * TearDown returns to the real clock, clears the scripted input and frees resources before the
 * video system.
 */
#include "Src/splash.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "Src/game_globals.h"
#include "Src/resourcer.h"
#include "Src/startup_fixture.h"
#include "Src/videosys.h"
#include "Src/vsound.h"
#include "engine/renderdevice.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/keyboard.h"
#include "platform/messagequeue.h"
#include "platform/mouse.h"
#include "platform/scancodes.h"
#include "platform/scriptedinput.h"

namespace {

// Elapsed subtracts this reading, so a case's numbers are milliseconds into the splash: a key
// scripted at Start + 500 that skips gives 500.
constexpr std::uint32_t Start = 100000;
// (255, 0, 0) in the test palette.
constexpr std::uint8_t RedIndex = 5 * 36;

// The software display open in a game folder, on the virtual clock, so that
// the splash's waits run at once and end where the clock says.
class SplashTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetGameGlobalsAt(Start);
    LoggedLines().clear();
    CreateDebugger(CaptureLog);
    MakeGameFolder();
    // This red picture fills the whole 640x480 screen, so once it is shown any front pixel reads
    // RedIndex.
    WriteColourPicture("Data/GfxDemo/Splash/Second.tga", 640, 480, 255, 0, 0);
    CreateVideoSystem();
    VideoSystem->OpenSoftwareMode();
  }
  void TearDown() override {
    plat::UseRealClock();
    plat::ResetInput();
    Resourcer.UnrefAll();
    Resourcer.DetachUnused();
    DestroyVideoSystem();
    DestroyDebugger();
  }

  static std::uint8_t FrontPixel(int x, int y) {
    // Buffer 1 is the front buffer; when the lock fails the pixel reads as 0.
    TKitImage* screen = VideoSystem->GetDevice()->Lock(1);
    const std::uint8_t index = screen ? *screen->PixelAt(x, y) : 0;
    VideoSystem->GetDevice()->Unlock();
    return index;
  }

  // A splash with one item of the seconds, shown at Start.
  static void ShowOne(TSplash& splash, float seconds, bool skippable) {
    // The item goes to the splash, and the tests never delete it themselves.
    auto* item = new TSplashItem("Splash\\Second.tga", seconds);
    item->skippable = skippable;
    splash.AddItem(item);
    splash.Show();
  }

  static std::uint32_t Elapsed() { return plat::NowMs() - Start; }

  TGameFolder folder;
};

TEST_F(SplashTest, DefaultItemShowsItsPictureAndPlaysItsSound) {
  TSplash splash;
  splash.AddDefaultItem();
  ASSERT_GE(splash.items.GetCount(), 1u);
  TSplashItem* item = splash.items[0];
  EXPECT_FLOAT_EQ(item->seconds, 0.0f);
  EXPECT_TRUE(item->skippable);
  ASSERT_NE(item->sound, nullptr);
  // A count of 1 means the default item holds the only reference to each resource.
  EXPECT_EQ(Resourcer.FindByObject(item->picture)->count, 1);
  EXPECT_EQ(Resourcer.FindByObject(item->sound)->count, 1);

  splash.Show();
  EXPECT_EQ(FrontPixel(0, 0), SplashIndex);
  EXPECT_EQ(FrontPixel(639, 479), SplashIndex);
  if (SoundIsOn()) {
    EXPECT_TRUE(item->sound->IsPlaying());
  }
  // Zero seconds: Run returns once the queue is empty.
  splash.Run();
  // The item has zero seconds, so nothing moves the virtual clock.
  EXPECT_EQ(Elapsed(), 0u);
}

TEST_F(SplashTest, DeletingGivesThePicturesAndSoundsBack) {
  auto* splash = new TSplash;
  splash->AddDefaultItem();
  splash->AddItem(new TSplashItem("Splash\\Second.tga", 1.0f));
  const void* picture = splash->items[0]->picture;
  const void* sound = splash->items[0]->sound;
  delete splash;
  EXPECT_EQ(Resourcer.FindByObject(picture)->count, 0);
  EXPECT_EQ(Resourcer.FindByObject(sound)->count, 0);
  // Deleting the splash brings both counts to 0, but the entries remain until DetachUnused removes
  // those that are unreferenced.
  Resourcer.DetachUnused();
  EXPECT_EQ(Resourcer.FindByObject(picture), nullptr);
}

struct TWaitCase {
  const char* name;
  float seconds;
  bool skippable;
  bool keyDuringLoading;        // pressed before Run
  int keyAtMs;                  // -1: none during the wait
  int buttonAtMs;               // -1: none
  std::uint32_t expectElapsed;  // when Run returned
};

class SplashWait : public SplashTest, public testing::WithParamInterface<TWaitCase> {};

TEST_P(SplashWait, EndsWhenItsRulesSay) {
  const TWaitCase& c = GetParam();
  TSplash splash;
  ShowOne(splash, c.seconds, c.skippable);
  // A key before Run sets skip at once, yet the KeyDuringLoadingDoesNotSkip case still waits the
  // full 2000 ms and expects skip false afterwards.
  if (c.keyDuringLoading) {
    plat::ScriptKeyDown(Start, plat::ScanSpace);
    plat::PumpEvents();
    ASSERT_TRUE(splash.skip);
  }
  // Both kinds of event are stamped relative to Start, and Run returns at the stamp when the item
  // is skippable.
  if (c.keyAtMs >= 0) plat::ScriptKeyDown(Start + static_cast<std::uint32_t>(c.keyAtMs), plat::ScanSpace);
  if (c.buttonAtMs >= 0)
    plat::ScriptButtonDown(Start + static_cast<std::uint32_t>(c.buttonAtMs), plat::MouseLeft);
  splash.Run();
  EXPECT_EQ(Elapsed(), c.expectElapsed);
  // A key during an item that cannot be skipped stays unused.
  EXPECT_EQ(splash.skip, !c.skippable && c.keyAtMs >= 0);
}

// Each case's name becomes its test name; in ButtonHeldSkips, for example, a left button at 700 ms
// ends a 2-second skippable item at 700.
INSTANTIATE_TEST_SUITE_P(
    Rules, SplashWait,
    testing::Values(TWaitCase{"FullTime", 2.0f, true, false, -1, -1, 2000},
                    TWaitCase{"KeySkips", 2.0f, true, false, 500, -1, 500},
                    TWaitCase{"KeyDuringLoadingDoesNotSkip", 2.0f, true, true, -1, -1, 2000},
                    TWaitCase{"ButtonHeldSkips", 2.0f, true, false, -1, 700, 700},
                    TWaitCase{"NotSkippableIgnoresKeys", 2.0f, false, false, 500, -1, 2000},
                    TWaitCase{"NotSkippableIgnoresButtons", 2.0f, false, false, -1, 300, 2000}),
    [](const testing::TestParamInfo<TWaitCase>& info) { return std::string(info.param.name); });

TEST_F(SplashTest, FurtherItemsAreShownAndWaitedInTurn) {
  TSplash splash;
  splash.AddDefaultItem();
  splash.AddItem(new TSplashItem("Splash\\Second.tga", 1.5f));
  splash.Show();
  EXPECT_EQ(FrontPixel(320, 240), SplashIndex);
  // A key skips the second item only; the first has no time to wait.
  plat::ScriptKeyDown(Start + 400, plat::ScanSpace);
  splash.Run();
  // The default item has no time of its own, so the 400 ms all fall in the second item, whose red
  // picture is left on the screen.
  EXPECT_EQ(Elapsed(), 400u);
  EXPECT_EQ(FrontPixel(320, 240), RedIndex);
}

TEST_F(SplashTest, QuitEndsTheRunAndStaysForTheMainLoop) {
  TSplash splash;
  ShowOne(splash, 5.0f, false);
  // The quit comes before Run, which returns at 0 although the item lasts 5 seconds and cannot be
  // skipped, and the quit message is still queued afterwards.
  plat::RequestQuit(0);
  splash.Run();
  EXPECT_EQ(Elapsed(), 0u);
  plat::Message message;
  ASSERT_TRUE(plat::PeekMessage(message, false));
  EXPECT_EQ(message.message, plat::MsgQuit);
}

TEST_F(SplashTest, KeysDoNothingOnceTheSplashIsGone) {
  auto* splash = new TSplash;
  ShowOne(*splash, 1.0f, true);
  delete splash;
  // The callback is gone: with it still installed this press would write
  // into the deleted splash.
  plat::ScriptKeyDown(Start, plat::ScanSpace);
  plat::PumpEvents();
  // The press only reaches the ordinary key state.
  EXPECT_TRUE(plat::IsKeyDown(plat::ScanSpace));
}

}  // namespace
