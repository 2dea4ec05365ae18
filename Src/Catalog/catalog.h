#pragma once
// The catalog: the screen where the mechanic buys new parts for the car in
// the workshop and decals. Pages 1 to 3 list the part types of the car's
// model for that region as turning 3D thumbnails; the decal page shows
// every decal type.

#include <memory>

#include "Src/Catalog/catalogtabs.h"
#include "Src/Decals/decallist.h"
#include "Src/container.h"
#include "Src/imagebutton.h"
#include "Src/partlist.h"

class TKitImage;

class TCatalog : public TPanel {
 public:
  static constexpr int kDecalPage = 666;

  TCatalog();
  // Gives the shared pictures and sounds back.
  ~TCatalog() override;

  // One-time set-up: the pictures, the sounds and both grids.
  void Load();
  // Saves the profile, shows the screen and opens the page that fits the
  // workshop's current tool.
  void SetActive();
  // Shows the current page: the tabs, and the grid filled from the car's
  // model or the decal types.
  void Fill();
  // The background and the mechanic's name and cash, then the refresh
  // event. The decal grid draws into the front buffer alone, so the back
  // buffer needs the background only for the part grid.
  void Repaint(bool backBufferToo);
  // Each page button up when there is a page its way, else disabled.
  void UpdatePageButtons();
  void NextPage();
  void PrevPage();
  // Draws the part grid while it is dirty, once into each buffer.
  void OnRefresh() override;

  // Each asks, and buys on the first button.
  void BuyPart(TPartButton* button);
  void BuyDecals(TDecalButton* button);

  // 1, 2, 3 or kDecalPage.
  int page = 1;
  // The page of the last fill.
  int previousPage = 1;
  // Shared "Catalog.tga".
  TKitImage* background = nullptr;
  TImageButton backButton;
  TImageButton nextButton;
  TImageButton prevButton;
  TCatalogTabs tabs;
  TPartList partList;
  TDecalList decalList;
  // The decal pages cut out of "CatalogDC.tga"; the grid draws it.
  std::unique_ptr<TKitImage> decalBackground;
};
