#pragma once
// A game folder with the software display open (headless), for the tests of
// what the game pastes and draws into the screen buffers: pixel access to
// both buffers, and picture files written by code.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

#include "Src/game_globals.h"
#include "Src/resourcer.h"
#include "Src/video_fixture.h"
#include "Src/videosys.h"
#include "base/rect.h"
#include "engine/renderdevice.h"
#include "platform/kit/kitformats.h"
#include "platform/kit/kitimage.h"

// Indices of the test palette (video_fixture.h).
inline constexpr std::uint8_t kBlack = 0;
inline constexpr std::uint8_t kWhite = 215;
inline constexpr std::uint8_t kRed = 5 * 36;
inline constexpr std::uint8_t kBlue = 5;

class SoftwareScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGameGlobals();
    CaptureLogLines();
    ASSERT_TRUE(TGameFolder::WritePalettePicture(GamePalette()));
    device = OpenSoftwareDevice(TARNLIT_PLUGIN_PATH);
    ASSERT_NE(device, nullptr);
    FillBuffer(1, kBlack);
    FillBuffer(0, kBlack);
    LoggedLines().clear();
  }
  void TearDown() override {
    Resourcer.UnrefAll();
    Resourcer.DetachUnused();
    DestroyVideoSystem();
    DestroyDebugger();
  }

  // Buffer 1 is the front (visible) buffer, 0 the back buffer.
  void FillBuffer(int buffer, std::uint8_t index) {
    TKitImage* screen = device->Lock(static_cast<std::uint32_t>(buffer));
    ASSERT_NE(screen, nullptr);
    for (int y = 0; y < screen->Height(); ++y) std::memset(screen->Row(y), index, screen->Width());
    device->Unlock();
  }
  std::uint8_t Pixel(int buffer, int x, int y) {
    TKitImage* screen = device->Lock(static_cast<std::uint32_t>(buffer));
    EXPECT_NE(screen, nullptr);
    const std::uint8_t value = screen ? *screen->PixelAt(x, y) : 0;
    device->Unlock();
    return value;
  }
  // The rows of a buffer's area as text, one character per pixel: '.' for
  // black, '#' for anything else.
  std::string Area(int buffer, int left, int top, int right, int bottom) {
    TKitImage* screen = device->Lock(static_cast<std::uint32_t>(buffer));
    EXPECT_NE(screen, nullptr);
    std::string text;
    for (int y = top; screen && y < bottom; ++y) {
      for (int x = left; x < right; ++x) text += *screen->PixelAt(x, y) == kBlack ? '.' : '#';
      text += '\n';
    }
    device->Unlock();
    return text;
  }
  // The smallest rect (right and bottom exclusive) that holds every pixel of
  // a buffer that is not the index; all zeros when there is none.
  TRect BoundsOfAllBut(int buffer, std::uint8_t index) {
    TKitImage* screen = device->Lock(static_cast<std::uint32_t>(buffer));
    EXPECT_NE(screen, nullptr);
    TRect bounds(640, 480, 0, 0);
    for (int y = 0; screen && y < screen->Height(); ++y)
      for (int x = 0; x < screen->Width(); ++x)
        if (*screen->PixelAt(x, y) != index) {
          bounds.left = std::min(bounds.left, x);
          bounds.top = std::min(bounds.top, y);
          bounds.right = std::max(bounds.right, x + 1);
          bounds.bottom = std::max(bounds.bottom, y + 1);
        }
    device->Unlock();
    if (!bounds.IsNotEmpty()) bounds.Clear();
    return bounds;
  }
  TRect InkBounds(int buffer) { return BoundsOfAllBut(buffer, kBlack); }

  TGameFolder folder;
  TRenderDevice* device = nullptr;
};

// A picture of the display format (type 11) whose pixel (x, y) is f(x, y).
template <class F>
TKitImage MakeScreenPicture(int width, int height, F f) {
  TKitImage picture(width, height, plat::kPixelShared11);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) *picture.PixelAt(x, y) = static_cast<std::uint8_t>(f(x, y));
  return picture;
}

// Uncompressed TGA files (the kit has no TGA writer): a 24-bit or 32-bit
// true-colour picture, or an 8-bit colour-mapped one with its palette,
// stored top row first.
inline void WriteTga(const std::string& path, const TKitImage& picture) {
  std::ofstream out(path, std::ios::binary);
  const bool mapped = picture.PixelType() == plat::kPixelPalette8;
  const int depth = picture.BytesPerPixel() * 8;
  const std::uint8_t header[18] = {0,
                                   static_cast<std::uint8_t>(mapped ? 1 : 0),
                                   static_cast<std::uint8_t>(mapped ? 1 : 2),
                                   0,
                                   0,
                                   0,
                                   static_cast<std::uint8_t>(mapped ? 1 : 0),
                                   static_cast<std::uint8_t>(mapped ? 24 : 0),
                                   0,
                                   0,
                                   0,
                                   0,
                                   static_cast<std::uint8_t>(picture.Width()),
                                   static_cast<std::uint8_t>(picture.Width() >> 8),
                                   static_cast<std::uint8_t>(picture.Height()),
                                   static_cast<std::uint8_t>(picture.Height() >> 8),
                                   static_cast<std::uint8_t>(depth),
                                   static_cast<std::uint8_t>(depth == 32 ? 0x28 : 0x20)};
  out.write(reinterpret_cast<const char*>(header), sizeof header);
  if (mapped)
    for (int i = 0; i < 256; ++i) {
      const std::uint8_t* rgb = picture.Palette() + i * 3;
      const char entry[3] = {static_cast<char>(rgb[2]), static_cast<char>(rgb[1]), static_cast<char>(rgb[0])};
      out.write(entry, 3);
    }
  for (int y = 0; y < picture.Height(); ++y)
    out.write(reinterpret_cast<const char*>(picture.Row(y)), picture.Width() * picture.BytesPerPixel());
}
