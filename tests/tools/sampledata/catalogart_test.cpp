// The catalog's pictures under the game's own catalog: the part cells are
// the colour the thumbnails are cleared to, the page buttons' bare look is
// the background, and the decal slots give the white labels their dark
// ground.

#include "tools/sampledata/catalogart.h"

#include <gtest/gtest.h>

#include "catalog_fixture.h"
#include "tools/sampledata/palette.h"

namespace {

TEST_F(SampleCatalog, EmptyCellsAreClearedToTheGroundThePictureGivesThem) {
  Open(2);
  int empty = 0;
  for (TPartButton* button : Catalog->partList.buttons) {
    const TRect& cell = button->rect;
    if (button->partData) continue;
    ++empty;
    for (int y = cell.top; y < cell.bottom; y += 5)
      for (int x = cell.left; x < cell.right; x += 5)
        ASSERT_EQ(Front(x, y), picture->PixelAt(x, y)[0]) << x << "," << y;
  }
  EXPECT_GT(empty, 0);
  Keep(FrontPicture(), "catalog_body_page");
}

TEST_F(SampleCatalog, FilledCellsShowTheirPartOverThatGround) {
  Open(1);
  int filled = 0;
  for (TPartButton* button : Catalog->partList.buttons) {
    if (!button->partData) continue;
    ++filled;
    const TRect& cell = button->rect;
    int differing = 0;
    for (int y = cell.top; y < cell.bottom; ++y)
      for (int x = cell.left; x < cell.right; ++x) differing += Front(x, y) != picture->PixelAt(x, y)[0];
    EXPECT_GT(differing, 100) << button->partData->name.GetText();
  }
  EXPECT_EQ(filled, 20);
  Keep(FrontPicture(), "catalog_engine_page");
}

// Disabled page buttons are cut from the background: they must read as
// greyed out, not vanish into a different colour than their strip.
TEST_F(SampleCatalog, ThePageButtonsOfAShortRegionAreGreyedOut) {
  Open(2);
  EXPECT_EQ(Catalog->prevButton.state, kButtonDisabled);
  EXPECT_EQ(Catalog->nextButton.state, kButtonDisabled);
  for (TImageButton* button : {&Catalog->prevButton, &Catalog->nextButton}) {
    const TRect& r = button->rect;
    EXPECT_EQ(Front(r.left + 2, r.top + 2), picture->PixelAt(r.left + 2, r.top + 2)[0]);
  }
}

TEST_F(SampleCatalog, DecalLabelsLieOnTheDarkStripUnderEachSlot) {
  Open(TCatalog::kDecalPage);
  ASSERT_GT(AllDecalData.GetCount(), 0u);
  const int panel = sampledata::NearestIndex(sampledata::GamePalette(), sampledata::kPanel.r,
                                             sampledata::kPanel.g, sampledata::kPanel.b);
  for (TDecalButton* button : Catalog->decalList.buttons) {
    const TRect& r = button->rect;
    // The strip's lower corner, where no short name reaches.
    EXPECT_EQ(decalPicture->PixelAt(r.left + 1, r.bottom - 2)[0], panel) << r.left << "," << r.top;
  }
  Keep(FrontPicture(), "catalog_decal_page");
}

}  // namespace
