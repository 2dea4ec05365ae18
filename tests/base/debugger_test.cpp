/*
 * Checks the logging library. CreateDebugger makes an info log and a fatal log and installs an
 * output callback. Begin starts a line, Append adds formatted pieces, and End hands the finished
 * line to the callback with the log's level. Fixture tests record each handed line through
 * RecordLine. Death tests run in a child process and check what reaches stderr and the exit code:
 * fatal lines, and a second Begin before End, end the program with code 1. The last tests cover
 * FormatHex's shared buffer and the TInitter guards, whose Check is fatal when the guard is clear.
 */
#include "base/debugger.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using testing::AllOf;
using testing::ExitedWithCode;
using testing::HasSubstr;
using testing::MatchesRegex;
using testing::Not;

// One handed-over line: the level the callback got and a copy of the log's text, so later lines on
// the same log cannot change it.
struct Received {
  int level;
  std::string line;
};

// Filled by RecordLine and cleared in SetUp and before each case, so each check sees only its own
// lines.
std::vector<Received> received;

// Stands for the engine's string, which this library cannot see: a text
// holder whose text accessor gives "NULL" when it never got a text.
class TextHolder {
 public:
  explicit TextHolder(const char* text = nullptr) : text(text) {}
  const char* GetText() const { return text ? text : "NULL"; }

 private:
  const char* text;
};

void RecordLine(int level, TDebugger* log) { received.push_back({level, log->line}); }

// Info lines to stderr as well, so that a child's whole output can be checked.
void InfoToStderr(int level, TDebugger* log) {
  // Level 0 goes to stderr because the death-test matchers read only stderr. Every other level,
  // the fatal report included, takes the default path, which exits with code 1.
  if (level == 0) {
    std::fprintf(stderr, "INFO: %s\n", log->line);
    return;
  }
  DefaultDebugOutput(level, log);
}

class DebuggerTest : public testing::Test {
 protected:
  void SetUp() override {
    received.clear();
    CreateDebugger(RecordLine);
  }
  // Puts the default callback back by hand, so a later test that logs without CreateDebugger does
  // not write into received.
  void TearDown() override {
    DestroyDebugger();
    DebugOutputCallback = DefaultDebugOutput;
  }
};

TEST_F(DebuggerTest, CreateDebuggerMakesBothLogsAndSetsTheGuard) {
  ASSERT_NE(InfoLog, nullptr);
  ASSERT_NE(FatalLog, nullptr);
  EXPECT_EQ(InfoLog->level, 0);
  EXPECT_FALSE(InfoLog->withLocation);
  EXPECT_EQ(FatalLog->level, 1);
  EXPECT_TRUE(FatalLog->withLocation);
  EXPECT_FALSE(InfoLog->pending);
  EXPECT_EQ(DebugOutputCallback, &RecordLine);
  // CreateDebugger sets this guard, and DestroyDebugger below clears it again.
  EXPECT_EQ(DebuggerInitter.initialised, 1);
  EXPECT_STREQ(DebuggerInitter.name, "Debugger");

  DestroyDebugger();
  EXPECT_EQ(InfoLog, nullptr);
  EXPECT_EQ(FatalLog, nullptr);
  EXPECT_EQ(DebuggerInitter.initialised, 0);
}

TEST_F(DebuggerTest, InfoLineCarriesOnlyItsMessage) {
  InfoLog->Begin("x", 7).Append("abc").End();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].level, 0);
  EXPECT_EQ(received[0].line, "abc");
  EXPECT_FALSE(InfoLog->pending);
}

TEST_F(DebuggerTest, FatalLineStartsWithTheSourceLocation) {
  FatalLog->Begin("x", 7).Append("boom").End();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].level, 1);
  // The location is wrapped as (file:line) and followed by one space before the text; info lines
  // leave it out.
  EXPECT_EQ(received[0].line, "(x:7) boom");
}

// Each case begins a fresh info line, appends one value through a stored function pointer, and
// expects exactly one handed line with its text.
TEST_F(DebuggerTest, AppendFormatsEachArgumentType) {
  struct Case {
    const char* name;
    void (*append)(TDebugger&);
    const char* text;
  };
  // A null char pointer and an empty TString add nothing, while an unset TextHolder adds its own
  // "NULL". Floats print with six decimals, so -0.0000004 keeps its sign as -0.000000, and
  // FormatHex gives lower case.
  const Case cases[] = {
      {"text", [](TDebugger& d) { d.Append("abc"); }, "abc"},
      {"null text", [](TDebugger& d) { d.Append(static_cast<const char*>(nullptr)); }, ""},
      {"TString", [](TDebugger& d) { d.Append(TString("str")); }, "str"},
      {"empty TString", [](TDebugger& d) { d.Append(TString()); }, ""},
      {"engine string", [](TDebugger& d) { d.Append(TextHolder("mesh01")); }, "mesh01"},
      {"unset engine string", [](TDebugger& d) { d.Append(TextHolder()); }, "NULL"},
      {"char", [](TDebugger& d) { d.Append('z'); }, "z"},
      {"int", [](TDebugger& d) { d.Append(-2); }, "-2"},
      {"unsigned int", [](TDebugger& d) { d.Append(4294967295u); }, "4294967295"},
      {"long", [](TDebugger& d) { d.Append(-2147483647L - 1); }, "-2147483648"},
      {"unsigned long", [](TDebugger& d) { d.Append(4294967295UL); }, "4294967295"},
      {"float", [](TDebugger& d) { d.Append(3.5f); }, "3.500000"},
      {"small float", [](TDebugger& d) { d.Append(-0.0000004f); }, "-0.000000"},
      {"hex", [](TDebugger& d) { d.Append(FormatHex(0xBEEF)); }, "beef"},
  };
  for (const Case& c : cases) {
    received.clear();
    InfoLog->Begin("x", 1);
    c.append(*InfoLog);
    InfoLog->End();
    ASSERT_EQ(received.size(), 1u) << c.name;
    EXPECT_EQ(received[0].line, c.text) << c.name;
  }
}

TEST_F(DebuggerTest, AppendsChainInOneExpression) {
  InfoLog->Begin("base\\debugger_test", __LINE__)
      .Append("Loading ")
      .Append(TString("x.car"))
      .Append(' ')
      .Append(3)
      .Append("/")
      .Append(4u)
      .End();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].line, "Loading x.car 3/4");
}

// The limit counts the whole line. 600 a's fill it to 511, and the later "more" and 5 are dropped.
// For the fatal log, the "(file:12) " prefix takes 10 of the 511.
TEST_F(DebuggerTest, LongLinesAreCutAt511Characters) {
  const std::string text(600, 'a');
  InfoLog->Begin("x", 1).Append(text.c_str()).Append("more").Append(5).End();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].line, std::string(511, 'a'));

  received.clear();
  FatalLog->Begin("file", 12).Append(text.c_str()).End();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].line.size(), 511u);
  EXPECT_EQ(received[0].line.substr(0, 10), "(file:12) ");
}

// End with no Begin is not an error: it hands over the empty line at the log's level.
TEST_F(DebuggerTest, EndWithoutBeginHandsOverTheEmptyLine) {
  InfoLog->End();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].level, 0);
  EXPECT_EQ(received[0].line, "");
}

TEST_F(DebuggerTest, BeginStartsAFreshLine) {
  InfoLog->Begin("x", 1).Append("first").End();
  InfoLog->Begin("x", 2).Append("second").End();
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[1].line, "second");
}

TEST(FormatHexTest, FormatsLowerCaseHexIntoOneSharedBuffer) {
  EXPECT_STREQ(FormatHex(255), "ff");
  EXPECT_STREQ(FormatHex(0), "0");
  EXPECT_STREQ(FormatHex(-1), "ffffffff");
  const char* first = FormatHex(1);
  const char* second = FormatHex(2);
  // Each call writes into the same static buffer and returns it, so first now reads "2"; a caller
  // must copy the text before the next call.
  EXPECT_EQ(first, second);
  EXPECT_STREQ(first, "2");
}

TEST(DefaultDebugOutputTest, InfoLinesGoToStandardOutput) {
  TDebugger log(0, false);
  log.Begin("x", 1).Append("to stdout");
  testing::internal::CaptureStdout();
  DefaultDebugOutput(0, &log);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "to stdout\n");

  testing::internal::CaptureStdout();
  // Level 2 writes nothing to stdout.
  DefaultDebugOutput(2, &log);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// The text written after the fatal End must not appear, so End never returns on a fatal line. The
// full-match regex also shows the report is the only thing on stderr.
TEST(DefaultDebugOutputDeathTest, FatalLineGoesToStandardErrorAndExitsWithOne) {
  EXPECT_EXIT(
      {
        CreateDebugger(DefaultDebugOutput);
        FatalLog->Begin("x", 7).Append("boom").End();
        std::fputs("returned from a fatal line\n", stderr);
      },
      ExitedWithCode(1), MatchesRegex("FATAL ERROR: \\(x:7\\) boom\n"));
}

// The exit handler's line follows the report, so the fatal path ends through exit and runs atexit
// handlers. A level-1 TDebugger made by hand does this without CreateDebugger.
TEST(DefaultDebugOutputDeathTest, ExitRunsTheExitHandlers) {
  EXPECT_EXIT(
      {
        std::atexit([] { std::fputs("exit handler ran\n", stderr); });
        TDebugger fatal(1, true);
        fatal.Begin("y", 3).Append("gone").End();
      },
      ExitedWithCode(1), MatchesRegex("FATAL ERROR: \\(y:3\\) gone\nexit handler ran\n"));
}

// The second Begin finds the first line still pending and raises the fatal report instead. The
// report carries its own location, not the caller's, and neither "first" nor "second" reaches any
// output.
TEST(DebuggerDeathTest, BeginTwiceWithoutEndIsFatalAndDropsTheFirstLine) {
  EXPECT_EXIT(
      {
        CreateDebugger(InfoToStderr);
        InfoLog->Begin("x", 1).Append("first");
        InfoLog->Begin("x", 2).Append("second").End();
      },
      ExitedWithCode(1),
      AllOf(MatchesRegex("FATAL ERROR: \\(debugger:44\\) "
                         "Last message had no terminator -- flushing residue\n"),
            Not(HasSubstr("first")), Not(HasSubstr("second"))));
}

// The fatal log itself, begun twice, still produces the report and exits, while its unended text
// is dropped.
TEST(DebuggerDeathTest, FatalLogBegunTwiceReportsOnItself) {
  EXPECT_EXIT(
      {
        CreateDebugger(DefaultDebugOutput);
        FatalLog->Begin("x", 1).Append("unended");
        FatalLog->Begin("x", 2);
      },
      ExitedWithCode(1),
      AllOf(HasSubstr("Last message had no terminator -- flushing residue\n"), Not(HasSubstr("unended"))));
}

// Without CreateDebugger in the child, the same report and exit code 1 still come out.
TEST(DebuggerDeathTest, UnendedLineBeforeTheLogsExistIsStillFatal) {
  EXPECT_EXIT(
      {
        TDebugger log(0, false);
        log.Begin("x", 1);
        log.Begin("x", 2);
      },
      ExitedWithCode(1),
      MatchesRegex("FATAL ERROR: \\(debugger:44\\) "
                   "Last message had no terminator -- flushing residue\n"));
}

// constinit makes this guard constant-initialised, so its cleared state and name hold before any
// dynamic initialiser runs.
constinit TInitter StaticGuard("Static");

TEST(InitterTest, GuardsStartClearedAndRememberTheirName) {
  EXPECT_EQ(StaticGuard.initialised, 0);
  EXPECT_STREQ(StaticGuard.name, "Static");
  TInitter guard("Video");
  guard.Set();
  EXPECT_EQ(guard.initialised, 1);
  guard.Check();
  guard.Clear();
  EXPECT_EQ(guard.initialised, 0);
}

// Check on a guard never Set prints "<name> must be initialized" through the fatal path and exits
// with code 1.
TEST(InitterDeathTest, CheckOnAClearedGuardIsFatal) {
  EXPECT_EXIT(
      {
        CreateDebugger(DefaultDebugOutput);
        TInitter guard("Video");
        guard.Check();
      },
      ExitedWithCode(1),
      MatchesRegex("FATAL ERROR: \\(initter:11\\) Video must be initialized\n"));
}

// DestroyDebugger clears the debugger's own guard, and the report still reaches stderr with the
// logs gone.
TEST(InitterDeathTest, CheckOfTheDebuggerGuardBeforeTheLogsExistIsFatal) {
  EXPECT_EXIT(
      {
        DestroyDebugger();
        DebuggerInitter.Check();
      },
      ExitedWithCode(1),
      MatchesRegex("FATAL ERROR: \\(initter:11\\) Debugger must be initialized\n"));
}

}  // namespace
