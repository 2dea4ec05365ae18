#include "platform/programoutput.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "common/temp_folder.h"

namespace {

using namespace std::chrono_literals;

class ProgramOutputTest : public ::testing::Test {
 protected:
  TempFolder dir;
};

TEST_F(ProgramOutputTest, GivesTheOutputOfAProgramThatSucceeds) {
  WriteScript(dir / "answers", "printf '%s|' \"$@\"\necho err >&2\n");
  WriteScript(dir / "reads", "cat\necho done\n");
  WriteScript(dir / "fails", "echo partial\nexit 3\n");
  WriteScript(dir / "floods", "head -c 70000 /dev/zero\n");
  struct Case {
    std::vector<std::string> args;
    std::optional<std::string> output;
  } cases[] = {
      {{dir / "answers", "query", "a b", "-x"}, "query|a b|-x|"},  // error output is not kept
      {{dir / "reads"}, "done\n"},                                 // no input to wait for
      {{dir / "fails"}, std::nullopt},
      {{dir / "floods"}, std::nullopt},
      {{dir / "missing"}, std::nullopt},
      {{"answers"}, std::nullopt},  // not a full path
      {{}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.empty() ? "(none)" : c.args[0]);
    EXPECT_EQ(plat::ProgramOutput(c.args, 10000ms), c.output);
  }
}

TEST_F(ProgramOutputTest, AProgramThatOverstaysIsStoppedWithWhatItStarted) {
  const std::string marker = dir / "late";
  WriteScript(dir / "slow", "(sleep 1; touch '" + marker + "') &\necho early\nsleep 5\n");
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(plat::ProgramOutput({dir / "slow"}, 200ms), std::nullopt);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 900ms);
  std::this_thread::sleep_for(1500ms);
  EXPECT_FALSE(std::filesystem::exists(marker));
}

}  // namespace
