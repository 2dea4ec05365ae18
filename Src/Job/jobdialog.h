#pragma once
// The job dialog: one phase of a job's story at a time, its picture beside
// its text, with the job's fee and difficulty and a hint on the buttons. It
// runs the event pump itself until a button is clicked.

#include "Src/dialogbox.h"
#include "Src/imagebutton.h"
#include "base/rect.h"
#include "base/tstring.h"

class TJob;
struct TJobPhase;

// The answer of the job dialog that is open: -1 while it waits, 0 restart or
// cancel, 1 OK.
extern int JobDialogResult;

class TJobDialog : public TDialogBox {
 public:
  TJobDialog();
  ~TJobDialog() override;

  // The frame at (175, 90), the three buttons, StandardFont for the texts,
  // and no open sound.
  void Load();

  // The request phase with OK (and Cancel unless okOnly); true for OK. A job
  // without a request phase shows an empty request.
  bool Request(TJob& job, bool okOnly);
  // The next update phase with OK and Restart (restart) or Cancel; true for
  // OK, and at once, showing nothing, when the job has no update phase.
  bool Update(TJob& job, bool restart);
  // The completion phase with OK; nothing without one.
  void Complete(TJob& job);

  // Draws the dialog with the phase (null: no picture, no text) over the
  // screen and takes the dispatcher's targets; Close gives them back.
  void Open(const TJobPhase* phase);

  // "Easy", "Medium", "Hard" or "Expert" by the fee.
  static const char* Difficulty(float fee);

  TImageButton restartButton;
  TImageButton cancelButton;
  TImageButton okButton;
  TString feeText;
  TString difficultyText;
  TString hintText;
  // Relative to the frame until Load moves them with it.
  TRect pictureRect{14, 34, 89, 109};
  TRect difficultyRect{14, 141, 89, 166};
  TRect feeRect{14, 199, 89, 224};
  TRect hintRect{12, 232, 288, 254};

 private:
  // Shows the phase with OK and the second button (none when null) until one
  // is clicked; true for OK.
  bool Run(const char* newTitle, const TJobPhase* phase, TImageButton* second, const char* hint);
  void GiveBackButtonPictures();
};
