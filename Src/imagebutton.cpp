/*
 * Builds and draws a button whose look comes from one picture per state: images is indexed by
 * state (0 up, 1 down, 2 disabled, in load order), and OnRefresh pastes the entry for the current
 * state into both screen buffers. Load keeps shared bitmaps as they are. LoadCropped cuts its
 * pictures out of full-screen bitmaps and owns the cut copies through croppedImages. SetImages
 * swaps in pictures the caller supplies.
 */
#include "Src/imagebutton.h"

#include "Src/eventdispatcher.h"
#include "Src/pastefuncs.h"
#include "Src/resourcer.h"

TImageButton::TImageButton(TButtonCallback click) : TButton(click) {}

TImageButton::~TImageButton() { images.Clear(); }

void TImageButton::OnRefresh() {
  // A state outside the array or an empty slot draws nothing, so a button with no pictures can
  // still be refreshed.
  if (state < 0 || static_cast<unsigned int>(state) >= images.GetCount() || !images[state]) return;
  PasteImageToBothBuffers(images[state], rect.left, rect.top);
}

void TImageButton::MoveTo(TPoint point) {
  if (images.GetCount() == 0 || !images[0]) return;
  // The size comes from picture 0 only; e.g. a 60x20 up picture moved to (100, 50) gives the rect
  // (100, 50, 160, 70).
  rect = TRect(point.x, point.y, point.x + images[0]->Width(), point.y + images[0]->Height());
}

void TImageButton::Load(const char* upName, const char* downName, const char* disabledName) {
  TKitImage* up = Resourcer.LoadBitmap(upName, true);
  images.Add(up);
  images.Add(Resourcer.LoadBitmap(downName, true));
  images.Add(Resourcer.LoadBitmap(disabledName, true));
  rect = TRect(0, 0, up->Width(), up->Height());
  LoadPressSound();
}

void TImageButton::LoadCropped(const TRect& area, const char* upName, const char* downName,
                               const char* disabledName) {
  rect = area;
  for (const char* name : {upName, downName, disabledName}) {
    TKitImage* screen = Resourcer.LoadBitmap(name, true);
    // The crop is copied into a new image, so the full-screen bitmap can be unreferenced at once
    // while the piece stays valid; croppedImages deletes the piece and images draws it.
    auto* piece = new TKitImage(screen->Crop(area));
    croppedImages.Add(piece);
    images.Add(piece);
    Resourcer.Unref(screen);
  }
  LoadPressSound();
}

void TImageButton::LoadPressSound() { pressSound = Resourcer.LoadSound("button\\button10.wav", true, true); }

void TImageButton::SetImages(TKitImage* up, TKitImage* down, TKitImage* disabled) {
  // Only images is emptied; pieces cut by LoadCropped stay in croppedImages until the button is
  // destroyed.
  images.Clear();
  images.Add(up);
  images.Add(down);
  images.Add(disabled);
}

void PasteImageToBothBuffers(TKitImage* picture, int x, int y) {
  TMousePointer& pointer = EventDispatcher.pointer;
  // The pointer stays hidden across both pastes and is shown again only after the front buffer is
  // written.
  pointer.Hide();
  PasteBitmapToScreen(kBackBuffer, TPoint(x, y), picture);
  PasteBitmapToScreen(kFrontBuffer, TPoint(x, y), picture);
  pointer.Show();
}
