#include "platform/terminaterequests.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <thread>

#include "platform/events.h"
#include "platform/messagequeue.h"

namespace {

constexpr int Signals[] = {SIGTERM, SIGINT, SIGHUP};

// The handlers the test process had are back after each case.
class TerminateRequests : public testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 3; ++i) sigaction(Signals[i], nullptr, &previous[i]);
    plat::ResetInput();
    plat::WatchTerminateRequests();
    plat::TakeTerminateRequest();
  }
  void TearDown() override {
    plat::TakeTerminateRequest();
    plat::ResetInput();
    for (int i = 0; i < 3; ++i) sigaction(Signals[i], &previous[i], nullptr);
  }

  struct sigaction previous[3]{};
};

// However the signal comes, the program lives on and the next pump of events
// turns it into one quit request.
TEST_F(TerminateRequests, EachSignalBecomesAQuitRequestAtTheNextPump) {
  const struct {
    const char* how;
    void (*send)(int signal);
  } ways[] = {
      {"raised on this thread", [](int signal) { raise(signal); }},
      {"sent to the process", [](int signal) { kill(getpid(), signal); }},
      {"taken on another thread", [](int signal) { std::thread([signal] { raise(signal); }).join(); }},
  };
  for (int signal : Signals) {
    for (const auto& way : ways) {
      SCOPED_TRACE(testing::Message() << strsignal(signal) << ", " << way.how);
      plat::ResetInput();
      way.send(signal);
      // A signal sent to the process may be taken by any of its threads a
      // moment later.
      for (int i = 0; i < 2000 && !plat::QuitRequested(); ++i) {
        plat::PumpEvents();
        if (!plat::QuitRequested()) usleep(1000);
      }
      EXPECT_TRUE(plat::QuitRequested());
      EXPECT_EQ(plat::QuitExitCode(), 0);
      plat::Message message;
      ASSERT_TRUE(plat::PeekMessage(message, true));
      EXPECT_EQ(message.message, plat::MsgQuit);
      // Taken once: a test that forgets the request finds none left.
      EXPECT_FALSE(plat::TakeTerminateRequest());
    }
  }
}

}  // namespace
