/*
 * Drives the car actions panel and the condition look. The constructor lists the five buttons as
 * children once. Load gives them pictures, sounds and callbacks. UpdateStates enables each button
 * from whether the mechanic has a car, a running job or a catalog. Holding the condition button
 * paints every part in its condition's highlight material and hides the non-part meshes. Releasing
 * it restores the car's materials, and both refit the workshop camera to what stays visible.
 */
#include "Src/WorkShop/caractions.h"

#include "Src/CarLot/carlot.h"
#include "Src/Catalog/catalog.h"
#include "Src/Auction/auction.h"
#include "Src/Job/jobengine.h"
#include "Src/WorkShop/viewselect.h"
#include "Src/WorkShop/workshop.h"
#include "Src/auto.h"
#include "Src/autodata.h"
#include "Src/condmaterial.h"
#include "Src/mechanic.h"
#include "Src/part.h"
#include "Src/partdata.h"
#include "Src/resourcer.h"
#include "Src/screens.h"
#include "engine/mesh.h"
#include "engine/meshnode.h"

namespace {

TAuto* CurrentCar() { return CurrentMechanic ? CurrentMechanic->currentCar : nullptr; }

void OnConditionPressed(TButton*) { ShowConditionLook(); }
void OnConditionReleased(TButton*) { ShowNormalLook(); }

// A running job has its own tab; the developer car start has no jobs.
void OnJobs(TButton*) {
  if (JobEngine && CurrentMechanic && !CurrentMechanic->currentJob) JobEngine->OfferJob();
}
// Disabled with no mechanic, for the mechanic with FirstDeveloperMechanicId, or while a job runs;
// OnJobs repeats all of these guards except the developer check.
int JobsButtonState() {
  const TMechanic* mechanic = CurrentMechanic;
  if (!mechanic || mechanic->id == FirstDeveloperMechanicId || mechanic->currentJob) return kButtonDisabled;
  return kButtonUp;
}

void OnCatalog(TButton*) { Catalog->SetActive(); }

// The car stays the mechanic's and goes back to its place on the lot.
void OnCarLot(TButton*) {
  if (!CurrentCar()) return;
  CurrentMechanic->currentCar = nullptr;
  CarLot->SetActive();
}

// Once the car is on the block, only bidding for it brings it back.
void OnAuction(TButton*) {
  if (!CurrentCar()) return;
  if (!CurrentMechanic->messageBox.Ask("Auction Car",
                                       "You are about to auction your car. Once it's on the block, the only way "
                                       "to get it back is to bid on it. Do you want to continue?",
                                       kMessageBoxOk, kMessageBoxCancel))
    return;
  // Reached only when Ask returns true; selling is set before SetActive, so the auction screen
  // becomes active with it already set.
  Auction->selling = 1;
  Auction->SetActive();
}

void ReplaceSound(TVSound*& slot, const char* name) {
  // A null slot has no reference to release; either way the slot ends up holding the newly loaded
  // sound.
  if (slot) Resourcer.Unref(slot);
  slot = Resourcer.LoadSound(name, true, true);
}

}  // namespace

TCarActionsPanel::TCarActionsPanel() {
  rect = TRect(518, 99, 638, 316);
  for (TImageButton* button : {&conditionButton, &carLotButton, &jobsButton, &auctionButton, &catalogButton})
    children.Add(button);
}

void TCarActionsPanel::Load() {
  conditionButton.LoadCropped(TRect(522, 103, 640, 133), "WorkShopUP.tga", "WorkShopDN.tga", "WorkShop.tga");
  carLotButton.LoadCropped(TRect(522, 147, 640, 177), "WorkShopUP.tga", "WorkShopDN.tga", "WorkShop.tga");
  jobsButton.LoadCropped(TRect(522, 191, 640, 221), "WorkShopUP.tga", "WorkShopDN.tga", "WorkShop.tga");
  auctionButton.LoadCropped(TRect(522, 235, 640, 265), "WorkShopUP.tga", "WorkShopDN.tga", "WorkShop.tga");
  catalogButton.LoadCropped(TRect(522, 279, 640, 309), "WorkShopUP.tga", "WorkShopDN.tga", "WorkShop.tga");
  ReplaceSound(conditionButton.pressSound, "misc\\condition1.wav");
  ReplaceSound(conditionButton.releaseSound, "misc\\condition2.wav");
  conditionButton.pressCallback = OnConditionPressed;
  conditionButton.releaseCallback = OnConditionReleased;
  carLotButton.clickCallback = OnCarLot;
  jobsButton.clickCallback = OnJobs;
  auctionButton.clickCallback = OnAuction;
  ReplaceSound(catalogButton.clickSound, "catalog\\catalog13.wav");
  catalogButton.clickCallback = OnCatalog;
}

void TCarActionsPanel::UpdateStates() {
  const bool hasCar = CurrentCar() != nullptr;
  conditionButton.state = hasCar ? kButtonUp : kButtonDisabled;
  // Lot and auction need a car and no running job; the catalog needs a car and an existing
  // Catalog.
  carLotButton.state = hasCar && !(CurrentMechanic && CurrentMechanic->currentJob) ? kButtonUp : kButtonDisabled;
  jobsButton.state = JobsButtonState();
  const bool jobRunning = CurrentMechanic && CurrentMechanic->currentJob;
  auctionButton.state = hasCar && !jobRunning ? kButtonUp : kButtonDisabled;
  catalogButton.state = hasCar && Catalog ? kButtonUp : kButtonDisabled;
}

void ApplyConditionLook(TAuto& car) {
  for (TPart* part : car.parts) {
    // Parts missing their data or mesh node are left untouched.
    if (!part || !part->partData || !part->meshNode) continue;
    if (!IsRegionAllowed(part->partData->region)) {
      part->meshNode->Hide();
      continue;
    }
    if (!part->meshNode->mesh) continue;
    // One highlight material per condition value; every polygon of the part's mesh points at it,
    // which is why ShowNormalLook reapplies each part's own materials.
    TMaterial* highlight = &GetConditionMaterial(part->condition)->highlightMaterial;
    TMesh& mesh = *part->meshNode->mesh;
    for (int i = 0; i < mesh.polygonCount; ++i) mesh.polygons[i].material = highlight;
  }
  for (TMeshNode* node : car.model->mainMeshes) {
    const char* name = node ? node->name.GetText() : nullptr;
    // name[0] is tested first so name[1] is never read past the end of an empty name; main meshes
    // whose second character is '0' are hidden.
    if (name && name[0] && name[1] == '0') node->Hide();
  }
  // Every spec mesh is hidden too, leaving the parts alone in the view.
  for (TMeshNode* node : car.model->specMeshes)
    if (node) node->Hide();
}

void ShowConditionLook() {
  TAuto* car = CurrentCar();
  if (!car) return;
  ApplyConditionLook(*car);
  // The camera refits to the meshes left visible.
  WorkShop->carView.FitCamera();
  WorkShop->carView.SetDirty(true);
}

void ShowNormalLook() {
  TAuto* car = CurrentCar();
  if (!car) return;
  for (TPart* part : car->parts)
    if (part) part->ApplyMaterials(*car);
  car->ShowForWorkshop();
  WorkShop->carView.FitCamera();
  WorkShop->carView.SetDirty(true);
}
