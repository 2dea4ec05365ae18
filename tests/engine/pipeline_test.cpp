/*
 * Checks the scene pipeline in the order a frame uses it: Update composes world matrices and aims
 * targeted nodes, Cull walks the tree from a camera and fills the render, volume and light lists,
 * and Render sends scene settings to a device and draws the render list. Each test gets a fresh
 * scene with the fixture camera attached at its root, and attaches stack nodes before calling
 * Update and Cull. TProbeNode counts its Render calls, so a test can tell whether the scene drew
 * it. List turns a linked render, volume or light list into a vector, so a test can compare order
 * and membership. The recording device captures the device calls in order.
 */
#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/light.h"
#include "engine/planeset.h"
#include "engine/scene.h"
#include "recordingdevice.h"

namespace {

// A node that records that it was drawn.
class TProbeNode : public TSceneNode {
 public:
  // The kind defaults to a mesh and the radius to 1. The culling tests pass a radius of 10 to see
  // how far a sphere may sit behind the camera and to read largestRadius.
  explicit TProbeNode(int aKind = kNodeMesh, float radius = 1.0f) {
    kind = aKind;
    bounds.radius = radius;
  }
  // Returns 1 like a successful draw and counts each call, so a test can check that Scene::Render
  // reached this node.
  int Render(TRenderDevice*, TCamera*) override {
    ++drawn;
    return 1;
  }
  int drawn = 0;
};

// Follows listLink from head until it is null, keeping the list's own order. A null head gives an
// empty vector.
std::vector<TSceneNode*> List(TSceneNode* head) {
  std::vector<TSceneNode*> out;
  for (; head; head = head->listLink) out.push_back(head);
  return out;
}

struct PipelineTest : testing::Test {
  PipelineTest() {
    camera.Attach(&scene);  // at the origin, looking down +z
  }
  TScene scene;
  TCamera camera;
};

TEST_F(PipelineTest, NewSceneDefaults) {
  EXPECT_STREQ(scene.name.GetText(), "scene");
  EXPECT_EQ(scene.scene, &scene);
  EXPECT_EQ(scene.fog.enabled, 0);
  EXPECT_FLOAT_EQ(scene.ambient.y, 0.1f);
}

// Trace: the parent sits at (10,0,0) and the child at (0,5,0) with pivot (1,0,0), turned by pi
// about z. The pivot lands at 10+0+1 = 11 in x and 5 in y. The child's origin lies at -1 in x from
// the pivot, and the half turn takes it to +1, so it lands at x = 12.
TEST_F(PipelineTest, WorldMatricesComposeParentsPivotsAndPositions) {
  TSceneNode parent, child;
  parent.Attach(&scene);
  child.Attach(&parent);
  parent.position.Set(10, 0, 0);
  child.position.Set(0, 5, 0);
  child.pivot.Set(1, 0, 0);
  child.localRotation = EulerRotationMatrix(0, 0, 3.14159265f);
  scene.position.Set(99, 99, 99);  // the root's own position is not applied
  scene.Update();
  EXPECT_EQ(CurrentFrame.scene, &scene);
  // The parent's translation is 10 rather than 109, which shows that the scene's position of
  // (99,99,99) was left out.
  EXPECT_EQ(parent.worldMatrix[3].x, 10.0f);
  // The pivot point stays where it is while the child turns about it.
  const TVector3 pivotInWorld = child.pivot * child.worldMatrix;
  EXPECT_NEAR(pivotInWorld.x, 11.0f, 1e-4f);
  EXPECT_NEAR(pivotInWorld.y, 5.0f, 1e-4f);
  const TVector3 origin = TVector3(0, 0, 0) * child.worldMatrix;
  EXPECT_NEAR(origin.x, 12.0f, 1e-4f);
}

// Row 2 of localRotation is read as the facing axis: with the target at (0,0,10) it becomes
// (0,0,1), and with the target at (10,0,0) it becomes (1,0,0).
TEST_F(PipelineTest, TargetsAreFollowed) {
  TSceneNode watcher, target;
  watcher.Attach(&scene);
  target.Attach(&scene);
  watcher.SetTarget(&target);
  target.position.Set(0, 0, 10);
  scene.Update();
  EXPECT_NEAR(watcher.localRotation[2].z, 1.0f, 1e-6f);
  target.position.Set(10, 0, 0);
  scene.Update();
  EXPECT_NEAR(watcher.localRotation[2].x, 1.0f, 1e-6f);
  // The world matrix shows the new aim one update later.
  EXPECT_NEAR(watcher.worldMatrix[2].z, 1.0f, 1e-6f);
  scene.Update();
  EXPECT_NEAR(watcher.worldMatrix[2].x, 1.0f, 1e-6f);
}

// Expected membership: inFront lies ahead at z=100. behindNear has radius 10 at z=-5, so its
// sphere reaches z=5, in front of the camera. behindFar, also radius 10, reaches only z=-40. The
// volume node goes to volumeList alone, and the plain node to no list.
TEST_F(PipelineTest, CullListsByKindVisibilityAndView) {
  TProbeNode inFront, behindFar(kNodeMesh, 10), behindNear(kNodeMesh, 10), hidden, sprites(kNodeSprites),
      volume(kNodeVolume), plain(kNodePlain);
  for (TSceneNode* n : std::initializer_list<TSceneNode*>{&inFront, &behindFar, &behindNear, &hidden, &sprites,
                                                            &volume, &plain})
    n->Attach(&scene);
  inFront.position.Set(0, 0, 100);
  behindFar.position.Set(0, 0, -50);
  behindNear.position.Set(0, 0, -5);
  hidden.Hide();
  TProbeNode underHidden;
  underHidden.Attach(&hidden);
  scene.Update();
  scene.Cull(&camera);
  const auto listed = List(scene.renderList);
  auto has = [&](TSceneNode* n) { return std::find(listed.begin(), listed.end(), n) != listed.end(); };
  EXPECT_TRUE(has(&inFront));
  EXPECT_FALSE(has(&behindFar));
  EXPECT_TRUE(has(&behindNear));
  EXPECT_FALSE(has(&hidden));
  EXPECT_TRUE(has(&underHidden));  // children of a hidden node are still walked
  EXPECT_TRUE(has(&sprites));
  EXPECT_FALSE(has(&plain));
  EXPECT_FALSE(has(&camera));  // hidden by default
  EXPECT_EQ(List(scene.volumeList), std::vector<TSceneNode*>{&volume});
  // The largest radius set on any node here is 10, and the check expects exactly that.
  EXPECT_EQ(CurrentFrame.largestRadius, 10.0f);
}

// The render list is prepended in walk order b, bChild, a, so it reads a, bChild, b. The light
// under bChild is met before the light under a.
TEST_F(PipelineTest, ListsRunInReverseWalkOrderAndKeptLightsInWalkOrder) {
  // Children are visited newest first, depth first: b, b's child, a.
  TProbeNode a, b, bChild;
  TLight first, second;
  a.Attach(&scene);
  b.Attach(&scene);
  bChild.Attach(&b);
  first.Attach(&a);
  second.Attach(&bChild);
  for (TSceneNode* n : std::initializer_list<TSceneNode*>{&a, &b, &bChild}) n->position.Set(0, 0, 10);
  scene.Update();
  scene.Cull(&camera);
  EXPECT_EQ(List(scene.renderList), (std::vector<TSceneNode*>{&a, &bChild, &b}));
  // Collected as second, first; the filter turns them round once more.
  EXPECT_EQ(List(scene.lightList), (std::vector<TSceneNode*>{&second, &first}));
  // Cull stores the camera it was given in CurrentFrame, which later steps read.
  EXPECT_EQ(CurrentFrame.camera, &camera);
}

// The group is in view at z=20, and so is its child, which shares that position. With the flag
// set, the test expects the group in the list and the child not.
TEST_F(PipelineTest, ChildrenNotCulledFlagListsOnlyTheNode) {
  TProbeNode group, child;
  group.Attach(&scene);
  child.Attach(&group);
  group.position.Set(0, 0, 20);
  group.flags |= kNodeChildrenNotCulled;
  scene.Update();
  scene.Cull(&camera);
  EXPECT_EQ(List(scene.renderList), std::vector<TSceneNode*>{&group});
}

// The mesh reaches from z=40 to z=60, so nearLight at z=60 is kept. farLight at x=100000 is
// dropped until it moves to z=100, even though it stays hidden. The directional light is kept
// wherever it is, so the list holds 2 lights, then 3.
TEST_F(PipelineTest, LightFilterKeepsReachableAndDirectionalLights) {
  TProbeNode mesh(kNodeMesh, 10);
  TLight nearLight, farLight;
  TDirectionalLight sun;
  for (TSceneNode* n : std::initializer_list<TSceneNode*>{&mesh, &nearLight, &farLight, &sun}) n->Attach(&scene);
  mesh.position.Set(0, 0, 50);
  nearLight.position.Set(0, 0, 60);
  farLight.position.Set(100000, 0, 0);
  farLight.Hide();  // lights are collected whether hidden or not
  scene.Update();
  scene.Cull(&camera);
  auto lights = List(scene.lightList);
  EXPECT_EQ(lights.size(), 2u);
  EXPECT_NE(std::find(lights.begin(), lights.end(), &nearLight), lights.end());
  EXPECT_NE(std::find(lights.begin(), lights.end(), &sun), lights.end());
  farLight.position.Set(0, 0, 100);
  scene.Update();
  scene.Cull(&camera);
  EXPECT_EQ(List(scene.lightList).size(), 3u);
}

// Render sends fog, the view matrix and the projection in that fixed order, copies the scene's
// ambient colour to the device, resets renderedMeshes (here from 7 to 0) and returns 1.
TEST_F(PipelineTest, RenderSendsSceneSettingsThenDrawsTheList) {
  TProbeNode mesh;
  mesh.Attach(&scene);
  mesh.position.Set(0, 0, 10);
  scene.Update();
  scene.Cull(&camera);
  TRecordingDevice device;
  scene.renderedMeshes = 7;
  EXPECT_EQ(scene.Render(&device, &camera), 1);
  EXPECT_EQ(device.Names(), (std::vector<std::string>{"SetFog", "SetViewMatrix", "SetPerspective"}));
  EXPECT_EQ(device.ambient.x, scene.ambient.x);
  EXPECT_EQ(mesh.drawn, 1);
  EXPECT_EQ(scene.renderedMeshes, 0);

  // With a zero passed to SetPerspective, the third call becomes SetOrthographic instead of
  // SetPerspective.
  camera.SetPerspective(0);
  device.calls.clear();
  scene.Render(&device, &camera);
  EXPECT_EQ(device.calls[2].name, "SetOrthographic");
}

// A camera attached to another scene, a null device and a null camera each make Render return 0
// before any device call is made.
TEST_F(PipelineTest, RenderRefusesAForeignCamera) {
  TScene other;
  TCamera stranger;
  stranger.Attach(&other);
  TRecordingDevice device;
  EXPECT_EQ(scene.Render(&device, &stranger), 0);
  EXPECT_EQ(scene.Render(nullptr, &camera), 0);
  EXPECT_EQ(scene.Render(&device, nullptr), 0);
  EXPECT_TRUE(device.calls.empty());
}

// No Update is run here: Cull alone places the volume node in volumeList. The plane set holds the
// 4 planes requested in the constructor.
TEST_F(PipelineTest, VolumeNodeIsCollected) {
  TVolumeNode volume(4);
  volume.Attach(&scene);
  scene.Cull(&camera);
  EXPECT_EQ(List(scene.volumeList), std::vector<TSceneNode*>{&volume});
  EXPECT_EQ(volume.planeSet->count, 4);
}

}  // namespace
