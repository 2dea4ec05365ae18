// The walking camera on a small room written with the ".3ds" writer: set-up,
// positions along the walk line, head bob and footsteps by virtual frame
// time, and the room drawn by the software device.

#include "Src/walkabout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Src/frameclock.h"
#include "Src/pick_fixture.h"
#include "Src/resourcer.h"
#include "Src/uielement.h"
#include "Src/virtual_sound.h"
#include "Src/vsound.h"
#include "engine/camera.h"
#include "engine/light.h"
#include "engine/load3ds.h"
#include "engine/scene.h"
#include "tools/max3ds/writer3ds.h"

namespace {

constexpr float kFloorY = 50.0f;
constexpr float kEyeY = kFloorY + 100.0f;
const TVector3 kEnd1(-1000.0f, kEyeY, 0.0f);
const TVector3 kEnd2(1000.0f, kEyeY, 0.0f);
const TVector3 kFocus(0.0f, kEyeY, 600.0f);

// A mesh of one triangle (or a square for the floor) placed by its keyframer
// node.
void AddMesh(max3ds::TSceneDesc& scene, const std::string& name, const TVector3& position, float size) {
  max3ds::TMeshDesc mesh;
  mesh.name = name;
  mesh.vertices = {{-size, 0, -size}, {size, 0, -size}, {size, 0, size}, {-size, 0, size}};
  mesh.faces = {{0, 1, 2, 7}, {0, 2, 3, 7}, {2, 1, 0, 7}, {3, 2, 0, 7}};
  scene.meshes.push_back(mesh);
  max3ds::TNodeDesc node;
  node.kind = max3ds::TNodeKind::Object;
  node.name = name;
  node.position = {{0, position, {}}};
  scene.nodes.push_back(node);
}

// The room; a name in leave is not written.
void WriteRoom(const char* path, const std::vector<std::string>& leave = {}) {
  max3ds::TSceneDesc scene;
  auto wanted = [&](const std::string& name) {
    for (const std::string& left : leave)
      if (left == name) return false;
    return true;
  };
  if (wanted("Floor")) AddMesh(scene, "Floor", {0.0f, kFloorY, 300.0f}, 1200.0f);
  if (wanted("play_01")) AddMesh(scene, "play_01", kEnd1, 5.0f);
  if (wanted("play_02")) AddMesh(scene, "play_02", kEnd2, 5.0f);
  if (wanted("CamFocus")) AddMesh(scene, "CamFocus", kFocus, 5.0f);
  if (wanted("Camera01")) {
    max3ds::TCameraDesc camera;
    camera.name = "Camera01";
    camera.position.Set(0.0f, 0.0f, -500.0f);
    camera.target.Set(0.0f, 0.0f, 0.0f);
    scene.cameras.push_back(camera);
    max3ds::TNodeDesc cameraNode;
    cameraNode.kind = max3ds::TNodeKind::Camera;
    cameraNode.name = "Camera01";
    cameraNode.position = {{0, camera.position, {}}};
    scene.nodes.push_back(cameraNode);
    max3ds::TNodeDesc target;
    target.kind = max3ds::TNodeKind::Target;
    target.name = "Camera01";
    target.position = {{0, camera.target, {}}};
    scene.nodes.push_back(target);
  }
  for (const char* name : {"Omni01", "Omni02"}) {
    max3ds::TLightDesc omni;
    omni.name = name;
    omni.position.Set(0.0f, -200.0f, 0.0f);
    scene.lights.push_back(omni);
  }
  ASSERT_TRUE(max3ds::Save3ds(scene, path));
}

// The footstep file: a short run of one value, so that every play shows as
// that many samples of it in the output.
constexpr std::int16_t kStepValue = 1234;
constexpr std::size_t kStepFrames = 100;
// One frame of game time (FrameTime 0.04) at the output's rate.
constexpr std::size_t kFrameSamples = plat::OutputRate / 25;

class WalkAboutTest : public SoftwareDeviceTest {
 protected:
  void SetUp() override {
    SoftwareDeviceTest::SetUp();
    HeadBob = THeadBob();
    TVirtualSound::WriteMarker("Data/Sound8/misc/footstep1.wav", kStepFrames, kStepValue);
    FrameTime = 0.04f;  // 25 frames a second
    WriteRoom("Data/room.3ds");
    T3dsLoader loader("Data\\room.3ds", "Data\\");
    ASSERT_FALSE(loader.Failed());
    walk.Setup(&loader);
    walk.view = &view;
    walk.LoadSounds();
  }
  void TearDown() override {
    Resourcer.UnrefAll();
    Resourcer.DetachUnused();
    SoftwareDeviceTest::TearDown();
  }

  // One frame: the moves, then the head bob, then the frame's sound mixed;
  // footsteps counts the plays heard.
  void Frame(const std::vector<TVector3>& moves) {
    for (const TVector3& d : moves) walk.Move(d);
    walk.UpdateHeadBob();
    const std::size_t heard = sound.CountSamples(kFrameSamples, kStepValue);
    EXPECT_EQ(heard % kStepFrames, 0u) << "a footstep is heard whole within its frame";
    footsteps += static_cast<int>(heard / kStepFrames);
  }

  static bool InTree(const TSceneNode* node, const char* name) {
    for (; node; node = node->nextSibling)
      if (std::string(node->name.GetText()) == name || InTree(node->firstChild, name)) return true;
    return false;
  }

  TVirtualSound sound;
  TUIElement view;
  TWalkAbout walk;
  int footsteps = 0;
};

TEST_F(WalkAboutTest, SetupTakesOverTheRoom) {
  ASSERT_NE(walk.scene, nullptr);
  ASSERT_NE(walk.camera, nullptr);
  EXPECT_EQ(walk.camera->target, nullptr);
  EXPECT_FLOAT_EQ(walk.camera->GetFar(), 10000.0f);
  EXPECT_FLOAT_EQ(walk.scene->ambient.x, 0.6f);
  EXPECT_FLOAT_EQ(walk.floorPosition.y, kFloorY);
  EXPECT_FLOAT_EQ(walk.walkEnd1.x, kEnd1.x);
  EXPECT_FLOAT_EQ(walk.walkEnd2.x, kEnd2.x);
  EXPECT_FLOAT_EQ(walk.camera->position.x, kEnd1.x);
  EXPECT_FLOAT_EQ(walk.camera->position.y, kEnd1.y);
  // Looking at the focus marker.
  TVector3 towards = kFocus - kEnd1;
  towards.Normalize();
  EXPECT_NEAR(walk.camera->localRotation[2].Dot(towards), 1.0f, 1e-5f);
  // The markers and the file's lights are gone; the floor and the walking
  // camera's own light remain.
  EXPECT_TRUE(InTree(walk.scene, "Floor"));
  for (const char* gone : {"play_01", "play_02", "CamFocus", "Omni01", "Omni02"})
    EXPECT_FALSE(InTree(walk.scene, gone)) << gone;
  int lights = 0;
  for (TSceneNode* node = walk.scene->firstChild; node; node = node->nextSibling)
    if (node->kind == kNodeLight) {
      ++lights;
      EXPECT_EQ(node, walk.light);
    }
  EXPECT_EQ(lights, 1);
  EXPECT_FLOAT_EQ(walk.light->colour.z, 0.8f);
}

TEST_F(WalkAboutTest, WalksTwentyUnitsAFrameAtTwentyFiveFramesASecond) {
  const TVector3 towardsEnd2(1.0f, 0.0f, 0.3f);
  struct Step {
    int frames;
    float x;
  };
  int done = 0;
  for (const Step& s : {Step{1, -980.0f}, Step{5, -900.0f}, Step{50, 0.0f}, Step{99, 980.0f}}) {
    for (; done < s.frames; ++done) Frame({towardsEnd2});
    EXPECT_NEAR(walk.camera->position.x, s.x, 1e-3f) << s.frames;
    EXPECT_NEAR(HeadBob.phase, 0.6f * static_cast<float>(s.frames), 1e-3f) << s.frames;
  }
  // Past the end: exactly at end 2, and the frame does not count as
  // walking; again towards end 2: still there.
  for (int i = 0; i < 2; ++i) {
    const float phase = HeadBob.phase;
    walk.Move(towardsEnd2);
    EXPECT_FALSE(walk.walking);
    EXPECT_FLOAT_EQ(walk.camera->position.x, kEnd2.x);
    EXPECT_FLOAT_EQ(walk.camera->position.z, kEnd2.z);
    walk.UpdateHeadBob();
    EXPECT_NE(HeadBob.phase, phase + 0.6f);
  }
}

TEST_F(WalkAboutTest, KeysWalkAlongTheLineOnly) {
  // At end 1, walking away from end 2 leaves the camera there, not walking.
  walk.HandleKey(0x4B);  // left: -x, away from end 2
  EXPECT_FLOAT_EQ(walk.camera->position.x, kEnd1.x);
  EXPECT_FALSE(walk.walking);
  walk.UpdateHeadBob();
  EXPECT_FLOAT_EQ(HeadBob.phase, 0.0f);

  walk.HandleKey(0x4D);  // right: towards end 2
  EXPECT_TRUE(walk.walking);
  walk.UpdateHeadBob();
  const float x = walk.camera->position.x;
  EXPECT_GT(x, kEnd1.x);
  // At right angles to the line: no move, but the frame is walking.
  walk.Move({0.0f, 0.0f, 1.0f});
  EXPECT_TRUE(walk.walking);
  EXPECT_FLOAT_EQ(walk.camera->position.x, x);
  walk.UpdateHeadBob();
  EXPECT_NEAR(HeadBob.phase, 1.2f, 1e-5f);
  // Other keys do nothing.
  walk.HandleKey(0x1C);
  EXPECT_FALSE(walk.walking);
  EXPECT_FLOAT_EQ(walk.camera->position.x, x);
}

TEST_F(WalkAboutTest, WithoutAViewNothingMoves) {
  walk.view = nullptr;
  walk.Move({1.0f, 0.0f, 0.0f});
  walk.UpdateHeadBob();
  EXPECT_FALSE(walk.walking);
  EXPECT_FLOAT_EQ(walk.camera->position.x, kEnd1.x);
  EXPECT_FLOAT_EQ(HeadBob.phase, 0.0f);
}

TEST_F(WalkAboutTest, TheFootstepIsTheSharedSoundOfTheSoundFolder) {
  ASSERT_NE(walk.footstep, nullptr);
  EXPECT_EQ(Resourcer.LoadSound("misc\\footstep1.wav", true, true), walk.footstep);
  const TResourceEntry* entry = Resourcer.FindByObject(walk.footstep);
  ASSERT_NE(entry, nullptr);
  EXPECT_STREQ(entry->path.GetText(), "Data\\Sound8\\misc\\footstep1.wav");
  EXPECT_EQ(entry->kind, kResourceSound);
  EXPECT_EQ(entry->count, 2);
}

TEST_F(WalkAboutTest, OneFootstepPerBobCycleAsTheHeadPassesDownThroughEyeHeight) {
  float lowest = 1e9f, highest = -1e9f;
  int expected = 0;
  for (int k = 1; k <= 90; ++k) {
    Frame({{1.0f, 0.0f, 0.0f}});
    const float before = std::sin(0.6f * static_cast<float>(k - 1));
    const float now = std::sin(0.6f * static_cast<float>(k));
    if (before > 0.0f && now < 0.0f) ++expected;
    ASSERT_EQ(footsteps, expected) << "frame " << k;
    lowest = std::min(lowest, walk.camera->position.y);
    highest = std::max(highest, walk.camera->position.y);
  }
  // 54 radians: the head passed down through eye height at pi, 3 pi, ...
  // 17 pi.
  EXPECT_EQ(footsteps, 9);
  EXPECT_NEAR(lowest, kFloorY + 96.0f, 0.05f);
  EXPECT_NEAR(highest, kFloorY + 108.0f, 0.05f);
  // At rest the head settles and no step sounds.
  for (int k = 0; k < 20; ++k) Frame({});
  EXPECT_EQ(footsteps, 9);
  EXPECT_FLOAT_EQ(walk.camera->position.y, kEyeY);
  view.SetDirty(false);
  Frame({});
  EXPECT_FALSE(view.IsDirty());
}

TEST_F(WalkAboutTest, AtRestThePhaseSettlesAtTheNearerZero) {
  struct Case {
    float start;
    std::vector<float> phases;
  };
  const float pi = 3.14159265f;
  const Case cases[] = {
      {1.0f, {0.4f, 0.0f, 0.0f}},       {2.0f, {2.6f, pi, pi}},           {4.0f, {3.4f, pi, pi}},
      {5.0f, {5.6f, 6.2f, 0.0f, 0.0f}}, {1.0f + 4.0f * pi, {0.4f, 0.0f}},
  };
  for (const Case& c : cases) {
    HeadBob.phase = c.start;
    for (float expected : c.phases) {
      walk.UpdateHeadBob();
      EXPECT_NEAR(HeadBob.phase, expected, 1e-4f) << c.start;
    }
  }
}

TEST_F(WalkAboutTest, RenderDrawsTheRoomOnTheDevice) {
  walk.fullUpdate = true;
  device->Frame(0);
  device->SetViewport(0, 0, 640, 480);
  const TVector3 black(0.0f, 0.0f, 0.0f);
  device->SetClearColour(&black);
  device->ClearAll();
  walk.Render();
  device->Frame(2);
  EXPECT_FALSE(walk.fullUpdate);
  TKitImage* back = device->Lock(2);
  ASSERT_NE(back, nullptr);
  int floor = 0;
  // The floor lies below the eye (at larger y), so it fills the lower half.
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      if (back->Row(y)[x] != 0) {
        ++floor;
        EXPECT_GT(y, 200) << x << "," << y;
      }
  device->Unlock();
  EXPECT_GT(floor, 20000);
  // Walking on: the next frame shows the camera's new place without a full
  // update.
  Frame({{1.0f, 0.0f, 0.0f}});
  walk.Render();
  EXPECT_FLOAT_EQ(walk.camera->worldMatrix[3].x, walk.camera->position.x);
  EXPECT_FLOAT_EQ(walk.camera->worldMatrix[3].y, walk.camera->position.y);
}

class WalkAboutDeathTest : public SoftwareDeviceTest {};

TEST_F(WalkAboutDeathTest, RoomsWithoutTheirMarkersAreFatal) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    const char* left;
    const char* line;
  };
  const Case cases[] = {
      {"Floor", "Src.walkabout.*No floor mesh found in Data.room\\.3ds"},
      {"CamFocus", "Src.walkabout.*Couldn't find CamFocus Mesh in Data.room\\.3ds"},
      {"play_01", "No play_01 mesh found in Data.room\\.3ds"},
      {"play_02", "No play_02 mesh found in Data.room\\.3ds"},
      {"Camera01", "No camera found in Data.room\\.3ds"},
  };
  for (const Case& c : cases) {
    WriteRoom("Data/room.3ds", {c.left});
    EXPECT_EXIT(
        {
          T3dsLoader loader("Data\\room.3ds", "Data\\");
          TWalkAbout walk;
          walk.Setup(&loader);
        },
        ::testing::ExitedWithCode(4), c.line)
        << c.left;
  }
}

}  // namespace
