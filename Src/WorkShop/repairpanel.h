#pragma once
// The strip below the car view: the parts bin with its page buttons. The
// bin shows the parts of the car's model that are off the car, for the
// workshop's region.

#include "Src/container.h"
#include "Src/imagebutton.h"
#include "Src/partlist.h"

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
  void OnRefresh() override;

  TPartList partsBin;
  TImageButton pageUpButton;
  TImageButton pageDownButton;
  // Private, owned; null is silent.
  TVSound* pageSound = nullptr;
};
