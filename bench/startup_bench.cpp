// Speed of the game's start-up to the sign-in screen, headless in the
// software mode, in the sample data's game folder: the video mode, the
// jukebox, the fonts, pictures, car models and jobs, every screen's set-up
// and the sign-in screen's activation. The shut-down between two starts is
// not timed. The palette tables come from their cache file after the first
// start, as on a player's second start.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "Src/cmdline.h"
#include "Src/eventdispatcher.h"
#include "Src/loadbar.h"
#include "Src/startup.h"
#include "base/debugger.h"
#include "bench/bench_game.h"
#include "tools/sampledata/sampledata.h"

namespace {

// Shut-down frees the screens and the pointer's pictures; the program would
// end there. The next start in this process begins from a fresh dispatcher.
void ForgetScreens() {
  TEventDispatcher& d = EventDispatcher;
  d.target = nullptr;
  d.keyboardTarget = nullptr;
  d.defaultTarget = nullptr;
  TMousePointer& p = d.pointer;
  p.toolMode = p.carrying = p.restoreCarried = p.hidden = false;
  p.glove = p.tool = p.carried = nullptr;
  delete p.saveUnder;
  delete p.carriedSaveUnder;
  p.saveUnder = p.carriedSaveUnder = nullptr;
}

void BM_StartUpToSignIn(benchmark::State& state) {
  CreateDebugger(bench::Quiet);
  {
    bench::TBenchFolder folder("startup-bench");
    if (!sampledata::MakeSampleData("Data", SAMPLE_FONT_FOLDER)) std::exit(1);
    VideoMode = 0;
    for (auto _ : state) {
      TLoadBar loadBar(LoadBarRect);
      if (!RunStartUp(loadBar)) std::exit(1);
      state.PauseTiming();
      RunShutDown();
      ForgetScreens();
      state.ResumeTiming();
    }
  }
  DestroyDebugger();
}
BENCHMARK(BM_StartUpToSignIn)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunHeadless(argc, argv); }
