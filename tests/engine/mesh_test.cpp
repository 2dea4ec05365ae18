// Mesh data, levels of detail and the mesh node's drawing on a recording
// device.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/light.h"
#include "engine/material.h"
#include "engine/meshnode.h"
#include "engine/paintmark.h"
#include "engine/scene.h"
#include "engine/texture.h"
#include "recordingdevice.h"

namespace {

// The what text labels a failure.
void ExpectVector(const TVector3& v, float x, float y, float z, const char* what = "") {
  EXPECT_NEAR(v.x, x, 1e-5f) << what;
  EXPECT_NEAR(v.y, y, 1e-5f) << what;
  EXPECT_NEAR(v.z, z, 1e-5f) << what;
}

// A mesh of the given positions and triangles (vertex indices).
void Build(TMesh& mesh, const std::vector<TVector3>& positions,
           const std::vector<std::vector<int>>& polygons) {
  // Corners are pointers into mesh.vertices, not indices. SetSize gives triangles, so only
  // polygons with other corner counts are resized.
  mesh.SetSize(static_cast<int>(positions.size()), static_cast<int>(polygons.size()));
  for (std::size_t i = 0; i < positions.size(); ++i) mesh.vertices[i].position = positions[i];
  for (std::size_t p = 0; p < polygons.size(); ++p) {
    TPolygon& polygon = mesh.polygons[p];
    if (polygons[p].size() != 3) polygon.SetCornerCount(static_cast<int>(polygons[p].size()));
    for (std::size_t c = 0; c < polygons[p].size(); ++c) polygon.corners[c] = &mesh.vertices[polygons[p][c]];
  }
}

TEST(Mesh, NewMeshesHaveDefaultVerticesAndTriangles) {
  TMesh mesh(4, 2);
  EXPECT_EQ(mesh.vertexCount, 4);
  EXPECT_EQ(mesh.polygonCount, 2);
  EXPECT_EQ(mesh.polygons[1].cornerCount, 3);
  EXPECT_EQ(mesh.polygons[1].material, nullptr);
  EXPECT_EQ(mesh.polygons[1].corners[2], nullptr);
  ExpectVector(mesh.vertices[3].colour, 0, 0, 0);
  EXPECT_EQ(mesh.vertices[3].scalar, 0.0f);
  // A new mesh's bounds carry the default and finite flags.
  EXPECT_EQ(mesh.bounds.flags, kBoundsDefault | kBoundsFinite);
  EXPECT_EQ(mesh.binding, nullptr);
  TMesh empty;
  EXPECT_EQ(empty.vertexCount, 0);
  EXPECT_EQ(empty.vertices, nullptr);
}

TEST(Mesh, NormalsAverageTheFacesAroundEachVertex) {
  TMesh mesh;
  // Two faces meeting at a right angle along the edge from (0,0,0) to (0,1,0):
  // one in the z = 0 plane facing +z, one in the x = 0 plane facing +x.
  Build(mesh, {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 2, 1}, {0, 1, 3}});
  mesh.ComputeNormals();
  ExpectVector(mesh.polygons[0].faceNormal, 0, 0, 1, "face 0");
  ExpectVector(mesh.polygons[1].faceNormal, 1, 0, 0, "face 1");
  const float h = std::sqrt(0.5f);
  // The shared vertices average (0,0,1) and (1,0,0), then normalise to (√½, 0, √½).
  ExpectVector(mesh.vertices[0].normal, h, 0, h, "shared vertex");
  ExpectVector(mesh.vertices[1].normal, h, 0, h, "shared vertex");
  ExpectVector(mesh.vertices[2].normal, 0, 0, 1, "face 0 only");
  ExpectVector(mesh.vertices[3].normal, 1, 0, 0, "face 1 only");
}

// Collinear corners give a zero cross product, and both the face normal and the vertex normal stay
// zero rather than becoming NaN.
TEST(Mesh, ADegenerateFaceGivesZeroNormals) {
  TMesh mesh;
  Build(mesh, {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}}, {{0, 1, 2}});
  mesh.ComputeNormals();
  ExpectVector(mesh.polygons[0].faceNormal, 0, 0, 0);
  ExpectVector(mesh.vertices[1].normal, 0, 0, 0);
}

TEST(Mesh, BoundsCoverTheVerticesAndTheRadiusReachesTheFarthest) {
  TMesh mesh;
  Build(mesh, {{-3, 1, 2}, {-1, -4, 0}, {-2, 0, 5}}, {});
  mesh.bounds.flags = kBoundsDefault;
  mesh.ComputeMeshBounds();
  ExpectVector(mesh.bounds.min, -3, -4, 0);
  ExpectVector(mesh.bounds.max, -1, 1, 5);
  // The radius is the distance from the origin to the farthest vertex: (−2,0,5) gives √29, more
  // than √14 and √17.
  EXPECT_NEAR(mesh.bounds.radius, std::sqrt(29.0f), 1e-5f);
  EXPECT_EQ(mesh.bounds.flags, kBoundsDefault) << "flags are left alone";

  // With no vertices the box stays inverted, from FLT_MAX to −FLT_MAX, and the radius stays 0.
  TMesh empty;
  empty.ComputeMeshBounds();
  EXPECT_EQ(empty.bounds.radius, 0.0f);
  EXPECT_EQ(empty.bounds.min.x, FLT_MAX);
  EXPECT_EQ(empty.bounds.max.x, -FLT_MAX);
}

TEST(Mesh, WeldMergesVerticesOnTheSameGridPointAndKeepsTheLastRecord) {
  TMesh mesh;
  // On a grid of 1 the expected groups put 0.2 and −0.5 at 0 and 1.9 at 1, so coordinates move
  // toward zero, not to the nearest grid point.
  Build(mesh, {{0.2f, 0, 0}, {1, 0, 0}, {-0.5f, 0.3f, 0}, {0, 1, 0}, {1.9f, 0, 0}}, {{0, 1, 3}, {2, 4, 3}});
  mesh.vertices[0].colour.Set(1, 0, 0);
  mesh.vertices[2].colour.Set(0, 0, 1);
  // Weld returns the number of vertices removed: 5 − 3 = 2.
  EXPECT_EQ(mesh.Weld(1.0f), 2);
  ASSERT_EQ(mesh.vertexCount, 3);
  // Groups in order of their first vertex: {0, 2} at the origin, {1, 4} at
  // (1, 0, 0), {3} at (0, 1, 0).
  ExpectVector(mesh.vertices[0].position, 0, 0, 0);
  ExpectVector(mesh.vertices[0].colour, 0, 0, 1, "the last vertex of the group");
  ExpectVector(mesh.vertices[1].position, 1, 0, 0);
  ExpectVector(mesh.vertices[2].position, 0, 1, 0);
  // Corners are redirected to the merged vertices in their new positions.
  EXPECT_EQ(mesh.polygons[0].corners[0], &mesh.vertices[0]);
  EXPECT_EQ(mesh.polygons[0].corners[1], &mesh.vertices[1]);
  EXPECT_EQ(mesh.polygons[1].corners[0], &mesh.vertices[0]);
  EXPECT_EQ(mesh.polygons[1].corners[1], &mesh.vertices[1]);
  EXPECT_EQ(mesh.polygons[1].corners[2], &mesh.vertices[2]);
  // Both faces now lie in the z = 0 plane, so the recomputed normal is +z.
  ExpectVector(mesh.vertices[2].normal, 0, 0, 1, "normals recomputed");
}

TEST(Mesh, WeldWithoutAPositiveGridChangesNothing) {
  // Zero, negative and NaN grids return 0 and leave every position as it was.
  for (float grid : {0.0f, -1.0f, NAN}) {
    TMesh mesh;
    Build(mesh, {{0.2f, 0, 0}, {0.3f, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
    EXPECT_EQ(mesh.Weld(grid), 0);
    EXPECT_EQ(mesh.vertexCount, 3);
    EXPECT_EQ(mesh.vertices[0].position.x, 0.2f);
  }
}

TEST(Mesh, CopyFromIsDeepAndRebasesCornersOntoItsOwnVertices) {
  TMaterial material;
  TMesh mesh;
  Build(mesh, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2, 3}, {3, 2, 1}});
  mesh.polygons[0].material = &material;
  mesh.polygons[0].uv1[3].Set(0.5f, 0.25f);
  mesh.polygons[0].uv2[2].Set(0.75f, 1.0f);
  mesh.polygons[1].faceNormal.Set(0, 0, 1);
  mesh.vertices[2].colour.Set(0.1f, 0.2f, 0.3f);
  mesh.ComputeMeshBounds();
  TMeshHandle handle;
  mesh.binding = &handle;

  TMesh copy;
  copy.CopyFrom(mesh);
  ASSERT_EQ(copy.vertexCount, 4);
  ASSERT_EQ(copy.polygonCount, 2);
  ASSERT_EQ(copy.polygons[0].cornerCount, 4);
  // The copy's corners point into its own vertices at the same indices.
  for (int c = 0; c < 4; ++c) EXPECT_EQ(copy.polygons[0].corners[c], &copy.vertices[c]);
  EXPECT_EQ(copy.polygons[1].corners[0], &copy.vertices[3]);
  // The material pointer is shared, not copied.
  EXPECT_EQ(copy.polygons[0].material, &material);
  EXPECT_EQ(copy.polygons[0].uv1[3].x, 0.5f);
  EXPECT_EQ(copy.polygons[0].uv2[2].y, 1.0f);
  ExpectVector(copy.polygons[1].faceNormal, 0, 0, 1);
  ExpectVector(copy.vertices[2].colour, 0.1f, 0.2f, 0.3f);
  ExpectVector(copy.bounds.max, 1, 1, 0);
  // The device binding is not carried over to the copy.
  EXPECT_EQ(copy.binding, nullptr);
  mesh.vertices[2].position.Set(9, 9, 9);
  ExpectVector(copy.vertices[2].position, 1, 1, 0, "the copy has vertices of its own");
}

// Null entries and the no-material mark are skipped, and a repeated material is listed once. The
// list ends with a null.
TEST(Mesh, GetMaterialsListsDistinctMaterialsInOrderOfFirstUse) {
  TMaterial a, b;
  TMesh mesh(3, 5);
  TMaterial* used[5] = {&a, nullptr, &b, NoMaterialMark(), &a};
  for (int p = 0; p < 5; ++p) mesh.polygons[p].material = used[p];
  auto materials = mesh.GetMaterials();
  ASSERT_NE(materials, nullptr);
  EXPECT_EQ(materials[0], &a);
  EXPECT_EQ(materials[1], &b);
  EXPECT_EQ(materials[2], nullptr);

  TMesh empty;
  // A mesh with no polygons gives null. One whose polygons have no material gives a list holding
  // only the closing null.
  EXPECT_EQ(empty.GetMaterials(), nullptr);
  TMesh bare(3, 1);
  auto none = bare.GetMaterials();
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none[0], nullptr);
}

TEST(Mesh, ScaleAndCenterMoveTheVertices) {
  TMesh mesh;
  Build(mesh, {{1, 2, 3}, {3, 6, 5}}, {});
  mesh.Scale(2.0f);
  ExpectVector(mesh.vertices[1].position, 6, 12, 10);
  // Center moves the box centre to the origin: after scaling, the box runs from (2,4,6) to
  // (6,12,10), its centre is (4,8,8), and vertex 0 becomes (−2,−4,−2).
  mesh.Center();
  ExpectVector(mesh.vertices[0].position, -2, -4, -2);
  ExpectVector(mesh.vertices[1].position, 2, 4, 2);
}

TEST(Mesh, SphericalMapTakesEachCornersDirectionAndWrapsTheTriangle) {
  TMesh mesh;
  Build(mesh, {{2, 0, 0}, {0, 0, 3}, {0, 0, -1}, {0, 5, 0}, {-1, 0, 0}}, {{0, 1, 2}, {3, 4, 0}});
  // Set 0 writes uv1 and set 1 writes uv2. The v of −0.5 here is the equator and −1 is straight
  // up.
  mesh.SphericalMap(0);
  const TPolygon& first = mesh.polygons[0];
  // u: 0 for +x, 0.25 for +z, 0.75 for -z, the last moved to -0.25 by the wrap.
  EXPECT_NEAR(first.uv1[0].x, 0.0f, 1e-6f);
  EXPECT_NEAR(first.uv1[1].x, 0.25f, 1e-6f);
  EXPECT_NEAR(first.uv1[2].x, -0.25f, 1e-6f);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(first.uv1[c].y, -0.5f, 1e-6f);
  const TPolygon& second = mesh.polygons[1];
  EXPECT_NEAR(second.uv1[0].x, 0.0f, 1e-6f) << "straight up";
  EXPECT_NEAR(second.uv1[0].y, -1.0f, 1e-6f);
  // -x gives u 0.5, exactly half a unit from the first corner, which the
  // wrap turns into -0.5; v -0.5 likewise becomes -1.5.
  EXPECT_NEAR(second.uv1[1].x, -0.5f, 1e-6f) << "-x";
  EXPECT_NEAR(second.uv1[2].y, -1.5f, 1e-6f);
  EXPECT_EQ(second.uv2[1].x, 0.0f) << "set 1 untouched";

  mesh.SphericalMap(1);
  EXPECT_NEAR(mesh.polygons[0].uv2[1].x, 0.25f, 1e-6f);
  mesh.polygons[0].uv1[1].Set(7, 7);
  mesh.SphericalMap(2);
  EXPECT_EQ(mesh.polygons[0].uv1[1].x, 7.0f) << "other sets do nothing";
}

// Each corner moves by whole units to within half a unit of the first corner, and an exact half
// goes to the lower side. Examples: 0.1 beside 0.9 becomes 1.1, 0.5 beside 0 becomes −0.5, and
// beside 2.25, −7.5 becomes 2.5 and 100 becomes 2.0. Both u and v are changed, and the other set
// stays at 0.
TEST(Polygon, FixUvWrapBringsEachCornerWithinHalfAUnitOfTheFirst) {
  const struct {
    float u[3];
    float expected[3];
  } cases[] = {{{0.9f, 0.1f, 0.2f}, {0.9f, 1.1f, 1.2f}},
               {{0.1f, 0.9f, 0.3f}, {0.1f, -0.1f, 0.3f}},
               {{0.0f, 0.5f, -0.5f}, {0.0f, -0.5f, -0.5f}},
               {{2.25f, -7.5f, 100.0f}, {2.25f, 2.5f, 2.0f}}};
  for (const auto& c : cases) {
    TPolygon polygon;
    for (int i = 0; i < 3; ++i) polygon.uv2[i].Set(c.u[i], c.u[i]);
    polygon.FixUvWrap(1);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(polygon.uv2[i].x, c.expected[i], 1e-5f) << c.u[0] << " " << c.u[i];
      EXPECT_NEAR(polygon.uv2[i].y, c.expected[i], 1e-5f);
      EXPECT_EQ(polygon.uv1[i].x, 0.0f);
    }
  }
}

// Infinite and NaN coordinates are left as they are.
TEST(Polygon, FixUvWrapLeavesNonNumbersAlone) {
  TPolygon polygon;
  polygon.uv1[0].Set(0.5f, 0.5f);
  polygon.uv1[1].Set(INFINITY, NAN);
  polygon.FixUvWrap(0);
  EXPECT_TRUE(std::isinf(polygon.uv1[1].x));
  EXPECT_TRUE(std::isnan(polygon.uv1[1].y));
}

// A span of 0.9 is closed and a span of 0.6 is not. Low corners move up by the span rounded up:
// 0.05 + 1 = 1.05, and with a span of 2.5, 0.1 + 3 = 3.1. Only the axes asked for are changed.
TEST(Polygon, FixUvSeamClosesWideSpans) {
  TPolygon polygon;
  const float u[3] = {0.95f, 0.05f, 0.1f}, v[3] = {0.1f, 0.95f, 0.2f};
  for (int i = 0; i < 3; ++i) polygon.uv1[i].Set(u[i], v[i]);
  polygon.FixUvSeam(0, true, false);
  EXPECT_NEAR(polygon.uv1[0].x, 0.95f, 1e-6f);
  EXPECT_NEAR(polygon.uv1[1].x, 1.05f, 1e-6f);
  EXPECT_NEAR(polygon.uv1[2].x, 1.1f, 1e-6f);
  EXPECT_EQ(polygon.uv1[1].y, 0.95f) << "v not asked for";
  polygon.FixUvSeam(0, false, true);
  EXPECT_NEAR(polygon.uv1[0].y, 1.1f, 1e-6f);
  EXPECT_NEAR(polygon.uv1[2].y, 1.2f, 1e-6f);

  TPolygon narrow;
  for (int i = 0; i < 3; ++i) narrow.uv1[i].Set(0.1f + 0.3f * i, 0);
  narrow.FixUvSeam(0, true, true);
  EXPECT_NEAR(narrow.uv1[0].x, 0.1f, 1e-6f) << "a span of 0.6 stays";

  TPolygon wide;
  const float far[3] = {2.6f, 0.1f, 0.3f};
  for (int i = 0; i < 3; ++i) wide.uv1[i].Set(far[i], 0);
  wide.FixUvSeam(0, true, false);
  EXPECT_NEAR(wide.uv1[1].x, 3.1f, 1e-6f) << "moved by ceil(2.5)";
}

// Records each unbind and returns 7 from UnbindMesh, so the test can see Unbind pass on the
// device's result. Handles are made here and deleted with the device.
class BindingDevice : public TRecordingDevice {
 public:
  TMeshHandle* BindMesh(TMesh* mesh) override {
    auto* handle = new TMeshHandle;
    handle->mesh = mesh;
    handle->device = this;
    handles.push_back(handle);
    return handle;
  }
  int UnbindMesh(TMeshHandle* handle) override {
    unbound.push_back(handle);
    return 7;
  }
  ~BindingDevice() override {
    for (auto* h : handles) delete h;
  }
  std::vector<TMeshHandle*> handles, unbound;
};

// Binding again to the same device makes a second handle without releasing the first. Moving to
// another device releases the latest handle, handles[1], on the first device.
TEST(Mesh, BindingToAnotherDeviceReleasesTheOldBinding) {
  BindingDevice first, second;
  TMesh mesh(3, 1);
  EXPECT_EQ(mesh.BindToDevice(nullptr), 0);
  EXPECT_EQ(mesh.BindToDevice(&first), 1);
  TMeshHandle* firstHandle = mesh.binding;
  ASSERT_NE(firstHandle, nullptr);
  EXPECT_EQ(mesh.BindToDevice(&first), 1);
  EXPECT_TRUE(first.unbound.empty()) << "the same device is not asked to release";
  EXPECT_EQ(mesh.BindToDevice(&second), 1);
  ASSERT_EQ(first.unbound.size(), 1u);
  EXPECT_EQ(first.unbound[0], first.handles[1]);
  EXPECT_EQ(mesh.Unbind(), 7);
  EXPECT_EQ(mesh.binding, nullptr);
  // Once unbound, a second Unbind returns 0.
  EXPECT_EQ(mesh.Unbind(), 0);
}

TEST(Mesh, NormalDrawingsAreLinesOfTheGivenColourAndLength) {
  TRecordingDevice device;
  TMesh mesh;
  Build(mesh, {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}, {{0, 1, 2}});
  mesh.ComputeNormals();
  // The mesh's normals are computed first, and each vertex normal is drawn as a line from the
  // vertex to length units along it. For this +z normal and length 3 the end has z = 3, drawn in
  // the given colour.
  mesh.DrawVertexNormals(&device, TVector3(1, 0.4f, 0.4f), 3.0f);
  ASSERT_EQ(device.CountOf("DrawLineList"), 3);
  const auto& line = device.calls[3];
  ASSERT_EQ(line.count, 2);
  EXPECT_EQ(line.vertices[0].x, 0.0f);
  EXPECT_EQ(line.vertices[1].z, 3.0f);
  EXPECT_EQ(line.vertices[1].g, 0.4f);
  device.calls.clear();
  mesh.DrawFaceNormals(&device, TVector3(0.5f, 0.5f, 0.9f), 1.0f);
  ASSERT_EQ(device.CountOf("DrawLineList"), 1);
  const auto& face = device.calls.back();
  // The face normal starts at the triangle's centroid, (0 + 2 + 0) / 3 = 2/3.
  EXPECT_NEAR(face.vertices[0].x, 2.0f / 3.0f, 1e-6f);
  EXPECT_NEAR(face.vertices[1].z, 1.0f, 1e-6f);
  EXPECT_EQ(face.vertices[1].b, 0.9f);
  // A null device is accepted and draws nothing.
  mesh.DrawVertexNormals(nullptr, TVector3(1, 1, 1), 1);
  mesh.DrawFaceNormals(nullptr, TVector3(1, 1, 1), 1);
}

// Levels sort by ascending distance, and a new level goes after equal ones: 20, 10, 20, 5 are
// listed as 5, 10, then the two 20s in the order added.
TEST(LodList, InsertKeepsAscendingDistanceAfterEqualOnes) {
  TLodList list;
  TLodLevel* levels[4];
  const float distances[4] = {20, 10, 20, 5};
  for (int i = 0; i < 4; ++i) {
    levels[i] = new TLodLevel;
    levels[i]->distance = distances[i];
    EXPECT_EQ(list.Insert(levels[i]), 1);
  }
  std::vector<TLodLevel*> order;
  for (TLodLevel* l = list.head; l; l = l->next) order.push_back(l);
  EXPECT_EQ(order, (std::vector<TLodLevel*>{levels[3], levels[1], levels[0], levels[2]}));
  EXPECT_EQ(levels[0]->previous, levels[1]);
  // A level already linked, including the head, is refused.
  EXPECT_EQ(list.Insert(levels[0]), 0) << "already linked";
  EXPECT_EQ(list.Insert(levels[3]), 0) << "the head";
  // Zero, negative and NaN distances are refused.
  for (float bad : {0.0f, -1.0f, NAN}) {
    TLodLevel level;
    level.distance = bad;
    EXPECT_EQ(list.Insert(&level), 0);
  }
}

// Find returns the mesh of the last level whose distance is no more than the query. Below the
// first level, at 0 and for NaN it returns null.
TEST(LodList, FindTakesTheLastLevelNotFartherThanTheDistance) {
  TLodList list;
  TMesh* meshes[2];
  for (int i = 0; i < 2; ++i) {
    auto* level = new TLodLevel;
    level->distance = 10.0f * (i + 1);
    level->mesh = std::make_unique<TMesh>(1, 0);
    meshes[i] = level->mesh.get();
    list.Insert(level);
  }
  EXPECT_EQ(list.Find(5), nullptr);
  EXPECT_EQ(list.Find(10), meshes[0]);
  EXPECT_EQ(list.Find(15), meshes[0]);
  EXPECT_EQ(list.Find(20), meshes[1]);
  EXPECT_EQ(list.Find(1e9f), meshes[1]);
  EXPECT_EQ(list.Find(0), nullptr);
  EXPECT_EQ(list.Find(NAN), nullptr);

  // The copy has its own meshes and keeps the order and distances.
  TLodList copy;
  copy.CopyFrom(list);
  ASSERT_NE(copy.Find(15), nullptr);
  EXPECT_NE(copy.Find(15), meshes[0]) << "a deep copy";
  EXPECT_EQ(copy.Find(15)->vertexCount, 1);
  EXPECT_EQ(copy.head->next->distance, 20.0f);
}

TEST(LodList, UnlinkingTheHeadMovesTheHeadOn) {
  TLodList list;
  auto* a = new TLodLevel;
  auto* b = new TLodLevel;
  a->distance = 1;
  b->distance = 2;
  list.Insert(a);
  list.Insert(b);
  // Unlinking the head moves the head on and clears both links between the two levels.
  list.Unlink(a);
  EXPECT_EQ(list.head, b);
  EXPECT_EQ(b->previous, nullptr);
  EXPECT_EQ(a->next, nullptr);
  delete a;
}

// A scene with a camera at the origin looking down +z and a mesh node whose
// one triangle sits in front of it. The recording device's projection is the
// identity, so "on screen" means x in 0..640, y in 0..480, z in near..far.
class MeshNodeRender : public ::testing::Test {
 protected:
  // Prepare runs after the mesh is built so the node takes its bounds. The world matrix then puts
  // the triangle at 110 to 120 in x and y, and at 110 in z.
  MeshNodeRender() {
    camera.Attach(&scene);
    node.Attach(&scene);
    TMesh& mesh = *node.mesh;
    Build(mesh, {{10, 10, 10}, {20, 10, 10}, {10, 20, 10}}, {{0, 1, 2}});
    mesh.ComputeNormals();
    node.Prepare();
    node.worldMatrix = TranslationMatrix(100, 100, 100);
  }

  // Pushes the light on the front of the scene's light list, so lights added later are met first.
  TLight* AddLight(TLight* light, const TVector3& at, uint32_t mask) {
    light->worldMatrix = TranslationMatrix(at);
    light->lightGroupMask = mask;
    light->Attach(&scene);
    light->listLink = scene.lightList;
    scene.lightList = light;
    return light;
  }

  TScene scene;
  TCamera camera;
  TMeshNode node;
  TRecordingDevice device;
};

// The node's mask is 0x1. otherGroup shares no bit with it and far is 1000 away with range 10, so
// both are skipped. The list runs sun, near, far, otherGroup, so sun and then near are added.
TEST_F(MeshNodeRender, SolidModeChoosesLightsByMaskAndReach) {
  node.lightGroupMask = 0x1;
  TDirectionalLight sun;
  TLight near, far, otherGroup;
  far.SetRange(10);
  // Added at the head of the list, so the list runs in reverse order.
  AddLight(&otherGroup, TVector3(100, 100, 100), 0x2);
  AddLight(&far, TVector3(1100, 100, 100), 0x1);
  AddLight(&near, TVector3(150, 100, 100), 0x3);
  AddLight(&sun, TVector3(1e6f, 0, 0), 0x1);

  EXPECT_EQ(node.Render(&device, &camera), 1);
  EXPECT_EQ(device.Names(),
            (std::vector<std::string>{"SetWorldMatrix", "ClearLights", "AddLight", "AddLight", "DrawMesh"}));
  // SetWorldMatrix receives the node's own world matrix, and DrawMesh receives its mesh.
  EXPECT_EQ(device.calls[0].object, &node.worldMatrix);
  EXPECT_EQ(device.calls[2].object, &sun);
  EXPECT_EQ(device.calls[3].object, &near);
  EXPECT_EQ(device.calls[4].object, node.mesh.get());
  EXPECT_EQ(scene.renderedMeshes, 1);
}

TEST_F(MeshNodeRender, APointLightMustReachTheNodesSphere) {
  // Distance 50: reaches when its range plus the node's radius is above 50.
  TLight light;
  AddLight(&light, TVector3(150, 100, 100), 0xFFFFFFFF);
  const float nodeRadius = node.bounds.radius;
  // Half a unit short of reaching, then half a unit past.
  light.SetRange(50.0f - nodeRadius - 0.5f);
  node.Render(&device, &camera);
  EXPECT_EQ(device.CountOf("AddLight"), 0);
  device.calls.clear();
  light.SetRange(50.0f - nodeRadius + 0.5f);
  node.Render(&device, &camera);
  EXPECT_EQ(device.CountOf("AddLight"), 1);
}

TEST_F(MeshNodeRender, ModeZeroAndUnknownModesDrawNothing) {
  // These modes still return 1 but make no device call, not even SetWorldMatrix, and count no
  // mesh.
  for (int mode : {0, 3, -1}) {
    node.renderMode = mode;
    EXPECT_EQ(node.Render(&device, &camera), 1);
    EXPECT_TRUE(device.calls.empty()) << mode;
    EXPECT_EQ(scene.renderedMeshes, 0);
  }
}

// Wireframe adds no lights and sets one white material. Each polygon becomes a strip of its local
// corner positions with the first corner repeated, so 3 corners give 4 points, all with zero
// normals.
TEST_F(MeshNodeRender, WireframeDrawsEachPolygonAsAClosedWhiteStrip) {
  node.renderMode = kRenderWireframe;
  TLight light;
  AddLight(&light, TVector3(100, 100, 100), 0xFFFFFFFF);
  EXPECT_EQ(node.Render(&device, &camera), 1);
  EXPECT_EQ(device.Names(), (std::vector<std::string>{"SetWorldMatrix", "SetMaterial", "DrawLineStrip"}));
  const auto& strip = device.calls[2];
  ASSERT_EQ(strip.count, 4);
  const float xs[4] = {10, 20, 10, 10}, ys[4] = {10, 10, 20, 10};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(strip.vertices[i].x, xs[i]);
    EXPECT_EQ(strip.vertices[i].y, ys[i]);
    EXPECT_EQ(strip.vertices[i].r, 1.0f);
    EXPECT_EQ(strip.vertices[i].nx, 0.0f);
  }
  EXPECT_EQ(scene.renderedMeshes, 1);
}

// With every debug flag set, an off-screen node still sets its matrix and clears lights, then
// returns 0 without drawing the mesh or any debug lines. The places tried are left, down, far
// ahead and behind.
TEST_F(MeshNodeRender, ABoxOffScreenIsNeitherDrawnNorCounted) {
  node.debugDrawFlags = 0x3F;
  const TMatrix4 places[] = {TranslationMatrix(-5000, 100, 100), TranslationMatrix(100, 5000, 100),
                             TranslationMatrix(100, 100, 5000), TranslationMatrix(100, 100, -5000)};
  for (const TMatrix4& place : places) {
    node.worldMatrix = place;
    device.calls.clear();
    EXPECT_EQ(node.Render(&device, &camera), 0);
    EXPECT_EQ(device.Names(), (std::vector<std::string>{"SetWorldMatrix", "ClearLights"}));
    EXPECT_EQ(scene.renderedMeshes, 0);
  }
}

TEST(Bounds, IsOnScreenMirrorsCornersBehindTheEye) {
  // The recording device projects points as they are, so depth is z. Every
  // corner lies right of the 640-pixel viewport; those behind the eye are
  // mirrored about its centre to the left side, so the box spans the screen.
  TRecordingDevice device;
  TCamera camera;
  TBounds box;
  box.min.Set(700, 100, -5);
  box.max.Set(800, 200, 10);
  EXPECT_EQ(box.IsOnScreen(&device, &camera), 1);
  box.min.z = 2;  // wholly in front: wholly right of the viewport
  EXPECT_EQ(box.IsOnScreen(&device, &camera), 0);

  const struct {
    TVector3 min, max;
    int onScreen;
  } cases[] = {
      {{100, 100, 2}, {200, 200, 5}, 1},
      {{-50, 100, 2}, {-1, 200, 5}, 0},        // left of x
      {{100, 481, 2}, {200, 600, 5}, 0},       // below y + h
      {{100, 100, 1201}, {200, 200, 1500}, 0},  // beyond far
      {{100, 100, 0.2f}, {200, 200, 0.5f}, 0},  // nearer than near
      {{-100, -100, 1}, {1000, 1000, 1200}, 1},
  };
  // The viewport is 640 × 480 from 0, with depth held between near and far. The last box straddles
  // everything and counts as on screen.
  for (const auto& c : cases) {
    box.min = c.min;
    box.max = c.max;
    EXPECT_EQ(box.IsOnScreen(&device, &camera), c.onScreen) << c.min.x << " " << c.min.y << " " << c.min.z;
  }
}

// With all six flag bits set, DrawMesh is followed by these groups, each after its own
// SetMaterial: the box's 12 edges, 3 circles, two sets of 3 axes, 3 vertex normals and 1 face
// normal.
TEST_F(MeshNodeRender, DebugDrawingsFollowTheFlagsAndTheScenesMask) {
  node.debugDrawFlags = 0x3F;
  node.Render(&device, &camera);
  std::vector<std::string> expected = {"SetWorldMatrix", "ClearLights", "DrawMesh", "SetMaterial"};
  expected.insert(expected.end(), 12, "DrawLineList");  // box
  expected.push_back("SetMaterial");
  expected.insert(expected.end(), 3, "DrawLineStrip");  // circles
  for (int axes = 0; axes < 2; ++axes) {
    expected.push_back("SetMaterial");
    expected.insert(expected.end(), 3, "DrawLineList");
  }
  expected.push_back("SetMaterial");
  expected.insert(expected.end(), 3, "DrawLineList");  // vertex normals
  expected.push_back("SetMaterial");
  expected.push_back("DrawLineList");  // face normal
  EXPECT_EQ(device.Names(), expected);

  device.calls.clear();
  // The scene's debug mask limits the drawings to circles even though the node asks for all of
  // them.
  scene.debugMask = kDebugDrawCircles;
  node.Render(&device, &camera);
  EXPECT_EQ(device.CountOf("DrawLineStrip"), 3);
  EXPECT_EQ(device.CountOf("DrawLineList"), 0);
}

TEST_F(MeshNodeRender, AVertexNormalDrawingUsesItsColour) {
  node.debugDrawFlags = kDebugDrawVertexNormals;
  node.Render(&device, &camera);
  ASSERT_EQ(device.CountOf("DrawLineList"), 3);
  // Vertex normals are drawn with red 1 and green 0.4.
  EXPECT_EQ(device.calls.back().vertices[0].r, 1.0f);
  EXPECT_EQ(device.calls.back().vertices[0].g, 0.4f);
}

TEST_F(MeshNodeRender, ALevelOfDetailReplacesTheMeshFromItsDistance) {
  auto* level = new TLodLevel;
  level->distance = 100.0f;
  level->mesh = std::make_unique<TMesh>();
  level->mesh->CopyFrom(*node.mesh);
  TMesh* lod = level->mesh.get();
  node.lodList->Insert(level);
  node.Render(&device, &camera);
  // The node is √30000 ≈ 173 units from the camera. A level at 100 lies within that and its mesh
  // is drawn. At 500, Find gives null and the node's own mesh is drawn.
  EXPECT_EQ(device.calls.back().object, lod) << "the node is about 173 units away";
  device.calls.clear();
  level->distance = 500.0f;
  node.Render(&device, &camera);
  EXPECT_EQ(device.calls.back().object, node.mesh.get());
}

TEST_F(MeshNodeRender, NothingWithoutADeviceOrCamera) {
  // Without a device or a camera, Render returns 0 and makes no call.
  EXPECT_EQ(node.Render(nullptr, &camera), 0);
  EXPECT_EQ(node.Render(&device, nullptr), 0);
  EXPECT_TRUE(device.calls.empty());
}

TEST(MeshNode, PrepareCopiesTheMeshBoundsIntoTheNode) {
  TMeshNode node(2, 0);
  EXPECT_EQ(node.kind, kNodeMesh);
  node.mesh->vertices[0].position.Set(-1, 2, 3);
  node.mesh->vertices[1].position.Set(4, -5, 0);
  EXPECT_EQ(node.Prepare(), 1);
  ExpectVector(node.bounds.min, -1, -5, 0);
  ExpectVector(node.bounds.max, 4, 2, 3);
  // The radius reaches the farthest vertex from the origin: (4,−5,0) gives √41, more than √14.
  EXPECT_NEAR(node.bounds.radius, std::sqrt(41.0f), 1e-5f);
  EXPECT_EQ(TMeshNode().mesh->vertexCount, 0);
}

// The no-material mark counts as repaintable, while null and a material without a texture do not.
// In the cases, names that begin with PaintOnTex or end in .jpg are repaintable, in any letter
// case. A bare Paint, .bmp and .jpeg are not.
TEST(PaintMark, TheMarkAndPaintTexturesAreRepaintable) {
  EXPECT_TRUE(IsRepaintableMaterial(NoMaterialMark()));
  EXPECT_TRUE(IsNoMaterialMark(NoMaterialMark()));
  EXPECT_FALSE(IsRepaintableMaterial(nullptr));
  TMaterial plain;
  EXPECT_FALSE(IsNoMaterialMark(&plain));
  EXPECT_FALSE(IsRepaintableMaterial(&plain));
  const struct {
    const char* name;
    bool repaintable;
  } cases[] = {{"PaintOnTex123", true}, {"paintontex", true}, {"Data\\CarTex.JPG", true},
               {"tex.jpg", true},       {"Paint", false},     {"Data\\PaintOn.bmp", false},
               {"tex.jpeg", false}};
  for (const auto& c : cases) {
    TTexture texture(c.name, 1, 1, plat::kPixelBgr24, 0);
    TMaterial material;
    material.texture = &texture;
    EXPECT_EQ(IsRepaintableMaterial(&material), c.repaintable) << c.name;
  }
}

}  // namespace
