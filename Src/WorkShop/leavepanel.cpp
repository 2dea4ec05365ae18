#include "Src/WorkShop/leavepanel.h"

#include "Src/SignIn/signin.h"
#include "Src/mechanic.h"
#include "Src/screens.h"

namespace {

void OnSignInClicked(TButton*) { LeaveForSignIn(); }

}  // namespace

TLeavePanel::TLeavePanel() {
  rect = TRect(0, 0, 640, 480);
  for (TImageButton* button : {&auctionButton, &carLotButton, &signInButton}) children.Add(button);
}

void TLeavePanel::Load() {
  auctionButton.LoadCropped(TRect(522, 416, 640, 446), "WorkShopUP.tga", "WorkShopDN.tga", "WorkShop.tga");
  carLotButton.LoadCropped(TRect(522, 328, 640, 358), "WorkShopUP.tga", "WorkShopDN.tga", "WorkShop.tga");
  signInButton.LoadCropped(TRect(591, 456, 640, 477), "WorkShopUP.tga", "WorkShopDN.tga", "WorkShop.tga");
  signInButton.clickCallback = OnSignInClicked;
}

// The auction and the car lot are screens this workshop does not lead to
// yet, and a job can only be given up through the job engine: until they
// exist their buttons, and the sign-in button during a job, stay disabled.
void TLeavePanel::UpdateStates() {
  auctionButton.state = kButtonDisabled;
  carLotButton.state = kButtonDisabled;
  const bool jobRunning = CurrentMechanic && CurrentMechanic->currentJob;
  signInButton.state = jobRunning ? kButtonDisabled : kButtonUp;
}

void LeaveForSignIn() {
  if (CurrentMechanic && CurrentMechanic->currentJob) return;
  SignIn->SetActive(true);
}
