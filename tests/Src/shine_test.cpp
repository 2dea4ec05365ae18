// The highlight written into the vertex colours: a light at (-400, 1000,
// -600) from the camera, s^10 x 0.7 in the software mode and s^15 x 0.55
// otherwise, never above 0.99.

#include "Src/shine.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Src/videosys.h"
#include "engine/mesh.h"
#include "engine/meshnode.h"

namespace {

class ShineTest : public ::testing::Test {
 protected:
  void TearDown() override { SoftwareMode = savedMode; }

  // The shine of a vertex at the origin of an unturned node whose normal
  // is the given multiple of the unit vector towards the light, turned off
  // it by the angle whose cosine is given.
  static float ShineOf(float length, float cosine, const TMatrix4& camera = IdentityMatrix()) {
    TMeshNode node(1, 0);
    const TVector3 light = TVector3(-400.0f, 1000.0f, -600.0f) * camera;
    TVector3 toLight = light;
    toLight.Normalize();
    // At right angles to the light from the origin.
    TVector3 aside(light.y, -light.x, 0.0f);
    aside.Normalize();
    const float sine = std::sqrt(1.0f - cosine * cosine);
    TMeshVertex& vertex = node.mesh->vertices[0];
    vertex.normal = (toLight * cosine + aside * sine) * length;
    ApplyShine(vertex, &node, camera);
    EXPECT_FLOAT_EQ(vertex.colour.y, vertex.colour.x);
    EXPECT_FLOAT_EQ(vertex.colour.z, vertex.colour.x);
    return vertex.colour.x;
  }

  bool savedMode = SoftwareMode;
};

TEST_F(ShineTest, EachModeHasItsPowerAndScaleCappedAt099) {
  const struct {
    float length;
    float cosine;
    float software;
    float other;
  } cases[] = {
      {1.0f, 1.0f, 0.7f, 0.55f},
      {1.0f, 0.9f, 0.7f * std::pow(0.9f, 10.0f), 0.55f * std::pow(0.9f, 15.0f)},
      {1.0f, 0.0f, 0.0f, 0.0f},
      {1.0f, -0.5f, 0.0f, 0.0f},
      // A normal longer than one: s above one, up to the cap.
      {1.03f, 1.0f, 0.7f * std::pow(1.03f, 10.0f), 0.55f * std::pow(1.03f, 15.0f)},
      {1.1f, 1.0f, 0.99f, 0.99f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "length " << c.length << ", cosine " << c.cosine);
    SoftwareMode = true;
    EXPECT_NEAR(ShineOf(c.length, c.cosine), c.software, 1e-4f);
    SoftwareMode = false;
    EXPECT_NEAR(ShineOf(c.length, c.cosine), c.other, 1e-4f);
  }
}

// The light moves with the camera, its position included.
TEST_F(ShineTest, TheLightHangsAtItsOffsetFromTheCamera) {
  SoftwareMode = false;
  TMatrix4 camera = TranslationMatrix(300.0f, -200.0f, 900.0f);
  EXPECT_NEAR(ShineOf(1.0f, 1.0f, camera), 0.55f, 1e-4f);
  EXPECT_NEAR(ShineOf(1.0f, 0.9f, camera), 0.55f * std::pow(0.9f, 15.0f), 1e-4f);
}

}  // namespace
