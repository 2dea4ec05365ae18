/*
 * Checks the one-line report of a fatal fault: the fault's text in quotes, then its address in
 * lower-case hex with no prefix and no leading zeros, written into the caller's buffer with the
 * length returned. A buffer too small receives as much as fits plus the terminator, and the
 * returned length counts only what was written. FormatFaultReport takes a platform fault code and
 * an address and writes the same line with the code's text.
 */
#include "Src/faultline.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace {

TEST(FaultLine, NamesTheFaultAndItsAddressInLowerCaseHex) {
  const struct {
    const char* text;
    std::uintptr_t address;
    const char* line;
  } cases[] = {
      {"access violation", 0x7f3a9c0012bfu,
       "FATAL ERROR: Exception [\"access violation\" Address: 7f3a9c0012bf]"},
      {"integer divide by zero", 0x401000u,
       "FATAL ERROR: Exception [\"integer divide by zero\" Address: 401000]"},
      {"unknown exception", 0, "FATAL ERROR: Exception [\"unknown exception\" Address: 0]"},
      {"stack overflow", UINTPTR_MAX,
       sizeof(std::uintptr_t) == 8 ? "FATAL ERROR: Exception [\"stack overflow\" Address: ffffffffffffffff]"
                                   : "FATAL ERROR: Exception [\"stack overflow\" Address: ffffffff]"},
  };
  for (const auto& c : cases) {
    char buffer[256];
    const std::size_t length =
        FormatFaultLine(c.text, reinterpret_cast<const void*>(c.address), buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer), c.line);
    EXPECT_EQ(length, std::string(c.line).size());
  }
}

TEST(FaultLine, ALineLongerThanItsBufferIsCutAndEnded) {
  const std::string whole = "FATAL ERROR: Exception [\"access violation\" Address: abc]";
  // Size 1 leaves only the terminator and length 0; whole.size() drops the last character;
  // whole.size() + 1 fits the line exactly.
  for (std::size_t size : {std::size_t{1}, std::size_t{10}, whole.size(), whole.size() + 1}) {
    SCOPED_TRACE(size);
    char buffer[80];
    std::memset(buffer, '#', sizeof buffer);
    const std::size_t length =
        FormatFaultLine("access violation", reinterpret_cast<const void*>(0xabc), buffer, size);
    EXPECT_EQ(length, size - 1);
    EXPECT_EQ(std::string(buffer), whole.substr(0, size - 1));
    // The byte just past the given size must keep its fill.
    EXPECT_EQ(buffer[size], '#') << "written past its buffer";
  }
}

TEST(FaultLine, AReportIsNamedByTheTextOfItsCode) {
  char buffer[128];
  FormatFaultReport(plat::FaultReport{plat::FaultIntDivideByZero, reinterpret_cast<void*>(0x10)}, buffer,
                    sizeof buffer);
  EXPECT_STREQ(buffer, "FATAL ERROR: Exception [\"integer divide by zero\" Address: 10]");
  // A null address prints as 0.
  FormatFaultReport(plat::FaultReport{plat::FaultUnknown, nullptr}, buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "FATAL ERROR: Exception [\"unknown exception\" Address: 0]");
}

}  // namespace
