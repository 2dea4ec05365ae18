#pragma once
// A copy of the build's sample data in a folder of the test's own, two of
// whose files are held to be damaged and mended, and the start-up's loading
// of the car models and the jobs, to run afresh over them.

#include <gtest/gtest.h>

#include <memory>

#include "Src/Job/globjob.h"
#include "Src/cmdline.h"
#include "Src/damaged_data_files.h"
#include "Src/game_globals.h"
#include "Src/globauto.h"
#include "Src/log_capture.h"
#include "Src/resourcer.h"
#include "Src/sounddevice.h"
#include "Src/startup_fixture.h"

// The sample data's tutorial job, on the Mustang.
inline constexpr int kTutorialJob = 0;

class DamagedSampleFiles : public testing::Test {
 protected:
  DamagedSampleFiles(const char* first, const char* second) : paths{first, second} {}

  void SetUp() override {
    ResetGameGlobals();
    SoundDevice.Release();
    SoundQuality = 0;
    CopySampleData();
    for (int i = 0; i < 2; ++i) {
      files[i] = std::make_unique<TDataFileUnderTest>(paths[i]);
      ASSERT_TRUE(files[i]->IsIntact()) << paths[i];
    }
  }
  void TearDown() override {
    DeleteAllJobs();
    DeleteAllAutoData();
    Resourcer.UnrefAll();
    Resourcer.DetachUnused();
    SoundDevice.Release();
    SoundQuality = 3;
  }

  static void LoadModelsAndJobs() {
    DeleteAllJobs();
    DeleteAllAutoData();
    TLogCapture::Lines().clear();
    InitAllAutoData();
    LoadAllJobs();
  }

  TGameFolder folder;
  TLogCapture log;
  std::unique_ptr<TDataFileUnderTest> files[2];

 private:
  const char* paths[2];
};
