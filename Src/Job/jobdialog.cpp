/*
 * Shows one phase of a job in a modal dialog and waits for OK or the second button. Load loads the
 * frame and button pictures and places every rectangle and button relative to the frame's
 * top-left, so it must come before the other calls. Request, Update and Complete each take the
 * job's next phase of their type, set the texts and go through Run. Run lists the buttons, draws
 * through Open and pumps events until a click callback sets JobDialogResult, then closes.
 */
#include "Src/Job/jobdialog.h"

#include <cstdio>

#include "Src/Job/job.h"
#include "Src/blitfont.h"
#include "Src/eventdispatcher.h"
#include "Src/numberfit.h"
#include "Src/pastefuncs.h"
#include "Src/resourcer.h"
#include "Src/videosys.h"
#include "engine/jobrecords.h"
#include "platform/clock.h"
#include "platform/kit/kitimage.h"
#include "platform/messagequeue.h"

// Global because the button callbacks are free functions that receive only the button.
int JobDialogResult = -1;

namespace {

const TPoint kFramePosition(175, 90);
// Relative to the frame.
const TPoint kOkPoint(66, 262);
// Restart and Cancel share this spot; Run adds at most one of them.
const TPoint kSecondButtonPoint(181, 262);
// Load adds the frame's top-left to these. With the frame at (175, 90), the text area becomes
// (277, 144)-(469, 319).
const TRect kTextArea(102, 54, 294, 229);
const TRect kPictureRect(14, 34, 89, 109);
const TRect kDifficultyRect(14, 141, 89, 166);
const TRect kFeeRect(14, 199, 89, 224);
const TRect kHintRect(12, 232, 288, 254);

// A waiting dialog needs no more frames than the pointer does; the rest of
// the time goes back to the system.
constexpr std::uint32_t kWaitFrameMs = 10;

// Restart and Cancel both answer 0, so the result alone does not tell them apart.
void AnswerOk(TButton*) { JobDialogResult = 1; }
void AnswerNo(TButton*) { JobDialogResult = 0; }

TRect Moved(const TRect& r, TPoint by) {
  return TRect(r.left + by.x, r.top + by.y, r.right + by.x, r.bottom + by.y);
}

void DrawFront(const TString& text, const TRect& area, int horizontal, int vertical) {
  // Draws nothing when there is no font or the text is empty.
  if (StandardFont && !text.IsEmpty())
    StandardFont->DrawText(text, area, horizontal, vertical, kGlyphKeyed, kDrawFront);
}

}  // namespace

TJobDialog::TJobDialog() {
  okButton.clickCallback = AnswerOk;
  restartButton.clickCallback = AnswerNo;
  cancelButton.clickCallback = AnswerNo;
  blocksKeys = true;
}

TJobDialog::~TJobDialog() {
  GiveBackResources();
  GiveBackButtonPictures();
}

void TJobDialog::GiveBackButtonPictures() {
  // Clearing the lists and nulling the sound makes a second call release nothing twice, which lets
  // Load call it before loading again.
  for (TImageButton* button : {&restartButton, &cancelButton, &okButton}) {
    for (TKitImage* picture : button->images) Resourcer.Unref(picture);
    button->images.Clear();
    Resourcer.Unref(button->pressSound);
    button->pressSound = nullptr;
  }
}

void TJobDialog::Load() {
  TDialogBox::Load("Overlays\\Job\\JobFrame.tga");
  SetPosition(kFramePosition);
  GiveBackButtonPictures();
  cancelButton.Load("Overlays\\Dialog\\CancelUP.tga", "Overlays\\Dialog\\CancelDN.tga",
                    "Overlays\\Dialog\\CancelUP.tga");
  restartButton.Load("Overlays\\Dialog\\RestartUP.tga", "Overlays\\Dialog\\RestartDN.tga",
                     "Overlays\\Dialog\\CancelUP.tga");
  okButton.Load("Overlays\\Dialog\\OkUP.tga", "Overlays\\Dialog\\OkDN.tga", "Overlays\\Dialog\\OkUP.tga");
  // The constants are added afresh from the frame's top-left, so calling Load again does not shift
  // anything further.
  const TPoint at = rect.TopLeft();
  restartButton.MoveTo(TPoint(at.x + kSecondButtonPoint.x, at.y + kSecondButtonPoint.y));
  cancelButton.MoveTo(TPoint(at.x + kSecondButtonPoint.x, at.y + kSecondButtonPoint.y));
  okButton.MoveTo(TPoint(at.x + kOkPoint.x, at.y + kOkPoint.y));
  textArea = Moved(kTextArea, at);
  pictureRect = Moved(kPictureRect, at);
  difficultyRect = Moved(kDifficultyRect, at);
  feeRect = Moved(kFeeRect, at);
  hintRect = Moved(kHintRect, at);
  textFont = StandardFont;
  // Releases any open sound and clears it, so the dialog opens without one.
  Resourcer.Unref(openSound);
  openSound = nullptr;
}

const char* TJobDialog::Difficulty(float fee) {
  // Example: a fee of 249.99 is Easy, 250 is Medium, 550 is Hard and 1050 is Expert; each boundary
  // belongs to the higher level.
  if (fee < 250.0f) return "Easy";
  if (fee < 550.0f) return "Medium";
  if (fee < 1050.0f) return "Hard";
  return "Expert";
}

void TJobDialog::Open(const TJobPhase* phase) {
  TEventDispatcher& dispatcher = EventDispatcher;
  // The pointer stays hidden while the dialog draws to the front buffer.
  dispatcher.pointer.Hide();
  dispatcher.SetTarget(this);
  // The targets are saved so Close can restore them. With no keyboard target while the dialog is
  // open, keys reach no text field.
  savedDefaultTarget = dispatcher.defaultTarget;
  dispatcher.defaultTarget = this;
  savedKeyboardTarget = dispatcher.keyboardTarget;
  dispatcher.keyboardTarget = nullptr;
  saveUnder.Capture();
  if (background) PasteBitmapToScreen(kFrontBuffer, rect.TopLeft(), background);
  if (phase && phase->image) PasteBitmapToScreen(kFrontBuffer, pictureRect.TopLeft(), phase->image);
  // The dialog's own text is emptied before DrawTexts, and the phase text is drawn separately into
  // the text area.
  text = "";
  DrawTexts();
  if (phase) DrawFront(phase->text, textArea, kAlignLeft, kAlignTop);
  DrawFront(feeText, feeRect, kAlignCentre, kAlignMiddle);
  DrawFront(difficultyText, difficultyRect, kAlignCentre, kAlignMiddle);
  DrawFront(hintText, hintRect, kAlignCentre, kAlignMiddle);
  dispatcher.pointer.Show();
  HandleEvent(TUIEvent(kEventRefresh));
  if (VideoSystem) VideoSystem->Refresh();
}

bool TJobDialog::Run(const char* newTitle, const TJobPhase* phase, TImageButton* second, const char* hint) {
  title = newTitle;
  hintText = hint;
  // Resets a button left pressed by an earlier run.
  for (TImageButton* button : {&okButton, &restartButton, &cancelButton}) button->state = kButtonUp;
  // Rebuilt on each run: always OK, plus the second button only when one is given.
  children.Clear();
  children.Add(&okButton);
  if (second) children.Add(second);
  Open(phase);
  // Set after Open, so the wait always starts from -1.
  JobDialogResult = -1;
  // A quit request (the window closed) ends the wait as a cancel; it stays
  // pending for the main loop.
  while (JobDialogResult < 0 && !plat::QuitRequested()) {
    plat::SleepMs(kWaitFrameMs);
    EventDispatcher.PumpFrame();
  }
  Close();
  // A quit request leaves the result at -1, which returns false like a cancel.
  return JobDialogResult == 1;
}

bool TJobDialog::Request(TJob& job, bool okOnly) {
  const TJobPhase* phase = job.NextPhase(TJobPhase::Request);
  char fee[64];
  // Example: a fee of 1234.5 prints as "$1234.50"; FitNumber then shortens it if it is wider than
  // the fee box.
  std::snprintf(fee, sizeof fee, "$%4.2f", static_cast<double>(job.fee));
  // A fee too long for its box shows shortened.
  feeText = FitNumber(StandardFont, fee, job.fee, "$", "", kFeeRect.Width()).text;
  difficultyText = Difficulty(job.fee);
  // With okOnly there is only OK, so the offer ends as accepted unless the program is quitting.
  return Run("Job Request", phase, okOnly ? nullptr : &cancelButton, "Hit OK to begin the job.");
}

bool TJobDialog::Update(TJob& job, bool restart) {
  const TJobPhase* phase = job.NextPhase(TJobPhase::Update);
  // With no update phase the job simply goes on.
  if (!phase) return true;
  if (restart)
    return Run("Job Update", phase, &restartButton, "Hit OK to continue or RESTART to restart this job.");
  return Run("Job Update", phase, &cancelButton, "Hit OK to continue or CANCEL to give up on this job.");
}

void TJobDialog::Complete(TJob& job) {
  const TJobPhase* phase = job.NextPhase(TJobPhase::Completion);
  if (!phase) return;
  Run("Job Complete!", phase, nullptr, "");
}
