#pragma once
// The job engine over the workshop, as the game sets them up: the build's
// sample data set (palette, fonts, pictures, sounds, the Mustang and the
// tutorial job), the software mode headless, the virtual clock, and a
// mechanic signed in with a saved profile. A pump hook looks at each job
// dialog while it waits, since the dialogs run the pump themselves.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Src/Job/globjob.h"
#include "Src/Job/job.h"
#include "Src/Job/jobengine.h"
#include "Src/WorkShop/workshop.h"
#include "Src/auto.h"
#include "Src/blitfont.h"
#include "Src/cmdline.h"
#include "Src/condmaterial.h"
#include "Src/fixfont.h"
#include "Src/frameclock.h"
#include "Src/globauto.h"
#include "Src/mechanic.h"
#include "Src/paintcolors.h"
#include "Src/part.h"
#include "Src/screens.h"
#include "Src/sounddevice.h"
#include "Src/startup_fixture.h"
#include "Src/ui_fixture.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/random.h"
#include "platform/scriptedinput.h"

// Keeps its messages instead of showing them.
class TJobTestMechanic : public TMechanic {
 public:
  TJobTestMechanic(int id, float cash) : TMechanic("Ann", id, cash, 0) {}
  void ShowMessage(const TString& title, const TString& text) override {
    titles.push_back(title.GetText());
    texts.push_back(text.GetText());
  }
  std::vector<std::string> titles;
  std::vector<std::string> texts;
};

// What the pump hook saw of a job dialog while it waited.
struct TDialogSeen {
  std::string title;
  // The buttons shown, OK first.
  std::vector<const TUIElement*> buttons;
  // The default target the dialog will give back.
  const TUIElement* savedDefault = nullptr;
  // Front-buffer pixels: the frame's corner, the picture's centre.
  int frameCorner = -1;
  int pictureCentre = -1;
  // Whether the workshop's sign-in button was drawn in its state beside it.
  bool signInButtonDrawn = false;
};

inline std::vector<TDialogSeen>& DialogsSeen() {
  static std::vector<TDialogSeen> seen;
  return seen;
}

inline int FrontPixel(int x, int y) {
  TRenderDevice* device = VideoSystem->GetDevice();
  TKitImage* image = device->Lock(static_cast<std::uint32_t>(kFrontBuffer));
  const int value = image->Row(y)[x];
  device->Unlock();
  return value;
}

// Whether the front buffer shows the button's picture of its state.
inline bool ShowsButton(const TImageButton& button) {
  const TKitImage* picture = button.images[static_cast<unsigned>(button.state)];
  for (int y = 0; y < picture->Height(); ++y)
    for (int x = 0; x < picture->Width(); ++x)
      if (FrontPixel(button.rect.left + x, button.rect.top + y) != picture->Row(y)[x]) return false;
  return true;
}

// Whether the job dialog that is open has been noted.
inline bool& OpenDialogSeen() {
  static bool seen = false;
  return seen;
}

// Notes each job dialog once, on the first pump after it opened. Two
// dialogs one right after the other need OpenDialogSeen cleared between them.
inline void WatchJobDialogs() {
  if (!JobEngine || EventDispatcher.defaultTarget != JobEngine) {
    OpenDialogSeen() = false;
    return;
  }
  if (OpenDialogSeen()) return;
  OpenDialogSeen() = true;
  TDialogSeen seen;
  seen.title = JobEngine->title.GetText();
  for (TUIElement* child : JobEngine->children)
    if (child) seen.buttons.push_back(child);
  seen.savedDefault = JobEngine->savedDefaultTarget;
  seen.frameCorner = FrontPixel(JobEngine->rect.left + 3, JobEngine->rect.top + 3);
  seen.pictureCentre = FrontPixel(JobEngine->pictureRect.left + 37, JobEngine->pictureRect.top + 37);
  if (WorkShop) seen.signInButtonDrawn = ShowsButton(WorkShop->leavePanel.signInButton);
  DialogsSeen().push_back(seen);
}

class JobScreenTest : public UIInputTest {
 protected:
  // The dialog's buttons, by where the frame puts them.
  static constexpr int kOkX = 175 + 66 + 50, kSecondX = 175 + 181 + 50, kButtonY = 90 + 262 + 15;
  // The job tab and the workshop's Jobs button.
  static constexpr int kTabX = 580, kTabY = 200;
  static constexpr int kJobsX = 580, kJobsY = 206;

  void SetUp() override {
    CopySampleData();
    UIInputTest::SetUp();
    SoundDevice.Release();
    SoundQuality = 0;
    plat::SeedRandom(11);
    device = OpenSoftwareDevice(TARNLIT_PLUGIN_PATH);
    ASSERT_NE(device, nullptr);
    StartFrameClock();
    // The workshop's first job step comes two seconds after this.
    GameClock = 0;
    FrameClock.elapsed = 0;
    WorkShopHost.lastSecondTick = 0;
    LoadPaintColors();
    LoadBlitFonts();
    EventDispatcher.pointer.LoadImages();
    LoadFixedFonts();
    InitConditionMaterials();
    InitAllAutoData();
    LoadAllJobs();
    WorkShop = new TWorkShop;
    WorkShop->Load();
    JobEngine = new TJobEngine;
    JobEngine->Load();
    DialogsSeen().clear();
    OpenDialogSeen() = false;
    plat::SetPumpHook(WatchJobDialogs);
  }
  void TearDown() override {
    plat::SetPumpHook(nullptr);
    plat::SetVirtualClockStep(0);
    plat::ClearScriptedInput();
    delete JobEngine;
    JobEngine = nullptr;
    delete WorkShop;
    WorkShop = nullptr;
    CurrentMechanic = nullptr;
    mechanic.reset();
    DeleteAllJobs();
    DeleteAllAutoData();
    DeleteFixedFonts();
    DeleteBlitFonts();
    ResetEventDispatcher();
    Resourcer.UnrefAll();
    Resourcer.DetachUnused();
    DestroyVideoSystem();
    SoundQuality = 3;
    UIInputTest::TearDown();
  }

  // A mechanic with a saved profile, signed in and in the workshop.
  TJobTestMechanic& SignInAs(int id = 1, float cash = 1234.56f, bool autoJobs = true) {
    mechanic = std::make_unique<TJobTestMechanic>(id, cash);
    mechanic->autoJobRequest = autoJobs;
    mechanic->LoadSounds();
    EXPECT_TRUE(mechanic->Save());
    CurrentMechanic = mechanic.get();
    WorkShop->SetActive();
    return *mechanic;
  }

  // The profile as it is on disk.
  static std::unique_ptr<TMechanic> SavedProfile(int id = 1) {
    auto saved = std::make_unique<TMechanic>("", id, 0.0f, 0);
    EXPECT_TRUE(saved->Load());
    return saved;
  }

  // A click from the time given on; gives the time after it.
  static std::uint32_t Click(std::uint32_t at, int x, int y) {
    plat::ScriptMouseMove(at, x, y);
    plat::ScriptButtonDown(at + 40, plat::MouseLeft);
    plat::ScriptButtonUp(at + 100, plat::MouseLeft);
    return at + 160;
  }
  // Frames until the scripted input is used up, and a few more.
  static void Play() {
    for (int i = 0; i < 2000 && plat::ScriptedInputPending() > 0; ++i) Frame();
    for (int i = 0; i < 5; ++i) Frame();
  }
  // Frames over the given time of the clock.
  static void Run(std::uint32_t ms) {
    for (std::uint32_t t = 0; t < ms; t += 20) Frame();
  }

  // Offers the tutorial job through the engine and accepts it.
  void AcceptTutorialJob() {
    Click(plat::NowMs() + 200, kOkX, kButtonY);
    JobEngine->OfferJob();
    Play();
    ASSERT_NE(JobEngine->job, nullptr);
    ASSERT_EQ(JobEngine->job->id, 0);
  }

  // Every part of the job car perfect: the tutorial's conditions hold.
  static void FinishTheWork(TAuto& car) {
    for (TPart* part : car.parts)
      if (part) part->condition = 3;
  }

  TRenderDevice* device = nullptr;
  TGameFolder folder;
  std::unique_ptr<TJobTestMechanic> mechanic;
};
