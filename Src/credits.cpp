/*
 * Builds the credits panel. Load fixes the full-screen rect, takes the background again and
 * rebuilds the child list around the back button. SetActive plays the music and shows the screen.
 * The back button and Escape both lead to the sign-in screen.
 */
#include "Src/credits.h"

#include "Src/SignIn/signin.h"
#include "Src/jukebox.h"
#include "Src/resourcer.h"
#include "Src/screens.h"
#include "platform/keyboard.h"
#include "platform/scancodes.h"

namespace {

const TRect BackButtonArea(483, 445, 628, 475);
constexpr int CreditsTrack = 2;

void OnBack(TButton*) { Credits->GoBack(); }

}  // namespace

TCredits::TCredits() : backButton(OnBack) {}

TCredits::~TCredits() { Resourcer.Unref(background); }

void TCredits::Load() {
  rect = TRect(0, 0, 640, 480);
  // Giving the old background back first keeps the reference counts true when Load runs again.
  Resourcer.Unref(background);
  background = Resourcer.LoadBitmap("CreditsUP.tga", true);
  backButton.LoadCropped(BackButtonArea, "CreditsUP.tga", "CreditsDN.tga", "CreditsDN.tga");
  // Clearing first keeps a second Load from adding the button twice.
  children.Clear();
  children.Add(&backButton);
}

void TCredits::SetActive() {
  if (JukeBox) JukeBox->PlayTrack(CreditsTrack);
  ShowScreen(this, background, false);
  SendRefresh(this);
}

void TCredits::OnRefresh() {
  if (plat::IsKeyDown(plat::ScanEscape)) GoBack();
}

void TCredits::GoBack() { SignIn->SetActive(true); }
