/*
 * Lays out and runs the strip under the car view: the constructor places the parts bin, its page
 * buttons and the buttons over the painted repair and scrap squares, and Load adds the page
 * pictures, their callbacks and the page sound. A press on a bin button reaches OnPartDropped,
 * which drags the part until release and, by where it lands, fastens it on the car, offers a
 * repair or offers a scrap. Repair and scrap ask the current mechanic through a message box, and
 * refill the bin afterwards so it lists the bank's parts as they now stand.
 */
#include "Src/WorkShop/repairpanel.h"

#include "Src/WorkShop/viewselect.h"
#include "Src/WorkShop/workshop.h"
#include "Src/eventdispatcher.h"
#include "Src/mechanic.h"
#include "Src/messagebox.h"
#include "Src/part.h"
#include "Src/partbutton.h"
#include "Src/partdata.h"
#include "Src/partsbank.h"
#include "Src/resourcer.h"
#include "Src/screens.h"
#include "Src/vsound.h"

namespace {

// The rattle plays only when the bin reports a turn, so pressing past the first or last page stays
// silent.
void TurnPage(bool forward) {
  TRepairPanel& panel = WorkShop->repairPanel;
  const bool turned = forward ? panel.partsBin.NextPage() : panel.partsBin.PrevPage();
  if (turned && panel.pageSound) panel.pageSound->Play();
}

void OnPageUp(TButton*) { TurnPage(false); }
void OnPageDown(TButton*) { TurnPage(true); }

void OnRepairSquareClicked(TButton*) {
  if (!CurrentMechanic) return;
  CurrentMechanic->messageBox.Message(
      "Repair Square", "Drag parts from the Parts Bin onto the Repair Square to repair them.", kMessageBoxOk);
}

void OnScrapSquareClicked(TButton*) {
  if (!CurrentMechanic) return;
  CurrentMechanic->messageBox.Message(
      "Scrap Square", "Drag parts from the Parts Bin onto the Scrap Square to scrap them.", kMessageBoxOk);
}

void OnPartPressed(TButton* button) {
  WorkShop->repairPanel.OnPartDropped(static_cast<TPartButton*>(button));
}

// Two decimals and at least four characters: 12.5 becomes "12.50".
TString Dollars(float amount) {
  TString text;
  text.Format("%4.2f", double(amount));
  return text;
}

// Perfect and broken parts end with a notice. Any other condition states the price and goes on
// only if the mechanic accepts.
void OfferRepair(TPart* part) {
  TMechanic& mechanic = *CurrentMechanic;
  if (part->condition == kConditionPerfect) {
    mechanic.messageBox.Message("Repair Part", "That part's in perfect condition!", kMessageBoxOk);
    return;
  }
  if (part->condition == kConditionBroken) {
    mechanic.messageBox.Message(
        "Repair Part",
        "That part's too messed up to repair. The best you can do is scrap it and get a "
        "few bucks from the Junkyard.",
        kMessageBoxOk);
    return;
  }
  const float cost = part->GetRepairCost();
  const TString question = TString("It will cost $") + Dollars(cost) + " to fix up this " +
                           part->partData->name + ". Do you want to repair it?";
  if (!mechanic.messageBox.Ask("Repair Part", question, kMessageBoxOk, kMessageBoxCancel)) return;
  // When Spend refuses, the part stays as it was and the bin is not refilled.
  if (!mechanic.Spend(int(cost), false)) return;
  mechanic.RepairPart(part);
  WorkShop->repairPanel.RefillPartsBin();
}

void OfferScrap(TPart* part) {
  TMechanic& mechanic = *CurrentMechanic;
  const TString question = TString("The JunkYard will pay $") + Dollars(part->GetScrapValue()) +
                           " for this " + part->partData->name + ". Do you want to scrap it?";
  if (!mechanic.messageBox.Ask("Scrap Part", question, kMessageBoxOk, kMessageBoxCancel)) return;
  mechanic.ScrapPart(part);
  WorkShop->repairPanel.RefillPartsBin();
}

// The view of the part's region is selected first when another region is shown; if that fails,
// nothing happens.
void FastenOnCar(TPart* part) {
  const int region = part->partData->region;
  if (region != WorkShop->currentRegion && !SelectView(region, true)) return;
  // The ratchet is chosen through its own button, pressed as if clicked just inside its top-left
  // corner, so the camera panel's handling of that choice runs before the attach starts.
  if (!WorkShop->IsToolCurrent(kToolAirRatchet)) {
    TImageButton& button = WorkShop->cameraPanel.ratchetButton;
    button.OnLeftDown(TPoint(button.rect.left + 2, button.rect.top + 2));
  }
  WorkShop->airRatchet.StartAttach(part);
}

}  // namespace

TRepairPanel::TRepairPanel()
    : repairSquareButton(OnRepairSquareClicked), scrapSquareButton(OnScrapSquareClicked) {
  rect = TRect(2, 368, 513, 484);
  partsBin.Layout(TRect(5, 370, 385, 475), 4, 2, 2, nullptr, OnPartPressed);
  partsBin.ShowPageNumber(TRect(390, 413, 410, 433));
  // These buttons cover the painted squares, so a plain click on a square explains what dropping
  // there does.
  repairSquareButton.rect = repairSquare;
  scrapSquareButton.rect = scrapSquare;
  children.Add(&partsBin);
  children.Add(&pageUpButton);
  children.Add(&pageDownButton);
  children.Add(&scrapSquareButton);
  children.Add(&repairSquareButton);
}

TRepairPanel::~TRepairPanel() { delete pageSound; }

void TRepairPanel::Load() {
  pageUpButton.LoadCropped(TRect(389, 370, 411, 403), "WorkShopUP.tga", "WorkShopDN.tga", "WorkShop.tga");
  pageDownButton.LoadCropped(TRect(389, 442, 411, 475), "WorkShopUP.tga", "WorkShopDN.tga", "WorkShop.tga");
  // The callbacks are set here, so the page buttons do nothing until Load has run.
  pageUpButton.pressCallback = OnPageUp;
  pageDownButton.pressCallback = OnPageDown;
  pageSound = Resourcer.LoadSound("rattle\\rattle1.wav", true, false);
}

void TRepairPanel::RefillPartsBin() {
  // The bin is cleared first so parts that have left the bank disappear. Region 0 lists every
  // region's parts, and a part with no data is never listed.
  partsBin.Clear();
  const TPartsBank* bank = CurrentMechanic ? CurrentMechanic->currentPartsBank : nullptr;
  const int region = WorkShop->currentRegion;
  if (bank)
    for (TPart* part : bank->binParts)
      if (part && part->partData && (region == 0 || part->partData->region == region)) partsBin.AddPart(part);
  partsBin.Refill();
}

void TRepairPanel::DrawPartsBin() { partsBin.Draw(); }

// The bin draws only when dirty: a changed mark must be drawn.
void TRepairPanel::HighlightPartType(int partTypeId) {
  partsBin.HighlightPartType(partTypeId);
  partsBin.SetDirty(true);
}

void TRepairPanel::ClearHighlights() {
  partsBin.ClearHighlights();
  partsBin.SetDirty(true);
}

// A null button, part, part data or mechanic does nothing. The car view is tested before the
// squares, so a release where both hold goes onto the car; a release anywhere else does nothing.
void TRepairPanel::OnPartDropped(TPartButton* button) {
  TPart* part = button ? button->part : nullptr;
  if (!part || !part->partData || !CurrentMechanic) return;
  TRect area = button->rect;
  area.Inflate(1);
  const TPoint released = DragScreenArea(area, false);
  // The drag took the release: the button is let go here.
  button->captured = false;
  button->SetState(kButtonUp);
  if (WorkShop->carView.rect.Contains(released)) {
    FastenOnCar(part);
  } else if (repairSquare.Contains(released)) {
    OfferRepair(part);
  } else if (scrapSquare.Contains(released)) {
    OfferScrap(part);
  }
}

// A refresh only marks the panel dirty, so it is redrawn on the next draw.
void TRepairPanel::OnRefresh() { SetDirty(true); }
