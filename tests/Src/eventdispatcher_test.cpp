// The event dispatcher turning the scripted mouse and keyboard into events,
// the frame clock, and the modal drag of a screen area.

#include "Src/eventdispatcher.h"

#include <gtest/gtest.h>

#include "Src/frameclock.h"
#include "Src/steady_frames.h"
#include "Src/ui_fixture.h"
#include "Src/ui_recorder.h"
#include "platform/keyboard.h"
#include "platform/messagequeue.h"
#include "platform/scancodes.h"

namespace {

using Events = std::vector<std::string>;

// Each test routes the dispatcher's mouse events, its update and its key events to one recorder,
// so a single list of codes shows everything a frame sent and in what order.
class DispatcherTest : public UIInputTest {
 protected:
  void SetUp() override {
    UIInputTest::SetUp();
    EventDispatcher.SetTarget(&screen);
    EventDispatcher.defaultTarget = &screen;
    EventDispatcher.keyboardTarget = &screen;
  }
  // Collects the event codes it receives as strings and counts its updates; tests clear its list
  // before the frame they examine so that codes from set-up frames are not compared.
  TEventRecorder screen;
};

TEST_F(DispatcherTest, AFrameWithoutInputSendsTheFrameTickAndRunsTheUpdate) {
  screen.events.clear();
  Frame();
  // Even with no input the frame sends one code, 10009, and the update runs exactly once.
  EXPECT_EQ(screen.events, Events{"10009"});
  EXPECT_EQ(screen.updates, 1);
}

TEST_F(DispatcherTest, BothButtonsInOneFrameComeInTheFixedOrder) {
  plat::ScriptButtonDown(Next(), plat::MouseLeft | plat::MouseRight);
  screen.events.clear();
  Frame();
  // With both buttons going down in one frame, the codes come as 10004, 10005, then 10009, then
  // 10001, 10002, whatever order the script used.
  EXPECT_EQ(screen.events, (Events{"10004", "10005", "10009", "10001", "10002"}));
  screen.events.clear();
  Frame();
  // With the buttons still held, the next frame repeats 10004 and 10001 but not 10005 or 10002,
  // which come only in the frame of the press.
  EXPECT_EQ(screen.events, (Events{"10004", "10009", "10001"}));
  // No event reports the right button's release.
  plat::ScriptButtonUp(Next(), plat::MouseLeft | plat::MouseRight);
  screen.events.clear();
  Frame();
  // The release frame adds 10003 after 10009, and only once.
  EXPECT_EQ(screen.events, (Events{"10009", "10003"}));
}

TEST_F(DispatcherTest, MovingThePointerSendsAMoveWithThePosition) {
  // A child at the new position receives the move; one at the old does not.
  TEventRecorder atNew;
  // A rect whose corners are both (100, 50), so only the pointer's new position falls on it; atOld
  // sits on the start position (320, 240).
  atNew.rect = TRect(100, 50, 100, 50);
  TEventRecorder atOld;
  atOld.rect = TRect(320, 240, 320, 240);
  screen.children.Add(&atNew);
  screen.children.Add(&atOld);
  plat::ScriptMouseMove(Next(), 100, 50);
  screen.events.clear();
  Frame();
  EXPECT_EQ(screen.events, (Events{"10009", "10007"}));
  EXPECT_EQ(atNew.events, (Events{"10009", "10007"}));
  EXPECT_TRUE(atOld.events.empty());
  // In the frame that sent the move, previousPosition still holds the start, (320, 240).
  EXPECT_EQ(EventDispatcher.pointer.previousPosition, TPoint(320, 240));
  screen.events.clear();
  Frame();
  EXPECT_EQ(screen.events, Events{"10009"}) << "no move when the pointer stays";
}

// Frames come faster than the pointer follows the cursor: a movement is one
// move event, in the frame whose update made it.
TEST_F(DispatcherTest, AMoveIsSentOnceWhateverTheFrameRate) {
  plat::ScriptMouseMove(Next(), 100, 50);
  screen.events.clear();
  // Ten short frames: the pointer follows once, and the later frames see no change, so exactly one
  // 10007 goes out in all ten.
  for (int frame = 0; frame < 10; ++frame) Frame(3);
  EXPECT_EQ(screen.Only("10007"), Events{"10007"});
  // Once the pointer has stood still for a frame, previousPosition has caught up with the new
  // position, which is why no second move is sent.
  EXPECT_EQ(EventDispatcher.pointer.previousPosition, TPoint(100, 50));
}

// A screen that follows the pointer again while it draws, as the workshop
// and the catalog do, with time passing meanwhile.
class TDrawingScreen : public TPanel {
 public:
  // Keeps each position a move event reported, to compare with the positions the script went to.
  void OnMouseMove(TPoint point) override { moves.push_back(point); }
  void OnRefresh() override {
    // Draw times cycle through 0, 17, 5 and 20 ms, so some draws last as long as the pointer's 17
    // ms wait and let the Update below follow the cursor.
    plat::AdvanceClock(drawMs[draws++ % 4]);
    const TPoint before = EventDispatcher.pointer.position;
    EventDispatcher.pointer.Update(true);
    // Counts the draws in which Update moved the pointer, showing the movement was taken mid-frame
    // rather than as the frame began.
    followedWhileDrawing += !(EventDispatcher.pointer.position == before);
  }
  std::vector<TPoint> moves;
  int draws = 0;
  int followedWhileDrawing = 0;
  const std::uint32_t drawMs[4] = {0, 17, 5, 20};
};

// Each movement is one move event to the position it reached, whether the
// pointer followed the cursor as the frame began or while the screen drew.
TEST_F(DispatcherTest, EachMovementIsOneMoveEventWhereverInTheFrameThePointerFollowedIt) {
  TDrawingScreen drawing;
  EventDispatcher.SetTarget(&drawing);
  EventDispatcher.defaultTarget = &drawing;
  // Frame gaps cycle through these six values, mixing frames shorter and longer than the pointer's
  // wait.
  const std::uint32_t gaps[] = {3, 9, 17, 26, 5, 1};
  std::vector<TPoint> expected;
  int frames = 0;
  for (int i = 1; i <= 24; ++i) {
    // Targets step 10 to the right and shift in y by i % 3, so each differs from the one before; i
    // = 1 gives (110, 51), i = 3 gives (130, 50).
    const TPoint to(100 + 10 * i, 50 + i % 3);
    expected.push_back(to);
    plat::ScriptMouseMove(Next(), to.x, to.y);
    // Until the pointer has followed, and one frame more to send its events.
    for (int frame = 0; frame < 50 && !(EventDispatcher.pointer.position == to); ++frame)
      Frame(gaps[frames++ % 6]);
    // The extra frame lets the dispatcher send the move for a pointer that followed during the
    // previous frame's draw.
    Frame(gaps[frames++ % 6]);
  }
  // Exactly one move per target, in order and at the target itself: a movement caught while
  // drawing is neither lost nor sent twice.
  EXPECT_EQ(drawing.moves, expected);
  // More than three movements must have been caught while drawing, so both paths are exercised.
  EXPECT_GT(drawing.followedWhileDrawing, 3);
}

// The pointer follows the cursor at most every 17 ms, but a press or a
// release acts where it was made: the main loop's look at its messages takes
// in the input, and the frames that follow come sooner than the pointer's
// next update.
TEST_F(DispatcherTest, APressOrReleaseActsWhereItWasMadeWithinOnePointerUpdate) {
  TEventRecorder atPress;
  atPress.rect = TRect(100, 50, 100, 50);
  TEventRecorder atRelease;
  atRelease.rect = TRect(150, 80, 150, 80);
  screen.children.Add(&atPress);
  screen.children.Add(&atRelease);
  TMousePointer& pointer = EventDispatcher.pointer;
  // A frame without the fixture's Frame: 3 ms pass, the given input is scripted at the current
  // time, the platform messages are pumped, and the dispatcher runs one frame directly, so the
  // pointer's 17 ms wait has not run out.
  auto quickFrame = [](std::initializer_list<plat::InputEvent> input) {
    plat::AdvanceClock(3);
    for (const plat::InputEvent& event : input) plat::ScriptInput(plat::NowMs(), event);
    plat::PumpEvents();
    EventDispatcher.PumpFrame();
  };
  using plat::InputKind;
  const plat::InputEvent toPress{InputKind::MouseMove, 0, 0, 100, 50, 0};
  const plat::InputEvent press{InputKind::ButtonDown, 0, 0, 0, 0, plat::MouseLeft};
  const plat::InputEvent toRelease{InputKind::MouseMove, 0, 0, 150, 80, 0};
  const plat::InputEvent release{InputKind::ButtonUp, 0, 0, 0, 0, plat::MouseLeft};
  const plat::InputEvent away{InputKind::MouseMove, 0, 0, 300, 300, 0};

  screen.events.clear();
  quickFrame({toPress});
  EXPECT_EQ(pointer.position, TPoint(320, 240)) << "a move alone waits for the pointer's update";
  EXPECT_TRUE(atPress.events.empty());

  screen.events.clear();
  quickFrame({press, away});
  // The press and a move away arrive in one pump; the pointer jumps to where the press was made,
  // (100, 50), not to the later (300, 300).
  EXPECT_EQ(pointer.position, TPoint(100, 50));
  EXPECT_EQ(pointer.previousPosition, TPoint(320, 240));
  // The child at the press receives the move and the press codes in the same frame.
  EXPECT_EQ(atPress.events, (Events{"10009", "10007", "10001", "10002"}));

  screen.events.clear();
  quickFrame({toRelease, release, away});
  // Of the three inputs, the position taken is the one the release was made at, (150, 80), again
  // not the move away after it.
  EXPECT_EQ(pointer.position, TPoint(150, 80));
  EXPECT_EQ(atRelease.events, (Events{"10009", "10007", "10003"}));

  screen.events.clear();
  quickFrame({});
  EXPECT_EQ(pointer.position, TPoint(150, 80)) << "no change of the buttons, no move before the update";
  EXPECT_EQ(screen.Only("10003"), Events{}) << "the release acts once";
  // A full frame gives the pointer its timed update, which takes the last position, (300, 300).
  Frame();
  EXPECT_EQ(pointer.position, TPoint(300, 300)) << "the update follows the cursor again";
}

TEST_F(DispatcherTest, AClickBetweenTwoFramesIsAPressInOneAndAReleaseInTheNext) {
  plat::ScriptButtonDown(Next(), plat::MouseLeft);
  plat::ScriptButtonUp(Next(), plat::MouseLeft);
  screen.events.clear();
  Frame();
  EXPECT_EQ(screen.events, (Events{"10009", "10001", "10002"}));
  // Down and up were both scripted before the frame, yet the press is handled alone first, and
  // Buttons still shows the left button held.
  EXPECT_EQ(EventDispatcher.pointer.Buttons(), plat::MouseLeft);
  screen.events.clear();
  Frame();
  // The release waits for the next frame; a third frame then sends only 10009.
  EXPECT_EQ(screen.events, (Events{"10009", "10003"}));
  screen.events.clear();
  Frame();
  EXPECT_EQ(screen.events, (Events{"10009"}));
}

TEST_F(DispatcherTest, WithoutAMouseTargetNoMouseEventsAndTheMaskIsKept) {
  EventDispatcher.ClearTarget();
  plat::ScriptButtonDown(Next(), plat::MouseLeft);
  screen.events.clear();
  Frame();
  EXPECT_TRUE(screen.Only("1").empty());
  // With no target no mouse code is sent, and previousButtons stays 0, so the press is not
  // recorded as seen.
  EXPECT_EQ(EventDispatcher.pointer.previousButtons, 0);
  // With the target back, the press is still new to the dispatcher.
  EventDispatcher.SetTarget(&screen);
  Frame();
  // No new input is scripted, yet this frame sends the press because previousButtons still differs
  // from the held button.
  EXPECT_EQ(screen.events, (Events{"10009", "10001", "10002"}));
}

TEST_F(DispatcherTest, AHeldKeyRepeatsEveryFrameAndIsReleasedOnce) {
  plat::ScriptKeyDown(Next(), plat::ScanSpace);
  screen.events.clear();
  Frame();
  Frame();
  Frame();
  plat::ScriptKeyUp(Next(), plat::ScanSpace);
  Frame();
  Frame();
  // Each of the three frames with the key down sends 20001 with the key's code; the key-up frame
  // sends 20002 once and the fifth frame nothing.
  EXPECT_EQ(screen.Only("2"), (Events{"20001 57", "20001 57", "20001 57", "20002 57"}));
}

TEST_F(DispatcherTest, NineKeysHeldReportOnlyTheEightLowestCodes) {
  const int codes[] = {0x50, 0x02, 0x1E, 0x10, 0x39, 0x2C, 0x03, 0x48, 0x04};
  for (int code : codes) plat::ScriptKeyDown(Next(), code);
  screen.events.clear();
  Frame();
  // Scripted in mixed order, the codes are reported ascending; 0x50 = 80 is the highest of the
  // nine and is left out.
  EXPECT_EQ(screen.Only("2"), (Events{"20001 2", "20001 3", "20001 4", "20001 16", "20001 30", "20001 44",
                                      "20001 57", "20001 72"}));
  // Once a lower key is let go, the ninth is reported and the released one
  // goes up.
  plat::ScriptKeyUp(Next(), 0x02);
  screen.events.clear();
  Frame();
  // With 2 let go, 80 becomes the eighth; the 20002 for the released key comes after all the 20001
  // reports.
  EXPECT_EQ(screen.Only("2"), (Events{"20001 3", "20001 4", "20001 16", "20001 30", "20001 44", "20001 57",
                                      "20001 72", "20001 80", "20002 2"}));
}

TEST_F(DispatcherTest, WithoutAKeyboardTargetKeysAreNotReported) {
  EventDispatcher.keyboardTarget = nullptr;
  plat::ScriptKeyDown(Next(), plat::ScanEnter);
  screen.events.clear();
  Frame();
  EXPECT_TRUE(screen.Only("2").empty());
  EventDispatcher.keyboardTarget = &screen;
  Frame();
  EXPECT_EQ(screen.Only("2"), Events{"20001 28"});
}

TEST_F(DispatcherTest, AddKeyToListHoldsEachCodeOnceAndAtMostEight) {
  // The list is emptied first so that codes held by earlier frames do not count.
  EventDispatcher.keyCount = 0;
  for (int code : {5, 6, 5, 7, 8, 9, 10, 11, 12, 13}) EventDispatcher.AddKeyToList(code);
  // The repeated 5 is skipped, 5 to 12 fill the eight places, and 13 is dropped because the list
  // is full.
  EXPECT_EQ(EventDispatcher.keyCount, 8);
  const int expected[8] = {5, 6, 7, 8, 9, 10, 11, 12};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(EventDispatcher.keysDown[i], expected[i]);
}

TEST_F(DispatcherTest, ResetTargetGoesBackToTheDefaultTarget) {
  TEventRecorder other;
  EventDispatcher.SetTarget(&other);
  EXPECT_EQ(EventDispatcher.target, &other);
  EventDispatcher.ResetTarget();
  // ResetTarget restores defaultTarget, set to screen in SetUp; ClearTarget leaves no target at
  // all.
  EXPECT_EQ(EventDispatcher.target, &screen);
  EventDispatcher.ClearTarget();
  EXPECT_EQ(EventDispatcher.target, nullptr);
}

TEST_F(DispatcherTest, MouseEventsGoToTheTargetAndTheUpdateToTheDefaultTarget) {
  TEventRecorder dialog;
  EventDispatcher.SetTarget(&dialog);
  screen.events.clear();
  const int updates = screen.updates;
  Frame();
  // The dialog, now the target, gets the frame's 10009; screen, still the default target, gets no
  // mouse code but still has its update run once.
  EXPECT_EQ(dialog.events, Events{"10009"});
  EXPECT_TRUE(screen.Only("1").empty());
  EXPECT_EQ(screen.updates, updates + 1);
}

TEST(FrameClock, TicksSmoothTheFrameTimeAndCountGameTime) {
  plat::UseVirtualClock(5000);
  // The clock starts at a virtual 5000 ms and the counters are zeroed, so the tick below is the
  // first one counted.
  StartFrameClock();
  FrameClock.elapsed = 0;
  GameClock = 0;
  FrameCount = 0;
  FrameClock.sampleClock = 0;
  FrameClock.sampleFrames = 0;
  EXPECT_FLOAT_EQ(FrameTime, 0.1f);
  plat::AdvanceClock(50);
  TickFrameClock();
  EXPECT_EQ(GameClockBefore, 0);
  EXPECT_EQ(GameClock, 50);
  EXPECT_EQ(FrameCount, 1);
  // One 50 ms tick: GameClock gains 50, and FrameTime keeps 85% of its old value and takes 15% of
  // 0.05 s, 0.085 + 0.0075 = 0.0925.
  EXPECT_FLOAT_EQ(FrameTime, 0.1f * 0.85f + 0.05f * 0.15f);
  // 50 ms is more than 5 ms, so this frame alone is a sample: 1 frame × 1000 / 50 = 20.
  EXPECT_EQ(FrameRate, 20);
  plat::UseRealClock();
}

TEST(FrameClock, TheFrameRateIsSampledOverMoreThanFiveMilliseconds) {
  plat::UseVirtualClock(5000);
  StartFrameClock();
  FrameClock.elapsed = 0;
  GameClock = 0;
  FrameCount = 0;
  FrameClock.sampleClock = 0;
  FrameClock.sampleFrames = 0;
  FrameRate = 30;
  // About 400 frames a second, in whole milliseconds: 2, 3, 2.
  for (int ms : {2, 3}) {
    plat::AdvanceClock(ms);
    TickFrameClock();
  }
  EXPECT_EQ(FrameRate, 30) << "5 ms are not enough for a sample";
  plat::AdvanceClock(2);
  TickFrameClock();
  // The third tick brings 7 ms over three frames: 3 × 1000 / 7 = 428 frames a second in integer
  // division.
  EXPECT_EQ(FrameRate, 3 * 1000 / 7);
  // After the sample, sampleClock reads 7 and sampleFrames 3, the clock and frame count at that
  // moment.
  EXPECT_EQ(FrameClock.sampleClock, 7);
  EXPECT_EQ(FrameClock.sampleFrames, 3);
  plat::UseRealClock();
}

TEST(FrameClock, AFrameAfterAStallAddsABoundedSampleButTheWholeGameTime) {
  plat::UseVirtualClock(5000);
  StartFrameClock();
  FrameClock.elapsed = 0;
  GameClock = 0;
  FrameTime = 0.02f;
  FrameClock.realFrameTime = 0.02f;
  struct Case {
    std::uint32_t frameMs;
    float sample;  // what the frame adds to FrameTime, before smoothing
  };
  // Up to 250 ms a frame adds its true length in seconds; 2000 and 60000 ms add only kStallSample.
  const Case cases[] = {{20, 0.02f}, {100, 0.1f}, {250, 0.25f}, {2000, kStallSample}, {60000, kStallSample}};
  std::int32_t clock = 0;
  for (const Case& c : cases) {
    const float before = FrameTime;
    const float realBefore = FrameClock.realFrameTime;
    plat::AdvanceClock(c.frameMs);
    TickFrameClock();
    clock += static_cast<std::int32_t>(c.frameMs);
    EXPECT_FLOAT_EQ(FrameTime, before * 0.85f + c.sample * 0.15f) << c.frameMs << " ms";
    // realFrameTime is smoothed with the true length whatever it was, and GameClock gains every
    // millisecond of it.
    EXPECT_FLOAT_EQ(FrameClock.realFrameTime, realBefore * 0.85f + float(c.frameMs) / 1000.0f * 0.15f)
        << c.frameMs << " ms";
    EXPECT_EQ(GameClock, clock) << c.frameMs << " ms";
  }
  // However long the stall, FrameTime does not exceed kStallSample.
  EXPECT_LE(FrameTime, kStallSample);
  plat::UseRealClock();
}

// Held at one rate, the motion's frame time comes to the true one down to 4
// frames a second and stays at a stall's below; the overlay's at any rate.
TEST(FrameClock, MotionKeepsTrueTimeDownToFourFramesASecondAndTheOverlayAtAnyRate) {
  struct Case {
    std::uint32_t frameMs;
    float motion;  // FrameTime once settled
  };
  // Frames of 400 and 1000 ms settle FrameTime at 0.25, as 250 ms does, while realFrameTime
  // settles at their true length.
  const Case cases[] = {{16, 0.016f}, {50, 0.05f},  {100, 0.1f},  {143, 0.143f},
                        {200, 0.2f},  {250, 0.25f}, {400, 0.25f}, {1000, 0.25f}};
  for (const Case& c : cases) {
    // Each case runs TickSteadyFrames with the frame length and 100 before the settled values are
    // read; cases follow one another, so each starts from the state the one before left.
    TickSteadyFrames(c.frameMs, 100);
    const float real = float(c.frameMs) / 1000.0f;
    // Allowed error is one part in a thousand of the expected value.
    EXPECT_NEAR(FrameTime, c.motion, c.motion * 1e-3f) << c.frameMs << " ms";
    EXPECT_NEAR(FrameClock.realFrameTime, real, real * 1e-3f) << c.frameMs << " ms";
  }
  plat::UseRealClock();
}

}  // namespace

namespace {

class DispatcherScreenTest : public UIScreenTest {};

TEST_F(DispatcherScreenTest, LowQualitySwitchesOnBelow7AndOffAt12FramesASecond) {
  StartFrameClock();
  FrameClock.elapsed = 0;
  GameClock = 0;
  FrameClock.sampleClock = 0;
  // Lines the sample start up with the zeroed clock and the current frame count, so each tick
  // below, being over 5 ms, is a sample of one frame: 1000 / frameMs, truncated.
  FrameClock.sampleFrames = FrameCount;
  // Low quality starts off.
  device->SetRenderState(kStateLowQuality, 0);
  // 150 ms gives 6 and switches it on; 100, 90 and 84 ms give 10, 11 and 11 (1000 / 84 = 11.9) and
  // keep it on; 83 ms gives 12 and switches it off; 100 ms gives 10 and leaves it off; 143 ms
  // gives 6 (6.99 truncated) and switches it on again.
  const struct {
    std::uint32_t frameMs;
    int rate;
    bool lowQuality;
  } frames[] = {
      {50, 20, false}, {100, 10, false}, {125, 8, false}, {150, 6, true},   {100, 10, true},
      {90, 11, true},  {84, 11, true},   {83, 12, false}, {100, 10, false}, {143, 6, true},
  };
  for (const auto& f : frames) {
    plat::AdvanceClock(f.frameMs);
    TickFrameClock();
    EXPECT_EQ(FrameRate, f.rate) << f.frameMs << " ms";
    EXPECT_EQ(device->IsStateOn(kStateLowQuality) != 0, f.lowQuality) << f.frameMs << " ms";
  }
}

TEST_F(DispatcherScreenTest, DragScreenAreaMovesAPictureWithThePointer) {
  // Columns 0 to 4 of the 20 × 10 picture are colour 0, the rest kPiece; pasted at (100, 100) it
  // covers (100, 100) to (119, 109).
  constexpr int kPiece = Cube(5, 3, 0);
  TKitImage* piece = MakePicture(20, 10, [](int x, int) { return x < 5 ? 0 : kPiece; });
  // Pasted on both buffers so that the original is still shown after the drag.
  PasteBitmapToScreen(kBackBuffer, TPoint(100, 100), piece);
  PasteBitmapToScreen(kFrontBuffer, TPoint(100, 100), piece);
  delete piece;
  TEventRecorder screen;
  TEventRecorder keys;
  EventDispatcher.SetTarget(&screen);
  EventDispatcher.defaultTarget = &screen;
  EventDispatcher.keyboardTarget = &keys;
  // Grab at (105, 102), drag to (305, 202) and let go there.
  plat::ScriptMouseMove(Next(), 105, 102);
  Frame();
  plat::ScriptButtonDown(Next(), plat::MouseLeft);
  Frame();
  const std::uint32_t t = Next();
  plat::ScriptMouseMove(t + 40, 200, 150);
  plat::ScriptMouseMove(t + 100, 305, 202);
  plat::ScriptKeyDown(t + 110, plat::ScanSpace);
  plat::ScriptButtonUp(t + 200, plat::MouseLeft);
  screen.events.clear();
  const int updates = screen.updates;
  // The grab at (105, 102) lies 5 right and 2 down inside the area; the drag runs its own frames
  // until the scripted release at (305, 202) and returns that position.
  const TPoint at = DragScreenArea(TRect(100, 100, 120, 110), true);
  EXPECT_EQ(at, TPoint(305, 202));
  EXPECT_TRUE(screen.events.empty()) << "no element receives events during the drag";
  // The drag's frames do not run the default target's update.
  EXPECT_EQ(screen.updates, updates);
  // The space key pressed during the drag reaches no keyboard target, and afterwards all three
  // targets are the ones set before.
  EXPECT_TRUE(keys.events.empty());
  EXPECT_EQ(EventDispatcher.defaultTarget, &screen);
  EXPECT_EQ(EventDispatcher.target, &screen);
  EXPECT_EQ(EventDispatcher.keyboardTarget, &keys);
  // After the release the dragged copy is gone again; the original stays.
  EXPECT_EQ(Front(115, 105), kPiece);
  EXPECT_EQ(Front(315, 205), kBackground);
  EXPECT_EQ(Front(215, 155), kBackground);
}

// What the front buffer showed at two places while a drag was held, seen
// from the platform's key callback, which runs inside the pump of a frame.
struct TDragWatch {
  // Both stay -1 until the callback has looked.
  int piece = -1;
  int keyedHole = -1;
};

// Runs from the key callback while the space key is handled during the drag, after the move to
// (305, 202), so the copy stands at (300, 200), the grab's offset of (5, 2) taken off.
void LookAtTheDrag(void* context, int, int) {
  auto* watch = static_cast<TDragWatch*>(context);
  TRenderDevice* device = VideoSystem->GetDevice();
  TKitImage* front = device->Lock(1);
  // (315, 205) is picture pixel (15, 5), kPiece; (301, 205) is pixel (1, 5), one of the colour-0
  // columns.
  watch->piece = front->Row(205)[315];
  watch->keyedHole = front->Row(205)[301];
  device->Unlock();
}

TEST_F(DispatcherScreenTest, DragScreenAreaShowsTheKeyedCopyUnderThePointerWhileHeld) {
  constexpr int kPiece = Cube(5, 3, 0);
  TKitImage* piece = MakePicture(20, 10, [](int x, int) { return x < 5 ? 0 : kPiece; });
  PasteBitmapToScreen(kFrontBuffer, TPoint(100, 100), piece);
  delete piece;
  TEventRecorder screen;
  EventDispatcher.SetTarget(&screen);
  EventDispatcher.defaultTarget = &screen;
  plat::ScriptMouseMove(Next(), 105, 102);
  Frame();
  plat::ScriptButtonDown(Next(), plat::MouseLeft);
  Frame();
  const std::uint32_t t = Next();
  plat::ScriptMouseMove(t + 40, 305, 202);
  plat::ScriptKeyDown(t + 100, plat::ScanSpace);
  plat::ScriptButtonUp(t + 200, plat::MouseLeft);
  TDragWatch watch;
  // Installed only for the drag and removed right after, since watch lives only in this test.
  plat::InstallKeyCallback(LookAtTheDrag, &watch);
  DragScreenArea(TRect(100, 100, 120, 110), true);
  plat::RemoveKeyCallback(LookAtTheDrag, &watch);
  EXPECT_EQ(watch.piece, kPiece);
  EXPECT_EQ(watch.keyedHole, kBackground) << "the picture's colour 0 is transparent";
}

// Asks the platform to quit from within the key callback, that is, from inside a frame of the
// drag.
void QuitNow(void*, int, int) { plat::RequestQuit(0); }

TEST_F(DispatcherScreenTest, AQuitEndsADragAndStaysPending) {
  TKitImage* piece = MakePicture(20, 10, [](int, int) { return Cube(5, 3, 0); });
  PasteBitmapToScreen(kFrontBuffer, TPoint(100, 100), piece);
  delete piece;
  TEventRecorder screen;
  EventDispatcher.SetTarget(&screen);
  EventDispatcher.defaultTarget = &screen;
  plat::ScriptMouseMove(Next(), 105, 102);
  plat::ScriptButtonDown(Next(), plat::MouseLeft);
  Frame();
  // The button is never released; the window is closed instead.
  plat::ScriptMouseMove(Next() + 40, 200, 150);
  plat::ScriptKeyDown(Next() + 100, plat::ScanSpace);
  plat::InstallKeyCallback(QuitNow, nullptr);
  // The drag returns on the quit although the button stays down.
  DragScreenArea(TRect(100, 100, 120, 110), false);
  plat::RemoveKeyCallback(QuitNow, nullptr);
  EXPECT_TRUE(plat::QuitRequested());
  EXPECT_EQ(EventDispatcher.defaultTarget, &screen);
  EXPECT_EQ(EventDispatcher.target, &screen);
  // After the move to (200, 150) the copy stood at (195, 148), so (212, 156) was its pixel (17,
  // 8).
  EXPECT_EQ(Front(212, 156), kBackground) << "the dragged copy is gone";
  EXPECT_EQ(Front(115, 105), Cube(5, 3, 0));
}

}  // namespace
