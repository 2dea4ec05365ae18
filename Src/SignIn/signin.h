#pragma once
// The sign-in screen, the first screen of a normal start: the ten mechanic
// profiles, creating and deleting them, choosing one to play (which opens
// the workshop), the credits, and leaving the game.

#include "Src/SignIn/mechanicrow.h"
#include "Src/SignIn/newmechanicdialog.h"
#include "Src/SignIn/signinmessagebox.h"
#include "Src/container.h"
#include "Src/imagebutton.h"
#include "base/tstring.h"

class TKitImage;
class TVSound;

class TSignIn : public TPanel {
 public:
  static constexpr int kRows = 10;

  TSignIn();
  // Gives the background and the choose sound back.
  ~TSignIn() override;

  void Load();
  // With a developer mechanic current only sets the quit flag; else plays
  // track 0, saves the current mechanic when save is set, re-reads the rows
  // and shows the screen.
  void SetActive(bool save);
  // The row highlights.
  void OnRefresh() override;

  // Each row from its profile file "Mechanics\<row>.mek".
  void ReadRows();
  // Loads the row's profile as the current mechanic and opens the workshop.
  void ChooseRow(TMechanicRow* row);
  // Saves a new mechanic of the name in the current row's place.
  void CreateMechanic(const TString& name);
  // Asks, then deletes the current row's profile file.
  void DeleteCurrentRow();
  // Asks, then sets the quit flag.
  void AskExit();

  // Shared.
  TKitImage* background = nullptr;
  TImageButton exitButton;
  TImageButton creditsButton;
  TMechanicRow rows[kRows];
  TNewMechanicDialog nameDialog;
  TSignInMessageBox messageBox;
  // Once set, the main loop ends.
  bool quit = false;
  TMechanicRow* currentRow = nullptr;
  // Shared.
  TVSound* chooseSound = nullptr;
};

// The player has asked to leave: the sign-in screen's quit flag is set or
// the window was closed. The main loop ends on it, so nothing may offer a
// job any more.
bool GameEnding();
