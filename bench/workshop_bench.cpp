// Speed of one workshop frame at 640x480 in the software mode, headless: the
// sample data's whole Mustang in the car view, turning a little every frame
// so that the view is drawn each time, with the key help and assembly
// overlays, the pointer drawn over it, and the display shown.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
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
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/mouse.h"
#include "tools/sampledata/sampledata.h"

namespace {

void Quiet(int level, TDebugger* log) {
  if (level == 1) {
    std::fprintf(stderr, "FATAL ERROR: %s\n", log->line);
    std::exit(4);
  }
}

// A game folder in a temporary place with the sample data and the driver.
class TBenchFolder {
 public:
  TBenchFolder() {
    path_ =
        std::filesystem::temp_directory_path() / ("pellmoor-workshop-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path_ / "Data");
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
    if (!sampledata::MakeSampleData("Data", SAMPLE_FONT_FOLDER)) std::exit(1);
    std::filesystem::copy_file(TARNLIT_PLUGIN_PATH, "Data/Tarnlit.vd",
                               std::filesystem::copy_options::overwrite_existing);
  }
  ~TBenchFolder() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
    std::filesystem::remove_all(path_, ignored);
  }

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

void BM_WorkShopFrame(benchmark::State& state) {
  CreateDebugger(Quiet);
  {
    TBenchFolder folder;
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

BENCHMARK_MAIN();
