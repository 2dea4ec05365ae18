// Mesh utilities: the part under the pointer on a frame drawn headlessly by
// the software device, the depth-first walk and bounds of a node tree, the
// spray can's screen projection and vertex welding.

#include "Src/meshutil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Src/part.h"
#include "Src/pick_fixture.h"
#include "engine/camera.h"
#include "engine/mesh.h"
#include "engine/primitives.h"
#include "engine/scene.h"
#include "common/math_checks.h"

namespace {

// The square of MakeSquare turned to face +z, away from a camera at the
// origin: its node is drawn but none of its pixels.
std::unique_ptr<TMeshNode> MakeBackSquare(float half, TMaterial* material) {
  return MakeMeshNode({{-half, -half, 0.0f}, {half, -half, 0.0f}, {half, half, 0.0f}, {-half, half, 0.0f}},
                      {}, {{0, 1, 3, material}, {1, 2, 3, material}});
}

// A room of parts seen by a camera at the origin looking along +z: a red
// door, a green hood, a blue marker "W0ell" right in front of the door's
// centre, and a square "Back" that faces away. Each mesh but the door's
// marker has a part of its own.
const TViewport kScreen{0, 0, 640, 480};

class PartUnderCursorTest : public SoftwareDeviceTest {
 protected:
  void SetUp() override {
    SoftwareDeviceTest::SetUp();
    camera.Attach(&scene);
    red = FlatMaterial(0.99f, 0.0f, 0.0f);
    green = FlatMaterial(0.0f, 0.99f, 0.0f);
    blue = FlatMaterial(0.0f, 0.0f, 0.99f);
    door = Place(MakeSquare(50.0f, red.get(), red.get()), "Door", {-60.0f, 0.0f, 200.0f});
    hood = Place(std::unique_ptr<TMeshNode>(MakeCube(green.get(), 60.0f)), "Hood", {90.0f, 70.0f, 300.0f});
    // Centred on the door's centre as the camera sees it (-45 / 150 = -60 / 200).
    marker = Place(MakeSquare(20.0f, blue.get(), blue.get()), "W0ell", {-45.0f, 0.0f, 150.0f});
    back = Place(MakeBackSquare(50.0f, green.get()), "Back", {150.0f, -100.0f, 250.0f});
    doorPart.meshNode = door.get();
    hoodPart.meshNode = hood.get();
    markerPart.meshNode = marker.get();
    backPart.meshNode = back.get();
    for (TPart* part : {&loosePart, &hoodPart, &doorPart, &markerPart, &backPart}) parts.Add(part);
    scale = camera.GetFocal() * 240.0f;
  }

  std::unique_ptr<TMeshNode> Place(std::unique_ptr<TMeshNode> node, const char* name, const TVector3& at) {
    node->name = name;
    node->position = at;
    node->Attach(&scene);
    return node;
  }

  // The pixel where the camera sees a world point.
  TPoint PixelOf(const TVector3& world) const {
    return TPoint(static_cast<int>(std::lround(320.0f + world.x * scale / world.z)),
                  static_cast<int>(std::lround(240.0f - world.y * scale / world.z)));
  }

  TPart* Under(TPoint mouse, const TViewport& viewport = kScreen) {
    return PartUnderCursor(viewport, &scene, &camera, mouse, parts);
  }

  TScene scene;
  TCamera camera;
  std::unique_ptr<TMaterial> red, green, blue;
  std::unique_ptr<TMeshNode> door, hood, marker, back;
  TPart loosePart, hoodPart, doorPart, markerPart, backPart;
  TPtrArray<TPart> parts;
  float scale = 0.0f;
};

TEST_F(PartUnderCursorTest, EveryPixelGivesThePartDrawnThere) {
  const std::vector<std::uint8_t> frame = DrawFrame(scene, camera);
  auto at = [&](int x, int y) { return frame[static_cast<std::size_t>(y) * 640 + x]; };
  const TPoint doorEdge = PixelOf({-100.0f, 0.0f, 200.0f});
  const int doorColour = at(doorEdge.x + 5, doorEdge.y);
  const TPoint doorCentre = PixelOf(door->position);
  const int markerColour = at(doorCentre.x, doorCentre.y);
  const TPoint hoodCentre = PixelOf({90.0f, 70.0f, 270.0f});
  const int hoodColour = at(hoodCentre.x, hoodCentre.y);
  ASSERT_NE(doorColour, 0);
  ASSERT_NE(markerColour, 0);
  ASSERT_NE(hoodColour, 0);
  ASSERT_NE(doorColour, markerColour);
  ASSERT_NE(doorColour, hoodColour);
  // The back square is drawn as nothing; its screen square, 2 pixels in.
  const TPoint backCentre = PixelOf(back->position);
  const int backHalf = static_cast<int>(50.0f * scale / 250.0f) - 2;
  auto onBack = [&](int x, int y) {
    return std::abs(x - backCentre.x) < backHalf && std::abs(y - backCentre.y) < backHalf;
  };
  ASSERT_EQ(at(backCentre.x, backCentre.y), 0);

  int checked[5] = {0, 0, 0, 0, 0};
  for (int y = 2; y < 478; y += 4)
    for (int x = 2; x < 638; x += 4) {
      // Pixels on an edge may go either way.
      const int p = at(x, y);
      bool uniform = true;
      for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) uniform = uniform && at(x + dx, y + dy) == p;
      if (!uniform) continue;
      TPart* part = Under(TPoint(x, y));
      if (p == doorColour) {
        ASSERT_EQ(part, &doorPart) << x << "," << y;
        ++checked[0];
      } else if (p == hoodColour) {
        ASSERT_EQ(part, &hoodPart) << x << "," << y;
        ++checked[1];
      } else if (p == markerColour) {
        // The nearest hit, but a mesh named "?0..." is never a part.
        ASSERT_EQ(part, nullptr) << x << "," << y;
        ++checked[2];
      } else if (p == 0 && onBack(x, y)) {
        // Back faces count for the pointer although nothing is drawn.
        ASSERT_EQ(part, &backPart) << x << "," << y;
        ++checked[3];
      } else if (p == 0 &&
                 (std::abs(x - backCentre.x) > backHalf + 4 || std::abs(y - backCentre.y) > backHalf + 4)) {
        ASSERT_EQ(part, nullptr) << x << "," << y;
        ++checked[4];
      }
    }
  EXPECT_GT(checked[0], 200);
  EXPECT_GT(checked[1], 50);
  EXPECT_GT(checked[2], 20);
  EXPECT_GT(checked[3], 50);
  EXPECT_GT(checked[4], 10000);
}

TEST_F(PartUnderCursorTest, TheViewportsCornerIsTakenOffThePointer) {
  DrawFrame(scene, camera);
  const TPoint doorSide = PixelOf({-95.0f, 40.0f, 200.0f});
  ASSERT_EQ(Under(doorSide), &doorPart);
  const TViewport moved{100, 50, 640, 480};
  EXPECT_EQ(Under(TPoint(doorSide.x + 100, doorSide.y + 50), moved), &doorPart);
  EXPECT_EQ(Under(doorSide, moved), nullptr) << "the same pointer in a moved viewport sees beside the door";
  EXPECT_EQ(MeshUnderCursor(moved, &scene, &camera, TPoint(doorSide.x + 100, doorSide.y + 50)), door.get());
}

TEST_F(PartUnderCursorTest, TheFirstPartOfTheMeshWinsAndAMeshWithoutAPartIsNone) {
  DrawFrame(scene, camera);
  const TPoint hoodCentre = PixelOf({90.0f, 70.0f, 270.0f});
  TPart spare;
  spare.meshNode = hood.get();
  parts.Add(&spare);
  EXPECT_EQ(Under(hoodCentre), &hoodPart) << "first in the list";
  ASSERT_EQ(parts[1], &hoodPart);
  parts[1] = nullptr;
  EXPECT_EQ(Under(hoodCentre), &spare);
  ASSERT_EQ(parts[5], &spare);
  parts[5] = nullptr;
  EXPECT_EQ(Under(hoodCentre), nullptr);
  EXPECT_EQ(MeshUnderCursor(kScreen, &scene, &camera, hoodCentre), hood.get());
  const TPtrArray<TPart> none;
  EXPECT_EQ(PartUnderCursor(kScreen, &scene, &camera, hoodCentre, none), nullptr);
}

TEST_F(PartUnderCursorTest, OnlyMeshesOfTheLastDrawnFrameArePicked) {
  const TPoint doorSide = PixelOf({-95.0f, 40.0f, 200.0f});
  EXPECT_EQ(Under(doorSide), nullptr) << "never drawn";
  DrawFrame(scene, camera);
  EXPECT_EQ(Under(doorSide), &doorPart);
  door->Hide();
  DrawFrame(scene, camera);
  EXPECT_EQ(Under(doorSide), nullptr);
}

TEST_F(PartUnderCursorTest, MarkerNamesAreThoseWithZeroAsSecondCharacter) {
  struct Case {
    const char* name;
    bool isPart;
  };
  const Case cases[] = {
      {"W0ell", false}, {"00", false}, {"x0", false}, {"0x", true}, {"0", true}, {"", true}, {"Door", true},
  };
  DrawFrame(scene, camera);
  const TPoint doorCentre = PixelOf(door->position);
  for (const Case& c : cases) {
    marker->name = c.name;
    EXPECT_EQ(Under(doorCentre), c.isPart ? &markerPart : nullptr) << '"' << c.name << '"';
  }
}

// root { a { a1, a2 { a21 } }, b }, and a sibling of root outside it.
class NodeTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    outside.Attach(&top);
    root.Attach(&top);
    b.Attach(&root);
    a.Attach(&root);
    a2.Attach(&a);
    a1.Attach(&a);
    a21.Attach(&a2);
    for (auto [node, name] : {std::pair{&root, "root"},
                              {&a, "a"},
                              {&a1, "a1"},
                              {&a2, "a2"},
                              {&a21, "a21"},
                              {&b, "b"},
                              {&outside, "outside"}})
      node->name = name;
  }

  static std::vector<std::string> Walk(TSceneNode* root) {
    std::vector<std::string> names;
    for (TSceneNode* node = root; node; node = NextInTree(node, root)) names.push_back(node->name.GetText());
    return names;
  }

  TSceneNode top, root, a, a1, a2, a21, b, outside;
};

TEST_F(NodeTreeTest, TheWalkIsDepthFirstAndStaysInsideTheRoot) {
  using Names = std::vector<std::string>;
  EXPECT_EQ(Walk(&root), (Names{"root", "a", "a1", "a2", "a21", "b"}));
  EXPECT_EQ(Walk(&a), (Names{"a", "a1", "a2", "a21"})) << "b is a's sibling, outside its subtree";
  EXPECT_EQ(Walk(&a2), (Names{"a2", "a21"}));
  EXPECT_EQ(Walk(&b), (Names{"b"}));
  EXPECT_EQ(NextInTree(&a21, &root), &b);
  EXPECT_EQ(NextInTree(&b, &root), nullptr) << "not root's sibling";
  EXPECT_EQ(NextInTree(&a21, &a), nullptr);
}

// Mesh nodes of known corners under a plain root.
class TreeBoundsTest : public ::testing::Test {
 protected:
  static std::unique_ptr<TMeshNode> Mesh(std::vector<TVector3> corners) {
    return MakeMeshNode(corners, {}, {{0, 1, 2, nullptr}});
  }

  TSceneNode root;
  TBounds bounds;
};

TEST_F(TreeBoundsTest, VisibleMeshesCountMovedByTheirOwnRotationAndPosition) {
  auto first = Mesh({{-1, -2, -3}, {4, 5, 6}, {0, 0, 0}});
  first->position.Set(10.0f, 20.0f, 30.0f);
  first->Attach(&root);
  // A quarter turn: (x, y, z) becomes (z, y, -x).
  auto turned = Mesh({{100, 0, 0}, {0, 0, 7}, {0, -50, 0}});
  turned->localRotation = IdentityMatrix();
  turned->localRotation[0] = TVector3(0.0f, 0.0f, -1.0f);
  turned->localRotation[2] = TVector3(1.0f, 0.0f, 0.0f);
  turned->position.Set(0.0f, 0.0f, 5.0f);
  // Under a plain node: the walk reaches nested meshes too.
  TSceneNode group;
  group.Attach(&root);
  turned->Attach(&group);
  auto hidden = Mesh({{-9999, -9999, -9999}, {9999, 9999, 9999}, {0, 0, 0}});
  hidden->Attach(&group);
  hidden->Hide();

  ComputeTreeBounds(bounds, &root);
  // first: x 9..14, y 18..25, z 27..36; turned: (0, 0, -95), (7, 0, 5), (0, -50, 5).
  ExpectNear(bounds.min, {0.0f, -50.0f, -95.0f});
  ExpectNear(bounds.max, {14.0f, 25.0f, 36.0f});

  // The subtree of the group alone.
  ComputeTreeBounds(bounds, &group);
  ExpectNear(bounds.min, {0.0f, -50.0f, -95.0f});
  ExpectNear(bounds.max, {7.0f, 0.0f, 5.0f});
  // A mesh as the root counts itself.
  EXPECT_EQ(&ComputeTreeBounds(bounds, first.get()), &bounds);
  ExpectNear(bounds.min, {9.0f, 18.0f, 27.0f});
  ExpectNear(bounds.max, {14.0f, 25.0f, 36.0f});
}

TEST_F(TreeBoundsTest, WithoutAVisibleMeshTheStartValuesComeBack) {
  bounds.min.Set(1, 2, 3);
  bounds.max.Set(4, 5, 6);
  ComputeTreeBounds(bounds, &root);
  ExpectNear(bounds.min, {999999.0f, 999999.0f, 999999.0f});
  ExpectNear(bounds.max, {-999999.0f, -999999.0f, -999999.0f});
  auto hidden = Mesh({{1, 1, 1}, {2, 2, 2}, {3, 3, 3}});
  hidden->Attach(&root);
  hidden->Hide();
  ComputeTreeBounds(bounds, &root);
  ExpectNear(bounds.min, {999999.0f, 999999.0f, 999999.0f});
  ExpectNear(bounds.max, {-999999.0f, -999999.0f, -999999.0f});
}

// The car view's camera: focal factor 2.41421 on a viewport 257 high.
class ScreenProjectorTest : public ::testing::Test {
 protected:
  void SetUp() override { camera.SetFocal(2.41421f); }

  TVector3 Project(const TVector3& world, float z = 0.0f) {
    TVector3 out(0.0f, 0.0f, z);
    EXPECT_EQ(&projector.Project(out, world), &out);
    return out;
  }

  TCamera camera;
  const TViewport viewport{20, 30, 400, 257};
  TScreenProjector projector;
};

// The plane is the picking ray's, focal x height / 2 = 310.2 in front of the
// eye, so a point lands on the pixel whose ray passes through it: where the
// view draws it.
TEST_F(ScreenProjectorTest, APointLandsOnThePixelWhoseRayPassesThroughIt) {
  projector.Setup(&camera, &viewport);
  const float d = 2.41421f * 257.0f / 2.0f;
  EXPECT_NEAR(projector.planeDistance, d, 0.01f);
  ExpectNear(projector.planePoint, {0.0f, 0.0f, d}, 0.01f);
  EXPECT_NEAR(projector.planeOffset, -d, 0.01f);

  // x to the right and y down the screen, around the viewport's centre
  // (220, 158.5).
  struct Case {
    TVector3 world;
    float x, y;
  };
  const Case cases[] = {
      {{0, 0, 100}, 220.0f, 158.5f},
      {{10, 0, 100}, 220.0f + d * 0.1f, 158.5f},
      {{0, 20, 100}, 220.0f, 158.5f - d * 0.2f},
      {{-30, -15, 300}, 220.0f - d * 0.1f, 158.5f + d * 0.05f},
  };
  for (const Case& c : cases) {
    const TVector3 screen = Project(c.world, 77.0f);
    EXPECT_NEAR(screen.x, c.x, 0.05f) << c.world.x << "," << c.world.y << "," << c.world.z;
    EXPECT_NEAR(screen.y, c.y, 0.05f) << c.world.x << "," << c.world.y << "," << c.world.z;
    EXPECT_FLOAT_EQ(screen.z, 77.0f) << "the third component is left alone";
    TPickRay ray;
    ray.FromScreen(viewport, &camera, screen.x - viewport.x, screen.y - viewport.y);
    TVector3 along = ray.direction;
    along.Normalize();
    TVector3 toPoint = c.world - ray.origin;
    toPoint.Normalize();
    EXPECT_NEAR(along.DistanceTo(toPoint), 0.0f, 1e-5f) << c.world.x << "," << c.world.y << "," << c.world.z;
  }
  // The ray parameter of the last point: where the line to the eye crosses
  // the plane, (z - d) / z.
  EXPECT_NEAR(projector.rayParameter, (300.0f - d) / 300.0f, 1e-4f);
}

TEST_F(ScreenProjectorTest, AMovedAndTurnedCameraProjectsWhatItSeesTheSame) {
  projector.Setup(&camera, &viewport);
  const std::vector<TVector3> seen = {{0, 0, 100}, {10, -5, 80}, {-40, 25, 250}};
  std::vector<TVector3> expected;
  for (const TVector3& p : seen) expected.push_back(Project(p));

  camera.position.Set(500.0f, -200.0f, 75.0f);
  camera.localRotation = EulerRotationMatrix(0.3f, -1.1f, 0.4f);
  projector.Setup(&camera, &viewport);
  for (std::size_t i = 0; i < seen.size(); ++i) {
    // The same point in the camera's frame: its axes are the rotation's rows.
    const TVector3 world = seen[i] * camera.localRotation + camera.position;
    const TVector3 screen = Project(world);
    EXPECT_NEAR(screen.x, expected[i].x, 0.01f) << i;
    EXPECT_NEAR(screen.y, expected[i].y, 0.01f) << i;
  }
}

// Two triangles over a unit square whose shared corners were written twice,
// a little apart, and a stray corner of its own.
class WeldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    node = MakeMeshNode({{0.2f, 0.1f, 0.0f},
                         {10.4f, 0.3f, 0.0f},
                         {0.1f, 10.6f, 0.0f},
                         {10.3f, 0.2f, 0.0f},
                         {10.9f, 10.2f, 0.0f},
                         {0.4f, 10.1f, 0.0f},
                         {-3.7f, -0.2f, 0.0f}},
                        {}, {{0, 1, 2, nullptr}, {3, 4, 5, nullptr}, {6, 0, 2, nullptr}});
    mesh = node->mesh.get();
  }

  std::unique_ptr<TMeshNode> node;
  TMesh* mesh = nullptr;
};

TEST_F(WeldTest, SnapsToTheGridAndMergesEqualCornersKeepingTheFirst) {
  EXPECT_EQ(WeldVertices(mesh, 1.0f), 2);
  ASSERT_EQ(mesh->vertexCount, 5);
  // In the order of first occurrence, truncated towards zero.
  const TVector3 expected[] = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {10, 10, 0}, {-3, 0, 0}};
  for (int i = 0; i < 5; ++i) ExpectNear(mesh->vertices[i].position, expected[i]);
  auto index = [&](int p, int c) { return mesh->VertexIndex(mesh->polygons[p].corners[c]); };
  EXPECT_EQ(index(0, 0), 0);
  EXPECT_EQ(index(0, 1), 1);
  EXPECT_EQ(index(0, 2), 2);
  EXPECT_EQ(index(1, 0), 1) << "the second triangle shares the first one's corners";
  EXPECT_EQ(index(1, 1), 3);
  EXPECT_EQ(index(1, 2), 2);
  EXPECT_EQ(index(2, 0), 4);
  EXPECT_EQ(index(2, 1), 0);
  // The normals are those of the welded square, recomputed.
  for (int p = 0; p < 2; ++p) ExpectNear(mesh->polygons[p].faceNormal, {0.0f, 0.0f, 1.0f});
  ExpectNear(mesh->vertices[3].normal, {0.0f, 0.0f, 1.0f});

  // Welding again finds nothing more.
  EXPECT_EQ(WeldVertices(mesh, 1.0f), 0);
  EXPECT_EQ(mesh->vertexCount, 5);
}

TEST_F(WeldTest, ACoarseGridMergesMore) {
  EXPECT_EQ(WeldVertices(mesh, 20.0f), 6) << "every corner snaps to the origin";
  ASSERT_EQ(mesh->vertexCount, 1);
  for (int p = 0; p < 3; ++p)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(mesh->polygons[p].corners[c], &mesh->vertices[0]);
}

TEST_F(WeldTest, AGridThatIsNotPositiveLeavesTheMeshAlone) {
  const TMeshVertex* before = mesh->vertices.get();
  for (float grid : {0.0f, -1.0f, std::nanf("")}) {
    EXPECT_EQ(WeldVertices(mesh, grid), 0) << grid;
    EXPECT_EQ(mesh->vertexCount, 7);
    EXPECT_EQ(mesh->vertices.get(), before);
    ExpectNear(mesh->vertices[1].position, {10.4f, 0.3f, 0.0f});
  }
  EXPECT_EQ(WeldVertices(nullptr, 1.0f), 0);
}

}  // namespace
