/*
 * Runs the engine in the workshop. Start takes the dispatcher's default target for this panel and
 * starts the engine. OnRefresh then steps the engine on the game clock and marks the car view
 * dirty. End gives the target back and stops the engine; it is reached when a step fails, or from
 * Stop when the button is released soon after starting.
 */
#include "Src/WorkShop/enginerun.h"

#include "Src/WorkShop/workshop.h"
#include "Src/auto.h"
#include "Src/eventdispatcher.h"
#include "Src/frameclock.h"
#include "Src/mechanic.h"
#include "Src/screens.h"

std::int32_t LastEngineStep = 0;

namespace {

constexpr std::int32_t kEngineStepMs = 10;

TAuto* CurrentCar() { return CurrentMechanic ? CurrentMechanic->currentCar : nullptr; }

}  // namespace

TEngineRunPanel::TEngineRunPanel() { rect = TRect(0, 0, 640, 480); }

void TEngineRunPanel::Load() {
  children.Add(&WorkShopHost);
  children.Add(&WorkShop->carView);
  children.Add(&WorkShop->cameraPanel);
  children.Add(&WorkShop->viewSelect);
  children.Add(&WorkShop->carActions.conditionButton);
}

void TEngineRunPanel::Start() {
  TAuto* car = CurrentCar();
  // There is no start without a car, or while it already runs or is in a false start.
  if (!car || car->running || car->falseStart) return;
  savedDefaultTarget = EventDispatcher.defaultTarget;
  EventDispatcher.defaultTarget = this;
  running = true;
  car->StartEngine();
  // If StartEngine left the car neither running nor in a false start, the run ends at once.
  if (!car->running && !car->falseStart) End();
  startTime = GameClock;
}

void TEngineRunPanel::OnRefresh() {
  // A step runs only once more than 10 ms of game clock have passed since the last one.
  if (GameClock > LastEngineStep + kEngineStepMs) {
    LastEngineStep = GameClock;
    TAuto* car = CurrentCar();
    if (car && !car->UpdateEngine()) End();
    WorkShop->carView.SetDirty(true);
  }
  // The host refresh runs every time, so the workshop is drawn whether or not a step ran.
  WorkShopHost.OnRefresh();
}

void TEngineRunPanel::Stop() {
  // Only a release within releaseWindowMs (500 ms by default) of the start ends the run; after
  // that the engine runs until UpdateEngine returns false.
  if (GameClock <= startTime + releaseWindowMs) End();
}

void TEngineRunPanel::End() {
  // The guard lets End be called more than once, from Stop and from a failed step.
  if (!running) return;
  running = false;
  EventDispatcher.defaultTarget = savedDefaultTarget;
  EventDispatcher.ResetTarget();
  if (TAuto* car = CurrentCar()) car->StopEngine();
}
