// The catalog's pictures under the game's own catalog: the part cells are
// the colour the thumbnails are cleared to, the page buttons' bare look is
// the background, and the decal slots give the white labels their dark
// ground.

#include "tools/sampledata/catalogart.h"

#include <gtest/gtest.h>

#include <memory>

#include "Src/Catalog/catalog.h"
#include "Src/Decals/globdecal.h"
#include "Src/blitfont.h"
#include "Src/eventdispatcher.h"
#include "Src/mechanic.h"
#include "Src/pastefuncs.h"
#include "Src/screens.h"
#include "gamedata_fixture.h"
#include "tools/sampledata/palette.h"

namespace {

class SampleCatalog : public SampleGameData {
 protected:
  void SetUp() override {
    SampleGameData::SetUp();
    if (HasFatalFailure()) return;
    LoadBlitFonts();
    LoadAllDecalData();
    picture = Resourcer.LoadBitmap("Catalog.tga", true);
    decalPicture = Resourcer.LoadBitmap("CatalogDC.tga", true);
    Catalog = new TCatalog;
    Catalog->Load();
    mechanic = std::make_unique<TMechanic>("Sam Sprocket", 1, 5000.0f, 0);
    mechanic->AddNewCar(1);
    CurrentMechanic = mechanic.get();
  }
  void TearDown() override {
    delete Catalog;
    Catalog = nullptr;
    CurrentMechanic = nullptr;
    mechanic.reset();
    Resourcer.Unref(picture);
    Resourcer.Unref(decalPicture);
    EventDispatcher.defaultTarget = nullptr;
    EventDispatcher.keyboardTarget = nullptr;
    EventDispatcher.target = nullptr;
    DeleteAllDecalData();
    DeleteBlitFonts();
    SampleGameData::TearDown();
  }

  // The catalog opened on a page, its part grid drawn into both buffers.
  void Open(int page) {
    Catalog->page = page;
    Catalog->SetActive();
    Catalog->OnRefresh();
    Catalog->OnRefresh();
  }

  static int Front(int x, int y) {
    TKitImage* front = VideoSystem->GetDevice()->Lock(kFrontBuffer);
    const int index = front->Row(y)[x];
    VideoSystem->GetDevice()->Unlock();
    return index;
  }
  static TKitImage FrontPicture() {
    TRenderDevice* device = VideoSystem->GetDevice();
    TKitImage shot(640, 480, plat::kPixelPalette8);
    std::copy(GetSharedPalette(), GetSharedPalette() + 768, shot.Palette());
    TKitImage* front = device->Lock(kFrontBuffer);
    for (int y = 0; y < 480; ++y) std::copy(front->Row(y), front->Row(y) + 640, shot.Row(y));
    device->Unlock();
    return shot;
  }

  TKitImage* picture = nullptr;
  TKitImage* decalPicture = nullptr;
  std::unique_ptr<TMechanic> mechanic;
};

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
