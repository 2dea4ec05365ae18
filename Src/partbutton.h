#pragma once
// One cell of a part list: a button that shows a part, or a part type, as a
// small turning 3D picture with its name underneath.

#include "Src/button.h"
#include "base/tstring.h"
#include "engine/matrix.h"

class TBlitFont;
class TPart;
class TPartData;
class TPartList;

class TPartButton : public TButton {
 public:
  explicit TPartButton(TPartList* aOwner);
  ~TPartButton() override;

  // Marks the owning list for a redraw.
  void OnRefresh() override;
  // Delivered only while the pointer is over the button: turns the picture
  // about y at 4 rad/s of smoothed frame time.
  void OnFrame(TPoint point) override;

  // Inside a device frame: the part type's mesh in a viewport of the area,
  // lit by one light, in the condition's materials (3: the type's own).
  void DrawThumbnail(TPartData* partData, int condition, const TRect& area);
  // The name centred at the bottom of the area, into the back buffer.
  void DrawCaption(TBlitFont* font, const TString& name, const TRect& area);

  // Parts mode.
  TPart* part = nullptr;
  // Part-type mode.
  TPartData* partData = nullptr;
  // The picture's accumulated turn; kept across fills.
  TMatrix4 rotation;
  TPartList* owner;
  unsigned char highlight = 0;
};
