// Pasting pictures into the screen buffers and grabbing them back, with the
// clipping at the screen's edges, keyed copies, and a padded 16-bit display.

#include "Src/pastefuncs.h"

#include <gtest/gtest.h>

#include <vector>

#include "Src/screen_fixture.h"
#include "engine/recordingdevice.h"
#include "engine/vector.h"

namespace {

// A picture whose pixel (x, y) holds a value unique within 32 x 32 and never
// black.
int Code(int x, int y) { return 1 + (x + 7 * y) % 250; }

using PasteTest = SoftwareScreenTest;

// A picture at (-10, -10) shows from its offset (10, 10) on, so screen pixel (x, y) holds Code(x +
// 10, y + 10): pixel (0, 0) gets 1 + (10 + 70) % 250 = 81. Only 32 - 10 = 22 columns and rows fit,
// so the checks stop at 24 to see black past them. The back buffer must stay untouched.
TEST_F(PasteTest, PictureAtNegativePositionShowsItsPartFromTheOffsetOn) {
  const TKitImage picture = MakeScreenPicture(32, 32, Code);
  PasteBitmapToScreen(kFrontBuffer, TPoint(-10, -10), &picture);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 24; ++x) {
      const int expected = x < 22 && y < 22 ? Code(x + 10, y + 10) : kBlack;
      ASSERT_EQ(Pixel(kFrontBuffer, x, y), expected) << x << ", " << y;
    }
  EXPECT_EQ(Pixel(kBackBuffer, 0, 0), kBlack);
}

// At x = 630 only 640 - 630 = 10 of the 32 columns fit. The other 22 must be dropped rather than
// carried onto row 1, which is why columns 0 to 21 of row 1 are checked.
TEST_F(PasteTest, PictureAtTheRightEdgeCopiesOnlyTheColumnsThatFit) {
  const TKitImage picture = MakeScreenPicture(32, 4, Code);
  PasteBitmapToScreen(kBackBuffer, TPoint(630, 0), &picture);
  for (int x = 0; x < 10; ++x) EXPECT_EQ(Pixel(kBackBuffer, 630 + x, 0), Code(x, 0));
  EXPECT_EQ(Pixel(kBackBuffer, 629, 0), kBlack);
  // Nothing runs over into the next row.
  for (int x = 0; x < 22; ++x) EXPECT_EQ(Pixel(kBackBuffer, x, 1), kBlack) << x;
  EXPECT_EQ(Pixel(kFrontBuffer, 630, 0), kBlack);
}

// Three pastes lie wholly off the screen: past the right edge, past the bottom, and 8 wide ending
// at x = 0. Two source rects copy nothing: one has zero width and one starts at the picture's
// right edge, x = 8. The three Area strips cover every spot where a stray copy could land.
TEST_F(PasteTest, PicturesOutsideTheScreenOrEmptyRectsCopyNothing) {
  const TKitImage picture = MakeScreenPicture(8, 8, Code);
  PasteBitmapToScreen(kFrontBuffer, TPoint(640, 0), &picture);
  PasteBitmapToScreen(kFrontBuffer, TPoint(0, 480), &picture);
  PasteBitmapToScreen(kFrontBuffer, TPoint(-8, 0), &picture);
  PasteToScreen(kFrontBuffer, TPoint(0, 0), &picture, TRect(4, 4, 4, 8));
  PasteToScreen(kFrontBuffer, TPoint(0, 0), &picture, TRect(8, 0, 12, 8));
  EXPECT_EQ(Area(kFrontBuffer, 0, 0, 640, 1).find('#'), std::string::npos);
  EXPECT_EQ(Area(kFrontBuffer, 632, 0, 640, 480).find('#'), std::string::npos);
  EXPECT_EQ(Area(kFrontBuffer, 0, 472, 16, 480).find('#'), std::string::npos);
}

TEST_F(PasteTest, SourceRectsClipAtEveryEdgeOfThePicture) {
  const TKitImage picture = MakeScreenPicture(16, 16, Code);
  struct Case {
    TRect source;
    TPoint at;
    TPoint firstSource;  // source pixel at the first copied screen pixel
    TPoint firstScreen;
    int width;
    int height;
  };
  // In the second case the rect starts 3 columns left of and 2 rows above the picture. It is cut
  // to start at (0, 0), so the screen start moves to (103, 102), and 4 - 0 = 4 columns remain. In
  // the third case right 20 and bottom 20 are cut to 16, which leaves 16 - 12 = 4 columns and 16 -
  // 14 = 2 rows.
  const Case cases[] = {
      {TRect(2, 3, 6, 5), TPoint(100, 100), TPoint(2, 3), TPoint(100, 100), 4, 2},
      // Left of and above the picture: the copy starts further in.
      {TRect(-3, -2, 4, 4), TPoint(100, 100), TPoint(0, 0), TPoint(103, 102), 4, 4},
      // Beyond the right and bottom: cut to the picture.
      {TRect(12, 14, 20, 20), TPoint(100, 100), TPoint(12, 14), TPoint(100, 100), 4, 2},
  };
  for (const Case& c : cases) {
    // Each case starts on black so that only its own paste is seen.
    FillBuffer(kBackBuffer, kBlack);
    PasteToScreen(kBackBuffer, c.at, &picture, c.source);
    // The loops run one pixel past every side so a copy that is too large also fails.
    for (int y = -1; y <= c.height; ++y)
      for (int x = -1; x <= c.width; ++x) {
        const bool inside = x >= 0 && y >= 0 && x < c.width && y < c.height;
        const int expected = inside ? Code(c.firstSource.x + x, c.firstSource.y + y) : kBlack;
        ASSERT_EQ(Pixel(kBackBuffer, c.firstScreen.x + x, c.firstScreen.y + y), expected)
            << c.source.left << "," << c.source.top << " at " << x << ", " << y;
      }
  }
}

TEST_F(PasteTest, KeyedPastesLeaveTheScreenWhereThePictureIsBlack) {
  FillBuffer(kFrontBuffer, kRed);
  const TKitImage blank = MakeScreenPicture(16, 16, [](int, int) { return kBlack; });
  // Black is the key colour, so an all-black picture changes nothing.
  PasteKeyedBitmapToScreen(kFrontBuffer, TPoint(10, 10), &blank);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x) ASSERT_EQ(Pixel(kFrontBuffer, x, y), kRed);

  // A ring: the inside stays red, the ring becomes blue; the opaque paste
  // of the same picture blackens the inside.
  const auto ring = [](int x, int y) { return x == 0 || y == 0 || x == 7 || y == 7 ? kBlue : kBlack; };
  const TKitImage picture = MakeScreenPicture(8, 8, ring);
  PasteKeyedToScreen(kFrontBuffer, TPoint(100, 50), &picture, TRect(0, 0, 8, 8));
  EXPECT_EQ(Pixel(kFrontBuffer, 100, 50), kBlue);
  // (3, 3) lies inside the ring, where the picture is black.
  EXPECT_EQ(Pixel(kFrontBuffer, 103, 53), kRed);
  EXPECT_EQ(Pixel(kFrontBuffer, 107, 57), kBlue);
  PasteBitmapToScreen(kFrontBuffer, TPoint(100, 50), &picture);
  EXPECT_EQ(Pixel(kFrontBuffer, 103, 53), kBlack);
}

TEST_F(PasteTest, GrabbingGivesBackWhatWasPasted) {
  const TKitImage picture = MakeScreenPicture(20, 12, Code);
  for (int buffer : {kFrontBuffer, kBackBuffer}) {
    PasteBitmapToScreen(buffer, TPoint(300, 200), &picture);
    TKitImage grabbed(20, 12, plat::kPixelShared11);
    // Grabbing the same rect back must match the pasted bytes exactly.
    GrabFromScreen(&grabbed, TPoint(0, 0), buffer, TRect(300, 200, 320, 212));
    EXPECT_EQ(std::memcmp(grabbed.Pixels(), picture.Pixels(), grabbed.PixelBytes()), 0) << buffer;

    // A grab reaching past the screen's corner fills only what lies on it.
    TKitImage corner(8, 8, plat::kPixelShared11);
    // Destination (2, 2) takes screen (296, 196), so screen (300, 200), the picture's first pixel,
    // lands at (6, 6). The 14-wide rect is cut to the 8 x 8 image, and (0, 0) is never written.
    GrabFromScreen(&corner, TPoint(2, 2), buffer, TRect(296, 196, 310, 210));
    EXPECT_EQ(*corner.PixelAt(0, 0), kBlack);
    EXPECT_EQ(*corner.PixelAt(6, 6), Code(0, 0));
    EXPECT_EQ(*corner.PixelAt(7, 7), Code(1, 1));
  }
}

TEST_F(PasteTest, FillingARectPaintsItInTheNearestPaletteColour) {
  FillScreenRect(kFrontBuffer, TRect(10, 20, 30, 25), TVector3(0.99f, 0.99f, 0.0f));
  EXPECT_EQ(Pixel(kFrontBuffer, 10, 20), kYellowIndex);
  EXPECT_EQ(Pixel(kFrontBuffer, 29, 24), kYellowIndex);
  // The rect's right and bottom edges are exclusive: column 30 and row 25 stay black.
  EXPECT_EQ(Pixel(kFrontBuffer, 30, 24), kBlack);
  EXPECT_EQ(Pixel(kFrontBuffer, 29, 25), kBlack);
  FillScreenRect(kBackBuffer, TRect(0, 0, 4, 4), TVector3(0.99f, 0.0f, 0.0f));
  EXPECT_EQ(Pixel(kBackBuffer, 3, 3), kRed);
}

// A 16-bit display whose rows are padded beyond 640 pixels, as some
// Direct3D devices lock them.
class TPaddedDevice : public TRecordingDevice {
 public:
  // Bytes per row: 640 pixels x 2 bytes is 1280, leaving 128 bytes of padding per row.
  static constexpr int kPitch = 1408;

  TPaddedDevice() : front(kPitch * 480, 0), back(kPitch * 480, 0) {}

  TKitImage* Lock(uint32_t flags) override {
    // Flags with bit 0 set lock the front memory, all others the back.
    std::vector<std::uint8_t>& memory = flags & 1 ? front : back;
    locked.Attach(memory.data(), 640, 480, plat::kPixelRgb565, kPitch);
    return &locked;
  }
  void Unlock() override { locked.Clear(); }

  // Reads a little-endian RGB565 pixel at byte y * kPitch + 2x, for example (5, 7) at 7 * 1408 +
  // 10 = 9866.
  std::uint16_t At(bool isFront, int x, int y) const {
    const std::vector<std::uint8_t>& memory = isFront ? front : back;
    const std::size_t i = static_cast<std::size_t>(y) * kPitch + x * 2;
    return static_cast<std::uint16_t>(memory[i] | memory[i + 1] << 8);
  }

  std::vector<std::uint8_t> front;
  std::vector<std::uint8_t> back;
  TKitImage locked;
};

TEST(PasteToPaddedDisplay, BothBuffersTakeTheRowsAtTheScreenPitch) {
  CreateVideoSystem();
  TPaddedDevice padded;
  VideoSystem->device = &padded;
  // The globals must match the device's format and pitch, and SoftwareMode is cleared so the
  // pastes go through the locked device.
  VideoSystem->pixelFormat = plat::kPixelRgb565;
  VideoSystem->screenPitch = TPaddedDevice::kPitch;
  SoftwareMode = false;

  TKitImage picture(4, 3, plat::kPixelRgb565);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) {
      // Every value is at least 0x1000, so no pixel is zero. The keyed paste to the back buffer
      // therefore copies all of them, just as the opaque one does.
      const auto v = static_cast<std::uint16_t>(0x1000 + 16 * y + x);
      picture.PixelAt(x, y)[0] = static_cast<std::uint8_t>(v);
      picture.PixelAt(x, y)[1] = static_cast<std::uint8_t>(v >> 8);
    }
  PasteBitmapToScreen(kFrontBuffer, TPoint(5, 7), &picture);
  PasteKeyedBitmapToScreen(kBackBuffer, TPoint(5, 7), &picture);
  for (bool isFront : {true, false})
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 4; ++x) EXPECT_EQ(padded.At(isFront, 5 + x, 7 + y), 0x1000 + 16 * y + x);

  TKitImage grabbed(4, 3, plat::kPixelRgb565);
  GrabFromScreen(&grabbed, TPoint(0, 0), kBackBuffer, TRect(5, 7, 9, 10));
  EXPECT_EQ(std::memcmp(grabbed.Pixels(), picture.Pixels(), grabbed.PixelBytes()), 0);

  // padded lives on this test's stack, so the pointer is cleared before the video system is
  // destroyed.
  VideoSystem->device = nullptr;
  DestroyVideoSystem();
}

TEST(PasteDeathTest, APasteWithoutAScreenIsFatal) {
  // The threadsafe style runs each death statement in a freshly started process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const TKitImage picture = MakeScreenPicture(4, 4, Code);
  // The video system has no device here, so the paste must log the error and exit with code 4.
  EXPECT_EXIT(
      {
        CreateDebugger(CaptureLog);
        CreateVideoSystem();
        PasteBitmapToScreen(kFrontBuffer, TPoint(0, 0), &picture);
      },
      ::testing::ExitedWithCode(4), "pastefuncs:276\\) Error pasting to screen\\.");
  // Grabbing from the screen fails the same way.
  EXPECT_EXIT(
      {
        CreateDebugger(CaptureLog);
        CreateVideoSystem();
        TKitImage grabbed(4, 4, plat::kPixelShared11);
        GrabFromScreen(&grabbed, TPoint(0, 0), kBackBuffer, TRect(0, 0, 4, 4));
      },
      ::testing::ExitedWithCode(4), "pastefuncs:247\\) Error pasting to screen\\.");
}

}  // namespace
