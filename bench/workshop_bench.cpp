// Speed of one workshop frame at 640x480 in the software mode, headless: the
// sample data's whole Mustang in the car view, turning a little every frame
// so that the view is drawn each time, with the key help and assembly
// overlays, the pointer drawn over it, and the display shown.

#include <benchmark/benchmark.h>

#include "Src/WorkShop/workshop.h"
#include "Src/auto.h"
#include "Src/eventdispatcher.h"
#include "bench/bench_workshop.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/mouse.h"

namespace {

void BM_WorkShopFrame(benchmark::State& state) {
  bench::WithWorkShop("workshop-bench", [&](TWorkShop& workshop, TAuto& car) {
    TCarView& view = workshop.carView;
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
    state.counters["parts"] = static_cast<double>(car.parts.GetCount());
  });
}
BENCHMARK(BM_WorkShopFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunHeadless(argc, argv); }
