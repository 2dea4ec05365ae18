// Speed of the spray can at 640x480 in the software mode, headless, on the
// sample data's whole Mustang in the body region with the Large brush: one
// paint step (a brush's worth of texels found through the paint grid and the
// paint texture handed to the device), and one whole workshop frame while a
// stroke crosses the car, the view drawn with the fresh paint.

#include <benchmark/benchmark.h>

#include "Src/WorkShop/viewselect.h"
#include "Src/WorkShop/workshop.h"
#include "Src/eventdispatcher.h"
#include "Src/paintcolors.h"
#include "Src/screens.h"
#include "bench/bench_workshop.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/mouse.h"

namespace {

// The stroke: left to right across the car view's middle and back.
TPoint StrokePoint(int step) {
  const int span = 260;
  const int along = step % (2 * span);
  return TPoint(60 + (along < span ? along : 2 * span - along), 205 + step % 7);
}

// The workshop in the body region, the spray can in hand with the Large
// brush, for the time of `run`.
template <typename Run>
void WithSprayCan(Run run) {
  bench::WithWorkShop("spraycan-bench", [&](TWorkShop& workshop, TAuto&) {
    SelectView(2, false);
    workshop.MakeToolCurrent(kToolSprayCan);
    TDecalsPanel& panel = workshop.cameraPanel.decalsPanel;
    panel.Enable();
    SendRefresh(&workshop.cameraPanel);
    TBrushButton* large = panel.brushButtons[2];
    workshop.sprayCan.SetBrush(large->brush, large->size, large->part);
    workshop.sprayCan.SetColour(PaintColorTable[3]);
    for (int settle = 0; settle < 60; ++settle) {
      plat::AdvanceClock(20);
      EventDispatcher.PumpFrame();
      plat::PumpEvents();
    }
    run(workshop);
  });
}

void BM_PaintStep(benchmark::State& state) {
  WithSprayCan([&](TWorkShop& workshop) {
    TSprayCan& can = workshop.sprayCan;
    int step = 0;
    for (auto _ : state) can.OnLeftHeld(StrokePoint(step++));
    can.OnLeftUp(StrokePoint(step));
    state.counters["steps/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["grid triangles"] = static_cast<double>(can.grid.Count());
  });
}
BENCHMARK(BM_PaintStep)->Unit(benchmark::kMicrosecond);

void BM_FrameWhilePainting(benchmark::State& state) {
  WithSprayCan([&](TWorkShop& workshop) {
    TSprayCan& can = workshop.sprayCan;
    int step = 0;
    for (auto _ : state) {
      const TPoint at = StrokePoint(step++);
      plat::AdvanceClock(20);
      plat::SetCursorPosition(at.x, at.y);
      can.OnLeftHeld(at);
      EventDispatcher.PumpFrame();
      plat::PumpEvents();
    }
    can.OnLeftUp(StrokePoint(step));
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  });
}
BENCHMARK(BM_FrameWhilePainting)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunHeadless(argc, argv); }
