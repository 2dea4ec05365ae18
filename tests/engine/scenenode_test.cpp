#include <gtest/gtest.h>

#include <sstream>

#include "engine/enginefatal.h"
#include "engine/scenenode.h"
#include "recordingdevice.h"

namespace {

std::vector<TSceneNode*> Children(const TSceneNode& parent) {
  std::vector<TSceneNode*> out;
  for (TSceneNode* c = parent.firstChild; c; c = c->nextSibling) out.push_back(c);
  return out;
}

void ExpectNear(const TVector3& v, float x, float y, float z) {
  EXPECT_NEAR(v.x, x, 1e-6f);
  EXPECT_NEAR(v.y, y, 1e-6f);
  EXPECT_NEAR(v.z, z, 1e-6f);
}

TEST(SceneNode, AttachPutsNewestFirstAndCarriesTheScene) {
  TSceneNode root, a, b, c, grandchild;
  root.scene = reinterpret_cast<TScene*>(&root);
  EXPECT_EQ(a.Attach(nullptr), 0);
  grandchild.Attach(&a);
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
  child.Attach(&second);
  EXPECT_EQ(first.firstChild, nullptr);
  EXPECT_EQ(child.parent, &second);
  EXPECT_EQ(grandchild.scene, second.scene);

  TSceneNode other;
  other.Attach(&second);
  EXPECT_EQ(other.Detach(), 1);
  EXPECT_EQ(second.firstChild, &child);
  EXPECT_EQ(child.previousSibling, nullptr);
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
  node.LookAt({0, 0, 5});
  ExpectNear(node.localRotation[0], 1, 0, 0);
  ExpectNear(node.localRotation[1], 0, 1, 0);
  ExpectNear(node.localRotation[2], 0, 0, 1);

  node.LookAt({0, -3, 0});  // straight up: parallel to the up vector
  ExpectNear(node.localRotation[0], 1, 0, 0);
  ExpectNear(node.localRotation[2], 0, -1, 0);

  node.LookAt({0, 0, 0});  // its own position
  ExpectNear(node.localRotation[2], 1, 0, 0);
}

TEST(SceneNode, DumpFlagsAnIllegalTarget) {
  std::ostringstream log;
  std::ostream* saved = EngineLogStream;
  EngineLogStream = &log;
  TSceneNode root, child;
  root.name = "root";
  child.name = "wheel";
  child.Attach(&root);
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
  node.DrawPivotAxes(nullptr, 2.0f);
  ASSERT_EQ(device.CountOf("DrawLineList"), 3);
  const auto& y = device.calls[2];
  EXPECT_EQ(y.vertices[0].x, 1.0f);
  EXPECT_EQ(y.vertices[1].y, 4.0f);
  EXPECT_EQ(y.vertices[1].g, 1.0f);
  EXPECT_EQ(y.vertices[1].r, 0.0f);
}

TEST(EngineFatal, WritesTheMessageAndExitsWithOne) {
  EXPECT_EXIT(EngineFatal("Velk: File \"%s\" not found.", "Data\\x.tga"), testing::ExitedWithCode(1),
              "Velk: File \"Data\\\\x.tga\" not found.");
}

}  // namespace
