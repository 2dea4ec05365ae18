/*
 * Sets up a dialog with OK and Cancel buttons, taking each button image from the Resourcer and
 * giving the references back in the destructor. Load may run more than once: it first returns any
 * images it took before.
 */
#include "Src/messagebox.h"

#include "Src/blitfont.h"
#include "Src/resourcer.h"

namespace {

void GiveBack(TPtrArray<TKitImage>& pictures) {
  for (TKitImage* picture : pictures) Resourcer.Unref(picture);
  // Clearing the list after the unrefs means a second GiveBack on the same list releases nothing
  // twice.
  pictures.Clear();
}

}  // namespace

TMessageBox::~TMessageBox() {
  GiveBackResources();
  GiveBack(upImages);
  GiveBack(downImages);
}

void TMessageBox::Load() {
  titleFont = DialogTitleFont;
  textFont = DialogFont;
  TDialogBox::Load("Overlays\\Dialog\\Frame.tga");
  SetPosition(TPoint(200, 135));
  GiveBack(upImages);
  GiveBack(downImages);
  // Both lists hold OK first and Cancel second, so the same index picks one button's up and down
  // images.
  upImages.Add(Resourcer.LoadBitmap("Overlays\\Dialog\\OkUP.tga", true));
  upImages.Add(Resourcer.LoadBitmap("Overlays\\Dialog\\CancelUP.tga", true));
  downImages.Add(Resourcer.LoadBitmap("Overlays\\Dialog\\OkDN.tga", true));
  downImages.Add(Resourcer.LoadBitmap("Overlays\\Dialog\\CancelDN.tga", true));
  blocksKeys = true;
  SetButtons();
}
