/*
 * Keeps the workshop's current region and the four view buttons in step. A press on a button goes
 * through OnViewPressed to SelectView, which stores the region, recomputes every button's state
 * from it and from the running job's legal modes, and then shows the mechanic's car for that
 * region. IsRegionAllowed is the one rule that both SelectView and UpdateStates consult.
 */
#include "Src/WorkShop/viewselect.h"

#include "Src/Job/job.h"
#include "Src/WorkShop/workshop.h"
#include "Src/mechanic.h"
#include "Src/resourcer.h"
#include "Src/screens.h"
#include "Src/vsound.h"

namespace {

const TRect kViewRects[WorkShopViewCount] = {TRect(3, 46, 124, 76), TRect(139, 46, 229, 76),
                                             TRect(244, 46, 315, 76), TRect(330, 46, 504, 76)};

const char* const kViewSounds[WorkShopViewCount] = {"lock\\lock10.wav", "klunk\\klunk14.wav",
                                                    "button\\button3.wav", "klunk\\klunk13.wav"};

const TJob* RunningJob() { return CurrentMechanic ? CurrentMechanic->currentJob : nullptr; }

// Finds the pressed button by its address among the panel's buttons; a button outside the panel
// selects nothing.
void OnViewPressed(TButton* button) {
  for (int view = 0; view < WorkShopViewCount; ++view)
    if (button == &WorkShop->viewSelect.buttons[view]) SelectView(view, true);
}

}  // namespace

TViewSelectPanel::TViewSelectPanel() {
  rect = TRect(2, 44, 508, 92);
  for (TImageButton& button : buttons) children.Add(&button);
}

void TViewSelectPanel::Load() {
  for (int view = 0; view < WorkShopViewCount; ++view) {
    TImageButton& button = buttons[view];
    button.LoadCropped(kViewRects[view], "WorkShopUP.tga", "WorkShopDN.tga", "WorkShop.tga");
    Resourcer.Unref(button.pressSound);
    button.pressSound = Resourcer.LoadSound(kViewSounds[view], true, true);
    button.SetRadioGroup(this, 1, OnViewPressed);
  }
}

void TViewSelectPanel::UpdateStates() {
  for (int view = 0; view < WorkShopViewCount; ++view) {
    int state = view == WorkShop->currentRegion ? kButtonDown : kButtonUp;
    // View 0 is never disabled here, even when the job forbids it; SelectView refuses it instead.
    if (view != 0 && !IsRegionAllowed(view)) state = kButtonDisabled;
    buttons[view].state = state;
  }
}

bool IsRegionAllowed(int region) {
  const TJob* job = RunningJob();
  // With no job, or a region outside the job's legal-mode table, the region counts as allowed.
  return !job || region < 0 || region >= TJob::kLegalModeCount || job->legalModes[region];
}

int FirstAllowedView() {
  for (int view = 0; view < WorkShopViewCount; ++view)
    if (IsRegionAllowed(view)) return view;
  return 0;
}

bool SelectView(int view, bool fromButton) {
  if (view == 0 && !IsRegionAllowed(0)) return false;
  WorkShop->currentRegion = view;
  // The buttons follow the region and the job's rules in an empty workshop
  // too: a job that ended and a mechanic who left take their greyed or lit
  // buttons with them.
  WorkShop->viewSelect.UpdateStates();
  SendRefresh(&WorkShop->viewSelect);
  // The region and the buttons are already updated when there is no car; only the showing of the
  // car is skipped.
  if (!CurrentMechanic || !CurrentMechanic->currentCar) return false;
  CurrentMechanic->ShowCurrentCar();
  WorkShop->repairPanel.RefillPartsBin();
  WorkShop->carView.FitCamera();
  if (view != 0) {
    TVSound* sound = WorkShop->viewSelect.buttons[view].pressSound;
    if (sound && !sound->IsPlaying()) sound->Play();
  }
  if (fromButton) SendRefresh(&WorkShop->cameraPanel);
  return true;
}
