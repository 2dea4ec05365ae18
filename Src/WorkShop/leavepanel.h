#pragma once
// The ways out of the workshop: the auction (buying), the car lot and the
// sign-in screen. Its rect is the whole screen, so it sees every click.

#include "Src/container.h"
#include "Src/imagebutton.h"

class TLeavePanel : public TPanel {
 public:
  TLeavePanel();
  void Load();
  void UpdateStates();

  TImageButton auctionButton;
  TImageButton carLotButton;
  TImageButton signInButton;
};

// The sign-in button: leaves at once, or during a job after the player
// agreed to give the job up.
void LeaveForSignIn();
