#pragma once
// A button drawn from one picture per state (up, down, disabled).

#include "Src/button.h"
#include "base/ptrarray.h"
#include "platform/kit/kitimage.h"

class TImageButton : public TButton {
 public:
  explicit TImageButton(TButtonCallback clickCallback = nullptr);
  ~TImageButton() override;

  // Pastes the picture of the current state at the rect's top-left corner
  // into both screen buffers.
  void OnRefresh() override;

  // Moves the rect to point with the size of the up picture; without
  // pictures nothing happens.
  void MoveTo(TPoint point);
  // The three pictures as shared bitmaps of the graphics folder; the rect
  // takes the up picture's size at (0, 0). Then the standard press sound.
  void Load(const char* upName, const char* downName, const char* disabledName);
  // Cuts the three pictures out of full-screen pictures at area, which
  // becomes the rect; the full-screen pictures are given back. Then the
  // standard press sound.
  void LoadCropped(const TRect& area, const char* upName, const char* downName, const char* disabledName);
  // Press sound := the shared "button\button10.wav". The button keeps the
  // reference.
  void LoadPressSound();
  void SetImages(TKitImage* up, TKitImage* down, TKitImage* disabled);

  // Index = state. Not owned.
  TPtrArray<TKitImage> images;
  // Pictures this button cut out itself, deleted with it.
  TPtrArray<TKitImage> croppedImages{0, TPtrArray<TKitImage>::DeleteItem};
};

// Pastes a picture into the back and then the front buffer with the mouse
// pointer hidden around it.
void PasteImageToBothBuffers(TKitImage* picture, int x, int y);
