// Speed of one frame of the game's framework at 640x480 in the software mode,
// headless: the event dispatcher's pump with the pointer moving every frame
// (its save-under, glove and restore), a full-screen paste into the visible
// buffer, a text area's text replaced, and the display shown (the dummy
// video driver keeps the shown frame in memory).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "Src/blitfont.h"
#include "Src/container.h"
#include "Src/eventdispatcher.h"
#include "Src/frameclock.h"
#include "Src/pastefuncs.h"
#include "Src/resourcer.h"
#include "Src/textarea.h"
#include "Src/videosys.h"
#include "base/debugger.h"
#include "bench/bench_game.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/events.h"
#include "platform/kit/kitformats.h"
#include "platform/kit/kitimage.h"
#include "platform/mouse.h"
#include "tools/sampledata/sampledata.h"

namespace {

// The active screen: its per-frame update pastes a full-screen picture into
// the visible buffer and replaces the text of a text area.
class TBenchScreen : public TPanel {
 public:
  TBenchScreen() {
    background = std::make_unique<TKitImage>(640, 480, plat::kPixelShared11);
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x)
        background->PixelAt(x, y)[0] = static_cast<std::uint8_t>(1 + (x / 16 + y / 16) % 200);
  }

  void OnRefresh() override {
    TMousePointer& pointer = EventDispatcher.pointer;
    pointer.Hide();
    PasteBitmapToScreen(kFrontBuffer, TPoint(0, 0), background.get());
    pointer.Show();
    text.SetText(DialogFont, frame++ % 2 ? "Cash: $12,400" : "Cash: $9,850", kAlignLeft, kAlignTop, false);
  }

  std::unique_ptr<TKitImage> background;
  TTextArea text{20, 20, 300, 60};
  int frame = 0;
};

void BM_FrameworkFrame(benchmark::State& state) {
  CreateDebugger(bench::Quiet);
  {
    bench::TBenchFolder folder("framework-bench");
    if (!sampledata::MakeSampleData("Data", SAMPLE_FONT_FOLDER)) std::exit(1);
    CreateVideoSystem();
    VideoSystem->OpenSoftwareMode();
    LoadBlitFonts();
    EventDispatcher.pointer.LoadImages();
    // The virtual clock moves 20 ms a frame, so the pointer updates every
    // frame as it does at 50 frames a second.
    plat::UseVirtualClock(1000);
    StartFrameClock();
    {
      TBenchScreen screen;
      EventDispatcher.SetTarget(&screen);
      EventDispatcher.defaultTarget = &screen;
      EventDispatcher.keyboardTarget = &screen;
      int step = 0;
      auto frame = [&]() {
        plat::AdvanceClock(20);
        plat::SetCursorPosition(100 + step % 400, 100 + step % 300);
        ++step;
        EventDispatcher.PumpFrame();
        // The main loop's next pass looks for messages, which shows the display.
        plat::PumpEvents();
      };
      for (int warm = 0; warm < 5; ++warm) frame();
      const std::uint32_t shownBefore = plat::DisplayShowCount();
      for (auto _ : state) frame();
      state.counters["shows/frame"] = static_cast<double>(plat::DisplayShowCount() - shownBefore) /
                                      static_cast<double>(state.iterations());
      EventDispatcher.target = EventDispatcher.keyboardTarget = nullptr;
      EventDispatcher.defaultTarget = nullptr;
    }
    plat::UseRealClock();
    Resourcer.UnrefAll();
    Resourcer.DetachUnused();
    DeleteBlitFonts();
    DestroyVideoSystem();
  }
  DestroyDebugger();
}
BENCHMARK(BM_FrameworkFrame)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->MinTime(2.0)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) { return bench::RunHeadless(argc, argv); }
