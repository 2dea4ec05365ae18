/*
 * Checks the software driver's lighting functions against colours worked out by hand.
 * LightMeshVertex and LightDeviceVertex take a vertex, a material, an ambient term and the first
 * light of a chain that is followed through deviceLink. They return channels scaled to 0–255 and
 * capped at 255. FlatLevel reduces a face's lighting to one of eight shade levels, and only for
 * materials with shadeColor 1. SetUp rebuilds both lights before each test, so a chain linked in
 * one test does not reach the next.
 */
#include "drivers/software/lighting.h"

#include <gtest/gtest.h>

#include "engine/light.h"
#include "engine/material.h"
#include "engine/mesh.h"
#include "engine/renderdevice.h"

namespace {

// A directional light shining along +z in the lit object's space, so a
// normal n receives n.z times its colour.
struct LightingTest : ::testing::Test {
  TDirectionalLight sun;
  TPointLight lamp;
  TMaterial material;
  // Every expected sum below includes this 0.1 per channel unless a test passes its own ambient.
  TVector3 ambient{0.1f, 0.1f, 0.1f};

  void SetUp() override {
    sun.viewMatrix = IdentityMatrix();
    sun.colour.Set(0.5f, 0.25f, 0.0f);
    // With the lamp 10 units along z, a vertex at the origin whose normal is +z faces it.
    lamp.viewMatrix = TranslationMatrix(0.0f, 0.0f, 10.0f);
    lamp.colour.Set(1.0f, 1.0f, 1.0f);
  }

  // Placing the vertex at the origin leaves the normal as the only input that decides which lights
  // reach it.
  static TMeshVertex Vertex(const TVector3& colour, const TVector3& normal) {
    TMeshVertex v;
    v.position.Set(0.0f, 0.0f, 0.0f);
    v.normal = normal;
    v.colour = colour;
    return v;
  }
};

TEST_F(LightingTest, MeshVertexAddsAmbientAndEveryLight) {
  const TMeshVertex v = Vertex({0.2f, 0.3f, 0.4f}, {0.0f, 0.0f, 1.0f});
  // Own colour + ambient + sun: (0.8, 0.65, 0.5).
  TVector3 c = LightMeshVertex(v, material, ambient, &sun);
  EXPECT_FLOAT_EQ(c.x, 0.8f * 255.0f);
  EXPECT_FLOAT_EQ(c.y, 0.65f * 255.0f);
  EXPECT_FLOAT_EQ(c.z, 0.5f * 255.0f);

  // Two lights chained through their device links: the lamp 10 units along
  // the normal adds its own term on top.
  sun.deviceLink = &lamp;
  TVector3 lampTerm(0.0f, 0.0f, 0.0f);
  // The expected blue is taken from the lamp's own Illuminate, so the test does not fix the lamp's
  // falloff.
  lamp.Illuminate(v.position, v.normal, lampTerm);
  ASSERT_GT(lampTerm.x, 0.85f);
  const TMeshVertex dark = Vertex({0.0f, 0.0f, 0.05f}, {0.0f, 0.0f, 1.0f});
  c = LightMeshVertex(dark, material, {0.0f, 0.0f, 0.0f}, &sun);
  // The sun adds no blue, so blue holds only the vertex's 0.05 plus the lamp's term, while red
  // (0.5 plus more than 0.85) passes 1.0.
  EXPECT_FLOAT_EQ(c.z, (0.05f + lampTerm.z) * 255.0f);
  // Channels past 1.0 stop at 255.
  EXPECT_FLOAT_EQ(c.x, 255.0f);
}

TEST_F(LightingTest, LightsBehindTheSurfaceAddNothing) {
  // Both lights fall behind a normal of −z, leaving 0.2 + 0.1 = 0.3 per channel.
  const TMeshVertex v = Vertex({0.2f, 0.2f, 0.2f}, {0.0f, 0.0f, -1.0f});
  sun.deviceLink = &lamp;
  const TVector3 c = LightMeshVertex(v, material, ambient, &sun);
  EXPECT_FLOAT_EQ(c.x, 0.3f * 255.0f);
  EXPECT_FLOAT_EQ(c.y, 0.3f * 255.0f);
  EXPECT_FLOAT_EQ(c.z, 0.3f * 255.0f);
}

TEST_F(LightingTest, SelfLitMaterialKeepsTheVertexColour) {
  // Flag 0x800 drops ambient and lights but still caps the channels, so 1.5 becomes 255.
  material.flags = 0x800;
  const TMeshVertex v = Vertex({0.2f, 0.4f, 1.5f}, {0.0f, 0.0f, 1.0f});
  const TVector3 c = LightMeshVertex(v, material, ambient, &sun);
  EXPECT_FLOAT_EQ(c.x, 0.2f * 255.0f);
  EXPECT_FLOAT_EQ(c.y, 0.4f * 255.0f);
  EXPECT_FLOAT_EQ(c.z, 255.0f);
}

TEST_F(LightingTest, DeviceVertexStartsFromBlack) {
  TDeviceVertex v{};
  v.nz = 1.0f;
  v.r = v.g = v.b = 1.0f;  // not used
  // Vertex r, g and b are ignored, so each channel is 0 + 0.1 ambient + sun (0.5, 0.25, 0): that
  // gives (0.6, 0.35, 0.1).
  TVector3 c = LightDeviceVertex(v, material, ambient, &sun);
  EXPECT_FLOAT_EQ(c.x, 0.6f * 255.0f);
  EXPECT_FLOAT_EQ(c.y, 0.35f * 255.0f);
  EXPECT_FLOAT_EQ(c.z, 0.1f * 255.0f);
  // A device vertex starts from black, so a self-lit one comes out as 0.
  material.flags = 0x800;
  c = LightDeviceVertex(v, material, ambient, &sun);
  EXPECT_FLOAT_EQ(c.x, 0.0f);
  EXPECT_FLOAT_EQ(c.z, 0.0f);
}

struct FlatCase {
  int shadeColor;
  TVector3 ambient;
  TVector3 color2;
  TVector3 normal;
  int level;
};

TEST_F(LightingTest, FlatLevelOfAFace) {
  // The sun now adds 0.6 × normal.z to every channel.
  sun.colour.Set(0.6f, 0.6f, 0.6f);
  const FlatCase cases[] = {
      // 0.1 + 0.2 + 0.6 = 0.9 -> trunc(7.2)
      {1, {0.1f, 0.1f, 0.1f}, {0.2f, 0.2f, 0.2f}, {0.0f, 0.0f, 1.0f}, 7},
      // Facing away: 0.3 -> trunc(2.4)
      {1, {0.1f, 0.1f, 0.1f}, {0.2f, 0.2f, 0.2f}, {0.0f, 0.0f, -1.0f}, 2},
      // Averages the channels: (0.3 + 0 + 0) / 3 = 0.1 -> trunc(0.8)
      {1, {0.3f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 0},
      // (0.6 + 0.6 + 0.6 + 0.45 * 3) / 3 = 1.05, held at 0.99 -> 7
      {1, {0.45f, 0.45f, 0.45f}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 7},
      // 0.2 + 0.6 x 0.8 = 0.68 -> trunc(5.44)
      {1, {0.2f, 0.2f, 0.2f}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.6f, 0.8f}, 5},
      {1, {-0.5f, -0.5f, -0.5f}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f}, 0},
      // Only flat-shaded materials have a level.
      {2, {0.5f, 0.5f, 0.5f}, {0.2f, 0.2f, 0.2f}, {0.0f, 0.0f, 1.0f}, 0},
      {0, {0.5f, 0.5f, 0.5f}, {0.2f, 0.2f, 0.2f}, {0.0f, 0.0f, 1.0f}, 0},
  };
  for (const FlatCase& c : cases) {
    material.shadeColor = c.shadeColor;
    material.color2 = c.color2;
    EXPECT_EQ(FlatLevel(material, c.ambient, &sun, {0.0f, 0.0f, 0.0f}, c.normal), c.level)
        << c.shadeColor << " " << c.ambient.x << " " << c.normal.z;
  }
}

}  // namespace
