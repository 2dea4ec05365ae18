/*
 * Tests how a fixed 640 by 480 logical screen is placed in an output of any size. LetterboxRect
 * finds the largest centred rectangle of the same aspect, OutputToLogical and LogicalToOutput
 * convert points through that rectangle, and WholeScaleToFit picks an integer scale.
 */
#include "platform/letterbox.h"

#include <gtest/gtest.h>

namespace {

TEST(LetterboxTest, PictureKeepsItsAspectCentredWithBars) {
  struct Case {
    int outW, outH;
    plat::ScreenRect want;
  };
  // Example: 1000 by 600 scales by min(1000/640, 600/480) = 1.25 to 800 by 600, leaving 200 spare
  // columns split 100 per side. 641 by 480 keeps scale 1 and its odd column rounds the offset down
  // to 0. A zero or negative size gives an empty rectangle.
  const Case cases[] = {
      {640, 480, {0, 0, 640, 480}},
      {1280, 960, {0, 0, 1280, 960}},
      {1000, 600, {100, 0, 800, 600}},
      {800, 1000, {0, 200, 800, 600}},
      {1920, 1080, {240, 0, 1440, 1080}},
      {641, 480, {0, 0, 640, 480}},
      {0, 480, {0, 0, 0, 0}},
      {640, -1, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    plat::ScreenRect r = plat::LetterboxRect(c.outW, c.outH, 640, 480);
    EXPECT_EQ(r.x, c.want.x) << c.outW << "x" << c.outH;
    EXPECT_EQ(r.y, c.want.y) << c.outW << "x" << c.outH;
    EXPECT_EQ(r.width, c.want.width) << c.outW << "x" << c.outH;
    EXPECT_EQ(r.height, c.want.height) << c.outW << "x" << c.outH;
  }
}

TEST(LetterboxTest, OutputPointsMapToLogicalPixelsHeldInside) {
  plat::ScreenRect box = plat::LetterboxRect(1000, 600, 640, 480);  // 800 x 600 at x 100, scale 1.25
  struct Case {
    int outX, outY, wantX, wantY;
  };
  // At scale 1.25 an output offset is divided and truncated: 101 gives 0.8, so 0, and 102 gives
  // 1.6, so 1. Points over the bars or outside the output clamp to 0, 639 or 479.
  const Case cases[] = {
      {100, 0, 0, 0},       {101, 1, 0, 0},    {102, 2, 1, 1},
      {899, 599, 639, 479}, {50, 300, 0, 240}, {950, 300, 639, 240},  // over the bars: held at the edge
      {-20, -20, 0, 0},
  };
  for (const Case& c : cases) {
    int x = -1, y = -1;
    plat::OutputToLogical(box, 640, 480, c.outX, c.outY, x, y);
    EXPECT_EQ(x, c.wantX) << c.outX;
    EXPECT_EQ(y, c.wantY) << c.outY;
  }
}

TEST(LetterboxTest, LogicalPixelsRoundTripAtEverySizeNotSmallerThanTheScreen) {
  const int sizes[][2] = {{640, 480},  {800, 600},   {1000, 600}, {1024, 768},
                          {1366, 768}, {1920, 1080}, {701, 533}};
  for (const auto& size : sizes) {
    plat::ScreenRect box = plat::LetterboxRect(size[0], size[1], 640, 480);
    for (int lx = 0; lx < 640; ++lx) {
      // Ties the row to the column so one pass covers many rows without a full 640 by 480 loop.
      int ly = (lx * 3) % 480;
      int ox = 0, oy = 0, bx = 0, by = 0;
      plat::LogicalToOutput(box, 640, 480, lx, ly, ox, oy);
      plat::OutputToLogical(box, 640, 480, ox, oy, bx, by);
      ASSERT_EQ(bx, lx) << size[0] << "x" << size[1];
      ASSERT_EQ(by, ly) << size[0] << "x" << size[1];
    }
  }
}

TEST(LetterboxTest, WholeScaleToFit) {
  EXPECT_EQ(plat::WholeScaleToFit(1440, 1080, 640, 480), 2);
  EXPECT_EQ(plat::WholeScaleToFit(1919, 1439, 640, 480), 2);
  EXPECT_EQ(plat::WholeScaleToFit(1920, 1440, 640, 480), 3);
  EXPECT_EQ(plat::WholeScaleToFit(921, 691, 640, 480), 1);
  // Outputs smaller than the screen, and a zero screen width, still give scale 1, never 0.
  EXPECT_EQ(plat::WholeScaleToFit(300, 200, 640, 480), 1);
  EXPECT_EQ(plat::WholeScaleToFit(300, 200, 0, 480), 1);
}

}  // namespace
