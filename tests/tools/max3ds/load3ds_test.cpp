// The engine's ".3ds" reader, fed with files the writer made and with
// damaged and hostile files put together chunk by chunk.
#include "engine/load3ds.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <set>
#include <string>

#include "engine/camera.h"
#include "engine/light.h"
#include "engine/material.h"
#include "engine/meshnode.h"
#include "engine/scene.h"
#include "engine/texture.h"
#include "engine/texturelist.h"
#include "tools/max3ds/scene_fixture.h"

namespace {

using max3ds::TNodeDesc;
using max3ds::TNodeKind;
using max3ds::TSceneDesc;
using scenetest::InfoLines;
using scenetest::TRawFile;

// Used for field-of-view checks, where the tests expect a focal value of 1 / tan(fov / 2): 90
// degrees gives 1 / tan(pi / 4) = 1, and 60 degrees gives 1 / tan(pi / 6), about 1.732.
constexpr float kPi = std::numbers::pi_v<float>;

// Each component is checked on its own, so a failure names the axis that is off rather than just
// reporting a vector mismatch.
void ExpectVector(const TVector3& v, float x, float y, float z, float tolerance = 1e-5f) {
  EXPECT_NEAR(v.x, x, tolerance);
  EXPECT_NEAR(v.y, y, tolerance);
  EXPECT_NEAR(v.z, z, tolerance);
}

// Only the upper-left 3x3 rotation part is compared; row 3, which holds a position in these
// matrices, and the fourth column are left out.
void ExpectMatrix3x3(const TMatrix4& a, const TMatrix4& b, float tolerance = 1e-5f) {
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(a[i][j], b[i][j], tolerance) << "[" << i << "][" << j << "]";
  }
}

// Checks direct children only, by walking the parent's firstChild / nextSibling list; a grandchild
// is not counted as a child.
bool IsChildOf(const TSceneNode* node, const TSceneNode* parent) {
  for (const TSceneNode* c = parent->firstChild; c; c = c->nextSibling) {
    if (c == node) return true;
  }
  return false;
}

// A one-material scene with a triangle mesh using it.
TSceneDesc MaterialScene(const max3ds::TMaterialDesc& material) {
  // The fourth face value is the face's flag word, passed through unchanged. The mesh's material
  // list assigns face 0 to the material by name, so the triangle's polygon must end up pointing at
  // it.
  TSceneDesc scene;
  scene.materials.push_back(material);
  max3ds::TMeshDesc mesh;
  mesh.name = "Tri";
  mesh.vertices = {TVector3(0, 0, 0), TVector3(1, 0, 0), TVector3(0, 1, 0)};
  mesh.faces = {{0, 1, 2, 7}};
  mesh.materials = {{material.name, {0}}};
  scene.meshes.push_back(mesh);
  return scene;
}

// Each test gets a fresh fixture; the loaders it returns by reference are used within that test.
class Load3ds : public ::testing::Test {
 protected:
  scenetest::TSceneFixture files;
};

TEST_F(Load3ds, DemoSceneLoadsWhole) {
  files.Picture("box.bmp");
  T3dsLoader& loaded = files.Load(max3ds::DemoScene("box.bmp"));
  ASSERT_FALSE(loaded.Failed());
  TScene* root = loaded.GetScene();
  ASSERT_NE(root, nullptr);
  EXPECT_STREQ(root->name.GetText(), "Autodesk3DS");
  // The demo scene's keyframer runs to frame 100.
  EXPECT_EQ(loaded.GetKeyframeEnd(), 100);

  TMeshNode* box = loaded.FindObject("Box");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(loaded.GetObjectCount(), 1);
  EXPECT_EQ(box->mesh->vertexCount, 8);
  EXPECT_EQ(box->mesh->polygonCount, 12);
  EXPECT_TRUE(IsChildOf(box, root));
  // The bounding radius is sqrt(300), about 17.32, taken from the box's eight vertices.
  EXPECT_NEAR(box->bounds.radius, std::sqrt(300.0f), 1e-3f);

  TMaterial* paint = loaded.FindMaterial("Paint");
  ASSERT_NE(paint, nullptr);
  // Colour bytes are divided by 255, so 200 becomes about 0.784.
  ExpectVector(paint->color, 200 / 255.0f, 40 / 255.0f, 30 / 255.0f);
  ASSERT_NE(paint->texture, nullptr);
  // The texture's name is the textures folder joined with the map's plain file name.
  EXPECT_EQ(std::string(paint->texture->name.GetText()), files.Textures() + "box.bmp");
  EXPECT_EQ(loaded.GetTextureList()->GetCount(), 1);
  // Every polygon of the box must point at the single material, not at a copy.
  for (int p = 0; p < box->mesh->polygonCount; ++p) EXPECT_EQ(box->mesh->polygons[p].material, paint);

  // The dummy hangs under the box, posed at frame 0.
  const TSceneNode* handle = box->firstChild;
  ASSERT_NE(handle, nullptr);
  EXPECT_STREQ(handle->name.GetText(), "Handle");
  // The dummy's position is its pose at frame 0, relative to the box it hangs under.
  ExpectVector(handle->position, 0.0f, -12.0f, 0.0f);
  ExpectVector(box->position, 0.0f, 0.0f, 0.0f);

  TCamera* camera = loaded.FindCamera("Camera01");
  ASSERT_NE(camera, nullptr);
  EXPECT_TRUE(IsChildOf(camera, root));
  ExpectVector(camera->position, 0.0f, -40.0f, -100.0f);
  // A focal of 1 / tan(pi / 6) is what a 60 degree field of view gives under 1 / tan(fov / 2).
  EXPECT_NEAR(camera->GetFocal(), 1.0f / std::tan(kPi / 6), 1e-5f);
  EXPECT_EQ(camera->GetFar(), 2000.0f);
  ASSERT_NE(camera->target, nullptr);
  // The camera's target node carries the camera's own name and hangs under the root, not under the
  // camera.
  EXPECT_STREQ(camera->target->name.GetText(), "Camera01");
  EXPECT_TRUE(IsChildOf(camera->target, root));

  ASSERT_EQ(loaded.GetLightCount(), 2);
  EXPECT_EQ(loaded.GetLight(0), loaded.FindLight("Spot01"));
  EXPECT_EQ(loaded.GetLight(1), loaded.FindLight("Omni01"));
  // Indices past either end of the light list give null instead of reading outside it.
  EXPECT_EQ(loaded.GetLight(2), nullptr);
  EXPECT_EQ(loaded.GetLight(-1), nullptr);
  TLight* omni = loaded.FindLight("Omni01");
  ExpectVector(omni->position, 50.0f, -80.0f, -50.0f);
  ExpectVector(omni->colour, 1.0f, 0.9f, 0.8f);
  EXPECT_EQ(omni->range, 400.0f);
  EXPECT_NEAR(omni->intensity, 1.8f, 1e-6f);
  EXPECT_EQ(omni->kind, kNodeLight);

  EXPECT_EQ(root->fog.enabled, 1);
  EXPECT_NEAR(root->fog.red, 0.2f, 1e-6f);
  EXPECT_NEAR(root->fog.blue, 0.4f, 1e-6f);

  // The scene draws through the pipeline: the camera turns to its target.
  root->Update();
  root->Update();
  // Row 3 of the world matrix is the camera's position. Row 2, its facing axis, must point along
  // the normalized vector from there to the origin.
  TVector3 toTarget = TVector3(0, 0, 0) - camera->worldMatrix[3];
  toTarget.Normalize();
  ExpectVector(camera->worldMatrix[2], toTarget.x, toTarget.y, toTarget.z, 1e-4f);
}

// The raw file's first point is (1, 2, 3) and comes out as (-1, 3, -2), so the mapping is (x, y,
// z) -> (-x, z, -y). The face 0, 1, 2 comes out with its corners in the order 2, 1, 0.
TEST_F(Load3ds, FilePointsAreAxisSwappedAndFacesReversed) {
  TRawFile file;
  file.out.Begin(0x4D4D);
  file.out.Begin(0x3D3D);
  file.Mesh("P", {1, 2, 3, 0, 0, 0, 1, 0, 0}, {0, 1, 2});
  file.out.End();
  file.out.End();
  T3dsLoader& loaded = files.LoadBytes(file.out.Bytes());
  TMeshNode* mesh = loaded.FindObject("P");
  ASSERT_NE(mesh, nullptr);
  ExpectVector(mesh->mesh->vertices[0].position, -1.0f, 3.0f, -2.0f);
  const TPolygon& polygon = mesh->mesh->polygons[0];
  EXPECT_EQ(mesh->mesh->VertexIndex(polygon.corners[0]), 2);
  EXPECT_EQ(mesh->mesh->VertexIndex(polygon.corners[1]), 1);
  EXPECT_EQ(mesh->mesh->VertexIndex(polygon.corners[2]), 0);
  // Without a "Material assign" the faces share the default face material.
  ASSERT_NE(polygon.material, nullptr);
  // The default face material is not counted among the file's materials.
  EXPECT_EQ(loaded.GetMaterialCount(), 0);
}

TEST_F(Load3ds, MaterialBlendAndFlags) {
  struct Case {
    int transparency;
    bool additive, twoSided;
    int shading;
    int blendSrc, blendDst, shadeAlpha;
    float alpha;
    int shadeColor;
  };
  // Transparency t gives alpha 1 - t / 100: 40 gives 0.6 and 100 gives 0. Only the all-opaque,
  // non-additive case keeps blend factors 1 and 0 with shadeAlpha 0. Additive without transparency
  // gives 1 and 1; with transparency, 4 and 1. Shading 1 gives shadeColor 1, while 2 and 3 give 2.
  const Case cases[] = {
      {0, false, false, 2, 1, 0, 0, 1.0f, 2},   {40, false, false, 1, 4, 5, 1, 0.6f, 1},
      {40, true, true, 3, 4, 1, 1, 0.6f, 2},    {0, true, false, 2, 1, 1, 0, 1.0f, 2},
      {100, false, false, 2, 4, 5, 1, 0.0f, 2},
  };
  for (const Case& c : cases) {
    max3ds::TMaterialDesc desc;
    desc.name = "M";
    desc.transparency = c.transparency;
    desc.additive = c.additive;
    desc.twoSided = c.twoSided;
    desc.shading = c.shading;
    // Each case loads its own scene, so settings from one case cannot leak into the next.
    T3dsLoader& loaded = files.Load(MaterialScene(desc));
    TMaterial* m = loaded.FindMaterial("M");
    ASSERT_NE(m, nullptr);
    SCOPED_TRACE(testing::Message() << "transparency " << c.transparency << " additive " << c.additive);
    EXPECT_EQ(m->blendSrc, c.blendSrc);
    EXPECT_EQ(m->blendDst, c.blendDst);
    EXPECT_EQ(m->shadeAlpha, c.shadeAlpha);
    EXPECT_NEAR(m->alpha, c.alpha, 1e-6f);
    EXPECT_EQ(m->shadeColor, c.shadeColor);
    EXPECT_EQ((m->flags & kMaterialTwoSided) != 0, c.twoSided);
    // NeedsBlending must agree with the three blend fields: it is false only for source 1,
    // destination 0 and shadeAlpha 0.
    EXPECT_EQ(m->NeedsBlending(), c.blendSrc != 1 || c.blendDst != 0 || c.shadeAlpha != 0);
    EXPECT_EQ(loaded.FindObject("Tri")->mesh->polygons[0].material, m);
  }
}

TEST_F(Load3ds, TextureMaps) {
  files.Picture("plain.bmp");
  // This picture is written with 32-bit BGRA pixels; the plain one uses the fixture's default
  // format.
  files.Picture("alpha.bmp", plat::kPixelBgra32, 0x40);
  files.Picture("mask.bmp", plat::kPixelGrey9, 0x33);
  max3ds::TMaterialDesc plain;
  plain.name = "Plain";
  plain.textureMap = "plain.bmp";
  plain.secondMap = "alpha.bmp";
  max3ds::TMaterialDesc alpha;
  alpha.name = "Alpha";
  alpha.textureMap = "alpha.bmp";
  max3ds::TMaterialDesc masked;
  masked.name = "Masked";
  masked.textureMap = "plain.bmp";
  masked.opacityMap = "mask.bmp";
  TSceneDesc scene = MaterialScene(plain);
  scene.materials.push_back(alpha);
  T3dsLoader& loaded = files.Load(scene);
  TMaterial* p = loaded.FindMaterial("Plain");
  TMaterial* a = loaded.FindMaterial("Alpha");
  ASSERT_TRUE(p && a);
  ASSERT_TRUE(p->texture && p->texture2);
  // A picture with no alpha is loaded as RGB565.
  EXPECT_EQ(p->texture->PixelType(), plat::kPixelRgb565);
  EXPECT_NE(p->flags & kMaterialSecondTexture, 0u);
  // A map with alpha makes its material transparent.
  ASSERT_NE(a->texture, nullptr);
  EXPECT_EQ(a->texture->PixelType(), plat::kPixelBgra32);
  EXPECT_EQ(a->blendSrc, 4);
  EXPECT_EQ(a->blendDst, 5);
  // Both materials share the one alpha texture of the list.
  EXPECT_EQ(a->texture, p->texture2);
  EXPECT_EQ(loaded.GetTextureList()->GetCount(), 2);

  // The masked material is loaded from a scene of its own.
  T3dsLoader& withMask = files.Load(MaterialScene(masked));
  TMaterial* m = withMask.FindMaterial("Masked");
  ASSERT_TRUE(m && m->texture);
  EXPECT_EQ(m->texture->PixelType(), plat::kPixelBgra32);
  EXPECT_EQ(m->blendSrc, 4);
  const uint8_t* pixels = m->texture->Pixels();
  // The opacity map's grey value ends up in the fourth byte of every pixel of the combined 32-bit
  // texture.
  for (int i = 0; i < m->texture->PixelCount(); ++i) ASSERT_EQ(pixels[i * 4 + 3], 0x33) << i;
}

TEST_F(Load3ds, MapNamesThatLeaveTheFolderAreRefused) {
  files.Picture("good.bmp");
  // Rejected names include parent steps with either slash, any sub-folder, a drive prefix, an
  // absolute path, and the bare "." and "..".
  const char* names[] = {
      "..\\good.bmp", "../good.bmp", "sub/good.bmp", "C:good.bmp", "/etc/passwd", "..", "."};
  for (const char* name : names) {
    InfoLines().clear();
    max3ds::TMaterialDesc desc;
    desc.name = "M";
    desc.textureMap = name;
    desc.opacityMap = name;
    T3dsLoader& loaded = files.Load(MaterialScene(desc));
    TMaterial* m = loaded.FindMaterial("M");
    ASSERT_NE(m, nullptr) << name;
    EXPECT_EQ(m->texture, nullptr) << name;
    // Both maps carry the refused name, yet exactly one info line is expected, and it names the
    // texture map.
    ASSERT_EQ(InfoLines().size(), 1u) << name;
    EXPECT_EQ(InfoLines()[0], std::string("3DS: texture map \"") + name + "\" refused");
  }
}

TEST(Join3dsTexturePath, JoinsPlainNamesOnly) {
  std::string path = "untouched";
  EXPECT_TRUE(Join3dsTexturePath("Data\\Tex\\", "CAR.JPG", path));
  EXPECT_EQ(path, "Data\\Tex\\CAR.JPG");
  // Dots inside a name are allowed; only a ".." path step is refused.
  EXPECT_TRUE(Join3dsTexturePath("", "a..b.bmp", path));
  EXPECT_EQ(path, "a..b.bmp");
  path = "untouched";
  EXPECT_FALSE(Join3dsTexturePath("Data\\", "", path));
  EXPECT_FALSE(Join3dsTexturePath("Data\\", "x\\..\\y.bmp", path));
  // 250 + 10 = 260 characters is refused, while 245 + 10 = 255 is accepted.
  EXPECT_FALSE(Join3dsTexturePath(std::string(250, 'd'), "abcdef.bmp", path));
  EXPECT_TRUE(Join3dsTexturePath(std::string(245, 'd'), "abcdef.bmp", path));
  EXPECT_EQ(path.size(), 255u);
}

TEST_F(Load3ds, MissingTextureEndsTheProgram) {
  max3ds::TMaterialDesc desc;
  desc.name = "M";
  desc.textureMap = "absent.bmp";
  const auto bytes = max3ds::Write3ds(MaterialScene(desc));
  // A missing map ends the program, so it runs as a death test. The child must exit with code 1
  // and print a line naming the file.
  EXPECT_EXIT(files.LoadBytes(bytes), testing::ExitedWithCode(1), "Velk: File \".*absent.bmp\" not found.");
}

TEST_F(Load3ds, LightDefaultsAndChunks) {
  TSceneDesc scene;
  max3ds::TLightDesc bare;
  bare.name = "Bare";
  bare.position.Set(1, 2, 3);
  max3ds::TLightDesc full;
  full.name = "Full";
  full.colour = TVector3(0.5f, 0.25f, 1.0f);
  full.innerRange = 10.0f;
  full.outerRange = 50.0f;
  full.multiplier = 0.5f;
  scene.lights = {bare, full};
  T3dsLoader& loaded = files.Load(scene);
  TLight* b = loaded.FindLight("Bare");
  ASSERT_NE(b, nullptr);
  // With no colour or range given, a light is white with range 300 and intensity 3.96.
  ExpectVector(b->colour, 1, 1, 1);
  EXPECT_EQ(b->range, 300.0f);
  EXPECT_NEAR(b->intensity, 3.96f, 1e-5f);
  ExpectVector(b->position, 1, 2, 3);
  EXPECT_EQ(b->lightKind, kLightPoint);
  TLight* f = loaded.FindLight("Full");
  ASSERT_NE(f, nullptr);
  ExpectVector(f->colour, 0.5f, 0.25f, 1.0f);
  // The outer range becomes the light's range.
  EXPECT_EQ(f->range, 50.0f);
  EXPECT_NEAR(f->intensity, 0.9f, 1e-6f);
  // The per-range intensity is intensity divided by range: 0.9 / 50 = 0.018.
  EXPECT_NEAR(f->intensityPerRange, 0.9f / 50.0f, 1e-7f);
}

TEST_F(Load3ds, CameraFieldOfViewAndRanges) {
  TSceneDesc scene;
  max3ds::TCameraDesc a;
  a.name = "Wide";
  a.fov = 90.0f;
  max3ds::TCameraDesc b;
  b.name = "Narrow";
  b.fov = 30.0f;
  b.nearRange = 5.0f;
  b.farRange = 300.0f;
  scene.cameras = {a, b};
  T3dsLoader& loaded = files.Load(scene);
  ASSERT_EQ(loaded.GetCameraCount(), 2);
  // Index 0 is the narrow camera even though the wide one is listed first in the description, so
  // this tests the loader's own order.
  EXPECT_EQ(loaded.GetCamera(0), loaded.FindCamera("Narrow"));
  EXPECT_EQ(loaded.GetCamera(2), nullptr);
  // Name lookup is case-sensitive.
  EXPECT_EQ(loaded.FindCamera("narrow"), nullptr);
  // A 90 degree field of view gives focal 1 / tan(pi / 4) = 1. A camera with no far range gets
  // 1000.
  EXPECT_NEAR(loaded.FindCamera("Wide")->GetFocal(), 1.0f, 1e-6f);
  EXPECT_EQ(loaded.FindCamera("Wide")->GetFar(), 1000.0f);
  EXPECT_EQ(loaded.FindCamera("Narrow")->GetFar(), 300.0f);
  // Cameras stay hidden, as every camera is when it is made.
  EXPECT_FALSE(loaded.FindCamera("Wide")->IsVisible());
}

// A scene of named dummies, each with a parent index.
TSceneDesc Dummies(const std::vector<std::pair<std::string, int>>& nodes) {
  TSceneDesc scene;
  for (const auto& [name, parent] : nodes) {
    TNodeDesc node;
    node.kind = TNodeKind::Dummy;
    node.name = name;
    node.parent = parent;
    scene.nodes.push_back(node);
  }
  return scene;
}

// A depth-first search by name. The depth cap of 64 stops a cycle or an overly deep tree from
// recursing without end, but nodes below that depth are not found.
const TSceneNode* FindNode(const TSceneNode* from, const char* name, int depth = 0) {
  for (const TSceneNode* n = from->firstChild; n && depth < 64; n = n->nextSibling) {
    if (std::string(n->name.GetText()) == name) return n;
    if (const TSceneNode* below = FindNode(n, name, depth + 1)) return below;
  }
  return nullptr;
}

TEST_F(Load3ds, HierarchyFromParentIds) {
  // "Lost" names parent 40, and no record has that id.
  T3dsLoader& loaded = files.Load(Dummies({{"A", -1}, {"B", 0}, {"C", 1}, {"D", 0}, {"Lost", 40}}));
  const TSceneNode* root = loaded.GetScene();
  const TSceneNode* a = FindNode(root, "A");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->parent, root);
  EXPECT_EQ(FindNode(root, "B")->parent, a);
  EXPECT_EQ(FindNode(root, "C")->parent, FindNode(root, "B"));
  EXPECT_EQ(FindNode(root, "D")->parent, a);
  // A parent id that names no record: under the root.
  EXPECT_EQ(FindNode(root, "Lost")->parent, root);
  // Every node, wherever it ends up, must point back at the loaded scene.
  for (const char* name : {"A", "B", "C", "D", "Lost"})
    EXPECT_EQ(FindNode(root, name)->scene, loaded.GetScene());
}

TEST_F(Load3ds, ParentIdsInACircleStillMakeATree) {
  // A and B name each other as parent, and Self names itself.
  T3dsLoader& loaded = files.Load(Dummies({{"A", 1}, {"B", 0}, {"Self", 2}}));
  const TSceneNode* root = loaded.GetScene();
  int reached = 0;
  for (const char* name : {"A", "B", "Self"}) {
    const TSceneNode* node = FindNode(root, name);
    ASSERT_NE(node, nullptr) << name;
    int steps = 0;
    // A walk up the parents that took 10 steps or more would mean the cycle survived; the loader
    // must break it so the walk reaches the root.
    for (const TSceneNode* up = node; up && up != root && steps < 10; up = up->parent) ++steps;
    EXPECT_LT(steps, 10) << name;
    reached += node->scene == loaded.GetScene();
  }
  EXPECT_EQ(reached, 3);
}

TEST_F(Load3ds, OverlyDeepChainsAreHungUnderTheRoot) {
  std::vector<std::pair<std::string, int>> chain;
  // Each node names the one before it as parent, making a 600-deep chain.
  for (int i = 0; i < 600; ++i) chain.emplace_back("N" + std::to_string(i), i - 1);
  T3dsLoader& loaded = files.Load(Dummies(chain));
  const TSceneNode* root = loaded.GetScene();
  int deepest = 0, nodes = 0;
  // An explicit stack keeps the test itself from recursing 600 levels deep.
  std::vector<std::pair<const TSceneNode*, int>> stack{{root, 0}};
  while (!stack.empty()) {
    auto [node, depth] = stack.back();
    stack.pop_back();
    deepest = std::max(deepest, depth);
    for (const TSceneNode* child = node->firstChild; child; child = child->nextSibling) {
      stack.emplace_back(child, depth + 1);
      ++nodes;
    }
  }
  // All 600 nodes must still be in the tree, even though the chain is cut.
  EXPECT_EQ(nodes, 600);
  // The deepest level must land between 201 and 256, so the chain is cut only near that limit and
  // the rest is hung under the root.
  EXPECT_LE(deepest, 256);
  EXPECT_GT(deepest, 200);
}

TEST_F(Load3ds, PoseAtFrameZeroAndTracksAtAnyFrame) {
  TSceneDesc scene;
  max3ds::TMeshDesc mesh;
  mesh.name = "Arm";
  mesh.vertices = {TVector3(1, 2, 3), TVector3(4, 5, 6), TVector3(7, 8, 10)};
  mesh.faces = {{0, 1, 2, 7}};
  scene.meshes.push_back(mesh);
  const TQuaternion q0 = FromAxisAngle(TVector3(0.6f, 0.0f, 0.8f), 0.7f);
  const TQuaternion q1 = FromAxisAngle(TVector3(0.0f, 1.0f, 0.0f), 2.0f);
  TNodeDesc node;
  node.name = "Arm";
  node.pivot.Set(1, 1, 1);
  // Keys at frames 0, 10 and 20 move x from 5 to 15 to 25.
  node.position = {{0, TVector3(5, 6, 7), {}}, {10, TVector3(15, 6, 7), {}}, {20, TVector3(25, 6, 7), {}}};
  node.rotation = {{0, q0, {}}, {10, q1, {}}};
  node.scale = {{0, TVector3(1, 1, 1), {}}};
  scene.nodes.push_back(node);
  T3dsLoader& loaded = files.Load(scene);
  TMeshNode* arm = loaded.FindObject("Arm");
  ASSERT_NE(arm, nullptr);
  ExpectVector(arm->position, 5, 6, 7);
  ExpectMatrix3x3(arm->localRotation, QuaternionToMatrix(q0));
  // The pivot is taken off the vertices.
  ExpectVector(arm->mesh->vertices[0].position, 0, 1, 2);
  ExpectVector(arm->mesh->vertices[2].position, 6, 7, 9);

  const T3dsNodeRecord* record = loaded.GetRecord(0);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->node, arm);
  ExpectVector(record->pivot, 1, 1, 1);
  ASSERT_TRUE(record->positionTrack && record->rotationTrack);
  // Frame 15 lies halfway between the keys at 10 and 20, so x is 20.
  ASSERT_EQ(record->positionTrack->Evaluate(15.0f), 1);
  ExpectVector(static_cast<TPositionKey*>(record->positionTrack->result)->value, 20, 6, 7, 1e-4f);
  ASSERT_EQ(record->rotationTrack->Evaluate(10.0f), 1);
  const TQuaternion& at10 = static_cast<TRotationKey*>(record->rotationTrack->result)->value;
  ExpectMatrix3x3(QuaternionToMatrix(at10), QuaternionToMatrix(q1), 1e-4f);

  // Frame 5 gives x = 10, halfway between the first two keys. Past the last key, frame 30 holds
  // its value, 25, and the rotation holds q1.
  loaded.Pose3dsScene(5.0f);
  ExpectVector(arm->position, 10, 6, 7, 1e-4f);
  loaded.Pose3dsScene(30.0f);
  ExpectVector(arm->position, 25, 6, 7);
  ExpectMatrix3x3(arm->localRotation, QuaternionToMatrix(q1), 1e-4f);
}

TEST_F(Load3ds, CameraRollAndFovTracks) {
  TSceneDesc scene;
  max3ds::TCameraDesc camera;
  camera.name = "Cam";
  scene.cameras.push_back(camera);
  TNodeDesc node;
  node.kind = TNodeKind::Camera;
  node.name = "Cam";
  node.fov = {{0, 90.0f, {}}, {10, 60.0f, {}}};
  node.roll = {{0, 0.5f, {}}};
  scene.nodes.push_back(node);
  T3dsLoader& loaded = files.Load(scene);
  TCamera* cam = loaded.FindCamera("Cam");
  ASSERT_NE(cam, nullptr);
  // At frame 0 the 90 degree key gives focal 1. At frame 10 the 60 degree key gives 1 / tan(pi /
  // 6).
  EXPECT_NEAR(cam->GetFocal(), 1.0f, 1e-5f);
  // The roll key of 0.5 becomes a turn about z.
  ExpectMatrix3x3(cam->localRotation, EulerRotationMatrix(0.0f, 0.0f, 0.5f), 1e-5f);
  loaded.Pose3dsScene(10.0f);
  EXPECT_NEAR(cam->GetFocal(), 1.0f / std::tan(kPi / 6), 1e-4f);
}

TEST_F(Load3ds, ObjectMatrixMovesVerticesIntoTheObjectsSpace) {
  TSceneDesc scene;
  max3ds::TMeshDesc mesh;
  mesh.name = "Turned";
  mesh.vertices = {TVector3(1, 0, 0), TVector3(0, 2, 0), TVector3(0, 0, 3)};
  mesh.faces = {{0, 1, 2, 7}};
  // Row 3 of the axes matrix is the object's origin.
  mesh.axes = EulerRotationMatrix(0.3f, -0.8f, 1.1f);
  mesh.axes[3] = TVector3(10, -20, 30);
  scene.meshes.push_back(mesh);
  T3dsLoader& loaded = files.Load(scene);
  TMeshNode* turned = loaded.FindObject("Turned");
  ASSERT_NE(turned, nullptr);
  for (int i = 0; i < 3; ++i) {
    const TVector3& v = mesh.vertices[static_cast<std::size_t>(i)];
    // The writer puts the points through the axes, and the reader must undo that exactly,
    // returning the local points.
    ExpectVector(turned->mesh->vertices[i].position, v.x, v.y, v.z, 1e-4f);
  }
}

// Files below are put together field by field from the format, without the
// writer, whose conversions are the exact inverse of the reader's: a
// convention both got wrong would pass a round trip.

// Rows of a 3x3 part, written out.
void ExpectRows(const TMatrix4& m, const std::array<std::array<float, 3>, 3>& rows, float tolerance = 1e-5f) {
  // Compares the rotation part against the rows spelled out in the test, rather than against a
  // matrix built the same way the code builds it.
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      EXPECT_NEAR(m[i][j], rows[std::size_t(i)][std::size_t(j)], tolerance) << "[" << i << "][" << j << "]";
    }
  }
}

// A track chunk's header: flags, two unused words, the key count.
void TrackHeader(max3ds::TChunkWriter& out, std::uint16_t id, std::uint32_t keys) {
  // The chunk is left open: the caller writes the keys and then closes it. The header is a 16-bit
  // flags word, two 32-bit words and a 32-bit key count.
  out.Begin(id);
  out.U16(0);
  out.U32(0);
  out.U32(0);
  out.U32(keys);
}

// A key's frame and its flags, with no spline parameters.
void PlainKey(max3ds::TChunkWriter& out, std::uint32_t frame) {
  // A flags word of 0 means no spline floats follow, so the key's value comes right after it.
  out.U32(frame);
  out.U16(0);
}

// A keyframer node header naming the object, without a parent.
void NodeHeader(max3ds::TChunkWriter& out, std::uint16_t id, const std::string& name) {
  // A node id chunk followed by the node header chunk. The header's last word, 0xFFFF, is the
  // parent id for no parent. The enclosing node chunk stays open for the caller.
  out.Begin(0xB030);
  out.U16(id);
  out.End();
  out.Begin(0xB010);
  out.Name(name);
  out.U16(0);
  out.U16(0);
  out.U16(0xFFFF);
  out.End();
}

// The object "Arm": one triangle with plain corners.
void ArmObject(max3ds::TChunkWriter& out) {
  // An object chunk holding a mesh chunk, which holds three points and one face. The face's fourth
  // value is its flag word. All three chunks are closed here.
  out.Begin(0x4000);
  out.Name("Arm");
  out.Begin(0x4100);
  out.Begin(0x4110);
  out.U16(3);
  for (float f : {0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f}) out.Float(f);
  out.End();
  out.Begin(0x4120);
  out.U16(1);
  for (std::uint16_t v : {0, 1, 2, 7}) out.U16(v);
  out.End();
  out.End();
  out.End();
}

TEST_F(Load3ds, ObjectMatrixFromTheFileTakesVerticesIntoTheObjectsOwnAxes) {
  // The object's axes in the file turn a quarter about the file's z: its x
  // runs along the file's y, its y along the file's -x; its origin is at
  // (10, 20, 30). The vertices are the world points of its local (1, 0, 0),
  // (0, 1, 0) and (0, 0, 2).
  max3ds::TChunkWriter out;
  out.Begin(0x4D4D);
  out.Begin(0x3D3D);
  out.Begin(0x4000);
  out.Name("Turned");
  out.Begin(0x4100);
  out.Begin(0x4110);
  out.U16(3);
  // World points: the local (1, 0, 0) is origin + x axis = (10, 21, 30), the local (0, 1, 0) is
  // origin + y axis = (9, 20, 30), and the local (0, 0, 2) is (10, 20, 32).
  for (float f : {10.0f, 21.0f, 30.0f, 9.0f, 20.0f, 30.0f, 10.0f, 20.0f, 32.0f}) out.Float(f);
  out.End();
  out.Begin(0x4120);
  out.U16(1);
  for (std::uint16_t v : {0, 1, 2, 7}) out.U16(v);
  out.End();
  // The object's matrix: three axes, then the origin, as twelve floats.
  out.Begin(0x4160);
  for (float f : {0.0f, 1.0f, 0.0f,      // x axis
                  -1.0f, 0.0f, 0.0f,     // y axis
                  0.0f, 0.0f, 1.0f,      // z axis
                  10.0f, 20.0f, 30.0f})  // origin
    out.Float(f);
  out.End();
  out.End();
  out.End();
  out.End();
  out.End();
  T3dsLoader& loaded = files.LoadBytes(out.Bytes());
  TMeshNode* turned = loaded.FindObject("Turned");
  ASSERT_NE(turned, nullptr);
  // The local points, axis-swapped (x, y, z) -> (-x, z, -y).
  ExpectVector(turned->mesh->vertices[0].position, -1, 0, 0);
  ExpectVector(turned->mesh->vertices[1].position, 0, 0, -1);
  ExpectVector(turned->mesh->vertices[2].position, 0, 2, 0);
  // With no keyframer data, the object matrix changes only the vertices and leaves the node
  // unturned.
  ExpectRows(turned->localRotation, {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}});
}

TEST_F(Load3ds, RotationKeysFromTheFileTurnOneAfterTheOther) {
  // Key 0 turns a quarter about the file's z, key 10 a further quarter about
  // the file's x.
  const float quarter = kPi / 2;
  max3ds::TChunkWriter out;
  out.Begin(0x4D4D);
  out.Begin(0x3D3D);
  ArmObject(out);
  out.End();
  out.Begin(0xB000);
  out.Begin(0xB002);
  NodeHeader(out, 0, "Arm");
  // Each rotation key is an angle in radians followed by an axis x, y, z.
  TrackHeader(out, 0xB021, 2);
  PlainKey(out, 0);
  for (float f : {quarter, 0.0f, 0.0f, 1.0f}) out.Float(f);
  PlainKey(out, 10);
  for (float f : {quarter, 1.0f, 0.0f, 0.0f}) out.Float(f);
  out.End();
  out.End();
  out.End();
  out.End();
  T3dsLoader& loaded = files.LoadBytes(out.Bytes());
  TMeshNode* arm = loaded.FindObject("Arm");
  ASSERT_NE(arm, nullptr);
  // The file's z is the engine's y: a quarter about y, (sin 45 (0, 1, 0),
  // cos 45), takes the point (1, 0, 0) to (0, 0, -1).
  ExpectRows(arm->localRotation, {{{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}});
  // The file's x is the engine's -x; the stored rotation is the second turn
  // times the first, (-1/2, 1/2, -1/2, 1/2).
  loaded.Pose3dsScene(10.0f);
  ExpectRows(arm->localRotation, {{{0, -1, 0}, {0, 0, -1}, {1, 0, 0}}});
}

TEST_F(Load3ds, RollFromTheFileTurnsAfterTheRotation) {
  // A camera turned a quarter about the file's z, rolled by 30 degrees.
  max3ds::TChunkWriter out;
  out.Begin(0x4D4D);
  out.Begin(0x3D3D);
  out.Begin(0x4000);
  out.Name("Cam");
  out.Begin(0x4700);
  // The camera chunk holds eight floats.
  for (float f : {0.0f, 0.0f, 0.0f, 0.0f, 10.0f, 0.0f, 0.0f, 45.0f}) out.Float(f);
  out.End();
  out.End();
  out.End();
  out.Begin(0xB000);
  out.Begin(0xB003);
  NodeHeader(out, 0, "Cam");
  TrackHeader(out, 0xB021, 1);
  PlainKey(out, 0);
  for (float f : {kPi / 2, 0.0f, 0.0f, 1.0f}) out.Float(f);
  out.End();
  out.Begin(0xB024);  // roll: a 16-bit count and two bytes more
  out.U16(0);
  out.U32(0);
  out.U32(0);
  // The key count is 16 bits wide and is followed by one more 16-bit word.
  out.U16(1);
  out.U16(0);
  PlainKey(out, 0);
  out.Float(30.0f);
  out.End();
  out.End();
  out.End();
  out.End();
  T3dsLoader& loaded = files.LoadBytes(out.Bytes());
  TCamera* cam = loaded.FindCamera("Cam");
  ASSERT_NE(cam, nullptr);
  // The rotation R has rows (0, 0, -1), (0, 1, 0), (1, 0, 0); the roll is
  // -30 degrees about z, E with rows (c, -s, 0), (s, c, 0), (0, 0, 1) for
  // c = cos 30 and s = sin 30; the pose is E R.
  const float c = std::sqrt(3.0f) / 2, s = 0.5f;
  // The first row of E R is c (0, 0, -1) - s (0, 1, 0) = (0, -s, -c); the other rows follow the
  // same way.
  ExpectRows(cam->localRotation, {{{0, -s, -c}, {0, c, -s}, {1, 0, 0}}});
}

TEST_F(Load3ds, MappingAndSeams) {
  TSceneDesc scene;
  max3ds::TMeshDesc mesh;
  mesh.name = "Mapped";
  mesh.vertices = {TVector3(0, 0, 0), TVector3(1, 0, 0), TVector3(0, 1, 0)};
  mesh.mapping = {TVector2(0.1f, 0.2f), TVector2(0.95f, 0.4f), TVector2(0.3f, 0.5f)};
  // The second face's flag word also sets 0x8, the u seam bit.
  mesh.faces = {{0, 1, 2, 7}, {0, 1, 2, 0x8 | 7}};
  scene.meshes.push_back(mesh);
  T3dsLoader& loaded = files.Load(scene);
  const TMesh& m = *loaded.FindObject("Mapped")->mesh;
  // Corners run c, b, a.
  const TPolygon& plain = m.polygons[0];
  // Corner 0 is vertex 2, with mapping (0.3, 0.5); corner 2 is vertex 0, with u = 0.1.
  EXPECT_NEAR(plain.uv1[0].x, 0.3f, 1e-6f);
  EXPECT_NEAR(plain.uv1[0].y, 0.5f, 1e-6f);
  EXPECT_NEAR(plain.uv1[2].x, 0.1f, 1e-6f);
  // The u seam flag closes the span wider than 0.8.
  const TPolygon& seam = m.polygons[1];
  // The face's u values run from 0.1 to 0.95, a span of 0.85, which is over 0.8. The low values
  // 0.3 and 0.1 are moved up by 1, and 0.95 stays.
  EXPECT_NEAR(seam.uv1[0].x, 1.3f, 1e-6f);
  EXPECT_NEAR(seam.uv1[1].x, 0.95f, 1e-6f);
  EXPECT_NEAR(seam.uv1[2].x, 1.1f, 1e-6f);
}

TEST_F(Load3ds, KeyHeaderMaskBringsOneFloatPerBit) {
  TSceneDesc scene;
  TNodeDesc node;
  node.kind = TNodeKind::Dummy;
  node.name = "D";
  max3ds::TKeyParameters biasOnly;
  biasOnly.bias = 0.25f;
  // The five parameters fill tension, continuity, bias, ease to and ease from, in that order.
  max3ds::TKeyParameters all{0.1f, 0.2f, 0.3f, 0.4f, 0.5f};
  node.position = {{0, TVector3(1, 2, 3), biasOnly}, {4, TVector3(4, 5, 6), all}, {8, TVector3(7, 8, 9), {}}};
  scene.nodes.push_back(node);
  T3dsLoader& loaded = files.Load(scene);
  const T3dsNodeRecord* record = loaded.GetRecord(0);
  ASSERT_TRUE(record && record->positionTrack);
  const auto* first = static_cast<const TPositionKey*>(record->positionTrack->first);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->bias, 0.25f);
  EXPECT_EQ(first->tension, 0.0f);
  // If the flags did not bring exactly one float per bit, the values read after them would shift.
  // So each key's value is checked as well as its parameters.
  ExpectVector(first->value, 1, 2, 3);
  const auto* second = static_cast<const TPositionKey*>(first->next);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->frame, 4);
  EXPECT_EQ(second->tension, 0.1f);
  EXPECT_EQ(second->continuity, 0.2f);
  EXPECT_EQ(second->easeTo, 0.4f);
  EXPECT_EQ(second->easeFrom, 0.5f);
  ExpectVector(second->value, 4, 5, 6);
  const auto* third = static_cast<const TPositionKey*>(second->next);
  ASSERT_NE(third, nullptr);
  ExpectVector(third->value, 7, 8, 9);
}

TEST_F(Load3ds, MissingFileLeavesAFailedEmptyDatabase) {
  T3dsLoader loaded(files.Path("none.3ds").c_str(), files.Textures().c_str());
  // A missing file marks the loader failed and leaves it empty. Lookups then give null and counts
  // give zero.
  EXPECT_TRUE(loaded.Failed());
  EXPECT_EQ(loaded.GetScene(), nullptr);
  EXPECT_EQ(loaded.GetObjectCount(), 0);
  EXPECT_EQ(loaded.FindCamera("Camera01"), nullptr);
}

TEST_F(Load3ds, UsesTheTextureListGiven) {
  files.Picture("box.bmp");
  TTextureList list;
  const auto bytes = max3ds::Write3ds(max3ds::DemoScene("box.bmp"));
  // The temporary stream is closed at the end of the statement, so the file is complete before the
  // loader opens it.
  std::ofstream(files.Path("given.3ds"), std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  {
    T3dsLoader loaded(files.Path("given.3ds").c_str(), files.Textures().c_str(), &list);
    EXPECT_EQ(loaded.GetTextureList(), &list);
    EXPECT_EQ(list.GetCount(), 1);
    // DeleteContents also empties the list the caller gave, not just the loader's scene and
    // objects.
    loaded.DeleteContents();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(loaded.GetScene(), nullptr);
    EXPECT_EQ(loaded.GetObjectCount(), 0);
  }
}

// The damaged files below must load without fault, hang or over-read.

TEST_F(Load3ds, ChunkTooShortForItsHeaderEndsItsLevel) {
  TRawFile file;
  file.out.Begin(0x4D4D);
  file.out.Begin(0x3D3D);
  file.Mesh("Before", {0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 1, 2});
  // A chunk's header is a 16-bit id and a 32-bit length, 6 bytes in all. A claimed length of 3
  // cannot even cover that, so reading at this level stops and "After" is never reached.
  file.out.U16(0x4000);  // an object chunk claiming 3 bytes
  file.out.U32(3);
  file.Mesh("After", {0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 1, 2});
  file.out.End();
  file.out.End();
  T3dsLoader& loaded = files.LoadBytes(file.out.Bytes());
  EXPECT_NE(loaded.FindObject("Before"), nullptr);
  EXPECT_EQ(loaded.FindObject("After"), nullptr);
  EXPECT_EQ(loaded.GetObjectCount(), 1);
}

TEST_F(Load3ds, ChunkRunningPastItsParentEndsItsLevel) {
  TRawFile file;
  file.out.Begin(0x4D4D);
  file.out.Begin(0x3D3D);
  file.Mesh("Kept", {0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 1, 2});
  file.out.U16(0x4000);
  // The claimed length runs past the end of the enclosing scene chunk.
  file.out.U32(100000);
  file.out.Name("Overrun");
  file.out.End();
  // The next level up goes on: the keyframer after the scene is read.
  file.out.Begin(0xB000);
  file.out.Begin(0xB008);
  // Two 32-bit words, 0 and 77; the second is what must come back as the keyframe end.
  file.out.U32(0);
  file.out.U32(77);
  file.out.End();
  file.out.End();
  file.out.End();
  T3dsLoader& loaded = files.LoadBytes(file.out.Bytes());
  EXPECT_NE(loaded.FindObject("Kept"), nullptr);
  EXPECT_EQ(loaded.GetRecordCount(), 1);
  EXPECT_EQ(loaded.GetKeyframeEnd(), 77);
}

TEST_F(Load3ds, OutOfRangeCornersMappingAndFaceNumbersAreSkipped) {
  TSceneDesc scene;
  max3ds::TMaterialDesc red;
  red.name = "Red";
  scene.materials.push_back(red);
  max3ds::TMeshDesc mesh;
  mesh.name = "Bad";
  mesh.vertices = {TVector3(0, 0, 0), TVector3(1, 0, 0), TVector3(0, 1, 0), TVector3(1, 1, 0)};
  mesh.mapping = {TVector2(0.5f, 0.25f), TVector2(0.75f, 0.5f)};  // two of four vertices
  // There are only four vertices, so the face naming vertex 9 and the face naming 65535 are
  // dropped, leaving two polygons.
  mesh.faces = {{0, 1, 2, 7}, {0, 1, 9, 7}, {3, 2, 1, 7}, {65535, 0, 1, 7}};
  // Face numbers 1000 and 65535 are beyond the face count and are skipped. File face 3 was kept,
  // but face 2 was dropped, so only one polygon takes the material.
  mesh.materials = {{"Red", {2, 3, 1000, 65535}}};
  scene.meshes.push_back(mesh);
  T3dsLoader& loaded = files.Load(scene);
  const TMesh& m = *loaded.FindObject("Bad")->mesh;
  ASSERT_EQ(m.polygonCount, 2);
  TMaterial* r = loaded.FindMaterial("Red");
  // File face 0 kept its default material; face 2 took "Red".
  EXPECT_NE(m.polygons[0].material, r);
  EXPECT_EQ(m.polygons[1].material, r);
  for (int p = 0; p < 2; ++p) {
    for (int c = 0; c < 3; ++c) EXPECT_GE(m.VertexIndex(m.polygons[p].corners[c]), 0);
  }
  // Vertex 2 has no mapping entry: (0, 0); vertex 1 has its (0.75, 0.5).
  EXPECT_EQ(m.polygons[0].uv1[0].x, 0.0f);
  EXPECT_EQ(m.polygons[0].uv1[0].y, 0.0f);
  EXPECT_NEAR(m.polygons[0].uv1[1].x, 0.75f, 1e-6f);
  EXPECT_NEAR(m.polygons[0].uv1[1].y, 0.5f, 1e-6f);
}

TEST_F(Load3ds, TruncatedFilesLoadWhatTheyHold) {
  files.Picture("box.bmp");
  const auto whole = max3ds::Write3ds(max3ds::DemoScene("box.bmp"));
  // Cuts are taken every 7 bytes, including an empty file. None may mark the loader failed, and
  // each must still give a scene.
  for (std::size_t keep = 0; keep < whole.size(); keep += 7) {
    const std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(keep));
    T3dsLoader& loaded = files.LoadBytes(cut, "cut.3ds");
    EXPECT_FALSE(loaded.Failed()) << keep;
    ASSERT_NE(loaded.GetScene(), nullptr);
  }
}

TEST_F(Load3ds, DeepNestingIsNotFollowed) {
  TRawFile file;
  // 20000 nested scene chunks; the mesh at the bottom lies deeper than the reader follows, so no
  // object is made.
  for (int i = 0; i < 20000; ++i) file.out.Begin(0x3D3D);
  file.Mesh("Deep", {0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 1, 2});
  for (int i = 0; i < 20000; ++i) file.out.End();
  T3dsLoader& loaded = files.LoadBytes(file.out.Bytes());
  EXPECT_EQ(loaded.GetObjectCount(), 0);
}

TEST_F(Load3ds, KeyCountsBeyondTheChunkStopAtItsEnd) {
  TRawFile file;
  file.out.Begin(0xB000);
  file.out.Begin(0xB002);
  file.out.Begin(0xB011);
  file.out.Name("D");
  file.out.End();
  file.out.Begin(0xB020);
  file.out.U16(0);
  file.out.U32(0);
  file.out.U32(0);
  // The key count claims 0xFFFFFFFF keys, but the chunk holds only one key header.
  file.out.U32(0xFFFFFFFF);
  file.out.U32(3);       // frame 3
  file.out.U16(0xFFFF);  // every flag bit: floats to read that are not there
  file.out.End();
  file.out.End();
  file.out.End();
  T3dsLoader& loaded = files.LoadBytes(file.out.Bytes());
  const T3dsNodeRecord* record = loaded.GetRecord(0);
  ASSERT_TRUE(record && record->positionTrack);
  ASSERT_NE(record->positionTrack->first, nullptr);
  // Reading stops at the chunk's end with a single key, which is both the first and the last.
  EXPECT_EQ(record->positionTrack->first, record->positionTrack->last);
  EXPECT_EQ(record->positionTrack->first->frame, 3);
}

TEST_F(Load3ds, ChunksOutOfPlaceAreHarmless) {
  TRawFile file;
  file.out.Begin(0x4D4D);
  // Material, mesh and keyframer pieces with nothing around them.
  for (uint16_t id : {0xA000, 0xA020, 0xA050, 0xA081, 0xA100, 0xA083, 0x4130, 0x4160, 0xB013, 0xB021, 0xB023,
                      0xB024, 0xB010, 0x4700, 0x4600, 0x4100, 0xA200, 0xA210}) {
    file.out.Begin(id);
    // Each stray chunk gets 32 bytes of payload so it can be read without running out.
    for (int i = 0; i < 8; ++i) file.out.U32(0x3F800000);
    file.out.End();
  }
  // A material inside a material.
  file.out.Begin(0xAFFF);
  file.out.Begin(0xAFFF);
  file.out.Begin(0xA000);
  file.out.Name("Inner");
  file.out.End();
  file.out.End();
  file.out.Begin(0xA000);
  file.out.Name("Outer");
  file.out.End();
  file.out.End();
  file.out.End();
  T3dsLoader& loaded = files.LoadBytes(file.out.Bytes());
  // A material chunk nested in another is still read, and both names are found.
  EXPECT_NE(loaded.FindMaterial("Inner"), nullptr);
  EXPECT_NE(loaded.FindMaterial("Outer"), nullptr);
  // The node header named no record: the camera, light and mesh made for
  // its unlisted record are in the lists (and deleted with them) but not in
  // the tree.
  ASSERT_EQ(loaded.GetObjectCount(), 1);
  // The object is made but has no parent, so it is not in the tree.
  EXPECT_EQ(loaded.GetObject(0)->parent, nullptr);
  EXPECT_EQ(loaded.GetCameraCount(), 1);
  EXPECT_EQ(loaded.GetLightCount(), 1);
}

}  // namespace
