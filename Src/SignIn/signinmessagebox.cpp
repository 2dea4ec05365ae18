/*
 * Sets up the sign-in message box in the look it shares with the name dialog, then takes its OK
 * and Cancel pictures. Each load first gives back whatever a previous load took, so loading again
 * still leaves one set of pictures held.
 */
#include "Src/SignIn/signinmessagebox.h"

#include "Src/blitfont.h"
#include "Src/resourcer.h"

namespace {

// Emptying the list after the give-back means a later load or the destructor will not give the
// same picture back twice.
void GiveBack(TPtrArray<TKitImage>& pictures) {
  for (TKitImage* picture : pictures) Resourcer.Unref(picture);
  pictures.Clear();
}

}  // namespace

void LayOutSignInDialog(TDialogBox& dialog) {
  dialog.Load("Overlays\\SignIn\\Frame.tga");
  dialog.SetPosition(TPoint(206, 122));
  dialog.titleArea.bottom -= 6;
  const TRect& r = dialog.rect;
  dialog.textArea = TRect(r.left + 10, r.top + 10, r.right - 10, r.bottom - 40);
  dialog.leftButtonPoint = TPoint(r.left + 10, r.top + 145);
  dialog.rightButtonPoint = TPoint(r.left + 139, r.top + 145);
  // A message's one button, halfway between the two.
  dialog.centreButtonPoint = TPoint(r.left + 75, r.top + 145);
}

TSignInMessageBox::~TSignInMessageBox() {
  GiveBackResources();
  GiveBack(upImages);
  GiveBack(downImages);
}

void TSignInMessageBox::Load() {
  titleFont = SignInFont;
  textFont = SignInFont;
  LayOutSignInDialog(*this);
  GiveBack(upImages);
  GiveBack(downImages);
  // Index 0 is OK and index 1 is Cancel in both lists, matching the button styles the box uses.
  upImages.Add(Resourcer.LoadBitmap("Overlays\\SignIn\\OkUP.tga", true));
  upImages.Add(Resourcer.LoadBitmap("Overlays\\SignIn\\CancelUP.tga", true));
  downImages.Add(Resourcer.LoadBitmap("Overlays\\SignIn\\OkDN.tga", true));
  downImages.Add(Resourcer.LoadBitmap("Overlays\\SignIn\\CancelDN.tga", true));
  SetButtons();
}
