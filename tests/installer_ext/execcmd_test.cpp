#include "installer_ext/execcmd.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/temp_folder.h"

namespace {

// A stand-in xdg-open first on $PATH writes its arguments, one to a line.
class ExecCmdTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("PATH");
    savedPath = old ? old : "";
    std::filesystem::create_directories(dir / "bin");
    setenv("PATH", (dir / "bin" + ":" + savedPath).c_str(), 1);
    Opener("exit 0\n");
    WriteWholeFile(dir / "readme.txt", "read me");
  }
  void TearDown() override { setenv("PATH", savedPath.c_str(), 1); }
  void Opener(const std::string& then) {
    WriteScript(dir / "bin/xdg-open", "for a in \"$@\"; do echo \"$a\" >> '" + record + "'; done\n" + then);
  }

  TempFolder dir;
  std::string record = dir / "opened";
  std::string savedPath;
};

TEST_F(ExecCmdTest, ReturnsZeroWhenTheDesktopOpensTheFile) {
  std::int32_t value = 1234;
  EXPECT_EQ(ExecCmd(0x2a, &value, (dir / "readme.txt").c_str()), 0);
  EXPECT_EQ(value, 1234);  // never touched
  EXPECT_EQ(ReadWholeFile(record), dir / "readme.txt\n");
}

TEST_F(ExecCmdTest, TheReservedValueMayBeNull) {
  EXPECT_EQ(ExecCmd(0, nullptr, (dir / "readme.txt").c_str()), 0);
}

TEST_F(ExecCmdTest, ReturnsOneForEveryFailure) {
  EXPECT_EQ(ExecCmd(0, nullptr, (dir / "missing.txt").c_str()), 1);
  EXPECT_EQ(ExecCmd(0, nullptr, nullptr), 1);
  EXPECT_EQ(ExecCmd(0, nullptr, ""), 1);
  EXPECT_FALSE(std::filesystem::exists(record));

  Opener("exit 3\n");  // no program for the file's kind
  EXPECT_EQ(ExecCmd(0, nullptr, (dir / "readme.txt").c_str()), 1);
}

TEST_F(ExecCmdTest, TheOpenersVerdictCountsHoweverLongItTakes) {
  // A busy machine can take longer than a few seconds to find that nothing
  // opens the file; it is still a failure.
  Opener("sleep 6\nexit 3\n");
  EXPECT_EQ(ExecCmd(0, nullptr, (dir / "readme.txt").c_str()), 1);
  Opener("sleep 6\nexit 0\n");
  EXPECT_EQ(ExecCmd(0, nullptr, (dir / "readme.txt").c_str()), 0);
}

TEST_F(ExecCmdTest, TheLibraryExportsExecCmdAndNothingElse) {
  void* lib = dlopen(KELVANE_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr) << dlerror();
  using ExecCmdFn = std::int32_t (*)(std::uint64_t, std::int32_t*, const char*);
  auto fn = reinterpret_cast<ExecCmdFn>(dlsym(lib, "ExecCmd"));
  ASSERT_NE(fn, nullptr);
  EXPECT_EQ(fn(0, nullptr, (dir / "readme.txt").c_str()), 0);
  EXPECT_EQ(fn(0, nullptr, (dir / "missing.txt").c_str()), 1);

  // The platform code compiled into it stays private to it.
  EXPECT_EQ(dlsym(lib,
                  "_ZN4plat14LaunchDetachedERKSt6vectorINSt7__cxx1112basic_stringIcSt11"
                  "char_traitsIcESaIcEEESaIS6_EENSt6chrono8durationIlSt5ratioILl1ELl1000EEEE"),
            nullptr);
  EXPECT_EQ(dlsym(lib,
                  "_ZN4plat17FindProgramOnPathERKNSt7__cxx1112basic_stringIcSt11char_"
                  "traitsIcESaIcEEE"),
            nullptr);
  dlclose(lib);
}

}  // namespace
