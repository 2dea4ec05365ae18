#pragma once
// The decal picker, opened by the decals panel's Decals button over the car
// view: the mechanic's decals page by page with their copies left, a
// preview of the chosen one that can be mirrored, flipped, turned and
// recoloured, and OK, which hands the picture to the spray can to stamp.

#include "Src/Decals/decalimage.h"
#include "Src/Decals/decallist.h"
#include "Src/dialogbox.h"
#include "Src/imagebutton.h"

class TDecal;

class TDecalPicker : public TDialogBox {
 public:
  // Relative to the dialog's top-left corner.
  static const TRect kGridArea;
  static const TRect kPreviewArea;

  TDecalPicker();
  ~TDecalPicker() override;

  // Pictures and layout; once, with the decals panel.
  void Load();
  // Shows the current mechanic's decals from the first page, the first one
  // chosen.
  void Open();
  void Choose(TDecal* decal);
  void NextPage();
  void PrevPage();
  // Cycles the chosen decal through the paint colours.
  void Recolour();
  // Hands the chosen decal to the spray can and closes.
  void Accept();
  // Enables the buttons that can act and redraws them.
  void UpdateButtons();
  // The dialog's own refresh: the preview.
  void OnRefresh() override;
  void DrawPreview();
  // The grid again, with a frame around the chosen decal's cell.
  void DrawGrid();

  TDecalList grid;
  TImageButton prevButton;
  TImageButton nextButton;
  TImageButton mirrorButton;
  TImageButton flipButton;
  TImageButton turnLeftButton;
  TImageButton turnRightButton;
  TImageButton recolourButton;
  TImageButton okButton;
  TImageButton cancelButton;
  // The chosen decal's working picture; the spray can carries it.
  TDecalImage image;
  // Index into the paint colours of the last recolour; -1 for none.
  int colourIndex = -1;
  // Cut from the background; owned.
  TKitImage* gridBackground = nullptr;
  TKitImage* previewBackground = nullptr;
  TTextArea hintArea{0, 0, 0, 0};
};
