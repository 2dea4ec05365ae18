/*
 * Tests the platform input layer under a virtual clock. Scripted keyboard and mouse events are
 * queued with a due time, and a pump applies each one once the clock reaches it. That updates the
 * key table, the button and cursor state and the key callback, and posts messages to the focus
 * window. The fixture resets the display, input and clock before each test, and removes the test
 * windows and classes afterward, so no state carries over between tests. Later tests cover the
 * per-frame button reads, which report presses and releases made between reads, and the dropping
 * of changes made during a wait.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/events.h"
#include "platform/keyboard.h"
#include "platform/messagequeue.h"
#include "platform/mouse.h"
#include "platform/recorded_input.h"
#include "platform/scancodes.h"
#include "platform/scriptedinput.h"

namespace {

// Does nothing; it gives a second, distinct function for checking which callback install and
// remove affect.
void OtherKeyCallback(void*, int, int) {}

// A window whose procedure runs a nested pump, as a modal wait inside a
// dispatched message does.
std::intptr_t NestedPumpProc(plat::WindowHandle, std::uint32_t message, std::uintptr_t, std::intptr_t) {
  // Advancing 50 ms before the nested pump makes input scripted for time 40 due inside it.
  if (message == plat::MsgUser) {
    plat::AdvanceClock(50);
    plat::PumpEvents();
  }
  return 0;
}

class InputTest : public ::testing::Test {
 protected:
  // The virtual clock starts at 0, so scripted times are milliseconds from the start of the test.
  void SetUp() override {
    plat::RestoreDisplay();
    plat::ResetInput();
    plat::UseVirtualClock(0);
    keyCalls.clear();
    focusMessages.clear();
  }
  // Focus is cleared before the windows go, every window of each class is destroyed, and the
  // classes are unregistered so the next test can register them again.
  void TearDown() override {
    plat::SetFocusWindow(nullptr);
    for (const char* name : {"InputFocus", "InputNested"}) {
      while (plat::WindowHandle w = plat::FindWindowByClass(name)) plat::DestroyWindow(w);
      plat::UnregisterWindowClass(name);
    }
    plat::ResetInput();
    plat::UseRealClock();
  }

  // Dispatching lets the focus window's procedure record the waiting messages; swapping them out
  // leaves the list empty for the next step.
  std::vector<plat::Message> TakeFocusMessages() {
    plat::DispatchWaitingMessages();
    std::vector<plat::Message> result;
    result.swap(focusMessages);
    return result;
  }
};

// Events due at the same time are applied in one pump, and the pending count drops as they are
// used; the raw codes checked are those of the two keys scripted.
TEST_F(InputTest, ScriptedKeysArriveAsScanCodesWhenTheirTimeComes) {
  plat::ScriptKeyDown(10, plat::ScanPageUp);
  plat::ScriptKeyDown(10, plat::ScanInsert);
  plat::ScriptKeyUp(30, plat::ScanPageUp);
  EXPECT_EQ(plat::ScriptedInputPending(), 3u);

  plat::PumpEvents();
  EXPECT_FALSE(plat::IsKeyDown(0x49));  // not due yet

  plat::AdvanceClock(10);
  plat::PumpEvents();
  EXPECT_TRUE(plat::IsKeyDown(0x49));
  EXPECT_TRUE(plat::IsKeyDown(0x52));
  EXPECT_EQ(plat::ScriptedInputPending(), 1u);

  plat::AdvanceClock(20);
  plat::PumpEvents();
  EXPECT_FALSE(plat::IsKeyDown(0x49));
  EXPECT_TRUE(plat::IsKeyDown(0x52));
  EXPECT_EQ(plat::ScriptedInputPending(), 0u);
}

// Code 0 and every code from 128 up, as well as negatives, read false even while Escape (0x01) is
// held.
TEST_F(InputTest, KeyTableAnswersFalseOutsideItsRange) {
  plat::ScriptKeyDown(0, plat::ScanEscape);
  plat::PumpEvents();
  EXPECT_TRUE(plat::IsKeyDown(0x01));
  for (int code : {-1, 0, 128, 0x81, 1000}) EXPECT_FALSE(plat::IsKeyDown(code)) << code;
}

// The key is due at 40 and the clock is still 0 when the message is fetched; only the nested pump
// inside the dispatched procedure, at 50, applies it.
TEST_F(InputTest, EveryPumpNestedOrNotConsumesTheScript) {
  ASSERT_TRUE(plat::RegisterWindowClass("InputNested", NestedPumpProc));
  plat::WindowHandle w = plat::CreateWindow("InputNested", "");
  ASSERT_TRUE(plat::PostMessage(w, plat::MsgUser, 0, 0));
  plat::ScriptKeyDown(40, 0x19);
  plat::Message m;
  ASSERT_TRUE(plat::GetMessage(m));
  EXPECT_FALSE(plat::IsKeyDown(0x19));
  plat::DispatchMessage(m);  // the nested pump runs at time 50
  EXPECT_TRUE(plat::IsKeyDown(0x19));
  EXPECT_EQ(plat::ScriptedInputPending(), 0u);
}

// The hook plays ahead of the due input: what it scripts for now arrives in
// the same pump.
TEST_F(InputTest, PumpHookRunsFirstOnEveryPumpUntilRemoved) {
  // Static so the capture-less hook lambdas can reach it; each pump runs the hook before applying
  // due input, and PeekMessage pumps too, so calls reaches 2.
  static int calls = 0;
  calls = 0;
  plat::SetPumpHook([] {
    ++calls;
    plat::AdvanceClock(10);
    plat::ScriptKeyDown(plat::NowMs(), 0x19);
  });
  plat::PumpEvents();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(plat::NowMs(), 10u);
  EXPECT_TRUE(plat::IsKeyDown(0x19));
  plat::Message m;
  plat::PeekMessage(m, false);
  EXPECT_EQ(calls, 2);
  plat::SetPumpHook(nullptr);
  plat::PumpEvents();
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(plat::NowMs(), 20u);

  plat::SetPumpHook([] { ++calls; });
  // ResetInput also removes the hook, so the pump after it calls nothing.
  plat::ResetInput();
  plat::PumpEvents();
  EXPECT_EQ(calls, 2);
}

// Presses report the scan code and releases the code plus 0x80, both with the character. A release
// keeps its press's character even after Shift is let go, and Enter gives 13. A cursor key gives
// 0, and an explicit character such as 0xE9 is passed through.
TEST_F(InputTest, KeyCallbackGetsPressAndReleaseWithTheCharacter) {
  plat::InstallKeyCallback(RecordKey, &keyCalls);
  plat::ScriptKeyDown(0, 0x30);  // b
  plat::ScriptKeyUp(1, 0x30);
  plat::ScriptKeyDown(2, plat::ScanLeftShift);
  plat::ScriptKeyDown(3, 0x30);  // B
  plat::ScriptKeyUp(4, plat::ScanLeftShift);
  plat::ScriptKeyUp(5, 0x30);  // released after Shift: still B
  plat::ScriptKeyDown(6, plat::ScanEnter);
  plat::ScriptKeyDown(7, plat::ScanUp);  // gives no character
  plat::ScriptKeyDown(8, 0x1E, 0xE9);    // a key of another layout
  // One pump per millisecond, so each scripted event is applied in its own pump.
  for (int t = 0; t <= 8; ++t) {
    plat::PumpEvents();
    plat::AdvanceClock(1);
  }
  std::vector<KeyCall> expected = {
      {0x30, 'b'}, {0xB0, 'b'}, {0x2A, 0}, {0x30, 'B'},  {0xAA, 0},
      {0xB0, 'B'}, {0x1C, 13},  {0x48, 0}, {0x1E, 0xE9},
  };
  EXPECT_EQ(keyCalls, expected);
}

// A second press of a held key and a second release of a free key are ignored, so only one press
// and one release reach the callback.
TEST_F(InputTest, RepeatedPressOfAHeldKeyChangesNothing) {
  plat::InstallKeyCallback(RecordKey, &keyCalls);
  plat::ScriptKeyDown(0, 0x1E);
  plat::ScriptKeyDown(0, 0x1E);
  plat::ScriptKeyUp(0, 0x1E);
  plat::ScriptKeyUp(0, 0x1E);
  plat::PumpEvents();
  EXPECT_EQ(keyCalls, (std::vector<KeyCall>{{0x1E, 'a'}, {0x9E, 'a'}}));
}

// Only one callback is held: installing replaces it, and removal takes effect only when both the
// function and its owner pointer match.
TEST_F(InputTest, OneCallbackPerProcessAndOnlyItsOwnerRemovesIt) {
  int other = 0;
  plat::InstallKeyCallback(RecordKey, &keyCalls);
  plat::RemoveKeyCallback(OtherKeyCallback, &other);  // not the installed one
  plat::RemoveKeyCallback(RecordKey, &other);         // same function, other owner
  plat::ScriptKeyDown(0, 0x1E);
  plat::PumpEvents();
  EXPECT_EQ(keyCalls.size(), 1u);

  plat::InstallKeyCallback(OtherKeyCallback, &other);  // replaces the first
  plat::ScriptKeyUp(0, 0x1E);
  plat::PumpEvents();
  EXPECT_EQ(keyCalls.size(), 1u);

  plat::InstallKeyCallback(RecordKey, &keyCalls);
  plat::RemoveKeyCallback(RecordKey, &keyCalls);
  plat::ScriptKeyDown(0, 0x1E);
  plat::PumpEvents();
  EXPECT_EQ(keyCalls.size(), 1u);
}

// Each pump applies one change and posts one message whose wParam is the button mask held after
// it. Its lParam is the cursor position packed by PackPoint.
TEST_F(InputTest, MouseButtonsAndPositionBecomeStateAndMessages) {
  ASSERT_TRUE(plat::RegisterWindowClass("InputFocus", FocusProc));
  plat::SetFocusWindow(plat::CreateWindow("InputFocus", ""));

  plat::ScriptMouseMove(0, 100, 200);
  plat::ScriptButtonDown(1, plat::MouseRight);
  plat::ScriptButtonDown(2, plat::MouseLeft);
  plat::ScriptButtonUp(3, plat::MouseRight);
  plat::ScriptButtonUp(4, plat::MouseLeft);

  struct Step {
    int buttons;
    std::uint32_t message;
    std::uintptr_t wParam;
  };
  const Step steps[] = {
      {0, plat::MsgMouseMove, 0},
      {plat::MouseRight, plat::MsgRButtonDown, 2},
      {plat::MouseLeft | plat::MouseRight, plat::MsgLButtonDown, 3},
      {plat::MouseLeft, plat::MsgRButtonUp, 1},
      {0, plat::MsgLButtonUp, 0},
  };
  for (const Step& step : steps) {
    plat::PumpEvents();
    EXPECT_EQ(plat::MouseButtons(), step.buttons);
    auto messages = TakeFocusMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].message, step.message);
    EXPECT_EQ(messages[0].wParam, step.wParam);
    EXPECT_EQ(messages[0].lParam, plat::PackPoint(100, 200));
    plat::AdvanceClock(1);
  }
  int x = 0, y = 0;
  plat::GetCursorPosition(x, y);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 200);
}

// A single event pressing both buttons posts the left message before the right one.
TEST_F(InputTest, BothButtonsInOneEventGiveBothMessages) {
  ASSERT_TRUE(plat::RegisterWindowClass("InputFocus", FocusProc));
  plat::SetFocusWindow(plat::CreateWindow("InputFocus", ""));
  plat::ScriptButtonDown(0, plat::MouseLeft | plat::MouseRight);
  plat::PumpEvents();
  EXPECT_EQ(plat::MouseButtons(), 3);
  auto messages = TakeFocusMessages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].message, plat::MsgLButtonDown);
  EXPECT_EQ(messages[1].message, plat::MsgRButtonDown);
}

// Both key messages carry the scan code in wParam and the character in lParam.
TEST_F(InputTest, KeyMessagesCarryScanCodeAndCharacter) {
  ASSERT_TRUE(plat::RegisterWindowClass("InputFocus", FocusProc));
  plat::SetFocusWindow(plat::CreateWindow("InputFocus", ""));
  plat::ScriptKeyDown(0, 0x19);
  plat::ScriptKeyUp(0, 0x19);
  plat::PumpEvents();
  auto messages = TakeFocusMessages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].message, plat::MsgKeyDown);
  EXPECT_EQ(messages[0].wParam, 0x19u);
  EXPECT_EQ(messages[0].lParam, 'p');
  EXPECT_EQ(messages[1].message, plat::MsgKeyUp);
  EXPECT_EQ(messages[1].wParam, 0x19u);
  EXPECT_EQ(messages[1].lParam, 'p');
}

// The position is clamped to the 640x480 logical screen, 0 to 639 and 0 to 479, so 700,500 becomes
// 639,479.
TEST_F(InputTest, PositionStaysInsideTheLogicalScreen) {
  struct Case {
    int x, y, wantX, wantY;
  };
  const Case cases[] = {{700, 500, 639, 479}, {-5, -1, 0, 0}, {624, 464, 624, 464}, {0, 479, 0, 479}};
  for (const Case& c : cases) {
    plat::ScriptMouseMove(0, c.x, c.y);
    plat::PumpEvents();
    int x = 0, y = 0;
    plat::GetCursorPosition(x, y);
    EXPECT_EQ(x, c.wantX) << c.x;
    EXPECT_EQ(y, c.wantY) << c.y;
  }
}

// Takes effect without a pump and is clamped the same way, so 9999,-3 gives 639,0.
TEST_F(InputTest, SetCursorPositionTakesEffectAtOnce) {
  plat::SetCursorPosition(600, 200);
  int x = 0, y = 0;
  plat::GetCursorPosition(x, y);
  EXPECT_EQ(x, 600);
  EXPECT_EQ(y, 200);
  plat::SetCursorPosition(9999, -3);
  plat::GetCursorPosition(x, y);
  EXPECT_EQ(x, 639);
  EXPECT_EQ(y, 0);
}

TEST_F(InputTest, PositionFollowsTheDisplayModeSize) {
  // SDL's dummy video driver lets the mode be set with no real display; the final 0 keeps any
  // value already set.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  // In a 320x200 mode the limits become 319 and 199.
  ASSERT_TRUE(plat::SetDisplayMode(320, 200, 8)) << plat::DisplayError();
  plat::SetCursorPosition(600, 300);
  int x = 0, y = 0;
  plat::GetCursorPosition(x, y);
  EXPECT_EQ(x, 319);
  EXPECT_EQ(y, 199);
  plat::RestoreDisplay();
}

// Events run in time order whatever order they were queued in, and events with equal times keep
// their queuing order (0x11 before 0x12). NextScriptedInputTime gives the earliest due time and
// returns false once nothing is queued.
TEST_F(InputTest, ScriptedEventsKeepTheirTimeOrderWhateverTheOrderQueued) {
  plat::InstallKeyCallback(RecordKey, &keyCalls);
  plat::ScriptKeyDown(20, 0x11);
  plat::ScriptKeyDown(10, 0x10);
  plat::ScriptKeyDown(20, 0x12);
  std::uint32_t next = 0;
  ASSERT_TRUE(plat::NextScriptedInputTime(next));
  EXPECT_EQ(next, 10u);
  plat::AdvanceClock(20);
  plat::PumpEvents();
  EXPECT_EQ(keyCalls, (std::vector<KeyCall>{{0x10, 'q'}, {0x11, 'w'}, {0x12, 'e'}}));
  EXPECT_FALSE(plat::NextScriptedInputTime(next));
}

// Reset releases every key and button, drops queued input not yet due, and removes the key
// callback.
TEST_F(InputTest, ResetLetsGoOfEverything) {
  plat::InstallKeyCallback(RecordKey, &keyCalls);
  plat::ScriptKeyDown(0, 0x1E);
  plat::ScriptButtonDown(0, plat::MouseLeft);
  plat::ScriptKeyDown(100, 0x1F);
  plat::PumpEvents();
  plat::ResetInput();
  EXPECT_FALSE(plat::IsKeyDown(0x1E));
  EXPECT_EQ(plat::MouseButtons(), 0);
  EXPECT_EQ(plat::ScriptedInputPending(), 0u);
  plat::ScriptKeyDown(0, 0x20);
  plat::PumpEvents();
  EXPECT_EQ(keyCalls.size(), 1u);  // the callback is gone too
}

// One pump that applies the left button's changes, 'D' down and 'U' up.
void PumpLeftButton(const std::string& changes) {
  // Every change is scripted at the current time, so the one pump below applies them all in order.
  for (char change : changes) {
    if (change == 'D')
      plat::ScriptButtonDown(plat::NowMs(), plat::MouseLeft);
    else
      plat::ScriptButtonUp(plat::NowMs(), plat::MouseLeft);
  }
  plat::PumpEvents();
}

// Between two frames' reads one pump applies the listed button changes;
// each frame reads the buttons once.
TEST_F(InputTest, FramesSeeEveryPressAndReleaseBetweenThem) {
  // A press and release between two reads is still reported as held for one read, but several
  // clicks in one pump show as one. A release and re-press of a held button show as one released
  // frame before it reads as held again. MouseButtons ends equal to the last frame's value.
  struct Case {
    const char* name;
    std::vector<std::string> pumps;  // the changes before each frame's read
    std::vector<int> frames;         // the left button as each frame sees it
  };
  const int L = plat::MouseLeft;
  const Case cases[] = {
      {"a held press", {"D", "", "U", ""}, {L, L, 0, 0}},
      {"a click in one pump", {"DU", "", ""}, {L, 0, 0}},
      {"a release and press in one pump", {"D", "UD", "", "U"}, {L, 0, L, 0}},
      {"a click in one pump while held before", {"D", "UDU", "", ""}, {L, 0, L, 0}},
      {"two clicks in one pump", {"DUDU", "", ""}, {L, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plat::ResetInput();
    std::vector<int> seen;
    for (std::size_t i = 0; i < c.frames.size(); ++i) {
      PumpLeftButton(i < c.pumps.size() ? c.pumps[i] : "");
      seen.push_back(plat::ReadFrameButtons() & L);
    }
    EXPECT_EQ(seen, c.frames);
    EXPECT_EQ(plat::MouseButtons() & L, c.frames.back());
  }
}

// A wait in which the game handles no click: the left button changes in
// pumps before it (each followed by a frame's read), during it (no read),
// and after it (each followed by a read). What was pressed during the wait
// is never seen; a release of a press seen before it is.
TEST_F(InputTest, AWaitDropsWhatWasPressedDuringIt) {
  // Changes made in the wait's pump are discarded by DropButtonChanges. A button pressed during
  // the wait stays unreported even when it is released or clicked again after it; only a press
  // made after the wait is seen. A click made before the wait, which no frame read, is lost as
  // well.
  struct Case {
    const char* name;
    std::vector<std::string> before;
    std::string during;
    std::vector<std::string> after;
    std::vector<int> frames;  // the left button as each frame after the wait sees it
  };
  const int L = plat::MouseLeft;
  const Case cases[] = {
      {"a click during the wait", {}, "DU", {"", ""}, {0, 0}},
      {"a press during the wait, released after it", {}, "D", {"", "U", ""}, {0, 0, 0}},
      {"a press during the wait, then a click after it", {}, "D", {"U", "D", "U"}, {0, L, 0}},
      {"a press seen before, released during the wait", {"D"}, "U", {"", ""}, {0, 0}},
      {"a press seen before, released and pressed in the wait", {"D"}, "UD", {"", "U", "D"}, {0, 0, L}},
      {"a press seen before and held through the wait", {"D"}, "", {"", "U"}, {L, 0}},
      {"a click before the wait that no frame finished", {"DU"}, "", {""}, {0}},
      {"nothing during the wait, a click after it", {}, "", {"DU", ""}, {L, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plat::ResetInput();
    for (const std::string& changes : c.before) {
      PumpLeftButton(changes);
      plat::ReadFrameButtons();
    }
    PumpLeftButton(c.during);
    plat::DropButtonChanges();
    std::vector<int> seen;
    for (const std::string& changes : c.after) {
      PumpLeftButton(changes);
      seen.push_back(plat::ReadFrameButtons() & L);
    }
    EXPECT_EQ(seen, c.frames);
  }
}

// Each read that reports a change of the buttons tells where that change
// was made, even when the pointer has moved on since.
TEST_F(InputTest, AReadTellsWhereTheChangeItReportsWasMade) {
  using plat::InputKind;
  // ScriptInput takes the raw event fields, with the position and the button mask placed as in
  // these two lambdas.
  auto move = [](int x, int y) { plat::ScriptInput(plat::NowMs(), {InputKind::MouseMove, 0, 0, x, y, 0}); };
  auto button = [](InputKind kind, int buttons) {
    plat::ScriptInput(plat::NowMs(), {kind, 0, 0, 0, 0, buttons});
  };
  // Returns the position of the change the last read reported, or "none" when that read reported
  // no change.
  auto changeAt = []() {
    int x = -1, y = -1;
    return plat::LastReadChangeAt(x, y) ? std::to_string(x) + "," + std::to_string(y) : std::string("none");
  };
  move(10, 20);
  button(InputKind::ButtonDown, plat::MouseLeft);
  move(30, 40);
  button(InputKind::ButtonUp, plat::MouseLeft);
  move(50, 60);
  plat::PumpEvents();
  // A press and release in one pump are reported over two reads, each at the position where it
  // happened, not at the current 50,60.
  EXPECT_EQ(plat::ReadFrameButtons(), plat::MouseLeft);
  EXPECT_EQ(changeAt(), "10,20") << "the press";
  EXPECT_EQ(plat::ReadFrameButtons(), 0);
  EXPECT_EQ(changeAt(), "30,40") << "the release, in the next read";
  EXPECT_EQ(plat::ReadFrameButtons(), 0);
  EXPECT_EQ(changeAt(), "none");

  button(InputKind::ButtonDown, plat::MouseRight);
  move(70, 80);
  button(InputKind::ButtonDown, plat::MouseLeft);
  move(90, 100);
  plat::PumpEvents();
  // Two presses in one pump are reported by one read, which gives the position of the later press.
  EXPECT_EQ(plat::ReadFrameButtons(), plat::MouseLeft | plat::MouseRight);
  EXPECT_EQ(changeAt(), "70,80") << "the later of the two presses";
  EXPECT_EQ(plat::ReadFrameButtons(), plat::MouseLeft | plat::MouseRight);
  EXPECT_EQ(changeAt(), "none") << "held";
}

// Each button's queue of changes is kept apart: the right release and the left press are reported
// together, and the left release follows in the next read.
TEST_F(InputTest, EachButtonKeepsItsOwnChanges) {
  plat::ScriptButtonDown(0, plat::MouseRight);
  plat::PumpEvents();
  EXPECT_EQ(plat::ReadFrameButtons(), plat::MouseRight);
  plat::ScriptButtonDown(0, plat::MouseLeft);
  plat::ScriptButtonUp(0, plat::MouseLeft | plat::MouseRight);
  plat::PumpEvents();
  // The right button's release and the left button's click come together.
  EXPECT_EQ(plat::ReadFrameButtons(), plat::MouseLeft);
  EXPECT_EQ(plat::ReadFrameButtons(), 0);
}

// Reset discards changes that no frame has read yet.
TEST_F(InputTest, ResetForgetsTheChangesNoFrameRead) {
  plat::ScriptButtonDown(0, plat::MouseLeft);
  plat::ScriptButtonUp(0, plat::MouseLeft);
  plat::PumpEvents();
  plat::ResetInput();
  EXPECT_EQ(plat::ReadFrameButtons(), 0);
}

}  // namespace
