/*
 * Lays out decal buttons over a pane and fills them page by page from one of two sources. One
 * source is the owned decals, narrowed by OfferedDecals to those with a loaded type; the other is
 * the list of decal types. LayoutGrid or LayoutSpread must run first, since they create the
 * buttons and set columns and rows, which PageSize multiplies. SetDecalList or SetDecalDataList
 * then picks the source, works out lastPage and fills the current page. NextPage and PrevPage move
 * within 0..lastPage, refill, and send a refresh event, to which OnRefresh answers by drawing the
 * background and every button.
 */
#include "Src/Decals/decallist.h"

#include <algorithm>
#include <vector>

#include "Src/Decals/decal.h"
#include "Src/Decals/decaldata.h"
#include "Src/eventdispatcher.h"
#include "Src/pastefuncs.h"

TDecalList::TDecalList() = default;

TDecalList::~TDecalList() {
  // The children are the buttons, which the button list deletes.
  children.Clear();
}

void TDecalList::LayoutGrid(const TRect& area, TButtonCallback click) {
  rect = area;
  const int width = area.Width();
  const int height = area.Height();
  columns = width / kStepX;
  rows = height / kStepY;
  // Example: a 300 x 200 area gives 5 columns and 2 rows. x0 is left + 150 - 140 - 4 = left + 6,
  // so the buttons start at left + 14 and the last one ends at left + 286, 14 pixels from either
  // edge.
  const int x0 = static_cast<int>(static_cast<float>(area.left) + static_cast<float>(width) * 0.5f -
                                  static_cast<float>(columns) * 0.5f * kStepX - 4.0f);
  const int y0 = static_cast<int>(static_cast<float>(area.top) + static_cast<float>(height) * 0.5f -
                                  static_cast<float>(rows) * 0.5f * kStepY - 4.0f);
  int x = x0 + 8;
  int y = y0 + 8;
  for (int i = 0; i < columns * rows; ++i) {
    auto* button = new TDecalButton();
    buttons.SetAt(button, static_cast<unsigned int>(i));
    button->SetRect(TRect(x, y, x + TDecalButton::kWidth, y + TDecalButton::kHeight));
    button->clickCallback = click;
    children.Add(button);
    x += kStepX;
    // With width 300, x - x0 is 232 after four buttons and 288 after five, so the row wraps after
    // the fifth button.
    if (x - x0 >= width - kStepX) {
      x = x0 + 8;
      y += kStepY;
    }
  }
  page = 0;
}

void TDecalList::LayoutSpread(const TRect& left, const TRect& right, TButtonCallback click) {
  LayoutGrid(right, click);
  LayoutGrid(left, click);
  // columns and rows now come from the left grid; doubling rows makes PageSize twice that grid's
  // cell count.
  rows *= 2;
  rect = TRect(std::min(left.left, right.left), std::min(left.top, right.top),
               std::max(left.right, right.right), std::max(left.bottom, right.bottom));
}

int TDecalList::ItemCount() const {
  if (decals) return static_cast<int>(OfferedDecals(*decals).size());
  if (decalTypes) return static_cast<int>(decalTypes->GetCount());
  return 0;
}

void TDecalList::SetDecalDataList(TPtrArray<TDecalData>* types) {
  decalTypes = types;
  decals = nullptr;
  // Example: 23 items at 10 a page give lastPage 2; no items give (0 - 1) / 10, which truncates to
  // 0.
  lastPage = PageSize() > 0 ? (ItemCount() - 1) / PageSize() : 0;
  FillPage();
}

void TDecalList::SetDecalList(TPtrArray<TDecal>* owned) {
  decals = owned;
  decalTypes = nullptr;
  lastPage = PageSize() > 0 ? (ItemCount() - 1) / PageSize() : 0;
  FillPage();
}

void TDecalList::FillPage() {
  const int count = ItemCount();
  const std::vector<TDecal*> offered = decals ? OfferedDecals(*decals) : std::vector<TDecal*>();
  int item = page * PageSize();
  const int shown = std::min(PageSize(), static_cast<int>(buttons.GetCount()));
  for (int i = 0; i < shown; ++i, ++item) {
    TDecalButton* button = buttons[static_cast<unsigned int>(i)];
    if (!button) continue;
    // Cells past the last item are emptied, so they draw nothing and leave the background showing.
    if (item >= count) {
      button->SetDecalData(nullptr);
    } else if (decals) {
      button->SetDecal(offered[static_cast<std::size_t>(item)]);
    } else {
      button->SetDecalData((*decalTypes)[static_cast<unsigned int>(item)]);
    }
  }
}

void TDecalList::SendRefresh() { HandleEvent(TUIEvent(kEventRefresh)); }

bool TDecalList::NextPage() {
  if (page >= lastPage) return false;
  ++page;
  FillPage();
  SendRefresh();
  return true;
}

bool TDecalList::PrevPage() {
  if (page <= 0) return false;
  --page;
  FillPage();
  SendRefresh();
  return true;
}

int TDecalList::GetPageFlags() const {
  int flags = 0;
  // Example with lastPage 2: page 0 gives 1, page 1 gives 3 and page 2 gives 2.
  if (page != 0) flags |= 2;
  if (page != lastPage) flags |= 1;
  return flags;
}

void TDecalList::OnRefresh() {
  TMousePointer& pointer = EventDispatcher.pointer;
  pointer.Hide();
  if (background) PasteBitmapToScreen(kFrontBuffer, rect.TopLeft(), background);
  for (TDecalButton* button : buttons) {
    if (button) button->Draw();
  }
  pointer.Show();
}
