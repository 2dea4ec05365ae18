#pragma once
// The game's standard message box, which every mechanic owns: OK (style 0)
// and Cancel (style 1) over the dialog frame picture.

#include "Src/prefabdialog.h"

enum : int {
  kMessageBoxOk = 0,
  kMessageBoxCancel = 1,
};

class TMessageBox : public TPreFabDialog {
 public:
  // Gives the shared pictures and sounds back.
  ~TMessageBox() override;

  // The standard layout; needs the blit fonts and the video mode.
  void Load();
};
