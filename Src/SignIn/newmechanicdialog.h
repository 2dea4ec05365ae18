#pragma once
// The sign-in screen's name entry: a dialog with a name field fed by the
// platform's key callback, OK and Cancel. The name always ends with the
// cursor "-".

#include "Src/dialogbox.h"
#include "Src/imagebutton.h"
#include "Src/textarea.h"
#include "base/tstring.h"

class TSignIn;

class TNewMechanicDialog : public TDialogBox {
 public:
  // The name's length limit, the cursor included.
  static constexpr int kMaxNameLength = 18;
  static constexpr int kKeyFlags = 256;

  TNewMechanicDialog();
  // Lets go of the key callback.
  ~TNewMechanicDialog() override;

  void Load(TSignIn* owner);
  // Opens the dialog with an empty name and takes the key callback.
  void OpenForName();
  // Lets go of the key callback and closes the dialog.
  void CloseForName();
  // Creates the mechanic of the typed name unless the name is empty.
  void Accept();

  // One key of the name field: scanCode has 0x80 set on a release.
  void OnKey(int scanCode, int character);
  // Whether the sign-in font can show the character in a name.
  static bool IsNameCharacter(int character);
  // The field's sunken edge: the frame, shared with the sign-in questions,
  // has none.
  void DrawField();
  void DrawName();

  TSignIn* screen = nullptr;
  TImageButton okButton;
  TImageButton cancelButton;
  TTextArea nameArea{0, 0, 0, 0};
  TString name;
  // Indexed by scan code: a held key types once.
  bool keyHeld[kKeyFlags] = {};
  bool isOpen = false;
};
