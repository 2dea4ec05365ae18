// Speed of one frame on each of the game's screens at 640x480 in the
// software mode, headless: the game started as the developer car start does
// (the sample data's Mustang in the workshop, no jobs), then each screen
// activated and its frames run on the virtual clock, 20 ms apart, with the
// pointer moving and the display shown.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "Src/Auction/auction.h"
#include "Src/CarLot/carlot.h"
#include "Src/Catalog/catalog.h"
#include "Src/SignIn/signin.h"
#include "Src/WorkShop/workshop.h"
#include "Src/cmdline.h"
#include "Src/credits.h"
#include "Src/eventdispatcher.h"
#include "Src/loadbar.h"
#include "Src/mechanic.h"
#include "Src/screens.h"
#include "Src/startup.h"
#include "base/debugger.h"
#include "bench/bench_game.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/mouse.h"
#include "tools/sampledata/sampledata.h"

namespace {

// The game, started once for all the benchmarks of the program.
bench::TBenchFolder* Folder = nullptr;
TLoadBar* LoadBar = nullptr;

void StartGame() {
  if (LoadBar) return;
  CreateDebugger(bench::Quiet);
  Folder = new bench::TBenchFolder("screens-bench");
  if (!sampledata::MakeSampleData("Data", SAMPLE_FONT_FOLDER)) std::exit(1);
  VideoMode = 0;
  StartCarID = 1;
  LoadBar = new TLoadBar(LoadBarRect);
  if (!RunStartUp(*LoadBar)) std::exit(1);
  plat::UseVirtualClock(plat::NowMs());
}

void StopGame() {
  if (!LoadBar) return;
  plat::UseRealClock();
  RunShutDown();
  delete LoadBar;
  delete Folder;
  DestroyDebugger();
}

void Frames(benchmark::State& state) {
  int step = 0;
  auto frame = [&]() {
    plat::AdvanceClock(20);
    plat::SetCursorPosition(100 + step % 200, 120 + step % 150);
    ++step;
    EventDispatcher.PumpFrame();
    plat::PumpEvents();
  };
  for (int warm = 0; warm < 10; ++warm) frame();
  for (auto _ : state) frame();
  state.counters["frames/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_SignInFrame(benchmark::State& state) {
  StartGame();
  // The developer mechanic would end the game on the sign-in screen: the
  // screen is shown without a mechanic.
  TMechanic* mechanic = CurrentMechanic;
  CurrentMechanic = nullptr;
  SignIn->SetActive(false);
  Frames(state);
  CurrentMechanic = mechanic;
}
BENCHMARK(BM_SignInFrame)->Unit(benchmark::kMillisecond);

void BM_WorkShopFrame(benchmark::State& state) {
  StartGame();
  WorkShop->SetActive();
  Frames(state);
}
BENCHMARK(BM_WorkShopFrame)->Unit(benchmark::kMillisecond);

void BM_CatalogFrame(benchmark::State& state) {
  StartGame();
  WorkShop->SetActive();
  Catalog->SetActive();
  Frames(state);
}
BENCHMARK(BM_CatalogFrame)->Unit(benchmark::kMillisecond);

void BM_AuctionFrame(benchmark::State& state) {
  StartGame();
  WorkShop->SetActive();
  Auction->selling = 0;
  Auction->SetActive();
  Frames(state);
}
BENCHMARK(BM_AuctionFrame)->Unit(benchmark::kMillisecond);

void BM_CarLotFrame(benchmark::State& state) {
  StartGame();
  WorkShop->SetActive();
  CarLot->SetActive();
  Frames(state);
}
BENCHMARK(BM_CarLotFrame)->Unit(benchmark::kMillisecond);

void BM_CreditsFrame(benchmark::State& state) {
  StartGame();
  Credits->SetActive();
  Frames(state);
}
BENCHMARK(BM_CreditsFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  const int result = bench::RunHeadless(argc, argv);
  StopGame();
  return result;
}
