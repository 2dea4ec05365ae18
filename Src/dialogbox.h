#pragma once
// The base of the game's modal dialogs: a background picture on the screen
// with a title, a text and up to three button places. While open it takes
// the input; closing it puts the screen under it back.

#include <initializer_list>

#include "Src/button.h"
#include "Src/container.h"
#include "Src/textarea.h"
#include "base/ptrarray.h"
#include "base/tstring.h"

class TBlitFont;
class TImageButton;
class TKitImage;
class TVSound;

class TDialogBox : public TPanel {
 public:
  TDialogBox();

  // The background (a shared bitmap of the graphics folder) and the shared
  // open and close sounds; what an earlier Load took is given back.
  void Load(const char* pictureName);
  // Gives the background and the sounds back to the resource manager.
  void GiveBackResources();
  // Places the dialog with its top-left corner at point and lays out the
  // title, text and button places from there.
  void SetPosition(TPoint point);
  void PlaceCentreButton(TImageButton* button);
  void PlaceButtons(TImageButton* left, TImageButton* right);
  // Children := the own buttons, then the further elements up to the first
  // null.
  void SetButtons(std::initializer_list<TUIElement*> further = {});

  // Takes the dispatcher's targets and draws the dialog over the screen.
  void Open();
  // Gives the targets back and puts the screen under the dialog back.
  void Close();
  void DrawTexts();
  // The text area shows all of the text, nothing cut.
  bool ShowsWhole(const TString& text) const;

  TBlitFont* textFont;
  TBlitFont* titleFont;
  TPtrArray<TButton> ownButtons;
  TKitImage* background = nullptr;
  TPoint leftButtonPoint;
  TPoint rightButtonPoint;
  TPoint centreButtonPoint;
  TTextArea saveUnder{0, 0, 0, 0};
  TString title;
  TString text;
  int textHorizontal = 2;
  int textVertical = 2;
  TRect titleArea;
  TRect textArea;
  // While open, no element is the keyboard target.
  bool blocksKeys = false;
  TEventReceiver* savedKeyboardTarget = nullptr;
  TUIElement* savedDefaultTarget = nullptr;
  // Shared.
  TVSound* openSound = nullptr;
  TVSound* closeSound = nullptr;
};
