// The junkyard area: a room's shelves found by name, the eye at the camera's
// own height, parts laid out shelf after shelf until they are full, and a
// room without shelves refusing parts.

#include "Src/JunkYard/yardarea.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Src/part.h"
#include "Src/pick_fixture.h"
#include "engine/camera.h"
#include "engine/load3ds.h"
#include "engine/mesh.h"
#include "engine/meshnode.h"
#include "engine/scene.h"
#include "tools/max3ds/writer3ds.h"

namespace {

void AddBox(max3ds::TSceneDesc& scene, const std::string& name, const TVector3& position, float halfX,
            float halfZ) {
  max3ds::TMeshDesc mesh;
  mesh.name = name;
  mesh.vertices = {{-halfX, -4, -halfZ}, {halfX, -4, -halfZ}, {halfX, 0, halfZ}, {-halfX, 0, halfZ}};
  mesh.faces = {{0, 1, 2, 7}, {0, 2, 3, 7}};
  scene.meshes.push_back(mesh);
  max3ds::TNodeDesc node;
  node.name = name;
  node.position = {{0, position, {}}};
  scene.nodes.push_back(node);
}

// A room on a floor at height 20 with the shelves of the given lengths
// along x ("Shelf01", ...), and one more numbered after a gap.
void WriteYard(const std::vector<float>& shelfLengths) {
  max3ds::TSceneDesc scene;
  AddBox(scene, "Floor", {0, 20, 0}, 2000, 2000);
  AddBox(scene, "play_01", {-800, 170, -300}, 5, 5);
  AddBox(scene, "play_02", {800, 170, -300}, 5, 5);
  AddBox(scene, "CamFocus", {-800, 120, 600}, 5, 5);
  for (std::size_t i = 0; i < shelfLengths.size(); ++i)
    AddBox(scene, "Shelf0" + std::to_string(i + 1), {0, 60.0f + 80.0f * float(i), 600}, shelfLengths[i] / 2,
           40);
  AddBox(scene, "Shelf0" + std::to_string(shelfLengths.size() + 2), {0, 400, 600}, 500, 40);
  max3ds::TCameraDesc camera;
  camera.name = "Camera01";
  camera.position.Set(-800, 170, -300);
  camera.target.Set(-800, 120, 600);
  scene.cameras.push_back(camera);
  ASSERT_TRUE(max3ds::Save3ds(scene, "Data/yard.3ds"));
}

// A part shown by a mesh of the radius about its origin.
struct TYardPart {
  explicit TYardPart(float radius) : node(std::make_unique<TMeshNode>(3, 0)) {
    TMesh& mesh = *node->mesh;
    mesh.vertices[0].position.Set(-radius, 0.0f, 0.0f);
    mesh.vertices[1].position.Set(radius, 0.0f, 0.0f);
    mesh.vertices[2].position.Set(0.0f, -radius, 0.0f);
    node->Prepare();
    part.meshNode = node.get();
  }
  std::unique_ptr<TMeshNode> node;
  TPart part;
};

class YardAreaTest : public SoftwareDeviceTest {
 protected:
  void Load(const std::vector<float>& shelfLengths) {
    WriteYard(shelfLengths);
    T3dsLoader loader("Data\\yard.3ds", "Data\\");
    ASSERT_FALSE(loader.Failed());
    area.Setup(&loader);
  }
  // The shelf number (1 up) that shows the part, 0 for none.
  int ShelfOf(const TPart* part) const {
    for (unsigned int i = 0; i < area.shelves.GetCount(); ++i)
      for (const TPart* shown : area.shelves[i]->parts)
        if (shown == part) return int(i) + 1;
    return 0;
  }

  TYardArea area;
};

TEST_F(YardAreaTest, ShelvesAreFoundInOrderUpToTheFirstMissingNumber) {
  Load({300, 200, 500});
  ASSERT_EQ(area.shelves.GetCount(), 3u) << "Shelf05 after the gap is not a shelf";
  for (unsigned int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(area.shelves[i]->start.y, 60.0f + 80.0f * float(i));
    EXPECT_EQ(area.shelves[i]->root, area.scene);
  }
  EXPECT_FLOAT_EQ(area.shelves[1]->length, 200.0f - 15.0f);
  // The eye stays at the camera's starting height above the floor.
  EXPECT_FLOAT_EQ(area.eyeHeight, 150.0f);
}

TEST_F(YardAreaTest, PartsFillTheShelvesInOrderUntilFull) {
  // 85, 185 and 485 usable, counted to a part's middle: parts of radius 20
  // lie 50 apart, from 20 in, so two fit on the first and four on the
  // second.
  Load({100, 200, 500});
  std::vector<std::unique_ptr<TYardPart>> parts;
  for (int i = 0; i < 8; ++i) {
    parts.push_back(std::make_unique<TYardPart>(20.0f));
    area.AddPart(&parts.back()->part);
  }
  const int expected[] = {1, 1, 2, 2, 2, 2, 3, 3};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(ShelfOf(&parts[i]->part), expected[i]) << i;
  EXPECT_TRUE(area.shelves[0]->full);
  EXPECT_TRUE(area.shelves[1]->full);
  EXPECT_FALSE(area.shelves[2]->full);

  // A small part that would fit on the first shelf still goes on: a full
  // shelf stays full until it is cleared.
  TYardPart small(2.0f);
  area.AddPart(&small.part);
  EXPECT_EQ(ShelfOf(&small.part), 3);

  // A part too big for every shelf is not shown.
  TYardPart huge(400.0f);
  area.AddPart(&huge.part);
  EXPECT_EQ(ShelfOf(&huge.part), 0);
  area.AddPart(nullptr);

  area.Clear();
  for (const TShelf* shelf : area.shelves) {
    EXPECT_FALSE(shelf->full);
    EXPECT_EQ(shelf->placed.GetCount(), 0u);
  }
  area.AddPart(&small.part);
  EXPECT_EQ(ShelfOf(&small.part), 1);
}

class YardAreaDeathTest : public YardAreaTest {};

TEST_F(YardAreaDeathTest, AnAreaWithoutShelvesRefusesItsFirstPart) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Load({});
  ASSERT_EQ(area.shelves.GetCount(), 0u);
  TYardPart part(10.0f);
  area.AddPart(nullptr);
  EXPECT_EXIT(area.AddPart(&part.part), ::testing::ExitedWithCode(4),
              "Src.JunkYard.yardarea.*No shelves for this JunkYard Area!");
}

}  // namespace
