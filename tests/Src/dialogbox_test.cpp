// Dialog boxes: the standard message box laid out from its pictures and
// sounds, opened over a screen, answered by scripted clicks and closed again.

#include "Src/dialogbox.h"

#include <gtest/gtest.h>

#include <functional>

#include "Src/messagebox.h"
#include "Src/prefabdialog.h"
#include "Src/resourcer.h"
#include "Src/ui_fixture.h"
#include "Src/ui_recorder.h"
#include "Src/virtual_sound.h"
#include "platform/messagequeue.h"
#include "platform/scancodes.h"

namespace {

// Each picture is filled with one value of its own, so a single pixel read from the back or front
// buffer tells which picture covers that spot; the frame is 240 by 180, the buttons 50 by 20.
constexpr int kFrame = Cube(1, 1, 3);
constexpr int kOkUp = Cube(0, 5, 0);
constexpr int kOkDown = Cube(0, 3, 0);
constexpr int kCancelUp = Cube(5, 5, 0);
constexpr int kCancelDown = Cube(3, 3, 0);
// The open and close sounds: runs of one value each.
constexpr std::int16_t kOpenValue = 800;
constexpr std::int16_t kCloseValue = 900;
// Each marker sound is this many samples of one value, so a count of that value in the output
// tells how often the sound was played.
constexpr std::size_t kSoundFrames = 50;

// SetUp calls this before the base SetUp and box.Load(), which read these files; the frame's size
// gives the box's rect, 440 - 200 = 240 wide and 315 - 135 = 180 high.
void WriteDialogPictures() {
  WriteCubeTga("Data/GfxDemo/Overlays/Dialog/Frame.tga", 240, 180, [](int, int) { return kFrame; });
  WriteCubeTga("Data/GfxDemo/Overlays/Dialog/OkUP.tga", 50, 20, [](int, int) { return kOkUp; });
  WriteCubeTga("Data/GfxDemo/Overlays/Dialog/OkDN.tga", 50, 20, [](int, int) { return kOkDown; });
  WriteCubeTga("Data/GfxDemo/Overlays/Dialog/CancelUP.tga", 50, 20, [](int, int) { return kCancelUp; });
  WriteCubeTga("Data/GfxDemo/Overlays/Dialog/CancelDN.tga", 50, 20, [](int, int) { return kCancelDown; });
  TVirtualSound::WriteMarker("Data/Sound8/dialog/dialog8.wav", kSoundFrames, kOpenValue);
  TVirtualSound::WriteMarker("Data/Sound8/dialog/dialog9.wav", kSoundFrames, kCloseValue);
}

// The message box, with the game's time moving on every frame of its wait
// (the virtual clock stands still otherwise) and a look at each frame.
class TTestMessageBox : public TMessageBox {
 public:
  // Called by the box on each frame of its wait; frames is never reset, so onFrame sees 1, 2, 3
  // and so on, and the quit after 500 frames comes after 500 × 20 = 10000 ms of game time.
  void OnRefresh() override {
    plat::AdvanceClock(20);
    ++frames;
    if (onFrame) onFrame(frames);
    // A wait that never ends is a failed test, not a hung one.
    if (frames > 500) plat::RequestQuit(0);
  }
  int frames = 0;
  std::function<void(int)> onFrame;
};

class DialogTest : public UIScreenTest {
 protected:
  // The targets point at the screen recorder so that each test can check that closing the dialog
  // gives them back to it.
  void SetUp() override {
    WriteDialogPictures();
    UIScreenTest::SetUp();
    box.Load();
    EventDispatcher.SetTarget(&screen);
    EventDispatcher.defaultTarget = &screen;
    EventDispatcher.keyboardTarget = &screen;
  }

  // A click at (x, y): move, press, hold for a few frames, release.
  static std::uint32_t ScriptClick(std::uint32_t at, int x, int y) {
    // Times are absolute clock values in milliseconds: with at = 100 the press lands at 140 and
    // the release at 220, four 20 ms frames later, and the returned 260 lets another click follow.
    plat::ScriptMouseMove(at, x, y);
    plat::ScriptButtonDown(at + 40, plat::MouseLeft);
    plat::ScriptButtonUp(at + 120, plat::MouseLeft);
    return at + 160;
  }

  int CountOf(const void* object) const {
    // -1 for an object Resourcer does not know, so a missing entry is told apart from a count of
    // zero.
    const TResourceEntry* entry = Resourcer.FindByObject(object);
    return entry ? entry->count : -1;
  }

  TVirtualSound sound;
  TTestMessageBox box;
  TEventRecorder screen;
};

TEST_F(DialogTest, TheMessageBoxLayout) {
  EXPECT_EQ(box.rect, TRect(200, 135, 440, 315));
  EXPECT_EQ(box.saveUnder.rect, box.rect);
  // The text area is inset by 10 from each side (200 + 10, 440 - 10) and ends 50 rows above the
  // bottom, where the buttons start at y 267.
  EXPECT_EQ(box.textArea.left, 210);
  EXPECT_EQ(box.textArea.right, 430);
  EXPECT_EQ(box.textArea.bottom, 315 - 50);
  EXPECT_EQ(box.leftButtonPoint, TPoint(211, 267));
  EXPECT_EQ(box.centreButtonPoint, TPoint(271, 267));
  EXPECT_EQ(box.rightButtonPoint, TPoint(328, 267));
  EXPECT_TRUE(box.blocksKeys);
  ASSERT_EQ(box.children.GetCount(), 2u);
  EXPECT_EQ(box.children[0], &box.firstButton);
  EXPECT_EQ(box.children[1], &box.secondButton);
  EXPECT_EQ(box.textHorizontal, 2);
  EXPECT_EQ(box.textVertical, 2);
  ASSERT_NE(box.openSound, nullptr);
  ASSERT_NE(box.closeSound, nullptr);
  // Paths are kept with backslashes although the files were written with forward slashes.
  EXPECT_STREQ(Resourcer.FindByObject(box.openSound)->path.GetText(), "Data\\Sound8\\dialog\\dialog8.wav");
  EXPECT_STREQ(Resourcer.FindByObject(box.closeSound)->path.GetText(), "Data\\Sound8\\dialog\\dialog9.wav");
  // The prefab buttons take their pictures from the box and have no sounds.
  EXPECT_EQ(box.firstButton.pressSound, nullptr);
  EXPECT_EQ(box.secondButton.clickSound, nullptr);
}

TEST_F(DialogTest, DialogsShareTheirSoundsAndALayoutAgainKeepsTheCounts) {
  EXPECT_EQ(CountOf(box.openSound), 1);
  EXPECT_EQ(CountOf(box.closeSound), 1);
  EXPECT_EQ(CountOf(box.background), 1);
  // A second Load must hand back the references from the first, or the counts would read 2.
  box.Load();
  EXPECT_EQ(CountOf(box.openSound), 1) << "the earlier layout's references were given back";
  EXPECT_EQ(CountOf(box.background), 1);
  {
    // Its references are added to the same entries, and are given back when it goes out of scope
    // at the closing brace.
    TMessageBox other;
    other.Load();
    EXPECT_EQ(other.openSound, box.openSound);
    EXPECT_EQ(other.closeSound, box.closeSound);
    EXPECT_EQ(CountOf(box.openSound), 2);
    EXPECT_EQ(CountOf(box.closeSound), 2);
  }
  EXPECT_EQ(CountOf(box.openSound), 1) << "a message box gives its sounds back";
  EXPECT_EQ(CountOf(box.closeSound), 1);
  Resourcer.DetachUnused();
  EXPECT_NE(Resourcer.FindByObject(box.openSound), nullptr) << "still held by the box";
}

TEST_F(DialogTest, OpeningPlaysTheOpenSoundAndClosingTheCloseSound) {
  // Each pull takes 200 samples: the first after Open holds the 50 marker samples and then zeros,
  // and a silent second pull shows the sound was played only once.
  const std::vector<std::int16_t> silence(200, 0);
  box.Open();
  std::vector<std::int16_t> opened(kSoundFrames, kOpenValue);
  opened.resize(200, 0);
  EXPECT_EQ(sound.PullLeft(200), opened);
  EXPECT_EQ(sound.PullLeft(200), silence);
  box.Close();
  std::vector<std::int16_t> closed(kSoundFrames, kCloseValue);
  closed.resize(200, 0);
  EXPECT_EQ(sound.PullLeft(200), closed);
  EXPECT_EQ(sound.PullLeft(200), silence);
}

TEST_F(DialogTest, AskOpensAnswersThroughAClickAndCloses) {
  // (230, 275) lies inside the OK button, which spans x 211 to 260 and y 267 to 286 from
  // leftButtonPoint; the click starts 100 ms after the next frame.
  ScriptClick(Next() + 100, 230, 275);
  bool sawOpen = false;
  bool sawDown = false;
  std::size_t openHeard = 0;
  box.onFrame = [&](int) {
    // 20 ms of output a frame.
    openHeard += sound.CountSamples(882, kOpenValue);
    // The box has to appear in both buffers with both buttons up before the press; (350, 275) lies
    // in the Cancel button, which starts at x 328.
    sawOpen = sawOpen || (Back(300, 200) == kFrame && Front(300, 200) == kFrame && Back(230, 275) == kOkUp &&
                          Front(350, 275) == kCancelUp && Back(350, 275) == kCancelUp);
    sawDown = sawDown || (Back(230, 275) == kOkDown && Front(255, 284) == kOkDown);
    EXPECT_EQ(EventDispatcher.defaultTarget, &box);
  };
  // The left button answers true.
  EXPECT_TRUE(box.Ask("Sell", "Sell this car?", kMessageBoxOk, kMessageBoxCancel));
  EXPECT_TRUE(sawOpen) << "the dialog with its two buttons was on screen";
  EXPECT_TRUE(sawDown) << "the OK button showed its down picture while held";
  EXPECT_EQ(openHeard, kSoundFrames) << "the open sound played once";
  EXPECT_EQ(sound.CountSamples(882, kCloseValue), kSoundFrames) << "the close sound played once";
  // The disabled picture of a prefab button is its up picture.
  EXPECT_EQ(box.firstButton.images[2], box.upImages[0]);
  EXPECT_EQ(box.secondButton.images[2], box.upImages[1]);

  // Closed: the screen under it is back in both buffers (the pointer aside).
  for (auto [x, y] : {std::pair{200, 135}, {439, 314}, {300, 200}, {350, 275}}) {
    EXPECT_EQ(Back(x, y), kBackground) << x << "," << y;
    EXPECT_EQ(Front(x, y), kBackground) << x << "," << y;
  }
  // The pointer is still drawn where the click left it.
  EXPECT_EQ(Front(230, 275), kGlove);
  EXPECT_EQ(EventDispatcher.defaultTarget, &screen);
  EXPECT_EQ(EventDispatcher.target, &screen);
  EXPECT_EQ(EventDispatcher.keyboardTarget, &screen);
  // The screen below had no update and no input while the dialog was open.
  EXPECT_EQ(screen.updates, 0);
  EXPECT_TRUE(screen.events.empty());
}

TEST_F(DialogTest, TheRightButtonAnswersFalseAndAReleaseOutsideKeepsTheDialogOpen) {
  const std::uint32_t t = Next() + 100;
  // Press OK, slide off it and let go outside both buttons.
  plat::ScriptMouseMove(t, 230, 275);
  plat::ScriptButtonDown(t + 40, plat::MouseLeft);
  // (300, 200) lies in the frame, away from both buttons, so letting go there selects nothing.
  plat::ScriptMouseMove(t + 80, 300, 200);
  const std::uint32_t released = t + 120;
  plat::ScriptButtonUp(released, plat::MouseLeft);
  ScriptClick(released + 400, 350, 275);
  int framesAfterRelease = 0;
  box.onFrame = [&](int) {
    // Between 40 and 400 ms after the release, about 18 frames at 20 ms each, there must be no
    // answer yet; the click on Cancel at released + 400 then ends the wait.
    if (plat::NowMs() > released + 40 && plat::NowMs() < released + 400) {
      ++framesAfterRelease;
      EXPECT_EQ(box.result, -1);
    }
  };
  EXPECT_FALSE(box.Ask("Quit", "Give up the job?", kMessageBoxOk, kMessageBoxCancel));
  EXPECT_GT(framesAfterRelease, 5) << "the dialog stayed open after the release outside";
  EXPECT_EQ(Front(300, 200), kBackground);
}

TEST_F(DialogTest, MessageShowsOneCentredButton) {
  // (290, 275) lies inside the one button placed at centreButtonPoint, which spans x 271 to 320.
  ScriptClick(Next() + 100, 290, 275);
  bool sawOne = false;
  box.onFrame = [&](int) {
    // The left and right button spots show the plain frame, so only the centre button is drawn.
    sawOne = sawOne || (Back(280, 270) == kCancelUp && Back(230, 275) == kFrame && Back(350, 275) == kFrame);
  };
  box.Message("Note", "The car is sold.", kMessageBoxCancel);
  EXPECT_TRUE(sawOne);
  EXPECT_EQ(box.result, 1);
  EXPECT_EQ(box.children.GetCount(), 1u);
  EXPECT_EQ(Back(280, 270), kBackground);
}

TEST_F(DialogTest, WhileItBlocksKeysNoKeyEventsReachAnyone) {
  const std::uint32_t t = Next() + 60;
  // Enter is pressed and released while the box is waiting, before the click that closes it.
  plat::ScriptKeyDown(t, plat::ScanEnter);
  plat::ScriptKeyUp(t + 100, plat::ScanEnter);
  ScriptClick(t + 200, 230, 275);
  // While the box blocks keys, the keyboard target is cleared for the whole wait and restored only
  // when the box closes.
  box.onFrame = [&](int) { EXPECT_EQ(EventDispatcher.keyboardTarget, nullptr); };
  box.Ask("Keys", "", kMessageBoxOk, kMessageBoxCancel);
  EXPECT_TRUE(screen.Only("2").empty());
  EXPECT_EQ(EventDispatcher.keyboardTarget, &screen);
}

TEST_F(DialogTest, ClosingRestoresTheTargetsOfItsOpeningAcrossAnotherDialog) {
  TTestMessageBox other;
  other.Load();
  // This box does not block keys, so opening it leaves in place the keyboard target set below.
  other.blocksKeys = false;
  box.Open();
  EXPECT_EQ(EventDispatcher.defaultTarget, &box);
  EXPECT_EQ(EventDispatcher.keyboardTarget, nullptr);
  TEventRecorder keys;
  EventDispatcher.keyboardTarget = &keys;
  other.Open();
  EXPECT_EQ(EventDispatcher.defaultTarget, &other);
  other.Close();
  EXPECT_EQ(EventDispatcher.defaultTarget, &box);
  EXPECT_EQ(EventDispatcher.target, &box);
  // The box restores the targets it saved when it opened, not the keys recorder that was set while
  // it was open.
  box.Close();
  EXPECT_EQ(EventDispatcher.defaultTarget, &screen);
  EXPECT_EQ(EventDispatcher.target, &screen);
  EXPECT_EQ(EventDispatcher.keyboardTarget, &screen);
  EXPECT_EQ(Front(300, 200), kBackground);
}

TEST_F(DialogTest, AQuitEndsTheWaitAndStillReachesTheMainLoop) {
  box.onFrame = [](int frame) {
    // The quit is asked for on the third frame, while the box is still waiting for an answer.
    if (frame == 3) plat::RequestQuit(0);
  };
  EXPECT_FALSE(box.Ask("Sell", "Sell this car?", kMessageBoxOk, kMessageBoxCancel));
  EXPECT_LT(box.frames, 10);
  EXPECT_EQ(Front(300, 200), kBackground) << "the dialog closed";
  EXPECT_EQ(EventDispatcher.defaultTarget, &screen);
  plat::Message message;
  // The quit must still be in the queue afterwards, so the main loop also ends.
  ASSERT_TRUE(plat::PeekMessage(message, false));
  EXPECT_EQ(message.message, plat::MsgQuit);
}

TEST_F(DialogTest, ADialogClosedWithoutASaveUnderOnlyRestoresTheTargets) {
  // A bare dialog that was never loaded has no save-under, so closing it draws nothing and plays
  // nothing, even with a close sound set.
  TDialogBox bare;
  bare.savedDefaultTarget = &screen;
  EventDispatcher.defaultTarget = &bare;
  EventDispatcher.SetTarget(&bare);
  bare.closeSound = box.closeSound;
  bare.Close();
  EXPECT_EQ(EventDispatcher.defaultTarget, &screen);
  EXPECT_EQ(EventDispatcher.target, &screen);
  EXPECT_EQ(Front(300, 200), kBackground);
  EXPECT_EQ(sound.PlayingCount(), 0u) << "no close sound without a save-under";
}

TEST_F(DialogTest, SetButtonsPutsTheOwnButtonsFirstAndStopsAtNull) {
  TImageButton extra;
  TImageButton ignored;
  // Only the entries before the first null are added, after the box's own two buttons.
  box.SetButtons({&extra, nullptr, &ignored});
  ASSERT_EQ(box.children.GetCount(), 3u);
  EXPECT_EQ(box.children[0], &box.firstButton);
  EXPECT_EQ(box.children[1], &box.secondButton);
  EXPECT_EQ(box.children[2], &extra);
}

using DialogDeathTest = DialogTest;

TEST_F(DialogDeathTest, AskOrMessageWithoutButtonPicturesIsFatal) {
  // The threadsafe style runs each death test in a fresh run of the test program.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  TPreFabDialog bare;
  EXPECT_EXIT(bare.Ask("a", "b", 0, 1), ::testing::ExitedWithCode(4),
              "TPreFabDialog button images not loaded\\.");
  // Giving it a single up picture and a single down picture still does not get past the check, for
  // Ask or for Message.
  bare.upImages.Add(box.upImages[0]);
  bare.downImages.Add(box.downImages[0]);
  EXPECT_EXIT(bare.Ask("a", "b", 0, 1), ::testing::ExitedWithCode(4),
              "TPreFabDialog button images not loaded\\.");
  EXPECT_EXIT(bare.Message("a", "b", 1), ::testing::ExitedWithCode(4),
              "TPreFabDialog button images not loaded\\.");
}

}  // namespace
