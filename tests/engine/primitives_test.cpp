/*
 * Builds each primitive (cube, torus, ball and grid) and checks vertex and polygon counts, that
 * every corner points into the mesh's own vertex array, that all polygons share one material, the
 * bounds, and the exact corners and texture coordinates of chosen polygons. TBuilt takes ownership
 * of each returned node and, when the builder was given no material, of the material it made,
 * found through polygon 0. ExpectEveryCornerInMesh and ExpectOneMaterial apply the checks common
 * to every builder. The last test passes counts outside each builder's range and expects a null
 * result.
 */
#include "engine/primitives.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

#include "engine/material.h"
#include "engine/meshnode.h"

namespace {

// The node and, when the builder made it, the material its polygons share.
struct TBuilt {
  // Owns the built node, so the node and its mesh are freed when the test ends.
  std::unique_ptr<TMeshNode> node;
  // Set only when the builder created the material; a material the caller passed stays the
  // caller's to free.
  std::unique_ptr<TMaterial> ownMaterial;

  // madeMaterial must be true only when the builder was passed a null material, or the caller's
  // material would be deleted twice. The material is taken from polygon 0, which holds because
  // every polygon shares it. A null node or a mesh with no polygons leaves ownMaterial empty.
  TBuilt(TMeshNode* built, bool madeMaterial) : node(built) {
    if (built && madeMaterial && built->mesh->polygonCount > 0)
      ownMaterial.reset(built->mesh->polygons[0].material);
  }
  // Dereferences node without a check, so call it only after the node has been checked as
  // non-null.
  TMesh& mesh() const { return *node->mesh; }
};

// Reports the polygon and corner of any corner for which VertexIndex gives a negative index.
void ExpectEveryCornerInMesh(const TMesh& mesh) {
  for (int p = 0; p < mesh.polygonCount; ++p) {
    for (int c = 0; c < mesh.polygons[p].cornerCount; ++c) {
      EXPECT_GE(mesh.VertexIndex(mesh.polygons[p].corners[c]), 0) << "polygon " << p << " corner " << c;
    }
  }
}

// Compares pointers, so an equal but separate material fails.
void ExpectOneMaterial(const TMesh& mesh, const TMaterial* material) {
  for (int p = 0; p < mesh.polygonCount; ++p) EXPECT_EQ(mesh.polygons[p].material, material);
}

// A size of 2 puts each vertex at plus or minus 1 on every axis. The bounding radius is then the
// half-diagonal, sqrt(3), about 1.732.
TEST(MakeCube, CornersMaterialAndBounds) {
  TBuilt cube(MakeCube(nullptr, 2.0f), true);
  ASSERT_TRUE(cube.node);
  EXPECT_STREQ(cube.node->name.GetText(), "Cube");
  ASSERT_EQ(cube.mesh().vertexCount, 8);
  ASSERT_EQ(cube.mesh().polygonCount, 6);
  ASSERT_TRUE(cube.ownMaterial);
  ExpectOneMaterial(cube.mesh(), cube.ownMaterial.get());
  EXPECT_FALSE(cube.ownMaterial->NeedsBlending());
  const TVector3& first = cube.mesh().vertices[0].position;
  EXPECT_EQ(first.x, -1.0f);
  EXPECT_EQ(first.y, 1.0f);
  EXPECT_EQ(first.z, 1.0f);
  for (int i = 0; i < 8; ++i) {
    const TVector3& p = cube.mesh().vertices[i].position;
    EXPECT_EQ(std::fabs(p.x), 1.0f);
    EXPECT_EQ(std::fabs(p.y), 1.0f);
    EXPECT_EQ(std::fabs(p.z), 1.0f);
    // Averaged over the three faces at the corner: along the diagonal.
    const TVector3& n = cube.mesh().vertices[i].normal;
    // For a unit normal along the diagonal, n·p = ±sqrt(3), since p has length sqrt(3); dividing
    // by sqrt(3) gives 1.
    EXPECT_NEAR(std::fabs(n.Dot(p)) / std::sqrt(3.0f), 1.0f, 1e-5f) << i;
  }
  EXPECT_NEAR(cube.node->bounds.radius, std::sqrt(3.0f), 1e-6f);
  EXPECT_EQ(cube.node->bounds.min.x, -1.0f);
  EXPECT_EQ(cube.node->bounds.max.z, 1.0f);
  // Face 1 runs through vertices 0, 3, 7, 4, with texture coordinates going round the unit square
  // from (0,0).
  const TPolygon& face = cube.mesh().polygons[1];
  ASSERT_EQ(face.cornerCount, 4);
  const int expected[4] = {0, 3, 7, 4};
  const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int c = 0; c < 4; ++c) {
    EXPECT_EQ(cube.mesh().VertexIndex(face.corners[c]), expected[c]);
    EXPECT_EQ(face.uv1[c].x, uv[c][0]);
    EXPECT_EQ(face.uv1[c].y, uv[c][1]);
  }
}

// A size of 4 gives a half-size of 2, so vertex 6 sits at x = 2.
TEST(MakeCube, UsesTheGivenMaterial) {
  TMaterial material;
  TBuilt cube(MakeCube(&material, 4.0f), false);
  ExpectOneMaterial(cube.mesh(), &material);
  EXPECT_EQ(cube.mesh().vertices[6].position.x, 2.0f);
  // Each call without a material makes a new one.
  TBuilt a(MakeCube(nullptr, 1.0f), true), b(MakeCube(nullptr, 1.0f), true);
  EXPECT_NE(a.ownMaterial.get(), b.ownMaterial.get());
}

// Every corner must satisfy (sqrt(x²+y²) - 5)² + z² = 1.5², so the tube circles the z axis. Counts
// of 3 and 4 give 3 × 4 = 12 vertices and 12 quads.
TEST(MakeTorus, EveryCornerLiesOnTheTorus) {
  const float ring = 5.0f, tube = 1.5f;
  TBuilt torus(MakeTorus(nullptr, ring, tube, 3, 4, 1.0f), true);
  ASSERT_TRUE(torus.node);
  EXPECT_STREQ(torus.node->name.GetText(), "Torus");
  EXPECT_EQ(torus.mesh().vertexCount, 12);
  EXPECT_EQ(torus.mesh().polygonCount, 12);
  ExpectEveryCornerInMesh(torus.mesh());
  ExpectOneMaterial(torus.mesh(), torus.ownMaterial.get());
  for (int p = 0; p < torus.mesh().polygonCount; ++p) {
    const TPolygon& polygon = torus.mesh().polygons[p];
    ASSERT_EQ(polygon.cornerCount, 4);
    for (int c = 0; c < 4; ++c) {
      const TVector3& v = polygon.corners[c]->position;
      const float fromRing = std::sqrt(v.x * v.x + v.y * v.y) - ring;
      EXPECT_NEAR(fromRing * fromRing + v.z * v.z, tube * tube, 1e-4f);
      // Continuous coordinates: every corner within half a unit of the first.
      EXPECT_LT(std::fabs(polygon.uv1[c].x - polygon.uv1[0].x), 0.5f + 1e-6f);
    }
  }
  // Polygon (0, 0) runs (0, 1), (0, 0), (1, 0), (1, 1).
  const int expected[4] = {1, 0, 4, 5};
  for (int c = 0; c < 4; ++c)
    EXPECT_EQ(torus.mesh().VertexIndex(torus.mesh().polygons[0].corners[c]), expected[c]);
  // The bounding radius is the outer edge of the tube: 5 + 1.5 = 6.5.
  EXPECT_NEAR(torus.node->bounds.radius, ring + tube, 1e-4f);
}

// The counts fit 4 vertices around each of 2 inner rings plus 2 poles: 8 + 2 = 10 vertices. The
// triangles are 4 in each polar cap and 8 in the middle band: 4 + 8 + 4 = 16.
TEST(MakeBall, CountsPolesAndCorners) {
  TBuilt ball(MakeBall(nullptr, 3.0f, 4, 3), true);
  ASSERT_TRUE(ball.node);
  EXPECT_STREQ(ball.node->name.GetText(), "Ball");
  EXPECT_EQ(ball.mesh().vertexCount, 10);
  EXPECT_EQ(ball.mesh().polygonCount, 16);
  ExpectEveryCornerInMesh(ball.mesh());
  ExpectOneMaterial(ball.mesh(), ball.ownMaterial.get());
  for (int i = 0; i < ball.mesh().vertexCount; ++i)
    EXPECT_NEAR(ball.mesh().vertices[i].position.Length(), 3.0f, 1e-5f);
  // The poles come last: index 8 at the top (y = +3) and index 9 at the bottom (y = -3).
  EXPECT_EQ(ball.mesh().vertices[8].position.y, 3.0f);
  EXPECT_EQ(ball.mesh().vertices[9].position.y, -3.0f);
  std::set<int> used;
  for (int p = 0; p < ball.mesh().polygonCount; ++p) {
    const TPolygon& polygon = ball.mesh().polygons[p];
    ASSERT_EQ(polygon.cornerCount, 3);
    std::set<int> corners;
    for (int c = 0; c < 3; ++c) corners.insert(ball.mesh().VertexIndex(polygon.corners[c]));
    EXPECT_EQ(corners.size(), 3u) << "degenerate triangle " << p;
    used.insert(corners.begin(), corners.end());
    // Spherical coordinates: v from -1 (top) to 0 (bottom).
    for (int c = 0; c < 3; ++c) {
      EXPECT_GE(polygon.uv1[c].y, -1.0f - 1e-6f);
      EXPECT_LE(polygon.uv1[c].y, 1e-6f);
    }
  }
  // All 10 vertices, both poles included, must be used by some triangle.
  EXPECT_EQ(used.size(), 10u);
}

// A size of 6 with counts 2 and 3 gives spacings of 6/3 = 2 across and 6/4 = 1.5 down. That is 3 ×
// 4 = 12 vertices and 2 × 3 quads split into 12 triangles.
TEST(MakeGrid, CountsAndCentre) {
  TBuilt grid(MakeGrid(nullptr, 6.0f, 2, 3, 1.0f, 2.0f), true);
  ASSERT_TRUE(grid.node);
  EXPECT_STREQ(grid.node->name.GetText(), "Grid");
  EXPECT_EQ(grid.mesh().vertexCount, 12);
  EXPECT_EQ(grid.mesh().polygonCount, 12);
  ExpectEveryCornerInMesh(grid.mesh());
  const TBounds& b = grid.node->bounds;
  EXPECT_NEAR(b.min.x + b.max.x, 0.0f, 1e-6f);
  EXPECT_NEAR(b.min.z + b.max.z, 0.0f, 1e-6f);
  // The grid lies flat at y = 0, centred on the origin in x and z.
  EXPECT_EQ(b.min.y, 0.0f);
  // Spacing size / (columns + 1) across and size / (rows + 1) down.
  EXPECT_NEAR(b.max.x - b.min.x, 2 * 6.0f / 3, 1e-5f);
  EXPECT_NEAR(b.max.z - b.min.z, 3 * 6.0f / 4, 1e-5f);
  // The first triangle: (1, 0), (0, 1), (0, 0) with their coordinates.
  const TPolygon& first = grid.mesh().polygons[0];
  // Vertex (1,0) is index 3, which fits rows of 3 vertices.
  const int expected[3] = {3, 1, 0};
  for (int c = 0; c < 3; ++c) EXPECT_EQ(grid.mesh().VertexIndex(first.corners[c]), expected[c]);
  // The expected values fit index × scale / (count + 1): v of (1,0) is 1 × 2.0 / 4 = 0.5, and u of
  // (0,1) is 1 × 1.0 / 3.
  EXPECT_NEAR(first.uv1[0].y, 2.0f / 4, 1e-6f);
  EXPECT_NEAR(first.uv1[1].x, 1.0f / 3, 1e-6f);
  // Flat and facing one way.
  for (int i = 0; i < grid.mesh().vertexCount; ++i)
    EXPECT_NEAR(std::fabs(grid.mesh().vertices[i].normal.y), 1.0f, 1e-6f);
}

// The torus refuses a count below 3 or a negative count. The ball refuses 2 in either count, and
// the grid refuses 0 or a negative count. Each builder also refuses counts whose product is very
// large.
TEST(Builders, CountsOutsideTheirRangeBuildNothing) {
  EXPECT_EQ(MakeTorus(nullptr, 5, 1, 2, 4, 1), nullptr);
  EXPECT_EQ(MakeTorus(nullptr, 5, 1, 4, 2, 1), nullptr);
  EXPECT_EQ(MakeTorus(nullptr, 5, 1, -3, 4, 1), nullptr);
  EXPECT_EQ(MakeTorus(nullptr, 5, 1, 1 << 16, 1 << 16, 1), nullptr);
  EXPECT_EQ(MakeBall(nullptr, 1, 2, 3), nullptr);
  EXPECT_EQ(MakeBall(nullptr, 1, 3, 2), nullptr);
  EXPECT_EQ(MakeBall(nullptr, 1, 1 << 20, 1 << 20), nullptr);
  EXPECT_EQ(MakeGrid(nullptr, 1, 0, 1, 1, 1), nullptr);
  EXPECT_EQ(MakeGrid(nullptr, 1, 1, 0, 1, 1), nullptr);
  EXPECT_EQ(MakeGrid(nullptr, 1, -2, 3, 1, 1), nullptr);
  EXPECT_EQ(MakeGrid(nullptr, 1, 1 << 16, 1 << 16, 1, 1), nullptr);
}

}  // namespace
