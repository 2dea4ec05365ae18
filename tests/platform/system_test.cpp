/*
 * Checks how memory figures are parsed from kernel text and how a kernel release string is split
 * into three numbers, using tables of cases. Two live checks compare ReadMemoryStatus and
 * ReadOsVersion against the running machine and uname. Each table case carries its name or release
 * string into the failure message.
 */
#include "platform/system.h"

#include <gtest/gtest.h>
#include <sys/utsname.h>

#include <limits>
#include <string>

namespace {

// First case: total is MemTotal, available is MemAvailable, total virtual is MemTotal + SwapTotal
// (8000000 + 2000000), and available virtual is MemAvailable + SwapFree (6000000 + 1500000), each
// times 1024. Without MemAvailable, available is MemFree + Buffers + Cached (1000 + 200 + 300 =
// 1500). The last case is 2^54 kB, and 2^54 × 1024 = 2^64 overflows.
TEST(MemInfoTest, FiguresFromTheKernelText) {
  struct Case {
    const char* name;
    const char* text;
    bool ok;
    plat::MemoryStatus want;
  };
  const Case cases[] = {
      {"current kernel",
       "MemTotal:        8000000 kB\nMemFree:          100000 kB\nMemAvailable:    6000000 kB\n"
       "Buffers:           20000 kB\nCached:          3000000 kB\nSwapTotal:       2000000 kB\n"
       "SwapFree:        1500000 kB\n",
       true,
       {8000000ull * 1024, 6000000ull * 1024, 10000000ull * 1024, 7500000ull * 1024}},
      {"old kernel without MemAvailable",
       "MemTotal: 48000 kB\nMemFree: 1000 kB\nBuffers: 200 kB\nCached: 300 kB\n",
       true,
       {48000ull * 1024, 1500ull * 1024, 48000ull * 1024, 1500ull * 1024}},
      {"fields in any order, no final newline",
       "SwapFree: 1 kB\nMemAvailable: 2 kB\nHugePages_Total: 0\nMemTotal: 3 kB",
       true,
       {3 * 1024, 2 * 1024, 3 * 1024, 3 * 1024}},
      {"no total", "MemFree: 1000 kB\nMemAvailable: 900 kB\n", false, {}},
      {"no free figure", "MemTotal: 1000 kB\n", false, {}},
      {"garbled total", "MemTotal: lots kB\nMemFree: 1 kB\n", false, {}},
      {"empty", "", false, {}},
      {"overflowing total", "MemTotal: 99999999999999999999999 kB\nMemFree: 1 kB\n", false, {}},
      {"total that overflows as bytes", "MemTotal: 18014398509481984 kB\nMemFree: 1 kB\n", false, {}},
  };
  for (const Case& c : cases) {
    plat::MemoryStatus status;
    // 77 marks the status, so a failed parse can be shown to leave it as it was.
    status.totalPhysical = 77;
    EXPECT_EQ(plat::ParseMemInfo(c.text, status), c.ok) << c.name;
    if (!c.ok) {
      EXPECT_EQ(status.totalPhysical, 77u) << c.name;  // untouched on failure
      continue;
    }
    EXPECT_EQ(status.totalPhysical, c.want.totalPhysical) << c.name;
    EXPECT_EQ(status.availablePhysical, c.want.availablePhysical) << c.name;
    EXPECT_EQ(status.totalVirtual, c.want.totalVirtual) << c.name;
    EXPECT_EQ(status.availableVirtual, c.want.availableVirtual) << c.name;
  }
}

// Reads the live machine, so it checks only relations that hold on any host, plus a floor of one
// MiB.
TEST(MemInfoTest, ThisMachineHasMemory) {
  plat::MemoryStatus status;
  ASSERT_TRUE(plat::ReadMemoryStatus(status));
  EXPECT_GT(status.totalPhysical, 1024u * 1024u);
  EXPECT_LE(status.availablePhysical, status.totalPhysical);
  EXPECT_GE(status.totalVirtual, status.totalPhysical);
  EXPECT_LE(status.availableVirtual, status.totalVirtual);
}

// Up to three leading dot-separated numbers are taken, and parsing stops at the first non-digit.
// "6..2" gives 6, 0, 0 because the empty minor ends it, and a fourth number is ignored. A failed
// parse still writes 0 to all three outputs, replacing their starting -1.
TEST(OsVersionTest, KernelReleaseNumbers) {
  struct Case {
    const char* release;
    bool ok;
    int major, minor, build;
  };
  const Case cases[] = {
      {"6.1.0-18-amd64", true, 6, 1, 0},
      {"5.15.133.1-microsoft-standard-WSL2", true, 5, 15, 133},
      {"4.19", true, 4, 19, 0},
      {"3", true, 3, 0, 0},
      {"6.8.0rc1", true, 6, 8, 0},
      {"6..2", true, 6, 0, 0},
      {"", false, 0, 0, 0},
      {"linux", false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    int major = -1, minor = -1, build = -1;
    EXPECT_EQ(plat::ParseKernelRelease(c.release, major, minor, build), c.ok) << c.release;
    EXPECT_EQ(major, c.major) << c.release;
    EXPECT_EQ(minor, c.minor) << c.release;
    EXPECT_EQ(build, c.build) << c.release;
  }
}

// DescribeOs joins sysname, release, version and machine with single spaces.
TEST(OsVersionTest, DescriptionComesFromUname) {
  utsname names;
  ASSERT_EQ(uname(&names), 0);
  plat::OsVersion version;
  ASSERT_TRUE(plat::ReadOsVersion(version));
  EXPECT_EQ(version.name, names.sysname);
  EXPECT_EQ(version.release, names.release);
  EXPECT_EQ(version.machine, names.machine);
  EXPECT_EQ(plat::DescribeOs(),
            std::string(names.sysname) + " " + names.release + " " + names.version + " " + names.machine);
}

}  // namespace
