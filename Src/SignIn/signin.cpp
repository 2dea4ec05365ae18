#include "Src/SignIn/signin.h"

#include "Src/WorkShop/viewselect.h"
#include "Src/WorkShop/workshop.h"
#include "Src/credits.h"
#include "Src/eventdispatcher.h"
#include "Src/frameclock.h"
#include "Src/jukebox.h"
#include "Src/mechanic.h"
#include "Src/mechcheck.h"
#include "Src/resourcer.h"
#include "Src/screens.h"
#include "Src/videosys.h"
#include "Src/vsound.h"
#include "base/debugger.h"
#include "base/fileutil.h"
#include "platform/files.h"
#include "platform/messagequeue.h"
#include "platform/mouse.h"

namespace {

constexpr int SignInTrack = 0;
constexpr float NewMechanicCash = 5000.0f;
constexpr int NewMechanicSkill = 4;

TDebugger& Info(int line) { return InfoLog->Begin("Src\\SignIn\\signin", line); }

// A profile made here has no message box of its own laid out: what it has
// to say (a save that failed) goes through the sign-in screen's box.
class TNewMechanic : public TMechanic {
 public:
  TNewMechanic(const TString& name, int id, TPreFabDialog& screenBox)
      : TMechanic(name, id, NewMechanicCash, NewMechanicSkill), box(screenBox) {}
  void ShowMessage(const TString& title, const TString& text) override {
    box.Message(title, text, kMessageBoxOk);
  }

 private:
  TPreFabDialog& box;
};

void OnExit(TButton*) { SignIn->AskExit(); }
void OnCredits(TButton*) { Credits->SetActive(); }

}  // namespace

TSignIn::TSignIn() : exitButton(OnExit), creditsButton(OnCredits) {}

TSignIn::~TSignIn() {
  Resourcer.Unref(background);
  Resourcer.Unref(chooseSound);
}

void TSignIn::Load() {
  rect = TRect(0, 0, 640, 480);
  Resourcer.Unref(background);
  background = Resourcer.LoadBitmap("SignIn.tga", true);
  creditsButton.Load("Overlays\\SignIn\\CreditsUP.tga", "Overlays\\SignIn\\CreditsDN.tga",
                     "Overlays\\SignIn\\CreditsUP.tga");
  creditsButton.MoveTo(TPoint(449, 53));
  exitButton.Load("Overlays\\SignIn\\ExitUP.tga", "Overlays\\SignIn\\ExitDN.tga", "Overlays\\SignIn\\ExitUP.tga");
  exitButton.MoveTo(TPoint(468, 85));
  children.Clear();
  children.Add(&exitButton);
  children.Add(&creditsButton);
  Resourcer.Unref(chooseSound);
  chooseSound = Resourcer.LoadSound("misc\\zipper5.wav", true, true);
  for (int i = 0; i < kRows; ++i) {
    rows[i].Layout(this, i, background);
    children.Add(&rows[i]);
  }
  nameDialog.Load(this);
  messageBox.Load();
}

void TSignIn::SetActive(bool save) {
  Info(__LINE__).Append("Setting SignIn Active..").End();
  if (CurrentMechanic && CurrentMechanic->id >= FirstDeveloperMechanicId) {
    quit = true;
    return;
  }
  if (JukeBox) JukeBox->PlayTrack(SignInTrack);
  if (save && CurrentMechanic) CurrentMechanic->Save();
  ReadRows();
  ShowScreen(this, background, false);
  SendRefresh(this);
  if (VideoSystem) VideoSystem->Refresh();
  Info(__LINE__).Append("..SignIn Set Active.").End();
}

void TSignIn::OnRefresh() {
  const TPoint pointer = EventDispatcher.pointer.position;
  const bool leftHeld = (EventDispatcher.pointer.Buttons() & plat::MouseLeft) != 0;
  for (TMechanicRow& row : rows) {
    const bool highlight = row.hoverRect.Contains(pointer) && leftHeld && row.summary;
    if (highlight == row.highlight) continue;
    row.highlight = highlight;
    SendRefresh(&row);
  }
}

void TSignIn::ReadRows() {
  for (int i = 0; i < kRows; ++i) {
    const TString path = MechanicFilePath(i);
    if (!FileExists(path)) {
      rows[i].SetSummary(nullptr);
      continue;
    }
    auto summary = std::make_unique<TMechanicSummary>();
    summary->Load(path);
    rows[i].SetSummary(std::move(summary));
  }
}

void TSignIn::ChooseRow(TMechanicRow* row) {
  if (CurrentMechanic) {
    CurrentMechanic->Clear();
    delete CurrentMechanic;
    CurrentMechanic = nullptr;
  }
  // The row's own place names the profile: the id a file holds inside may
  // be anything.
  auto* chosen = new TMechanic(TString(), row->index, 0.0f, 0);
  if (!chosen->Load()) {
    // Nobody plays an empty stand-in for the profile; the file stays as it
    // is, for the player to keep, mend or delete, and the other profiles
    // stay playable.
    const TString missing = chosen->missingContent;
    delete chosen;
    if (!missing.IsEmpty()) {
      messageBox.Message("Mechanic Not Loaded", MissingContentMessage(missing), kMessageBoxOk);
      return;
    }
    messageBox.Message("Unreadable Mechanic",
                       TString("The file of this mechanic cannot be read: ") + MechanicFilePath(row->index) +
                           ". It is left as it is on disk.",
                       kMessageBoxOk);
    return;
  }
  if (JukeBox) JukeBox->StopTrack();
  CurrentMechanic = chosen;
  CurrentMechanic->LoadSounds();
  if (chooseSound) chooseSound->Play();
  CurrentMechanic->lastWorkTimeTick = GameClock;
  WorkShop->SetActive();
  SelectView(0, false);
}

void TSignIn::CreateMechanic(const TString& name) {
  if (!currentRow) return;
  TNewMechanic mechanic(name, currentRow->index, messageBox);
  mechanic.Save();
  ReadRows();
}

void TSignIn::DeleteCurrentRow() {
  TMechanicRow* row = currentRow;
  if (!row) return;
  // A profile that cannot be read has no name: the question names it as its row does.
  TString name;
  if (row->summary) name = row->summary->readable ? row->summary->name : TString(TMechanicRow::kUnreadableLabel);
  const bool yes = messageBox.Ask(TString("Delete ") + name + " ?", "Are you sure you want to delete this mechanic forever?",
                                  kMessageBoxOk, kMessageBoxCancel);
  if (!yes) return;
  if (row->summary) {
    plat::RemoveFile(row->summary->path.GetText());
    row->SetSummary(nullptr);
    // A current mechanic whose file is gone would be written back by the
    // next save, or over a profile made in its place.
    if (CurrentMechanic && CurrentMechanic->id == row->index) {
      CurrentMechanic->Clear();
      delete CurrentMechanic;
      CurrentMechanic = nullptr;
    }
  }
  ReadRows();
  SendRefresh(this);
}

void TSignIn::AskExit() {
  if (messageBox.Ask("Exit", "Are you sure you want to exit Quillfen?", kMessageBoxOk, kMessageBoxCancel))
    quit = true;
}

bool GameEnding() { return (SignIn && SignIn->quit) || plat::QuitRequested(); }
