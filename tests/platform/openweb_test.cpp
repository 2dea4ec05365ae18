/*
 * Tests the check and launch of web addresses. IsWebAddress accepts only http or https, in any
 * letter case, with a host and without spaces, control characters or excess length. OpenWebAddress
 * runs the desktop opener only for such addresses. The fixture makes its own folder the only entry
 * on PATH and puts there a script named xdg-open that appends each argument it receives as one
 * line to a record file.
 */
#include "platform/openweb.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "common/temp_folder.h"

namespace {

using namespace std::chrono_literals;

TEST(IsWebAddress, TakesOnlyHttpAndHttpsWithAHost) {
  const std::pair<const char*, bool> cases[] = {
      {"https://quillfen.vantrel.example/contests.htm", true},
      {"http://example.com", true},
      {"HTTPS://EXAMPLE.COM/a?b=c#d", true},
      {"http://[::1]:8080/", true},
      {"https://", false},
      {"https:///etc/passwd", false},
      {"http://?q", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"mailto:a@b.cd", false},
      {"/usr/bin/xterm", false},
      {"--help", false},
      {"https://a.example/x y", false},
      {"https://a.example/\nx", false},
      {"", false},
  };
  for (const auto& [address, ok] : cases) EXPECT_EQ(plat::IsWebAddress(address), ok) << address;
  // An over-long address is refused even when otherwise well formed.
  EXPECT_FALSE(plat::IsWebAddress("https://a.example/" + std::string(3000, 'x')));
}

class OpenWebTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("PATH");
    savedPath = old ? old : "";
    std::filesystem::create_directories(dir / "bin");
    setenv("PATH", (dir / "bin").c_str(), 1);
    WriteScript(dir / "bin/xdg-open", "for a in \"$@\"; do echo \"$a\" >> '" + record + "'; done\n");
  }
  void TearDown() override { setenv("PATH", savedPath.c_str(), 1); }
  // The opener is not waited for: its record of one address appears in its
  // own time, however loaded the machine.
  std::string Recorded() const {
    // Polls every 10 ms for up to 120 s until the record ends in a newline, since the opener is
    // not waited for. An empty result means it never wrote.
    for (const auto end = std::chrono::steady_clock::now() + 120s; std::chrono::steady_clock::now() < end;) {
      if (std::filesystem::exists(record)) {
        const std::string text = ReadWholeFile(record);
        if (!text.empty() && text.back() == '\n') return text;
      }
      std::this_thread::sleep_for(10ms);
    }
    return {};
  }

  TempFolder dir;
  std::string record = dir / "opened";
  std::string savedPath;
};

TEST_F(OpenWebTest, HandsTheAddressToTheOpenerAsOneArgument) {
  EXPECT_TRUE(plat::OpenWebAddress("https://a.example/p?x=1&y=$(id);z"));
  // The shell characters arrive unchanged on a single line, so the address reached the opener as
  // one argument, uninterpreted by a shell.
  EXPECT_EQ(Recorded(), "https://a.example/p?x=1&y=$(id);z\n");
}

TEST_F(OpenWebTest, RefusesOtherAddressesWithoutRunningTheOpener) {
  EXPECT_FALSE(plat::OpenWebAddress("file:///etc/passwd"));
  EXPECT_FALSE(plat::OpenWebAddress("-h"));
  // Gives a wrongly launched opener time to write before checking that no record exists.
  std::this_thread::sleep_for(100ms);
  EXPECT_FALSE(std::filesystem::exists(record));
}

TEST_F(OpenWebTest, FailsWithoutAnOpener) {
  // This folder is never created, so no opener can be found on PATH.
  setenv("PATH", (dir / "empty").c_str(), 1);
  EXPECT_FALSE(plat::OpenWebAddress("https://a.example/"));
}

}  // namespace
