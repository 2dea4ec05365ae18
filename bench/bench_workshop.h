// The set-up the workshop benchmarks share: the sample data's whole Mustang
// in the workshop, at 640x480 in the software mode on the virtual clock.
// Needs SAMPLE_FONT_FOLDER, defined by the bench target.

#pragma once

#include <cstdlib>
#include <string>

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
#include "Src/partdata.h"
#include "Src/resourcer.h"
#include "Src/screens.h"
#include "Src/videosys.h"
#include "base/debugger.h"
#include "bench/bench_game.h"
#include "platform/clock.h"
#include "tools/sampledata/sampledata.h"

namespace bench {

// Runs `run(workshop, car)` with the workshop active on the car, in a game
// folder of its own named after `name`, and takes it all down after.
template <typename Run>
void WithWorkShop(const std::string& name, Run run) {
  CreateDebugger(Quiet);
  {
    TBenchFolder folder(name);
    if (!sampledata::MakeSampleData("Data", SAMPLE_FONT_FOLDER)) std::exit(1);
    CreateVideoSystem();
    VideoSystem->OpenSoftwareMode();
    LoadPaintColors();
    LoadBlitFonts();
    EventDispatcher.pointer.LoadImages();
    LoadFixedFonts();
    InitConditionMaterials();
    InitAllAutoData();
    plat::UseVirtualClock(1000);
    StartFrameClock();
    {
      TMechanic mechanic("CarDev", FirstDeveloperMechanicId, 50000.0f, 4);
      // Every part on, as a finished car has them.
      TAuto* car = mechanic.AddNewCar(1);
      for (TPartData* type : car->model->partTypes)
        if (type && !type->custom) car->AddPart(type->id, 3.0f, 0.0f, 1000, false);
      mechanic.autoJobRequest = false;
      CurrentMechanic = &mechanic;
      WorkShop = new TWorkShop;
      WorkShop->Load();
      WorkShop->SetActive();
      run(*WorkShop, *car);
      delete WorkShop;
      WorkShop = nullptr;
      CurrentMechanic = nullptr;
    }
    plat::UseRealClock();
    DeleteAllAutoData();
    DeleteFixedFonts();
    DeleteBlitFonts();
    Resourcer.UnrefAll();
    Resourcer.DetachUnused();
    DestroyVideoSystem();
  }
  DestroyDebugger();
}

}  // namespace bench
