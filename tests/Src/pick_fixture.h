#pragma once
// Meshes of known shape for the picking, painting and highlight tests, and a
// software device opened headlessly with the test palette.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "Src/game_globals.h"
#include "Src/video_fixture.h"
#include "Src/videosys.h"
#include "engine/material.h"
#include "engine/mesh.h"
#include "engine/meshnode.h"

// A mesh node of the given corners and triangles (corner indices in the
// order given, each with its own material); normals and bounds are ready.
struct TTriangleDesc {
  int a, b, c;
  TMaterial* material;
};
inline std::unique_ptr<TMeshNode> MakeMeshNode(const std::vector<TVector3>& corners,
                                               const std::vector<TVector2>& uvs,
                                               const std::vector<TTriangleDesc>& triangles) {
  auto node =
      std::make_unique<TMeshNode>(static_cast<int>(corners.size()), static_cast<int>(triangles.size()));
  TMesh& mesh = *node->mesh;
  for (std::size_t i = 0; i < corners.size(); ++i) mesh.vertices[i].position = corners[i];
  for (std::size_t p = 0; p < triangles.size(); ++p) {
    TPolygon& polygon = mesh.polygons[p];
    const int index[3] = {triangles[p].a, triangles[p].b, triangles[p].c};
    for (int k = 0; k < 3; ++k) {
      polygon.corners[k] = &mesh.vertices[index[k]];
      if (!uvs.empty()) polygon.uv1[k] = uvs[static_cast<std::size_t>(index[k])];
    }
    polygon.material = triangles[p].material;
  }
  mesh.ComputeNormals();
  node->Prepare();
  return node;
}

// A square of side 2 x half in the plane z = 0 of its node, facing -z (a
// camera at the origin of a scene looks along +z, its screen up being +y):
// triangle 0 is the half where x + y < 0, triangle 1 the other; texture
// coordinates run from (0, 0) at (-half, -half) to (1, 1) at (half, half).
inline std::unique_ptr<TMeshNode> MakeSquare(float half, TMaterial* first, TMaterial* second) {
  const std::vector<TVector3> corners = {
      {-half, -half, 0.0f}, {half, -half, 0.0f}, {half, half, 0.0f}, {-half, half, 0.0f}};
  const std::vector<TVector2> uvs = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
  return MakeMeshNode(corners, uvs, {{0, 3, 1, first}, {1, 3, 2, second}});
}

// The software mode opened in a fresh game folder with the test palette.
class SoftwareDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGameGlobals();
    CaptureLogLines();
    ASSERT_TRUE(TGameFolder::WritePalettePicture(GamePalette()));
    device = OpenSoftwareDevice(TARNLIT_PLUGIN_PATH);
    ASSERT_NE(device, nullptr);
  }
  void TearDown() override {
    DestroyVideoSystem();
    DestroyDebugger();
  }

  // Clears the frame, draws the scene through the camera and takes a copy
  // of the back buffer.
  std::vector<std::uint8_t> DrawFrame(TScene& scene, TCamera& camera) {
    const TVector3 black(0.0f, 0.0f, 0.0f);
    device->Frame(0);
    device->SetViewport(0, 0, 640, 480);
    device->SetClearColour(&black);
    device->ClearAll();
    scene.Update();
    scene.Cull(&camera);
    scene.Render(device, &camera);
    device->Frame(2);
    TKitImage* back = device->Lock(2);
    EXPECT_NE(back, nullptr);
    std::vector<std::uint8_t> pixels;
    if (back) {
      for (int y = 0; y < 480; ++y) pixels.insert(pixels.end(), back->Row(y), back->Row(y) + 640);
      device->Unlock();
    }
    return pixels;
  }

  TGameFolder folder;
  TRenderDevice* device = nullptr;
};

// An unlit material of one flat colour.
inline std::unique_ptr<TMaterial> FlatMaterial(float r, float g, float b) {
  auto material = std::make_unique<TMaterial>();
  material->color.Set(r, g, b);
  material->SetShadeColor(0);
  return material;
}
