#pragma once
// The car actions beside the car view: the condition view, the car back to
// the lot, a job, the car to the auction, the catalog.

#include "Src/container.h"
#include "Src/imagebutton.h"

class TAuto;

class TCarActionsPanel : public TPanel {
 public:
  TCarActionsPanel();
  void Load();
  void UpdateStates();

  TImageButton conditionButton;
  TImageButton carLotButton;
  TImageButton jobsButton;
  TImageButton auctionButton;
  TImageButton catalogButton;
};

// While the Condition button is held: the parts alone, in the colours of
// their condition.
void ShowConditionLook();
// That look on the car's meshes, the view left as it is.
void ApplyConditionLook(TAuto& car);
// The car's own look again.
void ShowNormalLook();
