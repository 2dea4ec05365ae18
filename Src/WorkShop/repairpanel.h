#pragma once
// The strip below the car view: the parts bin with its page buttons, and the
// repair and scrap squares painted on the background. A part dragged out of
// the bin goes onto the car, into repair or to the junkyard by where it is
// dropped.

#include "Src/button.h"
#include "Src/container.h"
#include "Src/imagebutton.h"
#include "Src/partlist.h"

class TPartButton;
class TVSound;

class TRepairPanel : public TPanel {
 public:
  TRepairPanel();
  ~TRepairPanel() override;
  // The page buttons' pictures and the page sound.
  void Load();
  void RefillPartsBin();
  // Inside the device frame: the bin's thumbnails.
  void DrawPartsBin();
  // The bin marks the buttons of the part type, for the air ratchet's hover.
  void HighlightPartType(int partTypeId);
  void ClearHighlights();
  // The bin's press handler: the part follows the pointer and lands where
  // the button is released.
  void OnPartDropped(TPartButton* button);
  void OnRefresh() override;

  TPartList partsBin;
  TImageButton pageUpButton;
  TImageButton pageDownButton;
  TButton repairSquareButton;
  TButton scrapSquareButton;
  TRect repairSquare{414, 371, 505, 421};
  TRect scrapSquare{414, 425, 505, 475};
  // Private, owned; null is silent.
  TVSound* pageSound = nullptr;
};
