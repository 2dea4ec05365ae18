#pragma once
// A grid of decal buttons that pages through the decal types for sale, or
// through the decals the mechanic owns, one page at a time.

#include "Src/Decals/decalbutton.h"
#include "Src/container.h"
#include "base/ptrarray.h"

class TDecal;
class TDecalData;
class TKitImage;

class TDecalList : public TPanel {
 public:
  // The grid step: a button plus an 8-pixel gap.
  static constexpr int kStepX = 56;
  static constexpr int kStepY = 80;

  TDecalList();
  ~TDecalList() override;

  // As many buttons as fit in area, centred; page 0.
  void LayoutGrid(const TRect& area, TButtonCallback click);
  // Two grids paged as one spread, the left grid's buttons first.
  void LayoutSpread(const TRect& left, const TRect& right, TButtonCallback click);

  // Shows the types (the owned list is dropped) and fills the current page.
  void SetDecalDataList(TPtrArray<TDecalData>* types);
  // Shows the owned decals (the type list is dropped) and fills the page.
  void SetDecalList(TPtrArray<TDecal>* decals);
  bool NextPage();
  bool PrevPage();
  // Bit 1: a previous page exists; bit 0: a next page exists.
  int GetPageFlags() const;
  void FillPage();

  // The background at the pane's corner, then every button.
  void OnRefresh() override;

  // Not owned; null draws no background.
  TKitImage* background = nullptr;
  TPtrArray<TDecal>* decals = nullptr;
  TPtrArray<TDecalData>* decalTypes = nullptr;
  TPtrArray<TDecalButton> buttons{0, TPtrArray<TDecalButton>::DeleteItem, 16};
  int columns = 0;
  int rows = 0;
  int page = 0;
  int lastPage = 0;

 private:
  int PageSize() const { return columns * rows; }
  int ItemCount() const;
  void SendRefresh();
};
