#pragma once
// The car lot over the workshop fixture: the lot's pictures, room, textures
// and sounds from the build's sample data, the cash font, and a mechanic
// with cars on the lot.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Src/CarLot/carlot.h"
#include "Src/JunkYard/junkyard.h"
#include "Src/WorkShop/workshop_fixture.h"
#include "Src/partsbank.h"
#include "Src/walkabout.h"

class CarLotTest : public WorkShopTest {
 protected:
  void SetUp() override {
    WorkShopTest::SetUp();
    CopySampleFiles();
    ASSERT_TRUE(MakeBlitFontPicture(94, 8).SaveBmp("Data/Cash.bmp"));
    CashFont = new TBlitFont("Data\\Cash.bmp", FullCharset, 6, false, true, 0.4f);
    GrowModelToCarSize();
  }
  void TearDown() override {
    DeleteLot();
    delete CashFont;
    CashFont = nullptr;
    WorkShopTest::TearDown();
  }

  // The lot's files, as the game's data set has them.
  static void CopySampleFiles() {
    namespace fs = std::filesystem;
    const fs::path sample(SAMPLE_DATA_FOLDER);
    const auto options = fs::copy_options::recursive | fs::copy_options::overwrite_existing;
    fs::create_directories("Data/GfxDemo/Overlays");
    fs::create_directories("Data/Sound8/misc");
    for (const char* name :
         {"CarLot.tga", "CarLotDN.tga", "JunkYard.tga", "JunkYardDN.tga", "Overlays/CarArrow.tga"})
      fs::copy(sample / "GfxDemo" / name, fs::path("Data/GfxDemo") / name, options);
    fs::copy(sample / "Scenes", "Data/Scenes", options);
    fs::copy(sample / "Sound8/ambient", "Data/Sound8/ambient", options);
    fs::copy(sample / "Sound8/misc/footstep1.wav", "Data/Sound8/misc/footstep1.wav", options);
  }

  // The test model's meshes are a few units across; the lot's room counts
  // in centimetres, as the game's cars do.
  void GrowModelToCarSize() {
    for (TMeshNode* node : model->mainMeshes) {
      if (!node || !node->mesh) continue;
      node->mesh->Scale(40.0f);
      node->position *= 40.0f;
      node->Prepare();
    }
  }

  void MakeLot() {
    CarLot = new TCarLot;
    CarLot->Load();
  }
  void DeleteLot() {
    delete CarLot;
    CarLot = nullptr;
  }

  // A mechanic signed in with n cars on the lot and none in the workshop,
  // each with its own career number and costs.
  std::vector<TAuto*> SignInWithCars(int n) {
    std::vector<TAuto*> cars{SignInWithCar()};
    for (int i = 1; i < n; ++i) cars.push_back(mechanic->AddNewCar(1));
    for (int i = 0; i < n; ++i) {
      cars[i]->careerNumber = 10 + i;
      cars[i]->purchaseCost = 1000.0f + 100.0f * float(i);
      cars[i]->repairCost = 10.5f * float(i + 1);
      cars[i]->repairTime = (3600 + 61 * i) * 1000;
    }
    mechanic->currentCar = nullptr;
    return cars;
  }

  // The pane's pixels in the front buffer, as shown.
  std::vector<int> PanePixels() const {
    std::vector<int> pixels;
    for (int y = 98; y < 384; y += 2)
      for (int x = 84; x < 547; x += 2) pixels.push_back(Front(x, y));
    return pixels;
  }
  // The front buffer's pixels in a label's area.
  std::vector<int> AreaPixels(const TRect& area) const {
    std::vector<int> pixels;
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x) pixels.push_back(Front(x, y));
    return pixels;
  }

  // Holds an arrow key for frames.
  void HoldKey(int scanCode, int frames) {
    plat::ScriptKeyDown(Next(), scanCode);
    for (int i = 0; i < frames; ++i) Frame();
    plat::ScriptKeyUp(Next(), scanCode);
    Frame();
  }
};
