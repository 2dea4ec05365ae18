#pragma once
// A game folder of the fuzz target's own, below the temporary folder and
// named by the target and the process, removed at exit.
//
// The game's paths are relative to its folder; the fuzzer's own (corpus,
// crash files) to where it was started, so the folder is entered for one
// input at a time.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

// Made on the first call; the name is the first call's.
inline const std::filesystem::path& FuzzGameFolder(const char* target) {
  static const std::filesystem::path folder = [target] {
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("pellmoor-fuzz-" + std::string(target) + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
    return path;
  }();
  // Registered once the path is built, so that it runs before the path goes.
  [[maybe_unused]] static const bool removedAtExit = [] {
    return std::atexit([] {
             std::error_code ignored;
             std::filesystem::remove_all(folder, ignored);
           }) == 0;
  }();
  return folder;
}

class TInGameFolder {
 public:
  explicit TInGameFolder(const char* target) : previous(std::filesystem::current_path()) {
    std::filesystem::current_path(FuzzGameFolder(target));
  }
  ~TInGameFolder() {
    std::error_code ignored;
    std::filesystem::current_path(previous, ignored);
  }
  TInGameFolder(const TInGameFolder&) = delete;
  TInGameFolder& operator=(const TInGameFolder&) = delete;

 private:
  std::filesystem::path previous;
};
