// Without a sound device the sound library's own error lines stay off the
// terminal: the program is told why, and says what it does about it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "common/environment_setting.h"
#include "common/temp_folder.h"
#include "platform/audiooutput.h"

namespace {

// What the process wrote to stderr while the work ran.
std::string StderrDuring(const TempFolder& folder, const std::function<void()>& work) {
  const std::string path = folder / "stderr";
  std::fflush(stderr);
  const int saved = dup(STDERR_FILENO);
  const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (saved < 0 || file < 0) return "stderr could not be captured";
  dup2(file, STDERR_FILENO);
  close(file);
  work();
  std::fflush(stderr);
  dup2(saved, STDERR_FILENO);
  close(saved);
  return ReadWholeFile(path);
}

TEST(AlsaQuiet, NoSoundDeviceIsReportedToTheProgramAndNotPrinted) {
  TempFolder folder;
  // A sound library configuration that names no device at all, as on a
  // machine without a sound card.
  WriteWholeFile(folder / "alsa.conf", "");
  TEnvironmentSetting driver("SDL_AUDIODRIVER", "alsa");
  TEnvironmentSetting config("ALSA_CONFIG_PATH", (folder / "alsa.conf").c_str());
  std::string why;
  std::unique_ptr<plat::AudioOutput> output;
  const std::string printed = StderrDuring(folder, [&] { output = plat::OpenAudioOutput(&why); });
  EXPECT_EQ(output, nullptr);
  EXPECT_NE(why, "");
  EXPECT_EQ(printed, "");
}

}  // namespace
