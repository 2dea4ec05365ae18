#include "Src/Job/jobengine.h"

#include "Src/Job/globjob.h"
#include "Src/Job/job.h"
#include "Src/Job/jobmoney.h"
#include "Src/SignIn/signin.h"
#include "Src/WorkShop/viewselect.h"
#include "Src/WorkShop/workshop.h"
#include "Src/auto.h"
#include "Src/cmdline.h"
#include "Src/eventdispatcher.h"
#include "Src/frameclock.h"
#include "Src/globauto.h"
#include "Src/jukebox.h"
#include "Src/mechanic.h"
#include "Src/pastefuncs.h"
#include "Src/resourcer.h"
#include "Src/screens.h"
#include "Src/vsound.h"
#include "base/debugger.h"
#include "engine/jobrecords.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/kit/kitimage.h"
#include "platform/messagequeue.h"

namespace {

const TPoint kTabPosition(522, 147);
// Where a phase picture goes in the tab's picture.
const TPoint kTabPicturePoint(21, 33);
constexpr int kScanPageUp = 0x49;
constexpr int kScanInsert = 0x52;
constexpr int kScanRight = 0x4D;
constexpr float kCelebrationPitch = 1.2566371f;
constexpr std::int32_t kCelebrationMs = 3000;
// The turn needs no more frames than the pointer does.
constexpr std::uint32_t kCelebrationFrameMs = 10;

void OnTabClicked(TButton*) {
  if (JobEngine) JobEngine->ShowUpdate();
}

bool IsDeveloper(const TMechanic& mechanic) { return mechanic.id >= FirstDeveloperMechanicId; }

}  // namespace

bool IsDeveloperJobRun() { return StartJobID >= 0; }

TJobEngine::TJobEngine() { jobTab.clickCallback = OnTabClicked; }

TJobEngine::~TJobEngine() {
  // The program is ending: the profile on disk is still the one from before
  // the job, and the job car goes with the job.
  if (job && CurrentMechanic) {
    job->FreeCar();
    CurrentMechanic->currentJob = nullptr;
    CurrentMechanic->currentCar = nullptr;
    CurrentMechanic->currentPartsBank = nullptr;
  }
  RemoveTab();
  // The up and down pictures are two references to the shared tab picture;
  // the disabled one is the tab's own cut.
  if (jobTab.images.GetCount() >= 2) {
    Resourcer.Unref(jobTab.images[0]);
    Resourcer.Unref(jobTab.images[1]);
  }
  jobTab.images.Clear();
  Resourcer.Unref(jobTab.pressSound);
  Resourcer.Unref(offerSound);
  Resourcer.Unref(updateSound);
}

void TJobEngine::Load() {
  TJobDialog::Load();
  TKitImage* tab = Resourcer.LoadBitmap("Overlays\\Job\\JobTab.tga", true);
  TKitImage* screen = Resourcer.LoadBitmap("WorkShop.tga", true);
  auto* hidden = new TKitImage(screen->Crop(
      TRect(kTabPosition.x, kTabPosition.y, kTabPosition.x + tab->Width(), kTabPosition.y + tab->Height())));
  Resourcer.Unref(screen);
  jobTab.croppedImages.Add(hidden);
  jobTab.SetImages(tab, Resourcer.LoadBitmap("Overlays\\Job\\JobTab.tga", true), hidden);
  jobTab.MoveTo(kTabPosition);
  jobTab.LoadPressSound();
  offerSound = Resourcer.LoadSound("Job\\bepbeep.wav", true, true);
  updateSound = Resourcer.LoadSound("Job\\com.wav", true, true);
}

void TJobEngine::OfferJob() {
  TMechanic* mechanic = CurrentMechanic;
  // A developer job given up on the way out leaves the workshop active for
  // the rest of the frame, with a job due.
  if (!mechanic || GameEnding()) return;
  TJob* next = nullptr;
  if (IsDeveloperJobRun()) {
    next = FindJob(StartJobID);
    if (!next) return;
  } else {
    next = ChooseNextJob(*mechanic);
    // The job's car is made as soon as the job is taken, so its model is
    // loaded now: one that fails to load is unusable from then on, and the
    // next choice passes its jobs over.
    while (next && !FindAutoData(next->modelNumber, true)) next = ChooseNextJob(*mechanic);
    if (!next) {
      if (IsDeveloper(*mechanic)) return;
      const THeldJobs held = FindWhatHoldsTheJobs(*mechanic);
      if (!held.files.empty() || !held.jobs.empty()) {
        // Not the end of the jobs: the profile keeps asking for them.
        mechanic->jobOffersHeld = true;
        const TString text = TString("No job can be offered now: ") + WhatHoldsTheJobs(held) +
                             ". Jobs come again once they are mended.";
        BeginInfoLine("Src\\Job\\jobengine", __LINE__).Append(text).End();
        // Told once a session for the same reasons, however often the
        // profile is signed in again; by count when the names do not fit.
        if (heldOffersTold.insert({mechanic->id, text.GetText()}).second)
          mechanic->ShowMessage("No Jobs Now.", mechanic->MessageShowsWhole(text)
                                                    ? text
                                                    : TString("No job can be offered now: ") +
                                                          CountWhatHoldsTheJobs(held) +
                                                          ". Output.log names them. Jobs come again once "
                                                          "they are mended.");
        return;
      }
      mechanic->ShowMessage(
          "No More Jobs.",
          "There are no more jobs to complete right now. Try buying, fixing, and re-selling cars "
          "from the auction to make money.");
      mechanic->autoJobRequest = false;
      return;
    }
  }
  next->LoadPhaseImages();
  if (offerSound) offerSound->Play();
  if (Request(*next, mechanic->autoJobRequest)) StartJob(next);
}

void TJobEngine::OfferDeveloperJob() {
  if (IsDeveloperJobRun()) OfferJob();
}

void TJobEngine::StartJob(TJob* newJob) {
  TMechanic* mechanic = CurrentMechanic;
  if (!mechanic || !newJob || job) return;
  if (!BeginJob(*mechanic, *newJob, cashPutAside)) {
    // The profile cannot be written, so the job could never be given up:
    // it is not started, and not offered again by itself this session. The
    // profile keeps asking for jobs, so they come once the disk takes it.
    mechanic->jobOffersHeld = true;
    return;
  }
  job = newJob;
  ShowPhaseImage(TJobPhase::Request);
  jobTab.state = kButtonUp;
  if (!WorkShop) return;
  WorkShop->currentRegion = 0;
  WorkShop->children.Add(&jobTab);
  WorkShop->SetActive();
}

void TJobEngine::ShowPhaseImage(int type) {
  if (!job || jobTab.images.GetCount() == 0 || !jobTab.images[0]) return;
  const TJobPhase* phase = job->NextPhase(type);
  if (!phase || !phase->image) return;
  BlitBitmap(jobTab.images[0], kTabPicturePoint, phase->image, 0);
}

void TJobEngine::RemoveTab() {
  if (!WorkShop) return;
  for (TUIElement*& child : WorkShop->children)
    if (child == &jobTab) child = nullptr;
}

void TJobEngine::ShowTab() { jobTab.SetState(kButtonUp); }

void TJobEngine::HideTab() { jobTab.SetState(kButtonDisabled); }

void TJobEngine::Update() {
  TMechanic* mechanic = CurrentMechanic;
  if (!mechanic) return;
  if (job) {
    // The completion keys are a developer's tool, not a player's.
    const bool keys = !keysLatched && IsDeveloper(*mechanic) && plat::IsKeyDown(kScanPageUp) &&
                      plat::IsKeyDown(kScanInsert);
    keysLatched = keys;
    if (keys || job->IsComplete()) EndJob(true, false);
    return;
  }
  if (mechanic->ExpectsJobOffer()) OfferJob();
}

void TJobEngine::ShowUpdate() {
  TMechanic* mechanic = CurrentMechanic;
  if (!job || !mechanic) return;
  HideTab();
  if (updateSound) updateSound->Play();
  if (TJobDialog::Update(*job, mechanic->autoJobRequest))
    ShowTab();
  else
    EndJob(false, false);
}

void TJobEngine::Celebrate() {
  if (!WorkShop) return;
  TEventDispatcher& dispatcher = EventDispatcher;
  // The panel lives only for the turn: whoever held the targets before gets
  // them back, so nothing is left pointing at it.
  TEventReceiver* savedTarget = dispatcher.target;
  TUIElement* savedDefault = dispatcher.defaultTarget;
  TEventReceiver* savedKeyboard = dispatcher.keyboardTarget;
  SelectView(0, false);
  TPanel turn;
  turn.rect = TRect(0, 0, 640, 480);
  turn.children.Add(&WorkShopHost);
  turn.children.Add(&WorkShop->carView);
  dispatcher.SetTarget(&turn);
  dispatcher.defaultTarget = &turn;
  dispatcher.keyboardTarget = nullptr;
  TCarView& view = WorkShop->carView;
  view.targetAngles.x = kCelebrationPitch;
  view.inputBlocked = true;
  const std::int32_t start = GameClock;
  while (GameClock - start < kCelebrationMs && !plat::QuitRequested()) {
    plat::SleepMs(kCelebrationFrameMs);
    dispatcher.PumpFrame();
    view.OnArrowKey(kScanRight);
    view.SetDirty(true);
  }
  view.inputBlocked = false;
  dispatcher.target = savedTarget;
  dispatcher.defaultTarget = savedDefault;
  dispatcher.keyboardTarget = savedKeyboard;
}

void TJobEngine::EndJob(bool success, bool stay) {
  TMechanic* mechanic = CurrentMechanic;
  if (!job || !mechanic) return;
  TJob& ending = *job;
  if (success) {
    if (IsDeveloperJobRun()) ++StartJobID;
    ShowPhaseImage(TJobPhase::Completion);
    SendRefresh(&jobTab);
    if (ending.car) ending.car->StartEngine();
    if (JukeBox) JukeBox->PlayNextJingle();
    Celebrate();
    HideTab();
    if (mechanic->cashRegisterSound) mechanic->cashRegisterSound->Play();
    Complete(ending);
    if (ending.car) ending.car->StopEngine();
    CompleteJob(*mechanic, ending, cashPutAside);
  } else {
    GiveUpJob(*mechanic, ending, cashPutAside);
  }
  job = nullptr;
  RemoveTab();
  if (!stay && WorkShop) WorkShop->SetActive();
}
