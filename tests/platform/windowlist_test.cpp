/*
 * Tests the registry of window classes and windows. A class is registered by name with a
 * procedure, and windows are created from a class. A window is found by its exact class name and
 * answers SendMessage through its class's procedure. Destroying a window also removes its focus
 * and its queued messages. Each test starts and ends with ResetInput, and the fixture removes
 * every window and class it used.
 */
#include "platform/windowlist.h"

#include <gtest/gtest.h>

#include "platform/events.h"
#include "platform/messagequeue.h"

namespace {

int lastMessage = 0;

// Records the message and returns wParam + lParam, so a result shows both arguments arrived: 40 +
// 2 gives 42.
std::intptr_t EchoProc(plat::WindowHandle, std::uint32_t message, std::uintptr_t wParam,
                       std::intptr_t lParam) {
  lastMessage = static_cast<int>(message);
  return static_cast<std::intptr_t>(wParam) + lParam;
}

// A fixed -7 tells this procedure's answers apart from EchoProc's.
std::intptr_t OtherProc(plat::WindowHandle, std::uint32_t, std::uintptr_t, std::intptr_t) { return -7; }

class WindowListTest : public ::testing::Test {
 protected:
  void SetUp() override { plat::ResetInput(); }
  // Windows go before their class, because unregistering fails while a window of it exists. The
  // loop repeats because FindWindowByClass returns only the oldest window of a class.
  void TearDown() override {
    for (const char* name : {"WindowListA", "WindowListB"}) {
      while (plat::WindowHandle w = plat::FindWindowByClass(name)) plat::DestroyWindow(w);
      plat::UnregisterWindowClass(name);
    }
    plat::ResetInput();
  }
};

// A name that is taken, empty or null is refused, and so is a null procedure. Creating a window of
// an unregistered class gives null.
TEST_F(WindowListTest, ClassesAreRegisteredOnceByName) {
  EXPECT_TRUE(plat::RegisterWindowClass("WindowListA", EchoProc));
  EXPECT_FALSE(plat::RegisterWindowClass("WindowListA", OtherProc));
  EXPECT_FALSE(plat::RegisterWindowClass("", EchoProc));
  EXPECT_FALSE(plat::RegisterWindowClass(nullptr, EchoProc));
  EXPECT_FALSE(plat::RegisterWindowClass("WindowListB", nullptr));
  EXPECT_EQ(plat::CreateWindow("NoSuchClass", ""), nullptr);
}

TEST_F(WindowListTest, WindowIsFoundByClassAndAnswersThroughItsProcedure) {
  ASSERT_TRUE(plat::RegisterWindowClass("WindowListA", EchoProc));
  ASSERT_TRUE(plat::RegisterWindowClass("WindowListB", OtherProc));
  plat::WindowHandle a = plat::CreateWindow("WindowListA", "");
  plat::WindowHandle b = plat::CreateWindow("WindowListB", "title");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(plat::FindWindowByClass("WindowListA"), a);
  EXPECT_EQ(plat::FindWindowByClass("WindowListB"), b);
  EXPECT_EQ(plat::FindWindowByClass("windowlista"), nullptr);  // class names are exact
  EXPECT_EQ(plat::SendMessage(a, 1341, 40, 2), 42);
  EXPECT_EQ(lastMessage, 1341);
  EXPECT_EQ(plat::SendMessage(b, 1, 0, 0), -7);
}

TEST_F(WindowListTest, OldestWindowOfAClassIsFound) {
  ASSERT_TRUE(plat::RegisterWindowClass("WindowListA", EchoProc));
  plat::WindowHandle first = plat::CreateWindow("WindowListA", "");
  plat::WindowHandle second = plat::CreateWindow("WindowListA", "");
  EXPECT_EQ(plat::FindWindowByClass("WindowListA"), first);
  plat::DestroyWindow(first);
  EXPECT_EQ(plat::FindWindowByClass("WindowListA"), second);
}

// Destroying a window drops messages posted to it but keeps those posted to no window, and it
// clears the focus the window held. A second destroy fails, and a send to the dead handle answers
// 0.
TEST_F(WindowListTest, DestroyedWindowIsGoneWithItsMessagesAndFocus) {
  ASSERT_TRUE(plat::RegisterWindowClass("WindowListA", EchoProc));
  plat::WindowHandle a = plat::CreateWindow("WindowListA", "");
  plat::SetFocusWindow(a);
  EXPECT_EQ(plat::FocusWindow(), a);
  ASSERT_TRUE(plat::PostMessage(a, plat::MsgUser, 1, 2));
  ASSERT_TRUE(plat::PostMessage(nullptr, plat::MsgUser + 1, 0, 0));
  EXPECT_FALSE(plat::UnregisterWindowClass("WindowListA"));  // still in use
  EXPECT_TRUE(plat::DestroyWindow(a));
  EXPECT_FALSE(plat::DestroyWindow(a));
  EXPECT_FALSE(plat::IsWindow(a));
  EXPECT_EQ(plat::FocusWindow(), nullptr);
  EXPECT_EQ(plat::FindWindowByClass("WindowListA"), nullptr);
  EXPECT_EQ(plat::SendMessage(a, 1341, 1, 1), 0);
  EXPECT_FALSE(plat::PostMessage(a, plat::MsgUser, 0, 0));
  plat::Message m;
  ASSERT_TRUE(plat::PeekMessage(m, true));
  EXPECT_EQ(m.message, plat::MsgUser + 1);  // only the message to no window is left
  EXPECT_FALSE(plat::PeekMessage(m, true));
  EXPECT_TRUE(plat::UnregisterWindowClass("WindowListA"));
  EXPECT_FALSE(plat::UnregisterWindowClass("WindowListA"));
}

TEST_F(WindowListTest, DefaultProcedureAnswersZero) {
  EXPECT_EQ(plat::DefaultWindowProc(nullptr, 0x0014, 5, 6), 0);
}

}  // namespace
