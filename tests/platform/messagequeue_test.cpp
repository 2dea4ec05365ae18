#include "platform/messagequeue.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/clock.h"
#include "platform/events.h"
#include "platform/keyboard.h"
#include "platform/scriptedinput.h"

namespace {

std::vector<std::uint32_t> dispatched;
bool nestedPumpSawQuit = false;

// On MsgUser + 9 it runs a modal wait of its own, the way a dialog or the
// splash does, draining the queue inside the outer dispatch.
std::intptr_t RecordingProc(plat::WindowHandle, std::uint32_t message, std::uintptr_t, std::intptr_t) {
  dispatched.push_back(message);
  if (message == plat::MsgUser + 9) nestedPumpSawQuit = !plat::DispatchWaitingMessages();
  return 5;
}

class MessageQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::ResetInput();
    plat::UseVirtualClock(100);
    dispatched.clear();
    nestedPumpSawQuit = false;
    ASSERT_TRUE(plat::RegisterWindowClass("QueueTestWindow", RecordingProc));
    window = plat::CreateWindow("QueueTestWindow", "");
  }
  void TearDown() override {
    plat::DestroyWindow(window);
    plat::UnregisterWindowClass("QueueTestWindow");
    plat::ResetInput();
    plat::UseRealClock();
  }

  // The game's main loop: a pass handles up to five waiting messages, or runs
  // a frame when none is waiting. Returns the number of frames run before
  // the loop ended or maxPasses passed.
  int RunMainLoop(int maxPasses, bool& ended) {
    int frames = 0;
    ended = false;
    for (int pass = 0; pass < maxPasses; ++pass) {
      plat::Message m;
      if (plat::PeekMessage(m, false)) {
        for (int i = 0; i < 5 && plat::PeekMessage(m, false); ++i) {
          if (!plat::GetMessage(m)) {
            ended = true;
            return frames;
          }
          plat::DispatchMessage(m);
        }
      } else {
        ++frames;
        passesWithFrame.push_back(pass);
      }
    }
    return frames;
  }

  plat::WindowHandle window = nullptr;
  std::vector<int> passesWithFrame;
};

TEST_F(MessageQueueTest, MessagesComeInOrderWithTheirTime) {
  ASSERT_TRUE(plat::PostMessage(window, plat::MsgUser, 1, 2));
  plat::AdvanceClock(5);
  ASSERT_TRUE(plat::PostMessage(nullptr, plat::MsgUser + 1, 3, 4));
  EXPECT_EQ(plat::QueuedMessageCount(), 2u);

  plat::Message m;
  ASSERT_TRUE(plat::PeekMessage(m, false));
  EXPECT_EQ(m.message, plat::MsgUser);
  EXPECT_EQ(plat::QueuedMessageCount(), 2u);  // peeked, not taken

  ASSERT_TRUE(plat::GetMessage(m));
  EXPECT_EQ(m.window, window);
  EXPECT_EQ(m.wParam, 1u);
  EXPECT_EQ(m.lParam, 2);
  EXPECT_EQ(m.time, 100u);
  EXPECT_EQ(plat::DispatchMessage(m), 5);

  ASSERT_TRUE(plat::PeekMessage(m, true));
  EXPECT_EQ(m.window, nullptr);
  EXPECT_EQ(m.message, plat::MsgUser + 1);
  EXPECT_EQ(m.time, 105u);
  EXPECT_EQ(plat::DispatchMessage(m), 0);  // to no window
  EXPECT_FALSE(plat::PeekMessage(m, true));
  EXPECT_EQ(dispatched, std::vector<std::uint32_t>{plat::MsgUser});
}

TEST_F(MessageQueueTest, MouseMovesBehindEachOtherAreMerged) {
  ASSERT_TRUE(plat::PostMessage(window, plat::MsgMouseMove, 0, plat::PackPoint(1, 2)));
  ASSERT_TRUE(plat::PostMessage(window, plat::MsgMouseMove, 0, plat::PackPoint(3, 4)));
  ASSERT_TRUE(plat::PostMessage(window, plat::MsgKeyDown, 0x1E, 'a'));
  ASSERT_TRUE(plat::PostMessage(window, plat::MsgMouseMove, 1, plat::PackPoint(5, 6)));
  ASSERT_EQ(plat::QueuedMessageCount(), 3u);
  plat::Message m;
  ASSERT_TRUE(plat::GetMessage(m));
  EXPECT_EQ(m.lParam, plat::PackPoint(3, 4));
  ASSERT_TRUE(plat::GetMessage(m));
  EXPECT_EQ(m.message, plat::MsgKeyDown);
  ASSERT_TRUE(plat::GetMessage(m));
  EXPECT_EQ(m.lParam, plat::PackPoint(5, 6));
  EXPECT_EQ(m.wParam, 1u);
}

TEST_F(MessageQueueTest, FullQueueRefusesMorePosts) {
  for (std::size_t i = 0; i < plat::MaxQueuedMessages; ++i)
    ASSERT_TRUE(plat::PostMessage(nullptr, plat::MsgUser, i, 0));
  EXPECT_FALSE(plat::PostMessage(nullptr, plat::MsgUser, 0, 0));
  EXPECT_EQ(plat::QueuedMessageCount(), plat::MaxQueuedMessages);
}

TEST_F(MessageQueueTest, MainLoopHandlesAtMostFiveMessagesPerPass) {
  for (int i = 0; i < 7; ++i) ASSERT_TRUE(plat::PostMessage(window, plat::MsgUser + 1, 0, 0));
  bool ended = false;
  int frames = RunMainLoop(4, ended);
  EXPECT_FALSE(ended);
  EXPECT_EQ(dispatched.size(), 7u);
  EXPECT_EQ(frames, 2);
  EXPECT_EQ(passesWithFrame, (std::vector<int>{2, 3}));  // passes 0 and 1 took 5 and 2 messages
}

TEST_F(MessageQueueTest, QuitComesAfterWaitingMessagesAndEndsTheMainLoop) {
  ASSERT_TRUE(plat::PostMessage(window, plat::MsgUser + 1, 0, 0));
  plat::RequestQuit(3);
  plat::RequestQuit(8);  // the first request's code stays
  EXPECT_TRUE(plat::QuitRequested());
  EXPECT_EQ(plat::QuitExitCode(), 3);
  bool ended = false;
  EXPECT_EQ(RunMainLoop(10, ended), 0);
  EXPECT_TRUE(ended);
  EXPECT_EQ(dispatched, std::vector<std::uint32_t>{plat::MsgUser + 1});
  plat::Message m;
  EXPECT_FALSE(plat::GetMessage(m));
  EXPECT_EQ(m.message, plat::MsgQuit);
  EXPECT_EQ(m.wParam, 3u);
}

TEST_F(MessageQueueTest, QuitSurvivesNestedPumps) {
  // A modal wait inside a dispatched message drains the queue and meets the
  // quit request; the main loop still sees it afterwards.
  ASSERT_TRUE(plat::PostMessage(window, plat::MsgUser + 9, 0, 0));
  ASSERT_TRUE(plat::PostMessage(window, plat::MsgUser + 2, 0, 0));
  plat::RequestQuit(0);
  bool ended = false;
  RunMainLoop(10, ended);
  EXPECT_TRUE(nestedPumpSawQuit);
  EXPECT_EQ(dispatched, (std::vector<std::uint32_t>{plat::MsgUser + 9, plat::MsgUser + 2}));
  EXPECT_TRUE(ended);

  // Any number of further pumps taking the quit message leave it in place.
  plat::Message m;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(plat::PeekMessage(m, true));
    EXPECT_EQ(m.message, plat::MsgQuit);
  }
  EXPECT_FALSE(plat::DispatchWaitingMessages());
  EXPECT_FALSE(plat::GetMessage(m));
}

TEST_F(MessageQueueTest, QuitArrivingDuringANestedPumpReachesTheMainLoop) {
  // The nested wait ends on its own (the queue runs dry); the quit request is
  // made afterwards from inside the same dispatch.
  ASSERT_TRUE(plat::PostMessage(window, plat::MsgUser + 9, 0, 0));
  bool ended = false;
  RunMainLoop(1, ended);
  EXPECT_FALSE(nestedPumpSawQuit);
  plat::RequestQuit(0);
  plat::Message m;
  ASSERT_TRUE(plat::PeekMessage(m, true));  // a pump that swallows it
  EXPECT_EQ(m.message, plat::MsgQuit);
  RunMainLoop(5, ended);
  EXPECT_TRUE(ended);
}

TEST_F(MessageQueueTest, GetMessageUnderTheVirtualClockWaitsForScriptedInput) {
  plat::ScriptKeyDown(600, 0x1E);
  plat::Message m;
  ASSERT_TRUE(plat::GetMessage(m));
  EXPECT_EQ(plat::NowMs(), 600u);
  EXPECT_EQ(m.message, plat::MsgKeyDown);
  EXPECT_EQ(m.wParam, 0x1Eu);
  EXPECT_EQ(m.lParam, 'a');
  EXPECT_TRUE(plat::IsKeyDown(0x1E));
  // Nothing can come any more: the wait ends as a quit request.
  EXPECT_FALSE(plat::GetMessage(m));
  EXPECT_TRUE(plat::QuitRequested());
}

TEST_F(MessageQueueTest, ResetForgetsMessagesAndTheQuitRequest) {
  ASSERT_TRUE(plat::PostMessage(nullptr, plat::MsgUser, 0, 0));
  plat::RequestQuit(1);
  plat::ResetMessageQueue();
  EXPECT_FALSE(plat::QuitRequested());
  EXPECT_EQ(plat::QueuedMessageCount(), 0u);
  plat::Message m;
  EXPECT_FALSE(plat::PeekMessage(m, false));
}

TEST(PackPointTest, KeepsBothCoordinatesInSixteenBitsEach) {
  EXPECT_EQ(plat::PackPoint(639, 479), (479 << 16) | 639);
  EXPECT_EQ(plat::PackPoint(0, 0), 0);
}

}  // namespace
