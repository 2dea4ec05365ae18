/*
 * Builds the palette buttons' three pictures. A brush button uses its picture resized to a square,
 * and a colour button a rect filled with its paint. PaintFrame makes the pressed picture from a
 * copy of the up picture, and the disabled picture is the workshop background under the button.
 * The button keeps all three in croppedImages.
 */
#include "Src/WorkShop/paintbuttons.h"

#include "Src/resourcer.h"
#include "Src/texelpaint.h"
#include "Src/videosys.h"
#include "platform/kit/kitformats.h"

namespace {

const TVector3 kBrushFrame(0.99f, 0.99f, 0.0f);
const TVector3 kColourFrame(0.99f, 0.99f, 0.99f);
constexpr int kFrameThickness = 2;

// Loads the workshop picture, crops the rect and releases the reference; the caller owns the
// piece.
TKitImage* WorkShopPiece(const TRect& area) {
  TKitImage* screen = Resourcer.LoadBitmap("WorkShop.tga", true);
  auto* piece = new TKitImage(screen->Crop(area));
  Resourcer.Unref(screen);
  return piece;
}

}  // namespace

void PaintFrame(TKitImage* picture, const TVector3& colour, int thickness) {
  const int w = picture->Width();
  const int h = picture->Height();
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // A pixel belongs to the frame if it lies within thickness of any edge; a 37 by 7 swatch
      // with thickness 2 keeps a 33 by 3 inside.
      const bool inside = x >= thickness && y >= thickness && x < w - thickness && y < h - thickness;
      if (!inside) PaintPixel(picture, colour, x, y);
    }
  }
}

void TBrushButton::Setup(const TRect& area, TKitImage* picture, int brushSize) {
  part = false;
  size = brushSize;
  rect = area;
  brush = picture;
  const int w = area.Width();
  // The up picture is copied before the shared picture is converted, so the button keeps the
  // original format while brush becomes 24-bit for the spray can.
  auto* up = new TKitImage(*picture);
  up->Resize(w, w);
  picture->Convert(plat::kPixelBgr24);
  auto* down = new TKitImage(*up);
  PaintFrame(down, kBrushFrame, kFrameThickness);
  TKitImage* disabled = WorkShopPiece(area);
  // The button owns all three pictures through croppedImages; the brush picture itself is not
  // among them.
  for (TKitImage* image : {up, down, disabled}) croppedImages.Add(image);
  SetImages(up, down, disabled);
}

void TColourButton::Setup(const TRect& area, const TVector3& paint) {
  colour = paint;
  rect = area;
  auto* up = new TKitImage(area.Width(), area.Height(), VideoSystem->GetPixelFormat());
  for (int y = 0; y < up->Height(); ++y) {
    for (int x = 0; x < up->Width(); ++x) PaintPixel(up, colour, x, y);
  }
  auto* down = new TKitImage(*up);
  PaintFrame(down, kColourFrame, kFrameThickness);
  TKitImage* disabled = WorkShopPiece(area);
  for (TKitImage* image : {up, down, disabled}) croppedImages.Add(image);
  SetImages(up, down, disabled);
}
