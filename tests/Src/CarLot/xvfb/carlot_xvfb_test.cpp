// The car lot and the junkyard in a real window on an X server (its own
// Xvfb server), with the whole sample data set: a mechanic's sample cars
// parked in the outdoor lot, a walk along it, and the junkyard's shelves
// with the yard's parts. The window's pictures are saved as PNG files beside
// this program, for a person to look at.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Src/CarLot/carlot.h"
#include "Src/JunkYard/junkyard.h"
#include "Src/WorkShop/workshop.h"
#include "Src/auto.h"
#include "Src/blitfont.h"
#include "Src/condmaterial.h"
#include "Src/eventdispatcher.h"
#include "Src/fixfont.h"
#include "Src/frameclock.h"
#include "Src/globauto.h"
#include "Src/mechanic.h"
#include "Src/paintcolors.h"
#include "Src/resourcer.h"
#include "Src/screens.h"
#include "Src/video_fixture.h"
#include "Src/videosys.h"
#include "Src/window_pictures.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/events.h"
#include "platform/mouse.h"
#include "platform/scancodes.h"
#include "platform/scriptedinput.h"
#include "tools/sampledata/sampledata.h"

namespace {

// Frames of the game's loop for a while, with the real clock.
void RunFor(std::uint32_t ms) {
  const std::uint32_t end = plat::NowMs() + ms;
  while (plat::NowMs() < end) {
    EventDispatcher.PumpFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// The window as it is now, saved beside the program; its pixels differ
// from one colour in the view.
void Look(const std::string& name) {
  std::vector<std::uint32_t> pixels;
  int width = 0, height = 0;
  plat::PumpEvents();
  ASSERT_TRUE(plat::ReadWindowPixels(pixels, width, height));
  ASSERT_TRUE(SavePng(std::string(SCREEN_PNG_FOLDER) + "/" + name + ".png", pixels, width, height));
  int colours = 0;
  std::uint32_t first = 0;
  for (int y = 120; y < 380; y += 7)
    for (int x = 100; x < 540; x += 7) {
      const std::uint32_t p = WindowPixelAt(pixels, width, height, x, y);
      if (colours == 0) first = p;
      colours += p != first || colours == 0;
    }
  EXPECT_GT(colours, 50) << name << ": the view shows a scene";
}

TEST(CarLotUnderX, TheLotAndTheJunkyardShowTheirScenes) {
  LoggedLines().clear();
  CreateDebugger(CaptureLog);
  TGameFolder folder;
  ASSERT_TRUE(sampledata::MakeSampleData("Data", SAMPLE_FONT_FOLDER));
  TGameFolder::InstallDriver(TARNLIT_PLUGIN_PATH);
  CreateVideoSystem();
  VideoSystem->OpenSoftwareMode();
  ASSERT_NE(VideoSystem->GetDevice(), nullptr);
  ASSERT_TRUE(plat::DisplayHasWindow()) << plat::DisplayError();
  StartFrameClock();
  LoadPaintColors();
  LoadBlitFonts();
  EventDispatcher.pointer.LoadImages();
  LoadFixedFonts();
  InitConditionMaterials();
  InitAllAutoData();

  WorkShop = new TWorkShop;
  WorkShop->Load();
  CarLot = new TCarLot;
  CarLot->Load();
  auto* mechanic = new TMechanic("Sam Sprocket", 1, 4200.0f, 1);
  CurrentMechanic = mechanic;
  for (int i = 0; i < 5; ++i) {
    TAuto* car = mechanic->AddNewCar(AllAutoData[unsigned(i % 2)]->modelNumber);
    car->purchaseCost = 1800.0f + 350.0f * float(i);
    car->repairCost = 120.0f * float(i);
    car->repairTime = (900 + 2400 * i) * 1000;
  }
  mechanic->currentCar = nullptr;

  CarLot->SetActive();
  plat::ScriptMouseMove(plat::NowMs() + 50, 600, 300);
  RunFor(800);
  Look("carlot_start");
  EXPECT_EQ(CarLot->lotPane.selectedCar, mechanic->cars[0]);

  // Walking right: the second car comes to the middle. The walk goes by the
  // clock, and a busy machine draws few frames a second, so the key is held
  // till the selection moves on (or for 10 s).
  plat::ScriptKeyDown(plat::NowMs() + 10, plat::ScanRight);
  const std::uint32_t giveUp = plat::NowMs() + 10000;
  RunFor(700);
  while (CarLot->lotPane.selectedCar == mechanic->cars[0] && plat::NowMs() < giveUp) RunFor(50);
  plat::ScriptKeyUp(plat::NowMs() + 10, plat::ScanRight);
  RunFor(500);
  Look("carlot_walked");
  EXPECT_NE(CarLot->lotPane.selectedCar, mechanic->cars[0]);

  // The junkyard of the selected car's model.
  plat::ScriptMouseMove(plat::NowMs() + 10, 240, 64);
  plat::ScriptButtonDown(plat::NowMs() + 100, plat::MouseLeft);
  plat::ScriptButtonUp(plat::NowMs() + 200, plat::MouseLeft);
  plat::ScriptMouseMove(plat::NowMs() + 300, 600, 300);
  RunFor(900);
  ASSERT_EQ(EventDispatcher.defaultTarget, CarLot->junkYard.get());
  EXPECT_GT(CarLot->junkYard->shownCount, 0);
  Look("junkyard_start");
  plat::ScriptKeyDown(plat::NowMs() + 10, plat::ScanRight);
  plat::ScriptKeyUp(plat::NowMs() + 1500, plat::ScanRight);
  RunFor(2000);
  Look("junkyard_walked");

  EventDispatcher.defaultTarget = nullptr;
  EventDispatcher.target = nullptr;
  EventDispatcher.keyboardTarget = nullptr;
  delete CarLot;
  CarLot = nullptr;
  delete WorkShop;
  WorkShop = nullptr;
  CurrentMechanic = nullptr;
  delete mechanic;
  DeleteAllAutoData();
  Resourcer.UnrefAll();
  Resourcer.DetachUnused();
  DeleteFixedFonts();
  DeleteBlitFonts();
  DestroyVideoSystem();
  DestroyDebugger();
}

}  // namespace
