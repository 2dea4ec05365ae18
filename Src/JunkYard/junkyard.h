#pragma once
// The junkyard: the scrapped and leftover parts of one car model's yard,
// laid out on the shelves of a room that the player walks through. It is
// reached from the car lot, whose owner wires its back button.

#include "Src/JunkYard/yardpane.h"
#include "Src/container.h"
#include "Src/imagebutton.h"
#include "Src/textarea.h"

class TKitImage;
class TPartsBank;
class TWalkAbout;

// Whose parts the junkyard shows, as its heading tells the player.
enum class TYardChoice {
  ChosenCar,    // the car selected on the lot
  WorkShopCar,  // none selected: the car in the workshop
  LastCar,      // none selected, the workshop empty: the car last worked on
  NoCar,        // none selected and none worked on: no bank at all
};

// Walks along the camera's own x axis while held: right with sense 1, left
// with -1.
class TWalkButton : public TImageButton {
 public:
  void Held() override;

  TWalkAbout* walk = nullptr;
  float sense = 1.0f;
};

class TJunkYard : public TPanel {
 public:
  TJunkYard();
  // Gives the background back.
  ~TJunkYard() override;

  // One-time set-up: the background, the buttons and the room.
  void Load();
  // Lays the bank's yard parts out on the shelves (none without a bank)
  // and shows the room under a heading that says whose parts they are.
  void SetActive(const TPartsBank* bank, TYardChoice shown);
  // Takes the parts off the shelves.
  void Leave();
  // What the shelves hold, under the view.
  void UpdateLabel();
  static const char* Heading(TYardChoice which);

  void OnRefresh() override;
  void OnKeyDown(int scanCode) override;

  // Shared "JunkYard.tga".
  TKitImage* background = nullptr;
  TImageButton backButton;
  TYardPane pane;
  TWalkButton walkRightButton;
  TWalkButton walkLeftButton;
  // Whose parts are shown, and the heading that says so (its text kept).
  TYardChoice choice = TYardChoice::NoCar;
  TTextArea headingLabel{14, 50, 326, 80};
  TTextArea stockLabel{83, 424, 548, 451};
  // Parts of the bank's yard, and of those the ones on the shelves.
  int yardCount = 0;
  int shownCount = 0;
  TString modelName;
};
