// The auction's pictures and stage: buttons only where the screen cuts
// them, the timer's first picture already in its well, the price wells on
// the opaque fonts' ground, the stage with every name the bid pane reads,
// and the sky.

#include "tools/sampledata/auctionart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Src/palettewindow.h"
#include "Src/resourcer.h"
#include "base/kitload.h"
#include "engine/camera.h"
#include "engine/load3ds.h"
#include "engine/meshnode.h"
#include "sample_set.h"
#include "tools/sampledata/palette.h"

namespace {

// A half-open pixel rectangle: left and top are inside, right and bottom are not. For example,
// {332, 48, 499, 81} covers x from 332 to 498 and y from 48 to 80.
struct TArea {
  int left, top, right, bottom;
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// The back, bid and next-car buttons.
const TArea kButtons[] = {{332, 48, 499, 81}, {516, 330, 633, 382}, {516, 403, 633, 434}};
// The three price wells and the cash well the mechanic's cash is drawn in.
const TArea kWells[] = {{519, 125, 623, 153}, {519, 205, 623, 233}, {519, 283, 623, 311}, {515, 49, 635, 82}};

class AuctionArtTest : public SampleSetTest {
 protected:
  // Reads the single byte at a pixel, taken as its palette index; the caller keeps x and y inside
  // the picture.
  static std::uint8_t At(const TKitImage* picture, int x, int y) { return *picture->PixelAt(x, y); }
};

TEST_F(AuctionArtTest, TheButtonPicturesDifferFromTheScreenOnlyOnTheButtons) {
  const TKitImage* bare = Resourcer.LoadBitmap("Auction.tga", true);
  for (const char* name : {"AuctionUP.tga", "AuctionDN.tga"}) {
    SCOPED_TRACE(name);
    const TKitImage* look = Resourcer.LoadBitmap(name, true);
    ASSERT_EQ(look->Width(), 640);
    ASSERT_EQ(look->Height(), 480);
    int inside = 0, outside = 0;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        // A pixel is on a button when any of the three button areas contains it.
        const bool onButton = std::any_of(std::begin(kButtons), std::end(kButtons),
                                          [x, y](const TArea& area) { return area.Contains(x, y); });
        (onButton ? inside : outside) += At(look, x, y) != At(bare, x, y);
      }
    EXPECT_EQ(outside, 0);
    // Requiring more than 3000 differing pixels on the buttons rules out a button picture that
    // merely copies the bare screen.
    EXPECT_GT(inside, 3000);
  }
}

TEST_F(AuctionArtTest, TheTimerStripHolds16FramesAndItsFirstIsInTheScreen) {
  const TKitImage* strip = Resourcer.LoadBitmap("Overlays\\Timer.tga", true);
  const TKitImage* bare = Resourcer.LoadBitmap("Auction.tga", true);
  // The strip lays its square frames side by side, so its width is the frame size times the frame
  // count and its height is one frame.
  ASSERT_EQ(strip->Width(), sampledata::kTimerFrame * sampledata::kTimerFrames);
  ASSERT_EQ(strip->Height(), sampledata::kTimerFrame);
  int firstDiffers = 0;
  for (int y = 0; y < sampledata::kTimerFrame; ++y)
    for (int x = 0; x < sampledata::kTimerFrame; ++x)
      firstDiffers += At(strip, x, y) != At(bare, sampledata::kTimerLeft + x, sampledata::kTimerTop + y);
  EXPECT_EQ(firstDiffers, 0);
  // Every frame is a picture of its own.
  for (int frame = 1; frame < sampledata::kTimerFrames; ++frame) {
    int differs = 0;
    for (int y = 0; y < sampledata::kTimerFrame; ++y)
      for (int x = 0; x < sampledata::kTimerFrame; ++x)
        differs += At(strip, frame * sampledata::kTimerFrame + x, y) !=
                   At(strip, (frame - 1) * sampledata::kTimerFrame + x, y);
    EXPECT_GT(differs, 0) << frame;
  }
}

TEST_F(AuctionArtTest, ThePriceWellsAreTheOpaqueFontsGround) {
  const TKitImage* bare = Resourcer.LoadBitmap("Auction.tga", true);
  const std::uint8_t* palette = GetSharedPalette();
  for (const TArea& well : kWells) {
    // The trace label packs left and top into one number, such as 519125 for the first well.
    SCOPED_TRACE(well.left * 1000 + well.top);
    // Every third pixel is sampled, and a two-pixel border is skipped, so a well's rim may differ
    // from the ground.
    for (int y = well.top + 2; y < well.bottom - 2; y += 3)
      for (int x = well.left + 2; x < well.right - 2; x += 3) {
        // The shared palette holds three bytes per index, checked in red, green, blue order.
        const std::uint8_t* c = palette + At(bare, x, y) * 3;
        EXPECT_EQ(c[0], sampledata::kPanel.r);
        EXPECT_EQ(c[1], sampledata::kPanel.g);
        EXPECT_EQ(c[2], sampledata::kPanel.b);
      }
  }
}

TEST_F(AuctionArtTest, TheStageHoldsEveryNameTheBidPaneReads) {
  T3dsLoader loader("Data\\Scenes\\Auction.3ds", "Data\\Scenes\\");
  ASSERT_FALSE(loader.Failed());
  ASSERT_NE(loader.GetCamera(0), nullptr);
  const TMeshNode* floor = loader.FindObject("Floor");
  TMeshNode* box = loader.FindObject("BoundBox");
  ASSERT_NE(floor, nullptr);
  ASSERT_NE(box, nullptr);
  EXPECT_FLOAT_EQ(floor->position.y, 0.0f);
  // The box's bounds are read only after Prepare.
  box->Prepare();
  EXPECT_FLOAT_EQ(box->bounds.min.x, -800.0f);
  EXPECT_FLOAT_EQ(box->bounds.max.x, 800.0f);
  // The camera stands in front of the stage, above its floor.
  EXPECT_LT(loader.GetCamera(0)->position.z, box->bounds.min.z);
  EXPECT_GT(loader.GetCamera(0)->position.y, 0.0f);
  EXPECT_GE(loader.GetLightCount(), 1);
  loader.DeleteContents();
}

TEST_F(AuctionArtTest, TheSkyIsAPictureTheKitReads) {
  TKitImage sky;
  // The assertion stops the test before the size checks when the image cannot be read.
  ASSERT_TRUE(LoadKitImage(sky, TString("Data\\Scenes\\Clouds.jpg")));
  EXPECT_EQ(sky.Width(), sampledata::kCloudsSize);
  EXPECT_EQ(sky.Height(), sampledata::kCloudsSize);
}

}  // namespace
