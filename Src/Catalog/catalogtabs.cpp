/*
 * Keeps the catalog's four page tabs in one radio group. kTabPlaces gives each tab, by its index
 * in tabs, its place on the book and the page it opens. A press sets the catalog's page through
 * PageOf, then refills and refreshes; ShowPage sets each tab's state straight from the page.
 */
#include "Src/Catalog/catalogtabs.h"

#include "Src/Catalog/catalog.h"
#include "Src/resourcer.h"
#include "Src/screens.h"

namespace {

constexpr int kRadioGroup = 2;

struct TTabPlace {
  TRect rect;
  int page;
};

const TTabPlace kTabPlaces[TCatalogTabs::kTabCount] = {
    {TRect(575, 121, 624, 230), 1},
    {TRect(580, 239, 628, 314), 2},
    {TRect(584, 322, 634, 425), 3},
    {TRect(14, 122, 64, 232), TCatalog::kDecalPage},
};

void OnTabPressed(TButton* button) {
  Catalog->page = Catalog->tabs.PageOf(button);
  Catalog->Fill();
  SendRefresh(&Catalog->tabs);
}

}  // namespace

TCatalogTabs::TCatalogTabs() {
  rect = TRect(14, 121, 634, 425);
  for (TImageButton& tab : tabs) {
    tab.SetRadioGroup(this, kRadioGroup, OnTabPressed);
    children.Add(&tab);
  }
}

void TCatalogTabs::Load() {
  for (int i = 0; i < kTabCount; ++i) {
    TImageButton& tab = tabs[i];
    tab.LoadCropped(kTabPlaces[i].rect, "CatalogUP.tga", "CatalogDN.tga", "Catalog.tga");
    Resourcer.Unref(tab.pressSound);
    // Each tab's loaded press sound is swapped for the page-turn sound.
    tab.pressSound = Resourcer.LoadSound("catalog\\catalog9.wav", true, true);
  }
}

void TCatalogTabs::ShowPage(int page) {
  for (int i = 0; i < kTabCount; ++i) tabs[i].state = kTabPlaces[i].page == page ? kButtonDown : kButtonUp;
}

int TCatalogTabs::PageOf(const TButton* button) const {
  for (int i = 0; i < kTabCount; ++i)
    if (button == &tabs[i]) return kTabPlaces[i].page;
  return 0;
}
