#include "Src/prefabdialog.h"

#include "Src/eventdispatcher.h"
#include "base/debugger.h"
#include "platform/displayloss.h"
#include "platform/messagequeue.h"

namespace {

void Fatal(int line, const char* text) { FatalLog->Begin("Src\\dialogbox", line).Append(text).End(); }

void AnswerFirst(TButton* button) { static_cast<TPreFabButton*>(button)->dialog->result = 1; }
void AnswerSecond(TButton* button) { static_cast<TPreFabButton*>(button)->dialog->result = 0; }

}  // namespace

TPreFabDialog::TPreFabDialog() {
  firstButton.clickCallback = AnswerFirst;
  secondButton.clickCallback = AnswerSecond;
  ownButtons.Add(&firstButton);
  ownButtons.Add(&secondButton);
}

void TPreFabDialog::ShowButton(TPreFabButton& button, int style) {
  // The disabled picture is the up picture.
  button.SetImages(upImages[style], downImages[style], upImages[style]);
}

void TPreFabDialog::RunUntilAnswered(const TString& newTitle, const TString& newText) {
  title = newTitle;
  text = newText;
  // Without a display nobody could read or answer it (a save on the way out
  // after the display was lost): it goes unanswered.
  if (plat::IsDisplayLost()) {
    result = -1;
    return;
  }
  Open();
  result = -1;
  // A quit request (the window closed) ends the wait; it stays pending, so
  // the main loop still sees it. What is said once the player has asked to
  // leave (a save on the way out that failed) waits to be read.
  const bool leaving = plat::QuitRequested();
  while (result < 0 && (leaving || !plat::QuitRequested())) EventDispatcher.PumpFrame();
  Close();
}

bool TPreFabDialog::Ask(const TString& newTitle, const TString& newText, int firstStyle, int secondStyle) {
  const int loaded = static_cast<int>(upImages.GetCount());
  const bool stylesLoaded = firstStyle >= 0 && firstStyle < loaded && secondStyle >= 0 &&
                            secondStyle < loaded && upImages.GetCount() <= downImages.GetCount();
  if (loaded < 2 || !stylesLoaded) Fatal(184, "TPreFabDialog button images not loaded.");
  children.Clear();
  children.Add(&firstButton);
  children.Add(&secondButton);
  ShowButton(firstButton, firstStyle);
  ShowButton(secondButton, secondStyle);
  PlaceButtons(&firstButton, &secondButton);
  RunUntilAnswered(newTitle, newText);
  return result == 1;
}

void TPreFabDialog::Message(const TString& newTitle, const TString& newText, int style) {
  const int loaded = static_cast<int>(upImages.GetCount());
  const bool styleLoaded = style >= 0 && style < loaded && upImages.GetCount() <= downImages.GetCount();
  if (loaded < 1 || !styleLoaded) Fatal(206, "TPreFabDialog button images not loaded.");
  children.Clear();
  children.Add(&firstButton);
  ShowButton(firstButton, style);
  PlaceCentreButton(&firstButton);
  RunUntilAnswered(newTitle, newText);
}
