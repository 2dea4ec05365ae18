/*
 * Exercises the render device's vertex batching through TRecordingDevice, which logs each draw
 * call by name with its vertex count and a copy of the vertices. Begin chooses the primitive type,
 * Add appends one vertex, and Add(nullptr) draws what has been gathered through that type's
 * operation and then closes the batch. Points are drawn on each Add instead of being gathered. The
 * last two tests cover the device's clear, viewport and render-state calls and the copy
 * constructor of TSpriteQuad.
 */
#include <gtest/gtest.h>

#include "engine/material.h"
#include "recordingdevice.h"

namespace {

// Only x is set; every other field is value-initialised to zero, so a recorded call can be matched
// to its Add by x alone.
TDeviceVertex Vertex(float x) {
  TDeviceVertex v{};
  v.x = x;
  return v;
}

TEST(RenderDeviceBatch, NullVertexDrawsAndClosesTheBatch) {
  TRecordingDevice device;
  device.Begin(kPrimitiveLineList);
  for (int i = 0; i < 6; ++i) {
    const TDeviceVertex v = Vertex(static_cast<float>(i));
    device.Add(&v);
  }
  // The first null draws the six gathered vertices; the second finds no open batch and draws
  // nothing, so exactly one call is recorded.
  device.Add(nullptr);
  device.Add(nullptr);
  ASSERT_EQ(device.calls.size(), 1u);
  EXPECT_EQ(device.calls[0].name, "DrawLineList");
  EXPECT_EQ(device.calls[0].count, 6);
  EXPECT_EQ(device.calls[0].vertices[5].x, 5.0f);
}

TEST(RenderDeviceBatch, EachTypeDrawsThroughItsOperation) {
  const struct {
    int type;
    const char* draw;
  } cases[] = {{kPrimitiveLineList, "DrawLineList"},         {kPrimitiveLineStrip, "DrawLineStrip"},
               {kPrimitiveTriangleList, "DrawTriangleList"}, {kPrimitiveTriangleStrip, "DrawTriangleStrip"},
               {kPrimitiveTriangleFan, "DrawTriangleFan"},   {kPrimitivePolygon, "DrawPolygon"}};
  for (const auto& c : cases) {
    TRecordingDevice device;
    device.Begin(c.type);
    const TDeviceVertex v = Vertex(1);
    device.Add(&v);
    device.Add(nullptr);
    ASSERT_EQ(device.calls.size(), 1u) << c.draw;
    EXPECT_EQ(device.calls[0].name, c.draw);
  }
}

TEST(RenderDeviceBatch, FullBatchIsDrawnAndFurtherVerticesDropped) {
  TRecordingDevice device;
  device.Begin(kPrimitivePolygon);
  // kBatchSize + 1 vertices: the batch keeps the first 1024 (x = 0 to 1023), and the last one is
  // dropped, not drawn as a second batch.
  for (int i = 0; i < TRenderDevice::kBatchSize + 1; ++i) {
    const TDeviceVertex v = Vertex(static_cast<float>(i));
    device.Add(&v);
  }
  device.Add(nullptr);
  ASSERT_EQ(device.calls.size(), 1u);
  EXPECT_EQ(device.calls[0].count, 1024);
  EXPECT_EQ(device.calls[0].vertices.back().x, 1023.0f);
  EXPECT_EQ(device.GetBatchSize(), 1024);
}

TEST(RenderDeviceBatch, PointsDrawAtOnceAndNoBatchDropsVertices) {
  TRecordingDevice device;
  const TDeviceVertex v = Vertex(3);
  // No Begin has been called yet, so this vertex is dropped and nothing is recorded.
  device.Add(&v);
  EXPECT_TRUE(device.calls.empty());
  device.Begin(kPrimitivePoints);
  device.Add(&v);
  device.Add(&v);
  device.Add(nullptr);
  // The null closed the points batch, so this Add draws nothing; only the two Adds made inside the
  // batch show up as DrawPoints.
  device.Add(&v);
  EXPECT_EQ(device.CountOf("DrawPoints"), 2);
  EXPECT_EQ(device.calls.size(), 2u);
}

TEST(RenderDeviceBase, ClearAllViewportAndStates) {
  TRecordingDevice device;
  device.ClearAll();
  EXPECT_EQ(device.calls.back().name, "Clear");
  EXPECT_EQ(device.calls.back().count, 15);
  device.SetViewport(1, 2, 3, 4);
  int v[4];
  device.GetViewport(v);
  EXPECT_EQ(v[0], 1);
  EXPECT_EQ(v[3], 4);
  // SetViewport leaves the device width at zero, so the viewport and the width are kept apart.
  EXPECT_EQ(device.GetWidth(), 0);
  device.SetRenderState(kStateTransform, 1);
  EXPECT_NE(device.IsStateOn(kStateTransform), 0u);
  EXPECT_EQ(device.IsStateOn(kStateLowQuality), 0u);
  device.SetRenderState(kStateTransform, 0);
  EXPECT_EQ(device.IsStateOn(kStateTransform), 0u);
}

TEST(SpriteQuad, CopyClearsReservedAndSharesMaterial) {
  TMaterial material;
  TSpriteQuad sprite(&material);
  sprite.reserved = 7;
  sprite.corner1.x = 42;
  // The copy resets reserved to 0 but keeps the corner values and points at the same material as
  // the source; depth keeps its default of 1.
  const TSpriteQuad copy(sprite);
  EXPECT_EQ(copy.reserved, 0);
  EXPECT_EQ(copy.material, &material);
  EXPECT_EQ(copy.corner1.x, 42.0f);
  EXPECT_EQ(copy.depth, 1.0f);
}

}  // namespace
