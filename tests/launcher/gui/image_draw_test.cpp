/*
 * Checks how TImage paints onto a wxMemoryDC. A stretched 8-bit palette image must leave the red
 * background showing wherever its transparent index is. A 24-bit image drawn unscaled must land
 * pixel for pixel at the given origin, with white left around it.
 */
#include <gtest/gtest.h>
#include <wx/dcmemory.h>

#include <cstdint>

#include "launcher/gui/launcher_fixture.h"
#include "launcher/image.h"

namespace {

class ImageDrawTest : public LauncherGuiTest {};

TEST_F(ImageDrawTest, TransparentIndexLeavesTheBackground) {
  TImage image;
  ASSERT_GT(image.Create(2, 2, 8, -1), 0);
  // Palette entry 2 is (0,200,40) and entry 5 is black. Entry 5 is then made transparent, so the
  // checkerboard of indices 5 and 2 must show red wherever index 5 is.
  std::uint8_t r[6] = {0, 255, 0, 0, 0, 0}, g[6] = {0, 255, 200, 0, 0, 0}, b[6] = {0, 255, 40, 0, 0, 0};
  image.SetPalette(6, r, g, b);
  image.SetIndex(0, 0, 5);
  image.SetIndex(1, 0, 2);
  image.SetIndex(0, 1, 2);
  image.SetIndex(1, 1, 5);
  image.Impl()->SetTransparentIndex(5);

  wxBitmap canvas(40, 40);
  {
    wxMemoryDC dc(canvas);
    dc.SetBackground(wxBrush(wxColour(255, 0, 0)));
    dc.Clear();
    EXPECT_TRUE(image.StretchDraw(&dc, 10, 10, 20, 20, 0, 0, -1, -1));
  }
  const wxImage drawn = canvas.ConvertToImage();
  auto colour = [&](int x, int y) {
    return wxColour(drawn.GetRed(x, y), drawn.GetGreen(x, y), drawn.GetBlue(x, y));
  };
  // The 2x2 image is stretched over x and y from 10 to 29, so each source pixel fills a 10x10
  // block. (5,5) lies outside the image and keeps the background.
  EXPECT_EQ(colour(5, 5), wxColour(255, 0, 0));
  EXPECT_EQ(colour(12, 12), wxColour(0, 200, 40));  // top left: index 2
  EXPECT_EQ(colour(27, 12), wxColour(255, 0, 0));   // top right: transparent
  EXPECT_EQ(colour(12, 27), wxColour(255, 0, 0));   // bottom left: transparent
  EXPECT_EQ(colour(27, 27), wxColour(0, 200, 40));
}

TEST_F(ImageDrawTest, DrawCopiesPixelsOneToOne) {
  TImage image;
  image.Create(3, 1, 24, -1);
  image.SetRGB(0, 0, 10, 20, 30);
  image.SetRGB(2, 0, 200, 100, 50);
  wxBitmap canvas(10, 10);
  {
    wxMemoryDC dc(canvas);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    EXPECT_TRUE(image.Draw(&dc, 4, 5, -1, -1, 0, 0));
  }
  const wxImage drawn = canvas.ConvertToImage();
  EXPECT_EQ(drawn.GetRed(4, 5), 10);
  EXPECT_EQ(drawn.GetBlue(4, 5), 30);
  EXPECT_EQ(drawn.GetRed(6, 5), 200);
  EXPECT_EQ(drawn.GetRed(7, 5), 255);
  EXPECT_EQ(drawn.GetBlue(4, 6), 255);
}

}  // namespace
