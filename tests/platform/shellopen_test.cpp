/*
 * Tests plat::ShellOpenFile using an xdg-open script placed first on PATH. The script appends each
 * argument it receives as a line of a record file, then ends as the test asks. The fixture saves
 * PATH and the working directory and restores both, because some tests change them.
 */
#include "platform/shellopen.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/temp_folder.h"

namespace {

using namespace std::chrono_literals;

// Puts a stand-in xdg-open first on $PATH that writes its arguments, one to
// a line, and ends with the code asked for.
class ShellOpenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("PATH");
    savedPath = old ? old : "";
    char cwd[4096];
    savedCwd = getcwd(cwd, sizeof cwd) ? cwd : "/";
    std::filesystem::create_directories(dir / "bin");
    // dir/bin goes before the old PATH, so this xdg-open is found first.
    setenv("PATH", (dir / "bin" + ":" + savedPath).c_str(), 1);
    Opener("exit 0\n");
  }
  void TearDown() override {
    setenv("PATH", savedPath.c_str(), 1);
    ASSERT_EQ(chdir(savedCwd.c_str()), 0);
  }
  void Opener(const std::string& then) {
    WriteScript(dir / "bin/xdg-open", "for a in \"$@\"; do echo \"$a\" >> '" + record + "'; done\n" + then);
  }
  std::string Recorded() const { return ReadWholeFile(record); }

  TempFolder dir;
  std::string record = dir / "opened";
  std::string savedPath, savedCwd;
};

TEST_F(ShellOpenTest, OpensAnExistingFileByItsAbsolutePath) {
  WriteWholeFile(dir / "readme.txt", "hello");
  EXPECT_TRUE(plat::ShellOpenFile(dir / "readme.txt", 120s));
  // A single line: the opener received exactly the file's path.
  EXPECT_EQ(Recorded(), dir / "readme.txt\n");
}

TEST_F(ShellOpenTest, ARelativeNameIsPassedAbsoluteSoItCannotBeAnOption) {
  WriteWholeFile(dir / "--help", "x");
  WriteWholeFile(dir / "a b;$(c)", "x");
  ASSERT_EQ(chdir(dir.Path().c_str()), 0);
  const std::string cwd = std::filesystem::current_path().string();
  EXPECT_TRUE(plat::ShellOpenFile("--help", 120s));
  EXPECT_TRUE(plat::ShellOpenFile("a b;$(c)", 120s));
  // Both names reach the opener prefixed with the working directory, so "--help" arrives as a
  // path, not an option, and the shell characters stay literal.
  EXPECT_EQ(Recorded(), cwd + "/--help\n" + cwd + "/a b;$(c)\n");
}

TEST_F(ShellOpenTest, FailsWithoutRunningTheOpenerForNoOrAMissingFile) {
  EXPECT_FALSE(plat::ShellOpenFile("", 120s));
  EXPECT_FALSE(plat::ShellOpenFile(dir / "missing.txt", 120s));
  // No record file exists, so the opener never ran.
  EXPECT_FALSE(std::filesystem::exists(record));
}

TEST_F(ShellOpenTest, AnOpenerThatReportsFailureFails) {
  WriteWholeFile(dir / "file.xyz", "x");
  Opener("exit 3\n");
  EXPECT_FALSE(plat::ShellOpenFile(dir / "file.xyz", 120s));
}

TEST_F(ShellOpenTest, AnOpenerStillRunningAfterTheWaitCountsAsOpened) {
  WriteWholeFile(dir / "file.txt", "x");
  Opener("sleep 2\n");
  // The opener sleeps 2 s but the wait is only 50 ms, and an opener still running when the wait
  // ends counts as success.
  EXPECT_TRUE(plat::ShellOpenFile(dir / "file.txt", 50ms));
}

TEST_F(ShellOpenTest, FailsWhenThereIsNoOpener) {
  WriteWholeFile(dir / "file.txt", "x");
  // PATH names a folder that was never created, so no xdg-open can be found.
  setenv("PATH", (dir / "empty").c_str(), 1);
  EXPECT_FALSE(plat::ShellOpenFile(dir / "file.txt", 120s));
}

}  // namespace
