/*
 * Implements a screen rectangle that saves the pixels under it once, so each new text is drawn
 * over a clean background instead of over the old text. The first Restore grabs the front buffer
 * into an owned image. Every later Restore pastes that image back into both buffers before the
 * font draws. Whatever the screen shows at the first draw therefore becomes the area's background
 * for good. The image is deleted with the area.
 */
#include "Src/textarea.h"

#include "Src/blitfont.h"
#include "Src/eventdispatcher.h"
#include "Src/numberfit.h"
#include "Src/pastefuncs.h"
#include "Src/videosys.h"
#include "platform/kit/kitimage.h"

TTextArea::TTextArea(int left, int top, int right, int bottom) : rect(left, top, right, bottom) {}

TTextArea::~TTextArea() { delete background; }

void TTextArea::Capture() {
  // The image is made once, at the rect's size and in the display's pixel format at that moment;
  // later captures reuse it.
  if (!background) background = new TKitImage(rect.Width(), rect.Height(), VideoSystem->GetPixelFormat());
  GrabFromScreen(background, TPoint(0, 0), kFrontBuffer, rect);
}

void TTextArea::Restore(bool pointerHidden) {
  if (background) {
    PasteBitmapToScreen(kFrontBuffer, rect.TopLeft(), background);
    PasteBitmapToScreen(kBackBuffer, rect.TopLeft(), background);
    return;
  }
  // The first use keeps what the screen shows under the area, without the
  // pointer in it.
  TMousePointer& pointer = EventDispatcher.pointer;
  // The pointer is shown again only if this call hid it, so a pointer the caller hid stays hidden.
  const bool hide = !pointerHidden && !pointer.hidden;
  if (hide) pointer.Hide();
  Capture();
  if (hide) pointer.Show();
}

void TTextArea::SetText(TBlitFont* font, const TString& newText, int horizontal, int vertical,
                        bool pointerHidden) {
  Restore(pointerHidden);
  font->DrawText(newText, rect, horizontal, vertical, kGlyphKeyed, kDrawBoth);
}

void TTextArea::SetTextDefault(TBlitFont* font, const TString& newText, int horizontal, int vertical) {
  Restore(false);
  font->DrawText(newText, rect, horizontal, vertical, kGlyphFontDefault, kDrawBoth);
}

void TTextArea::SetNumberDefault(TBlitFont* font, const TString& exact, double value, const char* prefix,
                                 const char* suffix, int horizontal, int vertical) {
  // The area draws with the font FitNumber returns, which may not be the one passed in.
  const TFittedText fitted = FitNumber(font, exact, value, prefix, suffix, rect.Width());
  SetTextDefault(fitted.font, fitted.text, horizontal, vertical);
}
