#pragma once
// The workshop's car view over a new sample car, drawn by the software
// device with the sample palette, its overlays uploaded as the workshop
// uploads them, the camera arrived where the view fits the car.

#include <gtest/gtest.h>

#include <memory>

#include "Src/WorkShop/carview.h"
#include "Src/auto.h"
#include "Src/mechanic.h"
#include "engine/renderdevice.h"
#include "gamedata_fixture.h"

class SampleCarView : public SampleGameData {
 protected:
  void TearDown() override {
    CurrentMechanic = nullptr;
    mechanic.reset();
    SampleGameData::TearDown();
  }

  // The mechanic's current car, a new one of the model, in the view.
  TAuto* Enter(int model) {
    mechanic = std::make_unique<TMechanic>("Tester", 1, 5000.0f, 0);
    TAuto* car = mechanic->AddNewCar(model);
    EXPECT_NE(car, nullptr);
    CurrentMechanic = mechanic.get();
    view.Load();
    view.textures.UploadAll(VideoSystem->GetDevice());
    Arrive();
    return car;
  }

  // The camera fitted to what the car shows and placed there at once. The
  // first frame after the scene changes shines the body with the nodes'
  // matrices of before; the frames compared are the later ones.
  void Arrive() {
    view.FitCamera();
    view.angles = view.targetAngles;
    view.lookAt = view.targetLookAt;
    view.distance = view.targetDistance;
    view.UpdateCamera();
    view.sceneChanged = true;
    Draw();
  }

  // The screen with the car view drawn.
  TKitImage Draw() {
    TRenderDevice* device = VideoSystem->GetDevice();
    device->Frame(0);
    view.Draw();
    device->Frame(2);
    return BackBuffer();
  }

  std::unique_ptr<TMechanic> mechanic;
  TCarView view;
};
