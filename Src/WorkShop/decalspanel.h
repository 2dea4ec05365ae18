#pragma once
// The spray can's palette in the camera panel (region 2 only): four brushes
// (Small, Medium, Large and Part), the 27 paint colours, and the Decals
// button that opens the decal picker.

#include "Src/WorkShop/decalpicker.h"
#include "Src/WorkShop/paintbuttons.h"
#include "Src/container.h"
#include "Src/imagebutton.h"
#include "base/ptrarray.h"

class TDecalsPanel : public TPanel {
 public:
  static constexpr int kBrushCount = 4;
  static constexpr int kColourCount = 27;
  static constexpr int kBrushSpacing = 3;
  static constexpr int kColourSpacing = 2;

  TDecalsPanel();
  ~TDecalsPanel() override;

  // Builds the buttons; once, at the camera panel's load.
  void Load();
  // When the spray can is chosen: gives it the first brush and colour the
  // first time, and shows the chosen ones pressed.
  void Enable();
  // When the air ratchet is chosen: every button disabled, the carried decal
  // dropped.
  void Disable();

  // Holding the button over the panel drops a carried decal.
  void OnLeftHeld(TPoint point) override;
  // The tray under the buttons, or the bare workshop while disabled; the
  // buttons then draw themselves.
  void OnRefresh() override;

  TImageButton decalsButton;
  TRect brushArea;
  TRect colourArea;
  TPtrArray<TBrushButton> brushButtons{0, TPtrArray<TBrushButton>::DeleteItem};
  TPtrArray<TColourButton> colourButtons{0, TPtrArray<TColourButton>::DeleteItem};
  TBrushButton* selectedBrush = nullptr;
  TColourButton* selectedColour = nullptr;
  int brushSize;
  TDecalPicker picker;
  // Shared.
  TKitImage* tray = nullptr;
  // Cut from the workshop background; owned.
  TKitImage* bare = nullptr;
};
