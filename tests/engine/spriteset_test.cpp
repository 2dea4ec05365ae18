/*
 * Drives sprite sets and flares through a device that records every call, using a camera whose
 * focal length is 2. Each test places points in front of the camera, behind it and far from it,
 * and renders once. It then checks which draws were recorded and the corners, depths and texture
 * coordinates they carry.
 */
#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/material.h"
#include "engine/spriteset.h"
#include "recordingdevice.h"

namespace {

struct SpriteTest : testing::Test {
  // The focal length scales every projected size below; the flare test's factor 480 * 2 * 0.5 uses
  // it.
  SpriteTest() { camera.SetFocal(2.0f); }
  TRecordingDevice device;  // projects points as they are: depth is z
  TCamera camera;
  TMaterial material;
};

TEST_F(SpriteTest, SpritesSizeByPerspectiveAndSkipOutsideDepth) {
  TSpriteSet sprites(3, &material);
  sprites.positions[0].Set(100, 50, 100);
  sprites.positions[1].Set(0, 0, -5);    // behind
  sprites.positions[2].Set(0, 0, 1200);  // at the far distance
  EXPECT_EQ(sprites.kind, kNodeSprites);
  EXPECT_EQ(sprites.lightGroupMask, 0u);
  // Only the sprite at depth 100 is drawn: the one at z -5 lies behind the camera, and the one at
  // 1200 sits at the far distance.
  EXPECT_EQ(sprites.Render(&device, &camera), 1);
  ASSERT_EQ(device.CountOf("DrawSprite"), 1);
  const TSpriteQuad* record = sprites.records[0];
  EXPECT_NEAR(record->corner1.x - record->corner0.x, 9.6f, 1e-4f);
  EXPECT_FLOAT_EQ(record->corner0.y, 50.0f - 4.8f);
  EXPECT_EQ(record->depth, 100.0f);
  EXPECT_EQ(record->corner1.u, 1.0f);
  EXPECT_EQ(device.calls[1].name, "SetMaterial");
  EXPECT_EQ(device.calls[1].object, &material);
  EXPECT_EQ(sprites.Render(nullptr, &camera), 0);
  device.calls.clear();
  EXPECT_EQ(sprites.Render(&device, nullptr), 0) << "no camera to size the sprites by";
  EXPECT_TRUE(device.calls.empty());
  delete record;
}

TEST_F(SpriteTest, FlaresDrawScreenQuadsAndRestoreTheTransformState) {
  TFlare flare(&material);
  EXPECT_TRUE(material.flags & kMaterialTwoSided);
  EXPECT_EQ(material.shadeColor, 0);
  TFlareSet flares(3, flare);
  flares.SetDepthBias(100);
  EXPECT_EQ(flares.flares[0].material, flares.flares[2].material);
  flares.flares[0].position.Set(10, 20, 480);
  flares.flares[1].position.Set(0, 0, -1);  // behind the camera
  flares.flares[2].position.Set(0, 0, 0.5f);
  device.SetRenderState(kStateTransform, 1);
  // The flare at z -1 is skipped, so two of the three flares reach DrawPolygon.
  EXPECT_EQ(flares.Render(&device, &camera), 1);
  EXPECT_NE(device.IsStateOn(kStateTransform), 0u);
  ASSERT_EQ(device.CountOf("DrawPolygon"), 2);

  std::vector<const TRecordingDevice::Call*> polygons;
  for (const auto& c : device.calls)
    if (c.name == "DrawPolygon") polygons.push_back(&c);
  // k = 480 * 2 * 0.5 = 480, so a flare at depth 480 has half-extent 1.
  const auto& quad = polygons[0]->vertices;
  ASSERT_EQ(quad.size(), 4u);
  EXPECT_FLOAT_EQ(quad[0].x, 11.0f);
  EXPECT_FLOAT_EQ(quad[0].y, 19.0f);
  EXPECT_FLOAT_EQ(quad[2].x, 9.0f);
  EXPECT_FLOAT_EQ(quad[2].y, 21.0f);
  // Depth 480 less the bias of 100 gives 380 on every corner.
  EXPECT_FLOAT_EQ(quad[0].z, 380.0f);
  EXPECT_FLOAT_EQ(quad[3].z, 380.0f);
  EXPECT_EQ(quad[1].u, 1.0f);
  // A flare in front of depth 1 is drawn as if at depth 1; the bias cannot
  // push it nearer than 1.
  const auto& nearQuad = polygons[1]->vertices;
  EXPECT_FLOAT_EQ(nearQuad[0].z, 1.0f);
  EXPECT_FLOAT_EQ(nearQuad[1].z, 1.0f);
  // With depth held at 1 the half-extent becomes 480 / 1, so the corner of the flare at x 0 lands
  // at 480.
  EXPECT_FLOAT_EQ(nearQuad[0].x, 480.0f);
}

}  // namespace
