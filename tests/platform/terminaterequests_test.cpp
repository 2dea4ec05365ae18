#include "platform/terminaterequests.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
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

// A signal that was ignored when the handlers are installed (nohup, a
// shell's background job) stays ignored, and the others are watched.
TEST_F(TerminateRequests, ASignalIgnoredBeforeStaysIgnored) {
  for (int ignored : Signals) {
    SCOPED_TRACE(strsignal(ignored));
    for (int i = 0; i < 3; ++i) sigaction(Signals[i], &previous[i], nullptr);
    signal(ignored, SIG_IGN);
    plat::WatchTerminateRequests();
    for (int other : Signals) {
      struct sigaction now {};
      sigaction(other, nullptr, &now);
      if (other == ignored)
        EXPECT_EQ(now.sa_handler, SIG_IGN);
      else
        EXPECT_NE(now.sa_handler, SIG_IGN);
    }
    plat::ResetInput();
    raise(ignored);
    plat::PumpEvents();
    EXPECT_FALSE(plat::QuitRequested());
    raise(ignored == SIGTERM ? SIGINT : SIGTERM);
    plat::PumpEvents();
    EXPECT_TRUE(plat::QuitRequested());
  }
}

// Once the program has set how an untaken request ends it, a request that
// no pump takes ends the process by the signal, with its line in the log.
class TerminateEndingDeathTest : public testing::Test {
 protected:
  void SetUp() override { std::remove(LogPath().c_str()); }
  void TearDown() override { std::remove(LogPath().c_str()); }

  static std::string LogPath() { return testing::TempDir() + "terminate_ending.log"; }

  static std::string Log() {
    std::ifstream in(LogPath(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  static void SetUpChild() {
    plat::WatchTerminateRequests();
    std::ofstream(LogPath(), std::ios::binary) << "before\n";
    plat::SetTerminateEnding(LogPath().c_str());
  }
};

// A second request before a pump took the first ends the process at once,
// by the second request's signal.
TEST_F(TerminateEndingDeathTest, ASecondRequestBeforeAPumpEndsAtOnce) {
  const struct {
    int first, second;
    const char* line;
  } cases[] = {
      {SIGTERM, SIGTERM, "A second request to end (SIGTERM) came before the first was taken: ended at once."},
      {SIGHUP, SIGINT, "A second request to end (SIGINT) came before the first was taken: ended at once."},
      {SIGINT, SIGHUP, "A second request to end (SIGHUP) came before the first was taken: ended at once."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    std::remove(LogPath().c_str());
    EXPECT_EXIT(
        {
          SetUpChild();
          raise(c.first);
          raise(c.second);
          std::_Exit(0);
        },
        testing::KilledBySignal(c.second), "");
    EXPECT_EQ(Log(), std::string("before\n") + c.line + "\n");
  }
}

// The first request that no pump takes ends the process once its grace is
// over, by its signal.
TEST_F(TerminateEndingDeathTest, ARequestNoPumpTakesEndsAfterTheGrace) {
  EXPECT_EXIT(
      {
        SetUpChild();
        raise(SIGHUP);
        for (;;) pause();
      },
      testing::KilledBySignal(SIGHUP), "");
  EXPECT_EQ(Log(), "before\nThe request to end (SIGHUP) was not taken within 5 seconds: ended.\n");
}

// A request a pump takes ends nothing by itself, however long the program
// then takes to leave, and a later one is a first request again.
TEST_F(TerminateEndingDeathTest, ARequestAPumpTookEndsNothing) {
  EXPECT_EXIT(
      {
        SetUpChild();
        for (int signal : {SIGTERM, SIGINT}) {
          raise(signal);
          if (!plat::TakeTerminateRequest()) std::_Exit(3);
        }
        sleep(plat::TerminateGraceSeconds + 1);
        std::_Exit(0);
      },
      testing::ExitedWithCode(0), "");
  EXPECT_EQ(Log(), "before\n");
}

}  // namespace
