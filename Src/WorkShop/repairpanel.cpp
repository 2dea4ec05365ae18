#include "Src/WorkShop/repairpanel.h"

#include "Src/WorkShop/workshop.h"
#include "Src/mechanic.h"
#include "Src/part.h"
#include "Src/partdata.h"
#include "Src/partsbank.h"
#include "Src/resourcer.h"
#include "Src/screens.h"
#include "Src/vsound.h"

namespace {

void TurnPage(bool forward) {
  TRepairPanel& panel = WorkShop->repairPanel;
  const bool turned = forward ? panel.partsBin.NextPage() : panel.partsBin.PrevPage();
  if (turned && panel.pageSound) panel.pageSound->Play();
}

void OnPageUp(TButton*) { TurnPage(false); }
void OnPageDown(TButton*) { TurnPage(true); }

}  // namespace

TRepairPanel::TRepairPanel() {
  rect = TRect(2, 368, 513, 484);
  partsBin.Layout(TRect(5, 370, 385, 475), 4, 2, 2, nullptr, nullptr);
  partsBin.ShowPageNumber(TRect(390, 413, 410, 433));
  children.Add(&partsBin);
  children.Add(&pageUpButton);
  children.Add(&pageDownButton);
}

TRepairPanel::~TRepairPanel() { delete pageSound; }

void TRepairPanel::Load() {
  pageUpButton.LoadCropped(TRect(389, 370, 411, 403), "WorkShopUP.tga", "WorkShopDN.tga", "WorkShop.tga");
  pageDownButton.LoadCropped(TRect(389, 442, 411, 475), "WorkShopUP.tga", "WorkShopDN.tga", "WorkShop.tga");
  pageUpButton.pressCallback = OnPageUp;
  pageDownButton.pressCallback = OnPageDown;
  pageSound = Resourcer.LoadSound("rattle\\rattle1.wav", true, false);
}

void TRepairPanel::RefillPartsBin() {
  partsBin.Clear();
  const TPartsBank* bank = CurrentMechanic ? CurrentMechanic->currentPartsBank : nullptr;
  const int region = WorkShop->currentRegion;
  if (bank)
    for (TPart* part : bank->binParts)
      if (part && part->partData && (region == 0 || part->partData->region == region)) partsBin.AddPart(part);
  partsBin.Refill();
}

void TRepairPanel::DrawPartsBin() { partsBin.Draw(); }

void TRepairPanel::OnRefresh() { SetDirty(true); }
