/*
 * Shows the game's modal dialogs. Load must come before SetPosition, which sizes the rect and the
 * title, text and button places from the background. Open saves the dispatcher's targets and makes
 * the dialog the target and default. It captures the screen under the dialog, pastes the
 * background into both buffers and draws the texts. Close restores the targets and, if a
 * save-under exists, the screen. Both fonts start as the global dialog fonts.
 */
#include "Src/dialogbox.h"

#include "Src/blitfont.h"
#include "Src/eventdispatcher.h"
#include "Src/imagebutton.h"
#include "Src/pastefuncs.h"
#include "Src/resourcer.h"
#include "Src/videosys.h"
#include "Src/vsound.h"
#include "platform/kit/kitimage.h"

TDialogBox::TDialogBox() : textFont(DialogFont), titleFont(DialogTitleFont) {}

// A dialog without a text font never counts as showing the text whole.
bool TDialogBox::ShowsWhole(const TString& shown) const {
  return textFont && textFont->ShowsWhole(shown, textArea, textVertical);
}

void TDialogBox::Load(const char* pictureName) {
  // A dialog laid out again gives back what it held, so the counts stay true.
  GiveBackResources();
  background = Resourcer.LoadBitmap(pictureName, true);
  openSound = Resourcer.LoadSound("dialog\\dialog8.wav", true, true);
  closeSound = Resourcer.LoadSound("dialog\\dialog9.wav", true, true);
}

void TDialogBox::GiveBackResources() {
  Resourcer.Unref(background);
  Resourcer.Unref(openSound);
  Resourcer.Unref(closeSound);
  background = nullptr;
  // Clearing the pointers keeps a later call from giving the same resources back twice.
  openSound = closeSound = nullptr;
}

void TDialogBox::SetPosition(TPoint point) {
  const int x = point.x;
  const int y = point.y;
  // Without a background the rect is empty at the point.
  const int w = background ? background->Width() : 0;
  const int h = background ? background->Height() : 0;
  rect = TRect(x, y, x + w, y + h);
  // A save-under of another size would keep only part of the screen.
  if (saveUnder.background && (saveUnder.background->Width() != w || saveUnder.background->Height() != h)) {
    delete saveUnder.background;
    saveUnder.background = nullptr;
  }
  saveUnder.rect = rect;
  const int glyphHeight = DialogFont ? DialogFont->GetAverageHeight() : 0;
  // At (100, 50) with a 200x160 background and glyph height 16: title (120,60)-(290,76), text
  // (110,86)-(290,160), buttons at y 182. The height comes from DialogFont, not titleFont.
  titleArea = TRect(x + 20, y + 10, x + w - 10, y + 10 + glyphHeight);
  textArea = TRect(x + 10, titleArea.bottom + 10, x + w - 10, y + h - 50);
  leftButtonPoint = TPoint(x + 11, y + 132);
  centreButtonPoint = TPoint(x + 71, y + 132);
  rightButtonPoint = TPoint(x + 128, y + 132);
}

void TDialogBox::PlaceCentreButton(TImageButton* button) { button->MoveTo(centreButtonPoint); }

void TDialogBox::PlaceButtons(TImageButton* left, TImageButton* right) {
  left->MoveTo(leftButtonPoint);
  right->MoveTo(rightButtonPoint);
}

void TDialogBox::SetButtons(std::initializer_list<TUIElement*> further) {
  children.Clear();
  for (TButton* button : ownButtons) children.Add(button);
  for (TUIElement* element : further) {
    // Elements after the first null are never added.
    if (!element) break;
    children.Add(element);
  }
}

void TDialogBox::Open() {
  TEventDispatcher& dispatcher = EventDispatcher;
  dispatcher.pointer.Hide();
  dispatcher.SetTarget(this);
  // The default is saved after the target is set, and then it is replaced too, so refreshes and
  // ResetTarget calls during the dialog land on it.
  savedDefaultTarget = dispatcher.defaultTarget;
  dispatcher.defaultTarget = this;
  if (blocksKeys) {
    savedKeyboardTarget = dispatcher.keyboardTarget;
    dispatcher.keyboardTarget = nullptr;
  }
  // The pointer is still hidden here, so the save-under holds the screen without the pointer and
  // before the background covers it.
  saveUnder.Capture();
  if (background) {
    PasteBitmapToScreen(kBackBuffer, rect.TopLeft(), background);
    PasteBitmapToScreen(kFrontBuffer, rect.TopLeft(), background);
  }
  DrawTexts();
  dispatcher.pointer.Show();
  if (openSound) openSound->Play();
  // The refresh lets the dialog and, through the container, its children draw themselves.
  HandleEvent(TUIEvent(kEventRefresh));
  if (VideoSystem) VideoSystem->Refresh();
}

void TDialogBox::Close() {
  TEventDispatcher& dispatcher = EventDispatcher;
  dispatcher.defaultTarget = savedDefaultTarget;
  // The default must be restored first, since ResetTarget sets the target to the default.
  dispatcher.ResetTarget();
  if (blocksKeys) dispatcher.keyboardTarget = savedKeyboardTarget;
  // With no save-under there is no screen restore and no close sound.
  if (saveUnder.background) {
    dispatcher.pointer.Hide();
    saveUnder.Restore(true);
    dispatcher.pointer.Show();
    if (closeSound) closeSound->Play();
  }
  if (VideoSystem) VideoSystem->Refresh();
}

void TDialogBox::DrawTexts() {
  if (titleFont)
    titleFont->DrawText(title, titleArea, kAlignCentre, kAlignMiddle, kGlyphFontDefault, kDrawBoth);
  if (textFont)
    textFont->DrawText(text, textArea, textHorizontal, textVertical, kGlyphFontDefault, kDrawBoth);
}
