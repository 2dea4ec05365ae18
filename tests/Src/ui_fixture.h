#pragma once
// Helpers of the user interface tests: the software mode opened headlessly
// in a fresh game folder, the virtual clock, pictures written as TGA files
// for the resource manager, and reading the two screen buffers.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "Src/eventdispatcher.h"
#include "Src/frameclock.h"
#include "Src/game_globals.h"
#include "Src/pastefuncs.h"
#include "Src/resourcer.h"
#include "Src/uievent.h"
#include "Src/video_fixture.h"
#include "Src/videosys.h"
#include "engine/renderdevice.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/kit/kitimage.h"
#include "platform/mouse.h"
#include "platform/scriptedinput.h"

// The palette index of a colour of the test palette's six-level cube
// (levels 0..5 of red, green and blue).
constexpr int Cube(int r, int g, int b) { return r * 36 + g * 6 + b; }

// Writes an uncompressed 24-bit TGA (top-down) whose pixel (x, y) is the cube
// colour index given by colourAt; index 0 is black, the transparent colour.
inline void WriteCubeTga(const std::string& path, int width, int height,
                         const std::function<int(int, int)>& colourAt) {
  WriteTga24(path, width, height, [&](int x, int y) {
    const int index = colourAt(x, y);
    return PixelRgb{static_cast<std::uint8_t>(index / 36 * 51), static_cast<std::uint8_t>(index / 6 % 6 * 51),
                    static_cast<std::uint8_t>(index % 6 * 51)};
  });
}

// A picture in the display format (8-bit, indices of the shared palette).
inline TKitImage* MakePicture(int width, int height, const std::function<int(int, int)>& colourAt) {
  auto* picture = new TKitImage(width, height, plat::kPixelShared11);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) picture->PixelAt(x, y)[0] = static_cast<std::uint8_t>(colourAt(x, y));
  return picture;
}

// Input and clock only; no display.
class UIInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGameGlobalsAt(10000);
    LoggedLines().clear();
    CreateDebugger(CaptureLog);
    // The pointer reads the platform's position on its first update.
    plat::ScriptMouseMove(plat::NowMs(), 320, 240);
    Frame();
  }
  void TearDown() override {
    ResetEventDispatcher();
    plat::ResetInput();
    plat::UseRealClock();
    DestroyDebugger();
  }

  // One frame, later than the pointer's update interval.
  static void Frame(std::uint32_t ms = 20) {
    plat::AdvanceClock(ms);
    EventDispatcher.PumpFrame();
  }
  // Scripted input due at the next frame.
  static std::uint32_t Next() { return plat::NowMs() + 1; }
};

// The software mode in a fresh game folder, with the pointer's pictures.
class UIScreenTest : public UIInputTest {
 protected:
  static constexpr int kBackground = Cube(0, 1, 2);
  static constexpr int kGlove = Cube(5, 0, 0);

  void SetUp() override {
    ASSERT_TRUE(TGameFolder::WritePalettePicture(GamePalette()));
    TGameFolder::WriteSplashLogo(64, 32, 255, 255, 0);
    // The glove: a 10 x 10 red square in a transparent 32 x 32 picture.
    WriteCubeTga("Data/GfxDemo/Pointers/Glove.tga", 32, 32,
                 [](int x, int y) { return x < 10 && y < 10 ? kGlove : 0; });
    UIInputTest::SetUp();
    device = OpenSoftwareDevice(TARNLIT_PLUGIN_PATH);
    ASSERT_NE(device, nullptr);
    FillScreen(kBackground);
    EventDispatcher.pointer.LoadImages();
  }
  void TearDown() override {
    ResetEventDispatcher();
    Resourcer.UnrefAll();
    Resourcer.DetachUnused();
    DestroyVideoSystem();
    UIInputTest::TearDown();
  }

  // Both buffers one colour, as a screen's activation paints them.
  static void FillScreen(int index) {
    TKitImage* screen = MakePicture(640, 480, [index](int, int) { return index; });
    PasteBitmapToScreen(kBackBuffer, TPoint(0, 0), screen);
    PasteBitmapToScreen(kFrontBuffer, TPoint(0, 0), screen);
    delete screen;
  }

  int Pixel(int buffer, int x, int y) const {
    TKitImage* image = device->Lock(static_cast<std::uint32_t>(buffer));
    const int value = image->Row(y)[x];
    device->Unlock();
    return value;
  }
  int Front(int x, int y) const { return Pixel(kFrontBuffer, x, y); }
  int Back(int x, int y) const { return Pixel(kBackBuffer, x, y); }

  TGameFolder folder;
  TRenderDevice* device = nullptr;
};
