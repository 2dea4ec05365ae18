// Speed of one workshop frame at 640x480 in the software mode, headless: the
// sample data's whole Mustang in the car view, turning a little every frame
// so that the view is drawn each time, with the key help and assembly
// overlays, the pointer drawn over it, and the display shown. Then the
// frames of the air ratchet's work on the part with the most bolts: the
// pointer moving over the car, the part's bolts shown or not, the camera
// at rest or turning, zoomed onto the part or showing the whole car.

#include <benchmark/benchmark.h>

#include "Src/WorkShop/viewselect.h"
#include "Src/WorkShop/workshop.h"
#include "Src/auto.h"
#include "Src/eventdispatcher.h"
#include "Src/part.h"
#include "Src/partdata.h"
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

TPart* MostBolted(TAuto& car) {
  TPart* most = nullptr;
  for (TPart* part : car.parts)
    if (part && (!most || part->partData->bolts.GetCount() > most->partData->bolts.GetCount())) most = part;
  return most;
}

// Arguments: bolts shown (0 or 1), camera turning (0 or 1), whole car (0:
// the part's view as the ratchet leaves it, 1: the whole-car view, where
// every part is drawn and may hide a bolt).
void BM_RatchetFrame(benchmark::State& state) {
  const bool boltsShown = state.range(0) != 0;
  const bool turning = state.range(1) != 0;
  const bool wholeCar = state.range(2) != 0;
  bench::WithWorkShop("ratchet-bench", [&](TWorkShop& workshop, TAuto& car) {
    TCarView& view = workshop.carView;
    TAirRatchet& ratchet = workshop.airRatchet;
    TPart* part = MostBolted(car);
    SelectView(wholeCar ? 0 : part->partData->region, true);
    if (boltsShown) {
      ratchet.currentPart = part;
      ratchet.mode = TAirRatchet::kRemoving;
      ratchet.ShowBolts(part);
    }
    // As the ratchet does: outside region 1 the camera zooms onto the part.
    if (!wholeCar && part->partData->region != 1) view.FocusOnPart(part);
    int step = 0;
    auto frame = [&]() {
      plat::AdvanceClock(20);
      plat::SetCursorPosition(100 + step % 200, 120 + step % 150);
      ++step;
      if (turning) {
        view.targetAngles.y += 0.02f;
        view.FitCamera();
      }
      EventDispatcher.PumpFrame();
      plat::PumpEvents();
    };
    for (int warm = 0; warm < 30; ++warm) frame();
    const int picksBefore = ratchet.sight.PickCount();
    for (auto _ : state) frame();
    state.counters["bolts"] = boltsShown ? double(ratchet.arrows->count) : 0.0;
    state.counters["sight picks/frame"] =
        double(ratchet.sight.PickCount() - picksBefore) / double(state.iterations());
  });
}
BENCHMARK(BM_RatchetFrame)
    ->ArgNames({"bolts", "turning", "wholecar"})
    ->Args({0, 0, 0})
    ->Args({1, 0, 0})
    ->Args({0, 1, 0})
    ->Args({1, 1, 0})
    ->Args({0, 0, 1})
    ->Args({1, 0, 1})
    ->Args({0, 1, 1})
    ->Args({1, 1, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunHeadless(argc, argv); }
