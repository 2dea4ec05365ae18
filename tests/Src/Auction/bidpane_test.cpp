// The auction's 3D stage: the scene's markers, a car put on the floor and
// turned to drive, its drive in and away (and the mirror image), what the
// software device draws, and a scene that cannot serve.

#include "Src/Auction/bidpane.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "Src/Auction/auction_fixture.h"
#include "Src/autodata.h"
#include "Src/condmaterial.h"
#include "Src/videosys.h"
#include "engine/camera.h"
#include "engine/mesh.h"
#include "engine/meshnode.h"

namespace {

class BidPaneTest : public AuctionTest {
 protected:
  TBidPane& Pane() { return Auction->bidPane; }
  TAuto* ShowFullCar() {
    TAuto* car = SignInWithFullCar(5000.0f);
    Pane().ShowCar(car);
    return car;
  }
  float CarX() { return model->mainNode->position.x; }

  // The pane as shown, every third pixel.
  std::vector<int> PanePixels() const {
    std::vector<int> pixels;
    for (int y = 96; y < 284; y += 3)
      for (int x = 13; x < 511; x += 3) pixels.push_back(Front(x, y));
    return pixels;
  }
  std::vector<int> Drawn() {
    Pane().Draw();
    return PanePixels();
  }
};

TEST_F(BidPaneTest, TheSceneGivesTheRestPointTheStageAndTheCamera) {
  ASSERT_NE(Pane().scene, nullptr);
  ASSERT_NE(Pane().camera, nullptr);
  EXPECT_FLOAT_EQ(Pane().camera->GetFar(), 5000.0f);
  EXPECT_FLOAT_EQ(Pane().restPoint.x, -9.0f);
  EXPECT_FLOAT_EQ(Pane().restPoint.y, 0.0f);
  EXPECT_FLOAT_EQ(Pane().stage.min.x, -800.0f);
  EXPECT_FLOAT_EQ(Pane().stage.max.x, 800.0f);
  EXPECT_EQ(Pane().rect, TRect(12, 95, 512, 285));
  EXPECT_FLOAT_EQ(Pane().sky.depth, 10000.0f);
  // Mirrored left to right, ten rows short of the bottom.
  EXPECT_FLOAT_EQ(Pane().sky.corner0.u, 0.99f);
  EXPECT_FLOAT_EQ(Pane().sky.corner1.u, 0.0f);
  EXPECT_FLOAT_EQ(Pane().sky.corner1.y, 275.0f);
}

TEST_F(BidPaneTest, ACarStandsOnTheFloorTurnedNoseFirstAndWaitsOutOfView) {
  TAuto* car = ShowFullCar();
  EXPECT_EQ(Pane().car, car);
  TSceneNode* node = model->mainNode;
  EXPECT_EQ(node->parent, Pane().scene);
  EXPECT_FLOAT_EQ(node->position.x, -999999.0f);
  // Turned, the car's lowest vertex meets the floor.
  float lowest = 1e30f;
  for (const TPart* part : car->parts)
    for (int i = 0; i < part->meshNode->mesh->vertexCount; ++i)
      lowest = std::min(lowest, ((part->meshNode->mesh->vertices[i].position * part->meshNode->localRotation +
                                  part->meshNode->position) *
                                 node->localRotation)
                                    .y);
  EXPECT_FLOAT_EQ(node->position.y + lowest, Pane().restPoint.y);
  EXPECT_FLOAT_EQ(node->localRotation[2].x, 1.0f) << "model z runs along the stage";
  EXPECT_FLOAT_EQ(node->localRotation[1].y, 1.0f) << "upright as built";
  EXPECT_TRUE(Pane().startPending);
  Pane().RemoveCar();
  EXPECT_EQ(Pane().car, nullptr);
  EXPECT_EQ(node->parent, nullptr);
  EXPECT_FLOAT_EQ(node->localRotation[2].z, 1.0f) << "the workshop gets the car unturned";
}

TEST_F(BidPaneTest, ACarWithoutPartsStandsAtItsOriginOnTheFloor) {
  TAuto bare(1);
  ASSERT_EQ(bare.parts.GetCount(), 0u);
  Pane().ShowCar(&bare);
  EXPECT_FLOAT_EQ(model->mainNode->position.y, Pane().restPoint.y);
  Pane().RemoveCar();
}

TEST_F(BidPaneTest, ALongerCarStartsAndEndsFurtherOffStage) {
  ShowFullCar();
  const float start = Pane().driveInStartX;
  const float end = Pane().driveAwayEndX;
  EXPECT_GT(start, Pane().stage.max.x + 400.0f);
  EXPECT_LT(end, Pane().stage.min.x - 400.0f);
  Pane().RemoveCar();
  // Every mesh 50 units longer at each end.
  for (TMeshNode* mesh : model->mainMeshes) {
    if (!mesh || !mesh->mesh) continue;
    for (int i = 0; i < mesh->mesh->vertexCount; ++i) {
      TVector3& p = mesh->mesh->vertices[i].position;
      p.z += p.z < 0.0f ? -50.0f : 50.0f;
    }
  }
  Pane().ShowCar(CurrentMechanic->currentCar);
  EXPECT_FLOAT_EQ(Pane().driveInStartX, start + 50.0f);
  EXPECT_FLOAT_EQ(Pane().driveAwayEndX, end - 50.0f);
}

TEST_F(BidPaneTest, ACarDrivesInFromTheRightStopsAndDrivesAwayToTheLeft) {
  ShowFullCar();
  const float r = Pane().restPoint.x;
  const float start = Pane().driveInStartX;
  Pane().DriveIn();
  EXPECT_FLOAT_EQ(CarX(), start + (r - start) * 0.15f) << "the first step starts at the drive-in start";
  EXPECT_TRUE(Pane().moving);
  EXPECT_TRUE(Pane().IsDirty());
  int steps = 1;
  while (Pane().moving && steps < 100) {
    const float before = CarX();
    Pane().DriveIn();
    EXPECT_FLOAT_EQ(CarX(), before + (r - before) * 0.15f);
    ++steps;
  }
  EXPECT_FALSE(Pane().moving);
  EXPECT_GT(CarX() - r, 0.0f);
  EXPECT_LT(CarX() - r, 10.0f);
  // Away: ten units and 15 % of the distance from the rest point a step.
  steps = 0;
  do {
    const float before = CarX() - 10.0f;
    Pane().DriveIn();
    EXPECT_FLOAT_EQ(CarX(), before + (before - r) * 0.15f);
    ++steps;
  } while (Pane().moving && steps < 100);
  EXPECT_FALSE(Pane().moving);
  EXPECT_LT(CarX(), Pane().driveAwayEndX);
}

TEST_F(BidPaneTest, DriveOutIsTheMirrorImage) {
  ShowFullCar();
  const float r = Pane().restPoint.x;
  const float end = Pane().driveAwayEndX;
  Pane().DriveOut();
  EXPECT_FLOAT_EQ(CarX(), end + (r - end) * 0.15f);
  int steps = 1;
  while (Pane().moving && steps++ < 100) Pane().DriveOut();
  EXPECT_GT(r - CarX(), 0.0f);
  EXPECT_LT(r - CarX(), 10.0f);
  steps = 0;
  do Pane().DriveOut();
  while (Pane().moving && steps++ < 100);
  EXPECT_GT(CarX(), Pane().driveInStartX);
}

TEST_F(BidPaneTest, WithoutACarNothingDrivesOrShows) {
  Pane().ShowCar(nullptr);
  EXPECT_EQ(Pane().car, nullptr);
  Pane().DriveIn();
  Pane().DriveOut();
  EXPECT_FALSE(Pane().IsDirty());
}

TEST_F(BidPaneTest, TheStageIsDrawnUnderTheSkyAndTheCarAppearsAsItArrives) {
  FillScreen(kBackground);
  // Showing a car uploads the pane's textures; the empty stage needs them too.
  Pane().textures.UploadAll(VideoSystem->GetDevice());
  const std::vector<int> empty = Drawn();
  // The sky fills the top of the pane, the stage its bottom; nothing is
  // drawn outside it.
  EXPECT_EQ(Front(30, 100), SkyColour);
  EXPECT_EQ(Front(490, 100), SkyColour);
  EXPECT_NE(Front(262, 270), SkyColour);
  EXPECT_EQ(Front(262, 90), kBackground);
  EXPECT_EQ(Front(515, 200), kBackground);
  EXPECT_EQ(Front(262, 290), kBackground);

  ShowFullCar();
  Pane().DriveIn();
  EXPECT_EQ(Differences(Drawn(), empty), 0) << "the first step is still off stage, never at -999999";
  while (Pane().moving) Pane().DriveIn();
  const std::vector<int> arrived = Drawn();
  EXPECT_GT(Differences(arrived, empty), 200) << "the car stands in the middle";
  // The car stands mid-stage: more of it in the pane's middle third.
  int middle = 0, sides = 0;
  const int columns = (511 - 13 + 2) / 3;
  for (std::size_t i = 0; i < arrived.size(); ++i) {
    const int column = int(i) % columns;
    if (arrived[i] == empty[i]) continue;
    (column > columns / 3 && column < 2 * columns / 3 ? middle : sides)++;
  }
  EXPECT_GT(middle, sides);
  while (CarX() > Pane().driveAwayEndX) Pane().DriveIn();
  EXPECT_EQ(Differences(Drawn(), empty), 0) << "gone again";
}

// In the 8-bit mode a car's parts take no lamps, only the scene's ambient
// light: a worn part must show its condition's colour on the stage as it
// does in the workshop, not black.
TEST_F(BidPaneTest, AWornCarOnTheStageShowsItsConditionsColour) {
  InitConditionMaterials();
  TAuto* car = SignInWithFullCar(5000.0f);
  for (TPart* part : car->parts) part->condition = 1;
  Pane().ShowCar(car);
  Pane().DriveIn();
  while (Pane().moving) Pane().DriveIn();
  // The nearest colour of the test palette to Barely's (85, 78, 67).
  constexpr int kBarely = Cube(2, 2, 1);
  const std::vector<int> drawn = Drawn();
  EXPECT_GT(std::count(drawn.begin(), drawn.end(), kBarely), 80);
}

class BidPaneDeathTest : public AuctionTest {};

TEST_F(BidPaneDeathTest, AnUnreadableSceneIsFatal) {
  std::filesystem::remove("Data/Scenes/Auction.3ds");
  TBidPane pane;
  EXPECT_EXIT(pane.LoadScene(), ::testing::ExitedWithCode(4), "error loading Auction mesh");
}

TEST_F(BidPaneDeathTest, ASceneWithoutItsMarkersIsFatal) {
  for (const char* missing : {"Floor", "BoundBox"}) {
    max3ds::TSceneDesc scene = sampledata::AuctionScene();
    std::erase_if(scene.meshes, [missing](const max3ds::TMeshDesc& mesh) { return mesh.name == missing; });
    std::erase_if(scene.nodes, [missing](const max3ds::TNodeDesc& node) { return node.name == missing; });
    ASSERT_TRUE(max3ds::Save3ds(scene, "Data/Scenes/Auction.3ds"));
    TBidPane pane;
    EXPECT_EXIT(pane.LoadScene(), ::testing::ExitedWithCode(4),
                std::string("No ") + missing + " mesh found in Data.Scenes.Auction.3ds");
  }
  max3ds::TSceneDesc scene = sampledata::AuctionScene();
  scene.cameras.clear();
  std::erase_if(scene.nodes, [](const max3ds::TNodeDesc& node) { return node.name == "Camera01"; });
  ASSERT_TRUE(max3ds::Save3ds(scene, "Data/Scenes/Auction.3ds"));
  TBidPane pane;
  EXPECT_EXIT(pane.LoadScene(), ::testing::ExitedWithCode(4), "No camera found in");
}

}  // namespace
