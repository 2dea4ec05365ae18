#pragma once
// The sign-in screen's own question box: the ready-made dialog in the
// sign-in look, with OK (style 0) and Cancel (style 1).

#include "Src/prefabdialog.h"

class TImageButton;

class TSignInMessageBox : public TPreFabDialog {
 public:
  // Gives the shared pictures and sounds back.
  ~TSignInMessageBox() override;

  void Load();
};

// The layout the name dialog and the message box share: the frame picture
// at (206, 122), the title area 6 pixels shorter, the text area inset by 10
// (40 at the bottom) and the button points (10, 145), (139, 145) and, for a
// message's one button, (75, 145) from the top-left corner.
void LayOutSignInDialog(TDialogBox& dialog);
