// The car lot's room: read by the engine's ".3ds" reader with every name
// the walking camera and the lot look for, taken over by the walking camera
// and drawn by the software device.

#include "tools/sampledata/roomscene.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Src/video_fixture.h"
#include "Src/videosys.h"
#include "Src/walkabout.h"
#include "engine/camera.h"
#include "engine/load3ds.h"
#include "engine/material.h"
#include "engine/meshnode.h"
#include "engine/renderdevice.h"
#include "engine/scene.h"
#include "engine/texture.h"
#include "engine/texturelist.h"
#include "tools/sampledata/carlotart.h"
#include "tools/sampledata/palettefiles.h"

namespace {

class RoomSceneTest : public testing::Test {
 protected:
  void SetUp() override {
    CaptureLogLines();
    ASSERT_TRUE(sampledata::MakePaletteFiles("Data"));
    ASSERT_TRUE(sampledata::MakeCarLotArt("Data", PELLMOOR_FONT_FOLDER));
    ASSERT_TRUE(sampledata::MakeRoomScene("Data"));
    ASSERT_NE(OpenSoftwareDevice(TARNLIT_PLUGIN_PATH), nullptr);
  }
  void TearDown() override {
    DestroyVideoSystem();
    DestroyDebugger();
  }

  TGameFolder folder;
};

TEST_F(RoomSceneTest, TheReaderFindsEveryNameTheLotNeeds) {
  T3dsLoader loader("Data\\Scenes\\CarLot.3ds", "Data\\Scenes\\");
  ASSERT_FALSE(loader.Failed());
  EXPECT_GE(loader.GetCameraCount(), 1);
  const TMeshNode* floor = loader.FindObject("Floor");
  const TMeshNode* end1 = loader.FindObject("play_01");
  const TMeshNode* end2 = loader.FindObject("play_02");
  const TMeshNode* focus = loader.FindObject("CamFocus");
  ASSERT_NE(floor, nullptr);
  ASSERT_NE(end1, nullptr);
  ASSERT_NE(end2, nullptr);
  ASSERT_NE(focus, nullptr);
  EXPECT_FLOAT_EQ(floor->position.y, 0.0f);
  // The walk line runs along the row of bays at eye height, from in front
  // of the first to in front of the last.
  EXPECT_FLOAT_EQ(end1->position.y, 100.0f);
  EXPECT_FLOAT_EQ(end2->position.y, 100.0f);
  EXPECT_FLOAT_EQ((end2->position - end1->position).Length(), 3300.0f);
  EXPECT_GT(focus->position.z, end1->position.z);
  // Parking places are numbered from "car_01" to "car_12" without a gap.
  for (int n = 1; n <= sampledata::kParkingPlaces; ++n) {
    const std::string name = std::string(n < 10 ? "car_0" : "car_") + std::to_string(n);
    const TMeshNode* place = loader.FindObject(name.c_str());
    ASSERT_NE(place, nullptr) << name;
    EXPECT_FLOAT_EQ(place->position.y, 0.0f) << name;
    EXPECT_GT(place->position.z, end1->position.z) << name;
  }
  EXPECT_EQ(loader.FindObject("car_13"), nullptr);
  // The outdoor lot's textures came with it.
  EXPECT_GE(loader.GetTextureList()->GetCount(), 6);
  loader.DeleteContents();
}

TEST_F(RoomSceneTest, TheWalkingCameraTakesItOverAndDrawsTheLot) {
  // The scene's materials and textures outlive the loader and the walking
  // camera, which frees only the node tree; the test gives them back at its
  // end.
  std::vector<std::unique_ptr<TMaterial>> materials;
  TTextureList textures;
  {
    TWalkAbout walk;
    {
      T3dsLoader loader("Data\\Scenes\\CarLot.3ds", "Data\\Scenes\\", &textures);
      ASSERT_FALSE(loader.Failed());
      for (int i = 0; i < loader.GetMaterialCount(); ++i) materials.emplace_back(loader.GetMaterial(i));
      walk.Setup(&loader);
    }
    ASSERT_NE(walk.camera, nullptr);
    EXPECT_FLOAT_EQ(walk.camera->position.x, -1650.0f);
    TRenderDevice* device = VideoSystem->GetDevice();
    walk.fullUpdate = true;
    device->Frame(0);
    device->SetViewport(0, 0, 640, 480);
    const TVector3 black(0.0f, 0.0f, 0.0f);
    device->SetClearColour(&black);
    device->ClearAll();
    walk.Render();
    device->Frame(2);
    TKitImage* back = device->Lock(2);
    ASSERT_NE(back, nullptr);
    // The lot is open to the sky, which the lot's own sprite fills: the top
    // rows stay clear; the ground, the fence and the trees fill the lower
    // part.
    int sky = 0, ground = 0;
    std::set<std::uint8_t> colours;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        const std::uint8_t p = back->Row(y)[x];
        if (y < 40) sky += p == 0;
        if (y >= 200) ground += p != 0;
        colours.insert(p);
      }
    device->Unlock();
    EXPECT_EQ(sky, 640 * 40);
    EXPECT_EQ(ground, 640 * 280);
    // Asphalt, bays, fence, grass, trees and the sign, textured.
    EXPECT_GE(colours.size(), 16u);
  }
  for (TTextureList::TNode* node = textures.GetHead(); node; node = node->next) delete node->texture;
  textures.Clear();
}

TEST_F(RoomSceneTest, TheSceneIsTheSameBytesEveryTime) {
  EXPECT_EQ(max3ds::Write3ds(sampledata::RoomScene()), max3ds::Write3ds(sampledata::RoomScene()));
}

}  // namespace
