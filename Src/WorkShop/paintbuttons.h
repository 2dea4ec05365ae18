#pragma once
// The spray can's palette buttons: a brush, shown as its own picture, and a
// paint colour, shown as a swatch. Pressed, each shows a frame.

#include "Src/imagebutton.h"
#include "engine/vector.h"

class TBrushButton : public TImageButton {
 public:
  // Up: the picture resized to the rect's width, square; down: the same in
  // a yellow frame; disabled: the workshop background under the rect. The
  // picture itself becomes 24-bit, as the spray can reads it.
  void Setup(const TRect& area, TKitImage* picture, int size);

  // Shared; 24-bit after Setup.
  TKitImage* brush = nullptr;
  int size = 0;
  bool part = false;
};

class TColourButton : public TImageButton {
 public:
  // Up: the rect filled with the colour; down: the same in a white frame;
  // disabled: the workshop background under the rect.
  void Setup(const TRect& area, const TVector3& paint);

  TVector3 colour{0.0f, 0.0f, 0.0f};
};

// Paints a frame `thickness` pixels wide around the edge of a picture in the
// display format.
void PaintFrame(TKitImage* picture, const TVector3& colour, int thickness);
