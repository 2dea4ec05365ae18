/*
 * Runs the game's start-up and shut-down in a fixed order. RunStartUp opens video, starts the
 * frame clock, the music and the splash, loads the shared data, then creates and loads each
 * screen, stepping the load bar. StartFirstScreen picks the first screen from the start options.
 * RunShutDown deletes the screens, closes video, frees every resource and the sound device, then
 * frees the shared data and restores the screen saver.
 */
#include "Src/startup.h"

#include <algorithm>

#include "Src/Auction/auction.h"
#include "Src/CarLot/carlot.h"
#include "Src/Catalog/catalog.h"
#include "Src/Decals/globdecal.h"
#include "Src/Job/globjob.h"
#include "Src/Job/jobengine.h"
#include "Src/SignIn/signin.h"
#include "Src/WorkShop/workshop.h"
#include "Src/blitfont.h"
#include "Src/cmdline.h"
#include "Src/condmaterial.h"
#include "Src/credits.h"
#include "Src/eventdispatcher.h"
#include "Src/fixfont.h"
#include "Src/frameclock.h"
#include "Src/globauto.h"
#include "Src/jukebox.h"
#include "Src/loadbar.h"
#include "Src/mechanic.h"
#include "Src/paintcolors.h"
#include "Src/resourcer.h"
#include "Src/screens.h"
#include "Src/sounddevice.h"
#include "Src/splash.h"
#include "Src/sysdiags.h"
#include "Src/videosys.h"
#include "base/debugger.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "platform/screensaver.h"

const TRect LoadBarRect(71, 303, 268, 425);

namespace {

// The developer mechanics' cash.
constexpr float CarDevCash = 50000.0f;
constexpr float JobDevCash = 100.0f;

// Each log line starts with this file's name and the caller's line.
TDebugger& Info(int line) { return InfoLog->Begin("Src\\startup", line); }

// Software mode failures end the program through the fatal log, so false
// only ever means the Direct3D mode asked for alone did not open.
bool OpenVideoMode() {
  // VideoMode 0 is software only, 1 is Direct3D only, and any other value tries Direct3D and falls
  // back to software.
  switch (VideoMode) {
    case 0:
      VideoSystem->OpenSoftwareMode();
      return true;
    case 1:
      return VideoSystem->OpenDirect3DMode();
    default:
      if (!VideoSystem->OpenDirect3DMode()) VideoSystem->OpenSoftwareMode();
      return true;
  }
}

}  // namespace

bool RunStartUp(TLoadBar& loadBar) {
  RunSystemDiagnostics();
  // Seeded from the millisecond clock, so each run draws differently.
  plat::SeedRandom(plat::NowMs());

  CreateVideoSystem();
  if (!OpenVideoMode()) return false;

  plat::SuppressScreenSaver(true);
  StartFrameClock();

  // The jukebox gets its music and jingles from the Resourcer.
  JukeBox = new TJukeBox(Resourcer);
  JukeBox->LoadMusic();
  Splash = new TSplash;
  Splash->AddDefaultItem();
  Splash->Show();
  JukeBox->PlayTrack(1);
  // The bar has 13 steps and 13 Step calls follow, two of them back to back, so the bar is full
  // once the last screen is loaded.
  loadBar.Init(LoadBarSteps, LoadBarPicture);

  LoadPaintColors();
  LoadBlitFonts();
  EventDispatcher.pointer.LoadImages();
  LoadFixedFonts();
  loadBar.Step();
  InitConditionMaterials();
  loadBar.Step();
  InitAllAutoData();
  LoadAllDecalData();
  loadBar.Step();
  loadBar.Step();
  LoadAllJobs();
  RemoveStaleSaveFiles();
  loadBar.Step();
  WorkShop = new TWorkShop;
  WorkShop->Load();
  loadBar.Step();
  Catalog = new TCatalog;
  Catalog->Load();
  loadBar.Step();
  Auction = new TAuction;
  Auction->Load();
  loadBar.Step();
  CarLot = new TCarLot;
  CarLot->Load();
  loadBar.Step();
  loadBar.Step();
  SignIn = new TSignIn;
  SignIn->Load();
  loadBar.Step();
  Credits = new TCredits;
  Credits->Load();
  loadBar.Step();
  JobEngine = new TJobEngine;
  JobEngine->Load();
  loadBar.Step();

  // The first screen is chosen while the splash still exists, because a normal start runs it.
  // Deleting the splash then gives back its picture and sound, and DetachUnused frees them along
  // with anything else the loading left unheld.
  StartFirstScreen();
  delete Splash;
  Splash = nullptr;
  Resourcer.DetachUnused();
  return true;
}

void StartFirstScreen() {
  if (StartCarID >= 0) {
    // The skill is clamped to 0..4, and the first added car, if any, becomes the current car.
    auto* mechanic = new TMechanic("CarDev", 666, CarDevCash, std::clamp(StartSkill, 0, 4));
    mechanic->AddNewCar(StartCarID);
    mechanic->currentCar = mechanic->cars.GetCount() > 0 ? mechanic->cars[0] : nullptr;
    mechanic->autoJobRequest = false;
    mechanic->LoadSounds();
    CurrentMechanic = mechanic;
    WorkShop->SetActive();
    return;
  }
  // A car start takes precedence; the job start is used only when StartCarID is negative.
  if (StartJobID >= 0) {
    auto* mechanic = new TMechanic("JobDev", 667, JobDevCash, std::clamp(StartSkill, 0, 4));
    mechanic->LoadSounds();
    CurrentMechanic = mechanic;
    WorkShop->SetActive();
    JobEngine->OfferJob();
    return;
  }
  // Only a normal start waits out the splash; the developer starts show item 0 and skip its wait.
  Splash->Run();
  SignIn->SetActive(true);
}

void RunShutDown() {
  Info(__LINE__).Append("Gracefully exited main loop.").End();
  Info(__LINE__).Append("Cleaning up..").End();
  Info(__LINE__).Append(" deleting ").Append("JukeBox").End();
  delete JukeBox;
  JukeBox = nullptr;
  // The screens are deleted in the reverse of their creation order, JobEngine first and WorkShop
  // last.
  Info(__LINE__).Append(" deleting ").Append("JobEngine").End();
  delete JobEngine;
  JobEngine = nullptr;
  Info(__LINE__).Append(" deleting ").Append("Credits").End();
  delete Credits;
  Credits = nullptr;
  Info(__LINE__).Append(" deleting ").Append("SignIn").End();
  delete SignIn;
  SignIn = nullptr;
  Info(__LINE__).Append(" deleting ").Append("CarLot").End();
  delete CarLot;
  CarLot = nullptr;
  Info(__LINE__).Append(" deleting ").Append("Auction").End();
  delete Auction;
  Auction = nullptr;
  Info(__LINE__).Append(" deleting ").Append("Catalog").End();
  delete Catalog;
  Catalog = nullptr;
  Info(__LINE__).Append(" deleting ").Append("WorkShop").End();
  delete WorkShop;
  WorkShop = nullptr;

  DestroyVideoSystem();

  Info(__LINE__).Append("UnRefing all resources..").End();
  // UnrefAll sets every count to 0, so the next DetachUnused frees every remaining entry, whether
  // or not it is still held.
  Resourcer.UnrefAll();
  Info(__LINE__).Append("Detaching all resources..").End();
  Resourcer.DetachUnused();
  // Closed here, with every sound gone, rather than by its destructor at
  // exit, where nothing may call into SDL.
  SoundDevice.Release();

  DeleteFixedFonts();
  DeleteBlitFonts();
  DeleteAllAutoData();
  DeleteAllDecalData();
  // The jobs were loaded with the car models; nothing else frees them.
  DeleteAllJobs();

  Info(__LINE__).Append("Gracefully exiting program.").End();
  RestoreSystemSettings();
}

// Also called at the end of RunShutDown.
void RestoreSystemSettings() { plat::SuppressScreenSaver(false); }
