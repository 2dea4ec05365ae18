#pragma once
// A text area: a screen rectangle that keeps the background under it, so
// that the text drawn into it can be replaced.

#include "base/rect.h"
#include "base/tstring.h"

class TBlitFont;
class TKitImage;

class TTextArea {
 public:
  TTextArea(int left, int top, int right, int bottom);
  TTextArea(const TTextArea&) = delete;
  TTextArea& operator=(const TTextArea&) = delete;
  ~TTextArea();

  // Saves the front buffer under the rect.
  void Capture();
  // Pastes the saved background back into the front and then the back
  // buffer. The first call saves it instead, hiding the mouse pointer around
  // the grab unless it is hidden already or pointerHidden says so.
  void Restore(bool pointerHidden);
  // Restore, then the text word-wrapped into the rect, keyed, into both
  // buffers.
  void SetText(TBlitFont* font, const TString& newText, int horizontal, int vertical, bool pointerHidden);
  // As SetText, with the font's own glyph mode.
  void SetTextDefault(TBlitFont* font, const TString& newText, int horizontal, int vertical);
  // As SetTextDefault, with the number's exact text, or a shorter form of
  // it, that fits the area on one line (FitNumber).
  void SetNumberDefault(TBlitFont* font, const TString& exact, double value, const char* prefix,
                        const char* suffix, int horizontal, int vertical);

  TRect rect;
  // Kept for the owner; the area's own operations never touch it.
  TString text;
  TKitImage* background = nullptr;
};
