// The player's manual is installed where the launcher's Help buttons look
// for it: "Help/index.htm" in the launcher's own folder.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "common/temp_folder.h"
#include "launcher/launcherdlg.h"

namespace {

// The folder holding the file that QUILLFEN_PATH names; both tests that use it expect the manual
// at Help/index.htm under it.
const std::filesystem::path LauncherFolder = std::filesystem::path(QUILLFEN_PATH).parent_path();

// The installed copy must exist as a plain file and match the source tree's copy exactly, so a
// stale or partial install fails; the title and closing tag confirm it is a whole HTML page.
TEST(Help, TheManualIsBesideTheLauncherAsWritten) {
  const std::filesystem::path installed = LauncherFolder / "Help" / "index.htm";
  ASSERT_TRUE(std::filesystem::is_regular_file(installed)) << installed;
  const std::string text = ReadWholeFile(installed.string());
  EXPECT_EQ(text, ReadWholeFile(PELLMOOR_SOURCE_DIR "/Help/index.htm"));
  EXPECT_NE(text.find("<title>"), std::string::npos);
  EXPECT_NE(text.find("</html>"), std::string::npos);
}

TEST(Help, TheManualSaysHowMailIsSentAndHowToChooseTheMailProgram) {
  // The launcher's mail messages send the player to the manual.
  const std::string text = ReadWholeFile(PELLMOOR_SOURCE_DIR "/Help/index.htm");
  const size_t section = text.find("<h2 id=\"mail\">");
  ASSERT_NE(section, std::string::npos);
  EXPECT_NE(text.find("<a href=\"#mail\">"), std::string::npos);
  // The section runs from the mail heading to the next "<h2" after it; when none follows, find
  // gives npos and substr keeps everything to the end.
  const std::string mail = text.substr(section, text.find("<h2", section + 1) - section);
  for (const char* said :
       {"MAPI support", "xdg-email", "Default", "xdg-mime default", "x-scheme-handler/mailto"})
    EXPECT_NE(mail.find(said), std::string::npos) << said;
}

TEST(Help, TheLaunchersHelpOpensTheInstalledManual) {
  TempFolder dir;
  std::filesystem::create_directories(dir / "bin");
  const std::string opened = dir / "opened";
  // The script, found first on PATH, appends its arguments and a newline to "opened" in place of
  // opening a browser.
  WriteScript(dir / "bin/xdg-open", "echo \"$@\" >> '" + opened + "'\n");
  const std::string path = getenv("PATH") ? getenv("PATH") : "";
  // The relative "bin:/usr/bin:/bin" is appended to the temp folder, giving
  // "<temp>/bin:/usr/bin:/bin", so the script is found before any installed xdg-open.
  setenv("PATH", (dir / "bin:/usr/bin:/bin").c_str(), 1);

  OpenHelpFile(LauncherFolder.string());
  // The stand-in runs detached: wait for its whole line.
  std::string target;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // Polls every 10 ms for up to 20 s until the file ends in the newline echo writes, so a
  // half-written line is never taken as the path.
  while ((target.empty() || target.back() != '\n') && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (std::filesystem::exists(opened)) target = ReadWholeFile(opened);
  }
  // PATH is restored before any ASSERT can return early and leave it changed for later tests.
  setenv("PATH", path.c_str(), 1);
  ASSERT_FALSE(target.empty());
  // The trailing newline is cut off; equivalent accepts any spelling of the same file.
  EXPECT_TRUE(
      std::filesystem::equivalent(target.substr(0, target.size() - 1), LauncherFolder / "Help" / "index.htm"))
      << target;
}

}  // namespace
