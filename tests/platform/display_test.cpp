/*
 * Drives the 8-bit paletted display on SDL's dummy video driver and checks what it shows. Pictures
 * are palette indices that reach the screen through PresentImage, the locked front buffer or the
 * back buffer. Nothing is shown until PumpEvents, which shows at most once, and only when pixels
 * or the palette changed and the front buffer is unlocked. ShownFrame then holds one 0xRRGGBB
 * value per screen pixel, packed without pitch, and the tests compare it with the palette applied
 * to a known pattern.
 */
#include "platform/display.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <vector>

#include "platform/displayfeed.h"
#include "platform/events.h"
#include "platform/letterbox.h"

namespace {

// Entry i has red i, green 255 minus i and blue i*37 modulo 256, so the red byte alone makes all
// 256 colours distinct and any wrong index shows as a wrong colour.
std::array<std::uint8_t, 768> TestPalette() {
  std::array<std::uint8_t, 768> p{};
  for (int i = 0; i < 256; ++i) {
    p[static_cast<std::size_t>(i) * 3] = static_cast<std::uint8_t>(i);
    p[static_cast<std::size_t>(i) * 3 + 1] = static_cast<std::uint8_t>(255 - i);
    p[static_cast<std::size_t>(i) * 3 + 2] = static_cast<std::uint8_t>((i * 37) & 255);
  }
  return p;
}

// Packs an entry as 0x00RRGGBB, the form ShownFrame holds: index 2 has bytes 2, 253 and 74, which
// gives 0x02FD4A.
std::uint32_t Rgb(const std::array<std::uint8_t, 768>& p, int index) {
  auto i = static_cast<std::size_t>(index) * 3;
  return std::uint32_t{p[i]} << 16 | std::uint32_t{p[i + 1]} << 8 | p[i + 2];
}

// Varies with both x and y, so swapped rows or columns show; for example (8,0) gives 56 xor 1,
// which is 57, and the cast keeps only the low eight bits.
std::uint8_t PatternAt(int x, int y) { return static_cast<std::uint8_t>((x * 7 + y * 13) ^ (x >> 3)); }

class DisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The last argument 0 keeps a video driver that is already set in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    plat::ResetInput();
    palette = TestPalette();
    // An ASSERT in SetUp ends the test, so no test body runs without a mode.
    ASSERT_TRUE(plat::SetDisplayMode(640, 480, 8)) << plat::DisplayError();
    plat::SetDisplayPalette(palette.data());
  }
  void TearDown() override {
    // Full screen is dropped before the display is restored, so that choice does not carry into
    // the next test.
    plat::SetDisplayFullScreen(false);
    plat::RestoreDisplay();
  }

  std::vector<std::uint8_t> Picture(int pitch) {
    // The padding bytes past column 640 are filled with 0xEE, so a display that read them as
    // pixels would show a wrong colour.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(pitch) * 480, 0xEE);
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) pixels[static_cast<std::size_t>(y * pitch + x)] = PatternAt(x, y);
    return pixels;
  }

  void ExpectFrameShowsPattern() {
    const auto& frame = plat::ShownFrame();
    // ASSERT stops at the first wrong pixel and reports its x,y instead of flooding the log.
    ASSERT_EQ(frame.size(), 640u * 480u);
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x)
        ASSERT_EQ(frame[static_cast<std::size_t>(y * 640 + x)], Rgb(palette, PatternAt(x, y)))
            << x << "," << y;
  }

  std::array<std::uint8_t, 768> palette;
};

TEST_F(DisplayTest, ModeGivesClearedBuffersAndAWindow) {
  EXPECT_TRUE(plat::IsDisplayModeSet());
  EXPECT_TRUE(plat::DisplayHasWindow());
  EXPECT_STREQ(plat::DisplayError(), "");
  int w = 0, h = 0;
  plat::GetDisplaySize(w, h);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  plat::PixelBuffer front = plat::LockFrontBuffer();
  ASSERT_TRUE(front);
  EXPECT_EQ(front.width, 640);
  EXPECT_EQ(front.height, 480);
  // The pitch may exceed the width, so rows are indexed by pitch and not by 640.
  EXPECT_GE(front.pitch, 640);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) ASSERT_EQ(front.pixels[y * front.pitch + x], 0);
  EXPECT_TRUE(plat::UnlockFrontBuffer());
}

TEST_F(DisplayTest, RefusedModes) {
  struct Case {
    int w, h, bpp;
  };
  // Only 8 bits per pixel is accepted, and a zero or negative side or a width of 5000 is refused;
  // each refusal must leave an error text.
  const Case cases[] = {{640, 480, 16}, {640, 480, 32}, {0, 480, 8}, {640, -1, 8}, {5000, 480, 8}};
  for (const Case& c : cases) {
    EXPECT_FALSE(plat::SetDisplayMode(c.w, c.h, c.bpp)) << c.w << "x" << c.h << "x" << c.bpp;
    EXPECT_STRNE(plat::DisplayError(), "");
  }
}

TEST_F(DisplayTest, PresentShowsTheImageThroughThePaletteAtTheNextPump) {
  auto picture = Picture(700);  // a pitch wider than the screen
  ASSERT_TRUE(plat::PresentImage(picture.data(), 640, 480, 700));
  // Presenting alone shows nothing; the count rises only when PumpEvents shows the picture.
  std::uint32_t before = plat::DisplayShowCount();
  plat::PumpEvents();
  EXPECT_EQ(plat::DisplayShowCount(), before + 1);
  ExpectFrameShowsPattern();
}

TEST_F(DisplayTest, ShownFrameIsWhatTheWindowGets) {
  auto picture = Picture(640);
  ASSERT_TRUE(plat::PresentImage(picture.data(), 640, 480, 640));
  plat::PumpEvents();
  std::vector<std::uint32_t> window;
  int w = 0, h = 0;
  ASSERT_TRUE(plat::ReadWindowPixels(window, w, h));
  // The dummy device's window keeps the size it was made with: a whole
  // multiple of the screen, so every logical pixel covers whole output pixels.
  plat::ScreenRect box = plat::LetterboxRect(w, h, 640, 480);
  ASSERT_GT(box.width, 0);
  ASSERT_EQ(box.width % 640, 0);
  int scale = box.width / 640;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint32_t got = window[static_cast<std::size_t>(y * w + x)];
      bool inside = x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height;
      std::uint32_t want = inside ? Rgb(palette, PatternAt((x - box.x) / scale, (y - box.y) / scale)) : 0;
      ASSERT_EQ(got, want) << x << "," << y;
    }
}

TEST_F(DisplayTest, ShowsAtMostOncePerPumpWhateverIsPasted) {
  plat::PumpEvents();
  std::uint32_t before = plat::DisplayShowCount();
  auto picture = Picture(640);
  // Three presents and three front-buffer edits all change the picture, yet none of them is shown
  // before the pump.
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(plat::PresentImage(picture.data(), 640, 480, 640));
    plat::PixelBuffer front = plat::LockFrontBuffer();
    ASSERT_TRUE(front);
    front.pixels[i] = 1;
    ASSERT_TRUE(plat::UnlockFrontBuffer());
  }
  EXPECT_EQ(plat::DisplayShowCount(), before);
  plat::PumpEvents();
  // One pump shows all three changes at once.
  EXPECT_EQ(plat::DisplayShowCount(), before + 1);
  plat::PumpEvents();  // nothing changed since
  EXPECT_EQ(plat::DisplayShowCount(), before + 1);
}

TEST_F(DisplayTest, FrontBufferWritesShowAtTheNextPumpButNotWhileLocked) {
  plat::PumpEvents();
  plat::PixelBuffer front = plat::LockFrontBuffer();
  ASSERT_TRUE(front);
  EXPECT_FALSE(plat::LockFrontBuffer());  // one lock at a time
  // Sets logical pixel (7,5) to index 200 while the lock is still held.
  front.pixels[5 * front.pitch + 7] = 200;
  std::uint32_t before = plat::DisplayShowCount();
  plat::PumpEvents();
  EXPECT_EQ(plat::DisplayShowCount(), before);  // locked: not shown
  ASSERT_TRUE(plat::UnlockFrontBuffer());
  // Unlocking a second time fails because no lock is left.
  EXPECT_FALSE(plat::UnlockFrontBuffer());
  plat::PumpEvents();
  EXPECT_EQ(plat::DisplayShowCount(), before + 1);
  // ShownFrame is packed at 640 per row, unlike the buffer, which is indexed by pitch; the
  // neighbouring pixel stays index 0 because the buffers start cleared.
  EXPECT_EQ(plat::ShownFrame()[5 * 640 + 7], Rgb(palette, 200));
  EXPECT_EQ(plat::ShownFrame()[5 * 640 + 8], Rgb(palette, 0));
}

TEST_F(DisplayTest, PaletteChangeIsShownWithoutNewPixels) {
  auto picture = Picture(640);
  ASSERT_TRUE(plat::PresentImage(picture.data(), 640, 480, 640));
  plat::PumpEvents();
  // Xor with 0x5A changes every byte, so every colour differs from before and the pattern check
  // below passes only if the new palette is used.
  for (auto& b : palette) b = static_cast<std::uint8_t>(b ^ 0x5A);
  plat::SetDisplayPalette(palette.data());
  std::array<std::uint8_t, 768> readBack{};
  // All 768 bytes read back exactly as they were set.
  plat::GetDisplayPalette(readBack.data());
  EXPECT_EQ(readBack, palette);
  plat::PumpEvents();
  // No new pixels were presented, so this shows that the pump shows the old picture again through
  // the new palette.
  ExpectFrameShowsPattern();
}

TEST_F(DisplayTest, BackBufferFlipsToTheFront) {
  plat::PixelBuffer back = plat::BackBuffer();
  ASSERT_TRUE(back);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) back.pixels[y * back.pitch + x] = PatternAt(x, y);
  // After the flip the front buffer holds what was drawn into the back buffer, checked here at its
  // last pixel (639,479).
  ASSERT_TRUE(plat::FlipBackBuffer());
  plat::PixelBuffer front = plat::LockFrontBuffer();
  ASSERT_TRUE(front);
  EXPECT_EQ(front.pixels[479 * front.pitch + 639], PatternAt(639, 479));
  ASSERT_TRUE(plat::UnlockFrontBuffer());
  plat::PumpEvents();
  ExpectFrameShowsPattern();
}

TEST_F(DisplayTest, PresentRefusesImagesThatDoNotFit) {
  std::vector<std::uint8_t> small(320 * 240);
  // A picture of a size other than the mode's, a pitch smaller than the width and a null pointer
  // are each refused.
  EXPECT_FALSE(plat::PresentImage(small.data(), 320, 240, 320));
  auto picture = Picture(640);
  EXPECT_FALSE(plat::PresentImage(picture.data(), 640, 480, 639));
  EXPECT_FALSE(plat::PresentImage(nullptr, 640, 480, 640));
}

TEST_F(DisplayTest, RestoreGivesTheScreenBack) {
  // After the restore every buffer call fails and PresentImage refuses, until a new mode is set.
  plat::RestoreDisplay();
  EXPECT_FALSE(plat::IsDisplayModeSet());
  EXPECT_FALSE(plat::DisplayHasWindow());
  EXPECT_FALSE(plat::LockFrontBuffer());
  EXPECT_FALSE(plat::BackBuffer());
  EXPECT_FALSE(plat::FlipBackBuffer());
  auto picture = Picture(640);
  EXPECT_FALSE(plat::PresentImage(picture.data(), 640, 480, 640));
  // A new mode opens again.
  ASSERT_TRUE(plat::SetDisplayMode(640, 480, 8));
  EXPECT_TRUE(plat::DisplayHasWindow());
}

TEST_F(DisplayTest, NewModeOfAnotherSize) {
  ASSERT_TRUE(plat::SetDisplayMode(320, 200, 8));
  plat::PixelBuffer front = plat::LockFrontBuffer();
  ASSERT_TRUE(front);
  EXPECT_EQ(front.width, 320);
  EXPECT_EQ(front.height, 200);
  front.pixels[199 * front.pitch + 319] = 9;
  ASSERT_TRUE(plat::UnlockFrontBuffer());
  plat::PumpEvents();
  ASSERT_EQ(plat::ShownFrame().size(), 320u * 200u);
  // Pixel (319,199) is the last element of the packed 320 by 200 frame.
  EXPECT_EQ(plat::ShownFrame().back(), Rgb(palette, 9));
  plat::RestoreDisplay();
  int w = 0, h = 0;
  plat::GetDisplaySize(w, h);  // back to the default screen without a mode
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
}

TEST_F(DisplayTest, FullScreenChoiceHolds) {
  // Full screen keeps the desktop's own mode; the picture is scaled into it.
  auto windowFlags = [] { return SDL_GetWindowFlags(SDL_GetWindowFromID(plat::displayfeed::WindowId())); };
  plat::SetDisplayFullScreen(true);
  EXPECT_TRUE(plat::IsDisplayFullScreen());
  EXPECT_EQ(windowFlags() & SDL_WINDOW_FULLSCREEN_DESKTOP, SDL_WINDOW_FULLSCREEN_DESKTOP);
  ASSERT_TRUE(plat::SetDisplayMode(320, 200, 8));  // a new window, made full screen at once
  EXPECT_TRUE(plat::IsDisplayFullScreen());
  EXPECT_EQ(windowFlags() & SDL_WINDOW_FULLSCREEN_DESKTOP, SDL_WINDOW_FULLSCREEN_DESKTOP);
  plat::SetDisplayFullScreen(false);
  EXPECT_FALSE(plat::IsDisplayFullScreen());
  // In SDL2 the desktop full-screen flag includes the plain full-screen bit, so a zero here rules
  // out both kinds.
  EXPECT_EQ(windowFlags() & SDL_WINDOW_FULLSCREEN, 0u);
}

}  // namespace
