#pragma once
// The workshop in a test game folder: the software mode, the pointer, the
// workshop's pictures, the standard fonts, and a mechanic whose current car
// is the test Mustang, whose meshes are made solid enough to be seen from
// every side.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Src/WorkShop/workshop.h"
#include "Src/auto.h"
#include "Src/autodata.h"
#include "Src/blitfont.h"
#include "Src/carmodel_fixture.h"
#include "Src/cmdline.h"
#include "Src/condmaterial.h"
#include "Src/font_pictures.h"
#include "Src/globauto.h"
#include "Src/mechanic.h"
#include "Src/screens.h"
#include "Src/sounddevice.h"
#include "Src/ui_fixture.h"
#include "Src/workshop_pictures.h"
#include "engine/mesh.h"
#include "engine/meshnode.h"
#include "platform/random.h"

// The spray can panel's brush buttons on the screen: the small, medium and
// large brush and the part brush.
inline const TPoint kBrushButtons[4] = {{407, 241}, {432, 241}, {457, 241}, {482, 241}};

// Notes its messages instead of showing them.
class TQuietMechanic : public TMechanic {
 public:
  TQuietMechanic(int id) : TMechanic("Tester", id, 5000.0f, 0) {}
  void ShowMessage(const TString& title, const TString&) override { titles.push_back(title.GetText()); }
  std::vector<std::string> titles;
};

class WorkShopTest : public UIScreenTest {
 protected:
  void SetUp() override {
    UIScreenTest::SetUp();
    SoundDevice.Release();
    SoundQuality = 0;
    plat::SeedRandom(7);
    WriteWorkShopPictures();
    std::filesystem::create_directories("Data/Cars");
    WriteCarModel("Data/Cars/mustang.car", MustangSpec());
    InitConditionMaterials();
    ASSERT_TRUE(MakeBlitFontPicture(94, 8).SaveBmp("Data/Standard.bmp"));
    ASSERT_TRUE(MakeBlitFontPicture(94, 6).SaveBmp("Data/TinyWhite.bmp"));
    StandardFont = new TBlitFont("Data\\Standard.bmp", FullCharset, 6, false, true, 0.4f);
    TinyWhiteFont = new TBlitFont("Data\\TinyWhite.bmp", FullCharset, 6, false, false, 0.4f);
    InitAllAutoData();
    model = FindAutoData(1, true);
    ASSERT_NE(model, nullptr);
    MakeMeshesSolid();
    WorkShop = new TWorkShop;
    WorkShop->Load();
  }
  void TearDown() override {
    delete WorkShop;
    WorkShop = nullptr;
    CurrentMechanic = nullptr;
    mechanic.reset();
    DeleteAllAutoData();
    delete StandardFont;
    delete TinyWhiteFont;
    StandardFont = TinyWhiteFont = nullptr;
    SoundQuality = 3;
    UIScreenTest::TearDown();
  }

  // The file's meshes are one flat triangle each: this one is turned out of
  // the axes' planes, a different way for each mesh, and seen from both
  // sides.
  void MakeMeshesSolid() {
    int k = 0;
    for (TMeshNode* node : model->mainMeshes) {
      if (!node || !node->mesh) continue;
      TMesh& mesh = *node->mesh;
      const float s = 1.0f + 0.2f * float(k++ % 5);
      mesh.vertices[0].position.Set(-2.0f * s, 1.0f, -1.0f);
      mesh.vertices[1].position.Set(2.0f * s, 0.5f, 1.5f * s);
      mesh.vertices[2].position.Set(0.5f, -1.5f * s, 0.5f);
      mesh.ComputeMeshBounds();
      node->Prepare();
      for (int p = 0; p < mesh.polygonCount; ++p)
        if (mesh.polygons[p].material) mesh.polygons[p].material->flags |= kMaterialTwoSided;
    }
  }

  // A mechanic whose current car holds every part of the model (the
  // racing plugs excluded by the plugs), signed in.
  TAuto* SignInWithCar(int id = 1) {
    mechanic = std::make_unique<TQuietMechanic>(id);
    TAuto* car = mechanic->AddNewCar(1);
    for (int partId = 1; partId <= 8; ++partId)
      if (!car->FindPart(partId)) car->AddPart(partId, 3.0f, 0.0f, 100, false);
    car->finished = true;
    mechanic->autoJobRequest = false;
    CurrentMechanic = mechanic.get();
    return car;
  }
  void SignInWithoutCar() {
    mechanic = std::make_unique<TQuietMechanic>(1);
    mechanic->autoJobRequest = false;
    CurrentMechanic = mechanic.get();
  }

  // Frames until the camera has arrived and nothing is drawn any more.
  void SettleCamera() {
    for (int i = 0; i < 60 && WorkShop->carView.IsDirty(); ++i) Frame();
    Frame();
  }

  // One frame drawn from where the camera is headed, without the easing:
  // the same targets always give the same picture.
  void DrawArrived() {
    TCarView& view = WorkShop->carView;
    view.angles = view.targetAngles;
    view.lookAt = view.targetLookAt;
    view.distance = view.targetDistance;
    view.UpdateCamera();
    view.SetDirty(true);
    Frame();
  }

  // The car view's pixels in the front buffer, as shown.
  std::vector<int> CarViewPixels() const {
    std::vector<int> pixels;
    for (int y = 86; y < 341; y += 3)
      for (int x = 6; x < 384; x += 3) pixels.push_back(Front(x, y));
    return pixels;
  }
  static int Differences(const std::vector<int>& a, const std::vector<int>& b) {
    int count = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) count += a[i] != b[i];
    return count;
  }
  static bool Logged(const std::string& line) {
    for (const std::string& each : LoggedLines())
      if (each == line) return true;
    return false;
  }

  void Click(int x, int y) {
    plat::ScriptMouseMove(Next(), x, y);
    Frame();
    plat::ScriptButtonDown(Next(), plat::MouseLeft);
    Frame();
    plat::ScriptButtonUp(Next(), plat::MouseLeft);
    Frame();
  }

  TAutoData* model = nullptr;
  std::unique_ptr<TQuietMechanic> mechanic;
};
