#pragma once
// The credits screen: one full-screen picture, reached from the sign-in
// screen; its button or Escape leads back there.

#include "Src/container.h"
#include "Src/imagebutton.h"

class TKitImage;

class TCredits : public TPanel {
 public:
  TCredits();
  // Gives the background back.
  ~TCredits() override;

  // The background "CreditsUP.tga" and the back button cut out of the two
  // full-screen pictures.
  void Load();
  // Plays music track 2 and shows the screen; logs nothing and saves
  // nothing.
  void SetActive();
  // Escape held leaves at once.
  void OnRefresh() override;
  // Back to the sign-in screen, which saves a mechanic that is current.
  void GoBack();

  // Shared.
  TKitImage* background = nullptr;
  TImageButton backButton;
};
