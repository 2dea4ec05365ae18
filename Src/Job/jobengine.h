#pragma once
// The job engine: it offers customer jobs, starts them in the workshop (the
// customer's car comes in and the job's fee is the budget), watches for
// their completion once a second, answers the job tab with an update, and
// ends a job with the celebration and the payment, or gives it up. It has no
// screen of its own: its dialogs open over the workshop.

#include <set>
#include <string>
#include <utility>

#include "Src/Job/jobdialog.h"
#include "Src/imagebutton.h"

class TJob;
class TVSound;

class TJobEngine : public TJobDialog {
 public:
  TJobEngine();
  // Ends a running job as given up (without going back to the workshop) and
  // gives the pictures and sounds back.
  ~TJobEngine() override;

  // Set-up at start: the dialog, the job tab and the two sounds. Needs the
  // blit fonts and the video mode.
  void Load();

  // Offers the next job (the "-JobID" job in a developer run) and starts it
  // when accepted. A job offered automatically cannot be declined.
  void OfferJob();
  // The developer job start: offers the "-JobID" job, when one was given.
  void OfferDeveloperJob();
  // The workshop's once-a-second step: the running job's completion, or the
  // automatic offer.
  void Update();
  // The job tab's click: the update dialog; restart or cancel give up.
  void ShowUpdate();
  void StartJob(TJob* newJob);
  // success: the celebration and the payment. Otherwise the job is given up;
  // stay keeps the workshop from being activated (the player is leaving it).
  void EndJob(bool success, bool stay);
  // The picture of the job's next phase of the type into the tab's picture.
  void ShowPhaseImage(int type);
  // The camera turns around the finished car for three seconds.
  void Celebrate();
  void ShowTab();
  void HideTab();
  // Takes the tab off the workshop.
  void RemoveTab();

  TImageButton jobTab;
  TJob* job = nullptr;
  // Shared.
  TVSound* offerSound = nullptr;
  TVSound* updateSound = nullptr;
  // The mechanic's cash before the job, in whole dollars.
  int cashPutAside = 0;
  // Set on a step that took the developer completion keys, so that holding
  // them does not end the next job too.
  bool keysLatched = false;
  // The profiles told this session why no job can be offered, with the
  // reasons they were told.
  std::set<std::pair<int, std::string>> heldOffersTold;
};

// A "-JobID" was given: the developer run goes from job to job by id.
bool IsDeveloperJobRun();
