/*
 * One profile row of the sign-in screen. Layout places row n at y = 162 + 24·n: row 3 runs from
 * 234 to 254, and its pictures are cut from 232 to 256. Layout also loads the buttons and cuts two
 * copies of the background strip, framing the second as the highlight. SetSummary toggles the
 * buttons: Delete is live only with a profile, New only without one. The rows report to the owning
 * sign-in screen, where hovering makes a row current and a click chooses it; OnRefresh pastes the
 * right picture and draws the summary.
 */
#include "Src/SignIn/mechanicrow.h"

#include "Src/SignIn/signin.h"
#include "Src/blitfont.h"
#include "Src/eventdispatcher.h"
#include "Src/numberfit.h"
#include "Src/pastefuncs.h"
#include "Src/screens.h"
#include "Src/texelpaint.h"
#include "engine/vector.h"
#include "platform/kit/kitimage.h"

namespace {

// The highlight's frame: two pixels wide, in this colour.
constexpr int FrameWidth = 2;
const TVector3 HighlightColour(0.47f, 0.5f, 0.84f);

// These callbacks have no row of their own. They act through the global sign-in screen, and Delete
// removes whichever row OnFrame last made current.
void OnNew(TButton*) { SignIn->nameDialog.OpenForName(); }
void OnDelete(TButton*) { SignIn->DeleteCurrentRow(); }

void PaintFrame(TKitImage* picture) {
  const int w = picture->Width();
  const int h = picture->Height();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Only the outer two columns and rows on each side are painted; the inside keeps the
      // background.
      const bool edge = x < FrameWidth || y < FrameWidth || x >= w - FrameWidth || y >= h - FrameWidth;
      if (edge) PaintPixel(picture, HighlightColour, x, y);
    }
}

}  // namespace

TMechanicRow::TMechanicRow() {
  newButton.clickCallback = OnNew;
  deleteButton.clickCallback = OnDelete;
}

TMechanicRow::~TMechanicRow() {
  delete normalPicture;
  delete highlightPicture;
}

void TMechanicRow::Layout(TSignIn* owner, int rowIndex, const TKitImage* screenBackground) {
  screen = owner;
  index = rowIndex;
  const int y = kFirstTop + kSpacing * rowIndex;
  newButton.Load("Overlays\\SignIn\\NewUP.tga", "Overlays\\SignIn\\NewDN.tga",
                 "Overlays\\SignIn\\NewDIS.tga");
  deleteButton.Load("Overlays\\SignIn\\DeleteUP.tga", "Overlays\\SignIn\\DeleteDN.tga",
                    "Overlays\\SignIn\\DeleteDIS.tga");
  newButton.MoveTo(TPoint(86, y));
  deleteButton.MoveTo(TPoint(11, y));
  // Children and pictures are replaced rather than added to, so Layout can run again on the same
  // row.
  children.Clear();
  children.Add(&newButton);
  children.Add(&deleteButton);

  rect = TRect(0, y, 640, y + kHeight);
  hoverRect = TRect(130, y, 629, y + kHeight);
  nameArea.rect = TRect(130, y, 303, y + kHeight);
  skillArea.rect = TRect(308, y, 399, y + kHeight);
  timeArea.rect = TRect(403, y, 478, y + kHeight);
  carsArea.rect = TRect(483, y, 536, y + kHeight);
  cashArea.rect = TRect(541, y, 629, y + kHeight);

  // The old pictures are deleted so that a repeated Layout does not leak them.
  delete normalPicture;
  delete highlightPicture;
  const TKitRect pictureArea(130, y - 2, 629, y + 22);
  normalPicture = new TKitImage(screenBackground->Crop(pictureArea));
  highlightPicture = new TKitImage(screenBackground->Crop(pictureArea));
  PaintFrame(highlightPicture);
}

void TMechanicRow::SetSummary(std::unique_ptr<TMechanicSummary> newSummary) {
  summary = std::move(newSummary);
  deleteButton.state = summary ? kButtonUp : kButtonDisabled;
  newButton.state = summary ? kButtonDisabled : kButtonUp;
}

void TMechanicRow::OnFrame(TPoint) { screen->currentRow = this; }

void TMechanicRow::OnLeftUp(TPoint point) {
  // A release left of x = 130, over the buttons, or on an empty row chooses nothing.
  if (!hoverRect.Contains(point) || !summary) return;
  screen->ChooseRow(this);
}

void TMechanicRow::OnRefresh() {
  TMousePointer& pointer = EventDispatcher.pointer;
  // The pointer is hidden while pasting so it is not painted over on the front buffer.
  pointer.Hide();
  PasteBitmapToScreen(kFrontBuffer, TPoint(130, rect.top - 2), highlight ? highlightPicture : normalPicture);
  pointer.Show();
  if (!summary) return;
  // An unreadable profile shows only its label; none of its numbers are drawn.
  if (!summary->readable) {
    SignInFont->DrawText(kUnreadableLabel, nameArea.rect, kAlignCentre, kAlignMiddle, kGlyphFontDefault,
                         kDrawBoth);
    return;
  }
  // The name and the skill end in an ellipsis when they are longer than
  // their areas; the numbers are shortened.
  SignInFont->DrawText(summary->name, nameArea.rect, kAlignCentre, kAlignMiddle, kGlyphFontDefault,
                       kDrawBoth);
  SignInFont->DrawText(summary->skillName, skillArea.rect, kAlignCentre, kAlignMiddle, kGlyphFontDefault,
                       kDrawBoth);
  const struct {
    const TTextArea& area;
    const TString& exact;
    double value;
    const char* suffix;
  } numbers[] = {{timeArea, summary->workTime, summary->seconds / 3600.0, "h"},
                 {carsArea, summary->carCount, double(summary->cars), ""},
                 {cashArea, summary->cash, double(summary->dollars), ""}};
  for (const auto& number : numbers) {
    const TFittedText fitted =
        FitNumber(SignInFont, number.exact, number.value, "", number.suffix, number.area.rect.Width());
    fitted.font->DrawText(fitted.text, number.area.rect, kAlignCentre, kAlignMiddle, kGlyphFontDefault,
                          kDrawBoth);
  }
}
