/*
 * Checks scene-node linking and the debug drawing of nodes and bounds. Attach puts a node at the
 * head of the parent's child list and carries the parent's scene pointer down the whole subtree.
 * Detach unlinks the node and clears the scene of its subtree, and destroying a parent orphans its
 * children. Further tests cover LookAt, the tree dump with its illegal-target warning, the view
 * matrix relative to a camera, and the pivot axes, box and circles as recorded device calls. The
 * last test checks that EngineFatal prints the formatted message and exits with code 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>

#include "engine/camera.h"
#include "engine/enginefatal.h"
#include "engine/scenenode.h"
#include "recordingdevice.h"
#include "common/math_checks.h"

namespace {

// Walks firstChild then nextSibling, so the vector gives the list in link order, newest child
// first.
std::vector<TSceneNode*> Children(const TSceneNode& parent) {
  std::vector<TSceneNode*> out;
  for (TSceneNode* c = parent.firstChild; c; c = c->nextSibling) out.push_back(c);
  return out;
}

TEST(SceneNode, AttachPutsNewestFirstAndCarriesTheScene) {
  TSceneNode root, a, b, c, grandchild;
  // Any non-null pointer will do, because the tests only compare it to see whether it was carried
  // down; it is never used as a real scene.
  root.scene = reinterpret_cast<TScene*>(&root);
  // With no parent, Attach returns 0 and changes nothing.
  EXPECT_EQ(a.Attach(nullptr), 0);
  grandchild.Attach(&a);
  // a already has grandchild, so attaching a to root also gives grandchild the root's scene.
  EXPECT_EQ(a.Attach(&root), 1);
  b.Attach(&root);
  c.Attach(&root);
  EXPECT_EQ(Children(root), (std::vector<TSceneNode*>{&c, &b, &a}));
  EXPECT_EQ(grandchild.scene, root.scene);
  EXPECT_EQ(c.previousSibling, nullptr);
  EXPECT_EQ(a.previousSibling, &b);
}

TEST(SceneNode, AttachMovesASubtreeAndDetachUnlinks) {
  TSceneNode first, second, child, grandchild;
  second.scene = reinterpret_cast<TScene*>(&second);
  grandchild.Attach(&child);
  child.Attach(&first);
  // Attaching child to second unlinks it from first, whose child list becomes empty.
  child.Attach(&second);
  EXPECT_EQ(first.firstChild, nullptr);
  EXPECT_EQ(child.parent, &second);
  EXPECT_EQ(grandchild.scene, second.scene);

  TSceneNode other;
  other.Attach(&second);
  EXPECT_EQ(other.Detach(), 1);
  EXPECT_EQ(second.firstChild, &child);
  EXPECT_EQ(child.previousSibling, nullptr);
  // Detaching clears the scene of the whole subtree but keeps the grandchild's parent link; a
  // second Detach returns 0.
  EXPECT_EQ(child.Detach(), 1);
  EXPECT_EQ(second.firstChild, nullptr);
  EXPECT_EQ(grandchild.scene, nullptr);
  EXPECT_EQ(grandchild.parent, &child);
  EXPECT_EQ(child.Detach(), 0);
}

TEST(SceneNode, DestroyingAParentOrphansItsChildren) {
  TSceneNode child, root;
  root.scene = reinterpret_cast<TScene*>(&root);
  {
    TSceneNode parent;
    parent.Attach(&root);
    // parent is destroyed at the end of this block; the checks below show that its child was
    // orphaned and that it was also unlinked from root.
    child.Attach(&parent);
  }
  EXPECT_EQ(child.parent, nullptr);
  EXPECT_EQ(child.scene, nullptr);
  EXPECT_EQ(root.firstChild, nullptr);
}

TEST(SceneNode, UnnamedNodeReadsNull) {
  TSceneNode node;
  EXPECT_STREQ(node.name.GetText(), "NULL");
  EXPECT_TRUE(node.IsVisible());
  node.Hide();
  EXPECT_FALSE(node.IsVisible());
  node.Show();
  EXPECT_TRUE(node.IsVisible());
}

TEST(SceneNode, LookAtRules) {
  TSceneNode node;
  // The node sits at the origin and the target is on +z, so the rotation comes out as the
  // identity.
  node.LookAt({0, 0, 5});
  ExpectNear(node.localRotation[0], 1, 0, 0);
  ExpectNear(node.localRotation[1], 0, 1, 0);
  ExpectNear(node.localRotation[2], 0, 0, 1);

  node.LookAt({0, -3, 0});  // straight up: parallel to the up vector
  ExpectNear(node.localRotation[0], 1, 0, 0);
  ExpectNear(node.localRotation[2], 0, -1, 0);

  // A target at the node's own position gives no direction; the forward row falls back to (1, 0,
  // 0).
  node.LookAt({0, 0, 0});  // its own position
  ExpectNear(node.localRotation[2], 1, 0, 0);
}

TEST(SceneNode, DumpFlagsAnIllegalTarget) {
  std::ostringstream log;
  std::ostream* saved = EngineLogStream;
  // The stream is swapped for the dump and restored afterwards, so later tests write to the usual
  // log.
  EngineLogStream = &log;
  TSceneNode root, child;
  root.name = "root";
  child.name = "wheel";
  child.Attach(&root);
  // A node that targets itself is the case the dump flags as an illegal target.
  child.SetTarget(&child);
  DumpSceneTree(&root, 0);
  EngineLogStream = saved;
  const std::string text = log.str();
  EXPECT_NE(text.find(": root -> NULL \n"), std::string::npos) << text;
  EXPECT_NE(text.find("  0x"), std::string::npos);
  EXPECT_NE(text.find(": wheel -> root, Look@: wheel\n *** ILLEGAL TARGET *** \n"), std::string::npos) << text;
}

TEST(SceneNode, AxesAreThreeColouredLines) {
  TRecordingDevice device;
  TSceneNode node;
  node.pivot.Set(1, 2, 3);
  node.DrawPivotAxes(&device, 2.0f);
  // A null device draws nothing, so all three lines come from the first call.
  node.DrawPivotAxes(nullptr, 2.0f);
  ASSERT_EQ(device.CountOf("DrawLineList"), 3);
  // calls[2] is the y axis: it runs from the pivot (1, 2, 3) to 2 units up, y = 4, drawn in green.
  const auto& y = device.calls[2];
  EXPECT_EQ(y.vertices[0].x, 1.0f);
  EXPECT_EQ(y.vertices[1].y, 4.0f);
  EXPECT_EQ(y.vertices[1].g, 1.0f);
  EXPECT_EQ(y.vertices[1].r, 0.0f);
}

TEST(SceneNode, ViewMatrixIsTheWorldMatrixInTheCamerasSpace) {
  // A camera at (5, 0, 0) turned a quarter about y: its x axis is world -z,
  // its forward (z) axis world +x.
  TCamera camera;
  camera.worldMatrix = EulerRotationMatrix(0, std::numbers::pi_v<float> / 2, 0);
  camera.worldMatrix[3].Set(5, 0, 0);
  TSceneNode node;
  node.worldMatrix = TranslationMatrix(15, 2, 3);
  node.BuildViewMatrix(&camera);
  // (10, 2, 3) from the camera: -3 across, 2 down, 10 ahead.
  ExpectNear(node.viewMatrix[3], -3, 2, 10);
  EXPECT_EQ(node.viewMatrix[3][3], 1.0f);
  // The node's own x axis (world x) points straight ahead of the camera.
  ExpectNear(node.viewMatrix[0], 0, 0, 1);
  ExpectNear(node.viewMatrix[2], -1, 0, 0);
  EXPECT_EQ(node.viewMatrix[0][3], 0.0f);
}

TEST(Bounds, BoxIsTwelveWhiteEdgesBetweenTheDocumentedCorners) {
  TRecordingDevice device;
  TBounds bounds;
  bounds.min.Set(-1, -2, -3);
  bounds.max.Set(4, 5, 6);
  bounds.DrawBox(&device);
  bounds.DrawBox(nullptr);
  // One SetMaterial call, then twelve two-vertex line lists, one for each edge of the box.
  ASSERT_EQ(device.calls.size(), 13u);
  EXPECT_EQ(device.calls[0].name, "SetMaterial");
  const TVector3 corners[8] = {{-1, -2, -3}, {4, -2, -3}, {4, 5, -3}, {-1, 5, -3},
                               {-1, -2, 6},  {4, -2, 6},  {4, 5, 6},  {-1, 5, 6}};
  const int edges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                            {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
  for (int e = 0; e < 12; ++e) {
    const auto& line = device.calls[1 + e];
    ASSERT_EQ(line.name, "DrawLineList");
    ASSERT_EQ(line.count, 2);
    for (int end = 0; end < 2; ++end) {
      const TVector3& c = corners[edges[e][end]];
      const TDeviceVertex& v = line.vertices[end];
      EXPECT_EQ(v.x, c.x) << e;
      EXPECT_EQ(v.y, c.y) << e;
      EXPECT_EQ(v.z, c.z) << e;
      EXPECT_EQ(v.r + v.g + v.b + v.a, 4.0f) << "white";
    }
  }
}

TEST(Bounds, CirclesAreThreeClosedStripsOfTheRadius) {
  TRecordingDevice device;
  TBounds bounds;
  bounds.radius = 2.0f;
  bounds.DrawCircles(&device);
  ASSERT_EQ(device.CountOf("DrawLineStrip"), 3);
  // calls[0] comes before the strips, so the three circles are recorded at calls 1 to 3.
  const auto& xy = device.calls[1];
  const auto& xz = device.calls[2];
  const auto& yz = device.calls[3];
  for (const auto* strip : {&xy, &xz, &yz}) {
    // 33 points give 32 segments, and the last point repeats the first so that the strip is
    // closed.
    ASSERT_EQ(strip->count, 33);
    EXPECT_NEAR(strip->vertices[0].x, strip->vertices[32].x, 1e-5f) << "closed";
    EXPECT_NEAR(strip->vertices[0].y, strip->vertices[32].y, 1e-5f);
    EXPECT_NEAR(strip->vertices[0].z, strip->vertices[32].z, 1e-5f);
    EXPECT_EQ(strip->vertices[5].b, 0.6f);
  }
  // Point 8 lies a quarter of the way round: sin = 1, cos = 0.
  EXPECT_NEAR(xy.vertices[8].x, 2.0f, 1e-5f);
  EXPECT_NEAR(xy.vertices[8].y, 0.0f, 1e-5f);
  EXPECT_NEAR(xy.vertices[0].y, 2.0f, 1e-5f);
  EXPECT_EQ(xy.vertices[0].z, 0.0f);
  EXPECT_NEAR(xz.vertices[0].z, 2.0f, 1e-5f);
  EXPECT_EQ(xz.vertices[8].y, 0.0f);
  EXPECT_EQ(yz.vertices[8].x, 0.0f);
  EXPECT_NEAR(yz.vertices[8].y, 2.0f, 1e-5f);
}

TEST(EngineFatal, WritesTheMessageAndExitsWithOne) {
  // In the death-test regex each doubled backslash matches the single backslash that the format
  // prints.
  EXPECT_EXIT(EngineFatal("Velk: File \"%s\" not found.", "Data\\x.tga"), testing::ExitedWithCode(1),
              "Velk: File \"Data\\\\x.tga\" not found.");
}

}  // namespace
