/*
 * Offers the exits from the workshop. Each button's callback checks the current mechanic before
 * switching screens: no car lot or auction during a job, and no auction once the lot is full.
 * Leaving for sign-in during a job first asks the player and gives up the job. UpdateStates
 * disables the lot and auction buttons while a job runs.
 */
#include "Src/WorkShop/leavepanel.h"

#include "Src/Auction/auction.h"
#include "Src/CarLot/carlot.h"
#include "Src/Job/jobengine.h"
#include "Src/SignIn/signin.h"
#include "Src/mechanic.h"
#include "Src/screens.h"

namespace {

void OnSignInClicked(TButton*) { LeaveForSignIn(); }

void OnCarLotClicked(TButton*) {
  // UpdateStates disables this button during a job, and the callback refuses as well.
  if (CurrentMechanic && CurrentMechanic->currentJob) return;
  CarLot->SetActive();
}

// Buying needs a free place on the lot.
void OnAuctionClicked(TButton*) {
  TMechanic* mechanic = CurrentMechanic;
  if (!mechanic || mechanic->currentJob) return;
  // With the lot full, the mechanic's message is shown instead.
  if (mechanic->CarCount() >= MaxCarLotCars) {
    mechanic->ShowCarLotFullMessage();
    return;
  }
  // selling is cleared before the auction becomes active, so it opens for buying.
  Auction->selling = 0;
  Auction->SetActive();
}

}  // namespace

TLeavePanel::TLeavePanel() {
  rect = TRect(0, 0, 640, 480);
  for (TImageButton* button : {&auctionButton, &carLotButton, &signInButton}) children.Add(button);
}

void TLeavePanel::Load() {
  // All three buttons are cropped at their rects from the same up, down and disabled workshop
  // pictures.
  auctionButton.LoadCropped(TRect(522, 416, 640, 446), "WorkShopUP.tga", "WorkShopDN.tga", "WorkShop.tga");
  carLotButton.LoadCropped(TRect(522, 328, 640, 358), "WorkShopUP.tga", "WorkShopDN.tga", "WorkShop.tga");
  signInButton.LoadCropped(TRect(591, 456, 640, 477), "WorkShopUP.tga", "WorkShopDN.tga", "WorkShop.tga");
  auctionButton.clickCallback = OnAuctionClicked;
  carLotButton.clickCallback = OnCarLotClicked;
  signInButton.clickCallback = OnSignInClicked;
}

void TLeavePanel::UpdateStates() {
  const bool jobRunning = CurrentMechanic && CurrentMechanic->currentJob;
  auctionButton.state = jobRunning ? kButtonDisabled : kButtonUp;
  carLotButton.state = CurrentMechanic && CurrentMechanic->currentJob ? kButtonDisabled : kButtonUp;
  signInButton.state = kButtonUp;
}

void LeaveForSignIn() {
  TMechanic* mechanic = CurrentMechanic;
  // Without a mechanic or a job, the player leaves at once with SetActive(true).
  if (!mechanic || !mechanic->currentJob) {
    SignIn->SetActive(true);
    return;
  }
  // If the player does not confirm, they stay in the workshop.
  if (!mechanic->messageBox.Ask("Job Active", "If you leave now, you'll have to restart this job when you return!",
                                kMessageBoxOk, kMessageBoxCancel))
    return;
  // The job is given up on the way out; the profile on disk is still the one
  // from before the job, so nothing is saved.
  if (JobEngine) JobEngine->EndJob(false, true);
  // After giving up the job, sign-in is activated with false rather than true.
  SignIn->SetActive(false);
}
