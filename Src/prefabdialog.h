#pragma once
// The ready-made dialogs: a two-button question and a one-button message,
// each running the event pump itself until a button is clicked.

#include "Src/dialogbox.h"
#include "Src/imagebutton.h"

class TPreFabDialog;

class TPreFabButton : public TImageButton {
 public:
  explicit TPreFabButton(TPreFabDialog* owner) : dialog(owner) {}

  TPreFabDialog* dialog;
};

class TPreFabDialog : public TDialogBox {
 public:
  TPreFabDialog();

  // Shows the question with the button styles first (left) and second
  // (right); true when the first button was clicked. A quit request made
  // while it waits ends the wait with false, as if the second button had been
  // clicked; one opened after the quit request waits for its click.
  bool Ask(const TString& newTitle, const TString& newText, int firstStyle, int secondStyle);
  // Shows the message with one button of the style, centred.
  void Message(const TString& newTitle, const TString& newText, int style);

  TPreFabButton firstButton{this};
  TPreFabButton secondButton{this};
  // One up and one down picture per button style; filled by the owner, not
  // owned.
  TPtrArray<TKitImage> upImages;
  TPtrArray<TKitImage> downImages;
  // -1 while open, 1 first button, 0 second button.
  int result = -1;

 private:
  void ShowButton(TPreFabButton& button, int style);
  void RunUntilAnswered(const TString& newTitle, const TString& newText);
};
