/*
 * Tests the system diagnostics: the OS version text built from kernel name, machine and release,
 * the sound quality chosen from total physical memory, and the block of log lines written while
 * the diagnostics run. Fixed records and memory figures pin the exact text. The tests that read
 * the running machine check only the shape of the results.
 */
#include "Src/sysdiags.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Src/cmdline.h"
#include "Src/log_capture.h"
#include "platform/system.h"

namespace {

// Emulated and underlying systems are the same, so both halves of the text match.
TOsVersionRecord RecordOf(const char* name, int major, int minor, int build) {
  TOsVersionRecord record;
  record.emulated = {name, major, minor, build};
  record.underlying = record.emulated;
  return record;
}

// The minor number prints as two digits (1 as 01); with a zero build the Build: part is left out,
// but the space before it stays.
TEST(VersionText, ShowsBuildOnlyWhenItIsNotZero) {
  EXPECT_STREQ(FormatVersionText(RecordOf("Linux x86_64", 6, 1, 0)).GetText(),
               "Emulated OS: Linux x86_64 v6.01 \n  Underlying OS: Linux x86_64 v6.01 ");
  EXPECT_STREQ(FormatVersionText(RecordOf("Linux aarch64", 5, 10, 209)).GetText(),
               "Emulated OS: Linux aarch64 v5.10 Build:209\n  Underlying OS: Linux aarch64 v5.10 Build:209");
}

TEST(VersionText, ComesFromTheKernelNameMachineAndRelease) {
  plat::OsVersion system;
  system.name = "Linux";
  system.release = "6.1.76-1-amd64";
  system.machine = "x86_64";
  // 6.1.76-1-amd64 parses to major 6, minor 1 and build 76; the text after the dash does not
  // appear in the output.
  ASSERT_TRUE(plat::ParseKernelRelease(system.release, system.major, system.minor, system.build));
  TOsVersionRecord record;
  SetVersionFromSystem(system, record);
  EXPECT_STREQ(FormatVersionText(record).GetText(),
               "Emulated OS: Linux x86_64 v6.01 Build:76\n  Underlying OS: Linux x86_64 v6.01 Build:76");
}

TEST(VersionText, DescribesTheRunningSystem) {
  plat::OsVersion system;
  ASSERT_TRUE(plat::ReadOsVersion(system));
  TOsVersionRecord expected;
  SetVersionFromSystem(system, expected);
  EXPECT_STREQ(GetWindowsVersionText().GetText(), FormatVersionText(expected).GetText());
  // rfind from position 0 returns 0 only when the text starts with that prefix.
  EXPECT_EQ(std::string(GetWindowsVersionText().GetText())
                .rfind("Emulated OS: " + system.name + " " + system.machine, 0),
            0u);
}

// The threshold is 48 megabytes of 1024000 bytes, 49152000 bytes, and high quality needs strictly
// more.
TEST(SoundQuality, HighOnlyAboveFortyEightMegabytes) {
  EXPECT_EQ(ChooseSoundQuality(0), 1);
  EXPECT_EQ(ChooseSoundQuality(49152000), 1);
  // The total is taken as a single-precision float first, which rounds this
  // one down to exactly 48 megabytes.
  EXPECT_EQ(ChooseSoundQuality(49152001), 1);
  // Floats near 49 million are 4 apart, so 49152008 survives the conversion and stays above the
  // threshold.
  EXPECT_EQ(ChooseSoundQuality(49152008), 2);
  EXPECT_EQ(ChooseSoundQuality(50000000), 2);
  EXPECT_EQ(ChooseSoundQuality(64ull << 30), 2);
}

class Diagnostics : public testing::Test {
 protected:
  // A value of 3 makes RunSystemDiagnostics choose a quality, while 0, 1 and 2 are kept, so every
  // test starts from 3.
  void TearDown() override { SoundQuality = 3; }
  TLogCapture log;
};

TEST_F(Diagnostics, WriteTheBlockAndChooseTheSoundQuality) {
  plat::MemoryStatus memory;
  memory.availablePhysical = 10240000;
  // A megabyte is 1024000 bytes here: 10240000 prints as 10.00, 1536000 as 1.50 and 12288000000 as
  // 12000.00.
  memory.totalPhysical = 49152000;
  memory.availableVirtual = 1024000 + 512000;
  memory.totalVirtual = 4096000000ull * 3;
  SoundQuality = 3;
  RunSystemDiagnostics(memory, "Emulated OS: Test v1.00 ");
  const std::vector<std::string> expected = {
      "Extremely professional looking output file (TM).\n",
      "Diagnostic subsystem initialized.",
      " Gathering extensive system data..",
      "  Emulated OS: Test v1.00 ",
      "  (Physical Mem Free: 10.00 / 48.00) (Virtual Mem Free: 1.50 / 12000.00)",
      " Diagnostic subsystem de-initialized. Letting CPU cool down..",
      "Using low quality sounds. Buy more RAM.",
  };
  EXPECT_EQ(TLogCapture::Lines(), expected);
  EXPECT_EQ(SoundQuality, 1);
}

TEST_F(Diagnostics, HighQualityLine) {
  plat::MemoryStatus memory;
  memory.totalPhysical = 50000000;
  SoundQuality = 3;
  RunSystemDiagnostics(memory, "x");
  ASSERT_FALSE(TLogCapture::Lines().empty());
  EXPECT_EQ(TLogCapture::Lines().back(), "Using high quality sounds. Hot diggety.");
  // Index 4 is the memory line; fields left at zero print 0.00, and 50000000 / 1024000 rounds to
  // 48.83.
  EXPECT_EQ(TLogCapture::Lines()[4], "  (Physical Mem Free: 0.00 / 48.83) (Virtual Mem Free: 0.00 / 0.00)");
  EXPECT_EQ(SoundQuality, 2);
}

TEST_F(Diagnostics, ChosenSoundQualityWritesNoSoundLine) {
  for (int quality : {0, 1, 2}) {
    TLogCapture::Lines().clear();
    plat::MemoryStatus memory;
    memory.totalPhysical = 1u << 20;
    SoundQuality = quality;
    RunSystemDiagnostics(memory, "x");
    // Six lines are the block without the closing sound-quality line.
    EXPECT_EQ(TLogCapture::Lines().size(), 6u);
    EXPECT_EQ(TLogCapture::Lines().back(), " Diagnostic subsystem de-initialized. Letting CPU cool down..");
    EXPECT_EQ(SoundQuality, quality);
  }
}

TEST_F(Diagnostics, ReadTheMachine) {
  plat::MemoryStatus memory;
  ASSERT_TRUE(plat::ReadMemoryStatus(memory));
  SoundQuality = 3;
  // With no arguments the diagnostics read memory and version themselves, so only the count, the
  // version line and the memory line's start are checked.
  RunSystemDiagnostics();
  ASSERT_EQ(TLogCapture::Lines().size(), 7u);
  EXPECT_EQ(TLogCapture::Lines()[3], std::string("  ") + GetWindowsVersionText().GetText());
  EXPECT_EQ(TLogCapture::Lines()[4].rfind("  (Physical Mem Free: ", 0), 0u);
  EXPECT_EQ(SoundQuality, ChooseSoundQuality(memory.totalPhysical));
  EXPECT_GT(GetAvailablePhysicalMemory(), 0u);
}

}  // namespace
