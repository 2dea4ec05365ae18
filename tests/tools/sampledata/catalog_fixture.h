/*
 * Sets up a test fixture that loads the game's blit fonts, decal data and the catalog's two
 * pictures, builds the global catalog, and makes a new mechanic with one car of model 1 the
 * current mechanic. TearDown releases all of it and clears the global pointers. Open, Front and
 * FrontPicture read the front buffer under the device's lock.
 */
#pragma once
// The sample data set's catalog over a mechanic whose current car is the
// sample Mustang, with the game's own fonts and decal types.

#include <algorithm>
#include <memory>

#include "Src/Catalog/catalog.h"
#include "Src/Decals/globdecal.h"
#include "Src/blitfont.h"
#include "Src/eventdispatcher.h"
#include "Src/mechanic.h"
#include "Src/pastefuncs.h"
#include "Src/screens.h"
#include "gamedata_fixture.h"

class SampleCatalog : public SampleGameData {
 protected:
  void SetUp() override {
    SampleGameData::SetUp();
    // A fatal failure in the base setup leaves nothing to load over, so the rest is skipped.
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
    // The dispatcher's targets are cleared so the next test starts with none set.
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
    // The shot gets the shared palette's 768 bytes, three for each of 256 entries.
    std::copy(GetSharedPalette(), GetSharedPalette() + 768, shot.Palette());
    TKitImage* front = device->Lock(kFrontBuffer);
    // The front buffer is copied a row at a time into the shot's own rows.
    for (int y = 0; y < 480; ++y) std::copy(front->Row(y), front->Row(y) + 640, shot.Row(y));
    device->Unlock();
    return shot;
  }

  TKitImage* picture = nullptr;
  TKitImage* decalPicture = nullptr;
  std::unique_ptr<TMechanic> mechanic;
};
