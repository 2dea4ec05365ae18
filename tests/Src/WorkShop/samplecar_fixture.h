#pragma once
// The workshop with the build's sample cars in place of the test Mustang.

#include <filesystem>
#include <string>
#include <vector>

#include "Src/WorkShop/viewselect.h"
#include "Src/WorkShop/workshop_fixture.h"

class SampleCarTest : public WorkShopTest {
 protected:
  void SetUp() override {
    WorkShopTest::SetUp();
    if (HasFatalFailure()) return;
    DeleteAllAutoData();
    std::filesystem::copy(
        std::string(SAMPLE_DATA_FOLDER) + "/Cars", "Data/Cars",
        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    InitAllAutoData();
    for (int modelId : {1, 2}) ASSERT_NE(FindAutoData(modelId, true), nullptr) << "sample car " << modelId;
  }

  // A new car of the model with every part, in the workshop, in the region.
  TAuto* EnterRegion(int modelId, int region) {
    model = FindAutoData(modelId, true);
    EXPECT_NE(model, nullptr);
    mechanic = std::make_unique<TQuietMechanic>(1);
    TAuto* car = mechanic->AddNewCar(modelId);
    car->finished = true;
    mechanic->autoJobRequest = false;
    CurrentMechanic = mechanic.get();
    WorkShop->SetActive();
    SelectView(region, true);
    SettleCamera();
    return car;
  }

  // The whole front buffer once the view is drawn, the pointer parked away
  // from the car view.
  std::vector<std::uint8_t> Shot() {
    plat::ScriptMouseMove(Next(), 600, 470);
    Frame();
    SettleCamera();
    TKitImage* image = device->Lock(static_cast<std::uint32_t>(kFrontBuffer));
    std::vector<std::uint8_t> screen;
    for (int y = 0; y < 480; ++y) screen.insert(screen.end(), image->Row(y), image->Row(y) + 640);
    device->Unlock();
    return screen;
  }

  // The camera turned round the car to the yaw and tilted by the pitch from
  // where the body view put it, fitted to the car and drawn arrived.
  void TurnTo(float yaw, float pitch) {
    TCarView& view = WorkShop->carView;
    view.targetAngles = bodyAngles + TVector3(pitch, yaw, 0.0f);
    view.FitCamera();
    DrawArrived();
    SettleCamera();
  }
  // The body view's camera and twelve views all round the car, from a
  // little above and a little below in turn.
  template <typename Check>
  void FromAllRound(Check check) {
    bodyAngles = WorkShop->carView.targetAngles;
    check(std::string("from the body camera"));
    for (int k = 0; k < 12; ++k) {
      TurnTo(static_cast<float>(k) * 6.2831853f / 12.0f, k % 2 ? 0.2f : -0.2f);
      check("turned " + std::to_string(k * 30) + " degrees");
    }
  }

  // Views evenly all round the car (twelve unless told) from each of six
  // steep tilts, below the sill to nearly overhead: there faces are seen
  // nearly edge-on, where a pixel spans many texels.
  template <typename Check>
  void FromSteepTilts(Check check, int turns = 12) {
    bodyAngles = WorkShop->carView.targetAngles;
    for (const float pitch : {-0.6f, 0.4f, 0.7f, 1.0f, 1.3f, 1.5f})
      for (int k = 0; k < turns; ++k) {
        TurnTo(static_cast<float>(k) * 6.2831853f / static_cast<float>(turns), pitch);
        check("tilted " + std::to_string(pitch).substr(0, 4) + " turned " + std::to_string(k * 360 / turns) +
              " degrees");
      }
  }

  TVector3 bodyAngles{0, 0, 0};
};
