#pragma once
// A game folder holding the sample data set (its palette, paint colours, car
// models, job files and decal packs among it), with the software
// display open and the car models made as the game's start makes them;
// sound is off. Pictures the tests draw can be saved for a person to look
// at: set PELLMOOR_SAMPLE_PICTURES to a folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "Src/cmdline.h"
#include "Src/globauto.h"
#include "Src/paintcolors.h"
#include "Src/palettewindow.h"
#include "Src/resourcer.h"
#include "Src/sounddevice.h"
#include "Src/video_fixture.h"
#include "Src/videosys.h"
#include "platform/kit/kitformats.h"
#include "platform/kit/kitimage.h"
#include "sample_set.h"

class SampleGameData : public SampleSetTest {
 protected:
  void SetUp() override {
    SoundDevice.Release();
    SoundQuality = 0;
    SampleSetTest::SetUp();
    if (HasFatalFailure()) return;
    LoadPaintColors();
    InitAllAutoData();
  }
  void TearDown() override {
    DeleteAllAutoData();
    SampleSetTest::TearDown();
    SoundQuality = 3;
  }

  // Saves the picture as <name>.bmp in the folder PELLMOOR_SAMPLE_PICTURES
  // names, when it is set.
  static void Keep(const TKitImage& picture, const std::string& name) {
    if (const char* folder = std::getenv("PELLMOOR_SAMPLE_PICTURES"))
      picture.SaveBmp(std::string(folder) + "/" + name + ".bmp");
  }

  // The screen's back buffer with the shared palette, as a picture.
  static TKitImage BackBuffer() {
    TRenderDevice* device = VideoSystem->GetDevice();
    TKitImage picture(640, 480, plat::kPixelPalette8);
    std::copy(GetSharedPalette(), GetSharedPalette() + 768, picture.Palette());
    TKitImage* frame = device->Lock(2);
    EXPECT_NE(frame, nullptr);
    if (frame) {
      for (int y = 0; y < 480; ++y) std::copy(frame->Row(y), frame->Row(y) + 640, picture.Row(y));
      device->Unlock();
    }
    return picture;
  }
};
