// Speed of one workshop frame at 640x480 in the software mode, headless: the
// sample data's whole Mustang in the car view, turning a little every frame
// so that the view is drawn each time, with the key help and assembly
// overlays, the pointer drawn over it, and the display shown.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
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
#include "platform/events.h"
#include "platform/mouse.h"
#include "tools/sampledata/sampledata.h"

namespace {

void BM_WorkShopFrame(benchmark::State& state) {
  CreateDebugger(bench::Quiet);
  {
    bench::TBenchFolder folder("workshop-bench");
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
      TCarView& view = WorkShop->carView;
      int step = 0;
      auto frame = [&]() {
        plat::AdvanceClock(20);
        plat::SetCursorPosition(100 + step % 200, 120 + step % 150);
        ++step;
        view.targetAngles.y += 0.02f;
        view.FitCamera();
        EventDispatcher.PumpFrame();
        plat::PumpEvents();
      };
      for (int warm = 0; warm < 10; ++warm) frame();
      for (auto _ : state) frame();
      state.counters["frames/s"] =
          benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
      state.counters["parts"] = static_cast<double>(car->parts.GetCount());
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
BENCHMARK(BM_WorkShopFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunHeadless(argc, argv); }
