#pragma once
// The workshop with the build's sample cars in place of the test Mustang.

#include <filesystem>
#include <string>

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
};
