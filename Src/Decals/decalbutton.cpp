/*
 * Shows one decal grid cell. SetRect places the button and moves its label strip with it.
 * SetDecalData or SetDecal choose what the cell shows and rebuild a 48 x 48 thumbnail in the
 * display's pixel format. Draw paints the name, the thumbnail and the copy count into the front
 * buffer.
 */
#include "Src/Decals/decalbutton.h"

#include "Src/Decals/decal.h"
#include "Src/Decals/decaldata.h"
#include "Src/blitfont.h"
#include "Src/numberfit.h"
#include "Src/pastefuncs.h"
#include "Src/textarea.h"
#include "Src/videosys.h"
#include "platform/kit/kitimage.h"

TDecalButton::TDecalButton() : labelArea(std::make_unique<TTextArea>(0, kThumbSize, kWidth, kHeight)) {}

TDecalButton::~TDecalButton() = default;

void TDecalButton::SetRect(const TRect& newRect) {
  rect = newRect;
  // Example: a button at (100, 200) gets a label spanning 96..152 across and 248..272 down, which
  // is 56 pixels wide for a 48-pixel button.
  labelArea->rect = TRect(rect.left - kLabelOverhang, rect.top + kThumbSize,
                          rect.left + kWidth + kLabelOverhang, rect.top + kHeight);
}

void TDecalButton::SetDecalData(TDecalData* newDecalData) {
  decalData = newDecalData;
  decal = nullptr;
  thumbnail.reset();
  // A missing type or picture, a picture that is not OK, or a failed Resize or Convert leaves no
  // thumbnail, but the type's name is still drawn.
  if (!decalData || !decalData->image || !decalData->image->IsOk()) return;
  auto picture = std::make_unique<TKitImage>(*decalData->image);
  if (!picture->Resize(kThumbSize, kThumbSize) || !picture->Convert(VideoSystem->GetPixelFormat())) return;
  thumbnail = std::move(picture);
}

void TDecalButton::SetDecal(TDecal* newDecal) {
  // SetDecalData clears decal, so decal can only be set after that call.
  SetDecalData(newDecal ? newDecal->type : nullptr);
  decal = newDecal;
}

void TDecalButton::Draw() {
  // A cell emptied by SetDecalData(nullptr) draws nothing, not even its label.
  if (!decal && !decalData) return;
  labelArea->SetText(TinyWhiteFont, decalData ? decalData->name : TString(), kAlignCentre, kAlignMiddle,
                     true);
  if (thumbnail) PasteKeyedBitmapToScreen(kFrontBuffer, rect.TopLeft(), thumbnail.get());
  // The count goes over the thumbnail's corner so that a picture without a
  // black corner cannot hide it; a count too long for the corner is
  // shortened.
  if (decal) {
    TString copies;
    copies.Format("%i", decal->copies);
    const TRect corner(rect.left, rect.top, rect.left + kCountWidth,
                       rect.top + TinyWhiteFont->GetAverageHeight());
    const TFittedText fitted = FitNumber(TinyWhiteFont, copies, decal->copies, "", "", corner.Width());
    fitted.font->DrawText(fitted.text, corner, kAlignLeft, kAlignTop, kGlyphFontDefault, kDrawBoth);
  }
}
