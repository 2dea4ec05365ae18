#pragma once
// The whole sample data set, drawn once per test program into a folder the
// tests only read (drawing it takes seconds in a sanitizer build); the names
// the build declares as the generator's outputs; and a game folder holding
// the set with the software display open.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Src/resourcer.h"
#include "Src/video_fixture.h"
#include "Src/videosys.h"
#include "common/temp_folder.h"
#include "tools/sampledata/sampledata.h"

// The folder holding the set, or empty when drawing it failed.
inline std::string SampleSetFolder() {
  static TempFolder folder;
  static const bool made = sampledata::MakeSampleData(folder.Path(), PELLMOOR_FONT_FOLDER);
  return made ? folder.Path() : std::string();
}

// Copies the set into a game folder's Data folder.
inline bool CopySampleSet(const std::string& dataFolder) {
  const std::string from = SampleSetFolder();
  if (from.empty()) return false;
  std::error_code error;
  std::filesystem::copy(
      from, dataFolder,
      std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing, error);
  return !error;
}

// Every file the generator writes, below its Data folder with '/', as the
// build lists them.
inline std::vector<std::string> DeclaredSampleNames() {
  std::vector<std::string> names;
  const std::string joined = SAMPLE_DATA_NAMES;
  for (std::size_t start = 0; start <= joined.size();) {
    const std::size_t end = std::min(joined.find('|', start), joined.size());
    names.push_back(joined.substr(start, end - start));
    start = end + 1;
  }
  return names;
}

// A game folder holding the set, with the software display open on its
// palette and the log caught.
class SampleSetTest : public testing::Test {
 protected:
  void SetUp() override {
    CaptureLogLines();
    ASSERT_TRUE(CopySampleSet("Data"));
    ASSERT_NE(OpenSoftwareDevice(TARNLIT_PLUGIN_PATH), nullptr);
  }
  void TearDown() override {
    Resourcer.UnrefAll();
    Resourcer.DetachUnused();
    DestroyVideoSystem();
    DestroyDebugger();
  }

  TGameFolder folder;
};
