// The junkyard's shelves: the line a shelf mesh gives, parts laid along it
// side by side until one does not fit, and clearing.

#include "Src/JunkYard/shelf.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Src/part.h"
#include "engine/mesh.h"
#include "engine/meshnode.h"
#include "engine/scene.h"

namespace {

// A flat box mesh of the half extents about its node's position.
std::unique_ptr<TMeshNode> BoxNode(const TVector3& position, float halfX, float halfY, float halfZ) {
  auto node = std::make_unique<TMeshNode>(8, 0);
  TMesh& mesh = *node->mesh;
  for (int i = 0; i < 8; ++i)
    mesh.vertices[i].position.Set(i & 1 ? halfX : -halfX, i & 2 ? halfY : -halfY, i & 4 ? halfZ : -halfZ);
  node->position = position;
  node->Prepare();
  return node;
}

// A part shown by a mesh whose vertices lie at the radius from its origin,
// lowest at -radius.
struct TShelfPart {
  explicit TShelfPart(float radius) : node(BoxNode({0.0f, 0.0f, 0.0f}, radius, radius, 0.0f)) {
    TMesh& mesh = *node->mesh;
    // Two corners on the x axis and one below: the mesh's radius is exact.
    mesh.SetSize(3, 0);
    mesh.vertices[0].position.Set(-radius, 0.0f, 0.0f);
    mesh.vertices[1].position.Set(radius, 0.0f, 0.0f);
    mesh.vertices[2].position.Set(0.0f, -radius, 0.0f);
    node->Prepare();
    part.meshNode = node.get();
  }
  std::unique_ptr<TMeshNode> node;
  TPart part;
};

class ShelfTest : public ::testing::Test {
 protected:
  TScene scene;
};

TEST_F(ShelfTest, ALongerSideAlongXLaysPartsAlongXFromTheLargerXEnd) {
  // 400 along x, 60 along z, at height 80.
  auto mesh = BoxNode({100.0f, 80.0f, 50.0f}, 200.0f, 5.0f, 30.0f);
  TShelf shelf(&scene);
  shelf.SetGeometry(mesh.get());
  EXPECT_FLOAT_EQ(shelf.axis.x, -1.0f);
  EXPECT_FLOAT_EQ(shelf.axis.y, 0.0f);
  EXPECT_FLOAT_EQ(shelf.axis.z, 0.0f);
  EXPECT_FLOAT_EQ(shelf.start.x, 300.0f - 15.0f);
  EXPECT_FLOAT_EQ(shelf.start.y, 80.0f);
  EXPECT_FLOAT_EQ(shelf.start.z, 50.0f);
  EXPECT_FLOAT_EQ(shelf.length, 400.0f - 15.0f);
}

TEST_F(ShelfTest, ALongerOrEqualSideAlongZLaysPartsAlongZ) {
  struct Case {
    float halfX, halfZ;
  };
  for (const Case c : {Case{30.0f, 150.0f}, Case{100.0f, 100.0f}}) {
    auto mesh = BoxNode({0.0f, 40.0f, 0.0f}, c.halfX, 5.0f, c.halfZ);
    TShelf shelf(&scene);
    shelf.SetGeometry(mesh.get());
    EXPECT_FLOAT_EQ(shelf.axis.z, -1.0f) << c.halfX;
    EXPECT_FLOAT_EQ(shelf.start.x, 0.0f) << "the middle of the shelf's width";
    EXPECT_FLOAT_EQ(shelf.start.z, c.halfZ - 15.0f);
    EXPECT_FLOAT_EQ(shelf.length, 2.0f * c.halfZ - 15.0f);
  }
}

TEST_F(ShelfTest, PartsLieSideBySideTwoUnitsAboveTheShelf) {
  auto mesh = BoxNode({0.0f, 80.0f, 0.0f}, 200.0f, 5.0f, 30.0f);
  TShelf shelf(&scene);
  shelf.SetGeometry(mesh.get());
  TShelfPart first(20.0f);
  TShelfPart second(20.0f);
  ASSERT_TRUE(shelf.PlacePart(&first.part));
  ASSERT_TRUE(shelf.PlacePart(&second.part));
  ASSERT_EQ(shelf.placed.GetCount(), 2u);
  const float startX = 200.0f - 15.0f;
  EXPECT_FLOAT_EQ(shelf.placed[0]->position.x, startX - 20.0f);
  // The second centre 20 + 10 + 20 further on: the copies never overlap.
  EXPECT_FLOAT_EQ(shelf.placed[1]->position.x, startX - 20.0f - (20.0f + 10.0f + 20.0f));
  // The lowest vertex, 20 below the copy's origin, lies 2 above the shelf.
  EXPECT_FLOAT_EQ(shelf.placed[0]->position.y, 80.0f + 20.0f + 2.0f);
  EXPECT_EQ(shelf.placed[0]->parent, &scene);
  EXPECT_EQ(shelf.parts[1], &second.part);
  EXPECT_FALSE(shelf.full);
}

TEST_F(ShelfTest, APartThatDoesNotFitMakesTheShelfFullUntilCleared) {
  // 100 long: 85 usable.
  auto mesh = BoxNode({0.0f, 0.0f, 0.0f}, 50.0f, 5.0f, 10.0f);
  TShelf shelf(&scene);
  shelf.SetGeometry(mesh.get());
  TShelfPart big(30.0f);
  TShelfPart bigger(40.0f);
  TShelfPart small(1.0f);
  ASSERT_TRUE(shelf.PlacePart(&big.part));
  EXPECT_FALSE(shelf.PlacePart(&bigger.part));
  EXPECT_TRUE(shelf.full);
  EXPECT_EQ(shelf.placed.GetCount(), 1u);

  shelf.Clear();
  EXPECT_FALSE(shelf.full);
  EXPECT_EQ(shelf.placed.GetCount(), 0u);
  EXPECT_EQ(shelf.parts.GetCount(), 0u);
  EXPECT_EQ(scene.firstChild, nullptr) << "the copies left the scene";
  EXPECT_TRUE(shelf.PlacePart(&small.part));
}

}  // namespace
