#pragma once
// The catalog's page tabs: one radio button for each region's parts page on
// the right edge of the book, and one for the decals on its left edge.

#include "Src/container.h"
#include "Src/imagebutton.h"

class TCatalogTabs : public TPanel {
 public:
  static constexpr int kTabCount = 4;

  TCatalogTabs();

  // The tabs' pictures and their shared press sound.
  void Load();
  // Each tab down when it shows the page, else up.
  void ShowPage(int page);
  // The page a tab leads to; 0 for anything else.
  int PageOf(const TButton* button) const;

  TImageButton tabs[kTabCount];
};
