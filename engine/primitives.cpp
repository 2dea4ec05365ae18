/*
 * Builds cube, torus, sphere and grid meshes in newly allocated mesh nodes sized for exactly the
 * vertices and polygons each builder fills. Positions are set first, then polygons point into the
 * node's vertex array, with texture coordinates and one material. Finish then names the node,
 * computes normals and calls Prepare, so bounds follow the final positions.
 */
#include "engine/primitives.h"

#include <cmath>
#include <cstdint>
#include <numbers>

#include "engine/material.h"
#include "engine/meshnode.h"

namespace {

// The largest vertex or polygon count a builder makes: counts multiply, so
// a limit keeps the arithmetic in range and the arrays allocatable.
constexpr int64_t kMaxElements = int64_t{1} << 22;

// A null material becomes one fresh heap material per call, shared by every polygon of that shape
// and not freed here.
TMaterial* MaterialOrDefault(TMaterial* material) { return material ? material : new TMaterial; }

// Sets only the three corner pointers and the material; the corner count is left as the polygon
// has it.
void SetTriangle(TMesh& mesh, int index, int a, int b, int c, TMaterial* material) {
  TPolygon& polygon = mesh.polygons[index];
  polygon.corners[0] = &mesh.vertices[a];
  polygon.corners[1] = &mesh.vertices[b];
  polygon.corners[2] = &mesh.vertices[c];
  polygon.material = material;
}

TMeshNode* Finish(TMeshNode* node, const char* name) {
  node->name = name;
  node->mesh->ComputeNormals();
  node->Prepare();
  return node;
}

}  // namespace

TMeshNode* MakeCube(TMaterial* material, float edge) {
  static constexpr float kCorners[8][3] = {{-1, 1, 1},  {1, 1, 1},  {1, 1, -1},  {-1, 1, -1},
                                           {-1, -1, 1}, {1, -1, 1}, {1, -1, -1}, {-1, -1, -1}};
  // Each face names four indices into kCorners, and every face gets the same 0..1 texture square
  // from kUv.
  static constexpr int kFaces[6][4] = {{0, 1, 2, 3}, {0, 3, 7, 4}, {0, 4, 5, 1},
                                       {6, 5, 4, 7}, {6, 2, 1, 5}, {6, 7, 3, 2}};
  static constexpr float kUv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  material = MaterialOrDefault(material);
  auto* node = new TMeshNode(8, 6);
  TMesh& mesh = *node->mesh;
  const float half = edge / 2.0f;
  for (int i = 0; i < 8; ++i) {
    mesh.vertices[i].position.Set(kCorners[i][0] * half, kCorners[i][1] * half, kCorners[i][2] * half);
  }
  for (int f = 0; f < 6; ++f) {
    TPolygon& polygon = mesh.polygons[f];
    polygon.SetCornerCount(4);
    for (int c = 0; c < 4; ++c) {
      polygon.corners[c] = &mesh.vertices[kFaces[f][c]];
      polygon.uv1[c].Set(kUv[c][0], kUv[c][1]);
    }
    polygon.material = material;
  }
  return Finish(node, "Cube");
}

TMeshNode* MakeTorus(TMaterial* material, float ringRadius, float tubeRadius, int rings, int sides,
                     float textureScale) {
  // The product is taken in 64 bits so it cannot overflow before the limit test; e.g. 3000 rings
  // by 3000 sides is 9,000,000, above 4,194,304, so null.
  if (rings < 3 || sides < 3 || int64_t{rings} * sides > kMaxElements) return nullptr;
  material = MaterialOrDefault(material);
  const int count = rings * sides;
  auto* node = new TMeshNode(count, count);
  TMesh& mesh = *node->mesh;
  constexpr double kTwoPi = 2.0 * std::numbers::pi;
  // u runs four times around the ring for each full turn of v around the tube; e.g. rings 8, i 4
  // gives u = 2 * textureScale.
  const auto uvOf = [&](int i, int j) {
    return TVector2(4.0f * textureScale * static_cast<float>(i) / static_cast<float>(rings),
                    textureScale * static_cast<float>(j) / static_cast<float>(sides));
  };
  for (int i = 0; i < rings; ++i) {
    const double theta = i * kTwoPi / rings;
    for (int j = 0; j < sides; ++j) {
      const double phi = j * kTwoPi / sides;
      // This is the distance from the z axis: phi 0 gives the outermost point, ringRadius +
      // tubeRadius.
      const double reach = ringRadius + tubeRadius * std::cos(phi);
      mesh.vertices[i * sides + j].position.Set(static_cast<float>(reach * std::cos(theta)),
                                                static_cast<float>(reach * std::sin(theta)),
                                                static_cast<float>(tubeRadius * std::sin(phi)));
    }
  }
  for (int i = 0; i < rings; ++i) {
    for (int k = 0; k < sides; ++k) {
      TPolygon& polygon = mesh.polygons[i * sides + k];
      polygon.SetCornerCount(4);
      // The modulo wraps the last ring and side back to index 0, closing the surface without
      // duplicate seam vertices; the coordinates jumping back at that seam are passed to
      // FixUvWrap.
      const int cornerRing[4] = {i, i, (i + 1) % rings, (i + 1) % rings};
      const int cornerSide[4] = {(k + 1) % sides, k, k, (k + 1) % sides};
      for (int c = 0; c < 4; ++c) {
        polygon.corners[c] = &mesh.vertices[cornerRing[c] * sides + cornerSide[c]];
        polygon.uv1[c] = uvOf(cornerRing[c], cornerSide[c]);
      }
      polygon.material = material;
      polygon.FixUvWrap(0);
    }
  }
  return Finish(node, "Torus");
}

TMeshNode* MakeBall(TMaterial* material, float radius, int slices, int stacks) {
  // There are stacks-2 bands of 2*slices triangles plus 2*slices cap triangles, which is
  // 2*slices*(stacks-1) in all.
  if (slices < 3 || stacks < 3 || 2 * int64_t{slices} * (stacks - 1) > kMaxElements) return nullptr;
  material = MaterialOrDefault(material);
  // Rings sit at latitudes i/stacks*pi for i 1..stacks-1, with the two poles stored after them;
  // e.g. slices 4, stacks 3 gives 8 ring vertices, top 8, bottom 9.
  const int ringCount = stacks - 1;
  const int top = slices * ringCount;
  const int bottom = top + 1;
  auto* node = new TMeshNode(top + 2, 2 * slices * ringCount);
  TMesh& mesh = *node->mesh;
  for (int i = 1; i <= ringCount; ++i) {
    const double theta = static_cast<double>(i) / stacks * std::numbers::pi;
    for (int j = 0; j < slices; ++j) {
      const double phi = static_cast<double>(j) / slices * 2.0 * std::numbers::pi;
      mesh.vertices[(i - 1) * slices + j].position.Set(
          static_cast<float>(std::sin(phi) * radius * std::sin(theta)),
          static_cast<float>(radius * std::cos(theta)),
          static_cast<float>(std::cos(phi) * radius * std::sin(theta)));
    }
  }
  mesh.vertices[top].position.Set(0.0f, radius, 0.0f);
  mesh.vertices[bottom].position.Set(0.0f, -radius, 0.0f);
  const auto at = [slices](int ring, int side) { return ring * slices + side; };
  int p = 0;
  for (int s = 0; s + 1 < ringCount; ++s) {
    for (int j = 0; j < slices; ++j) {
      const int next = (j + 1) % slices;
      // Two triangles join ring s to ring s+1 across each slice, with the slice index wrapping to
      // 0 after the last.
      SetTriangle(mesh, p++, at(s + 1, next), at(s, next), at(s, j), material);
      SetTriangle(mesh, p++, at(s, j), at(s + 1, j), at(s + 1, next), material);
    }
  }
  for (int j = 0; j < slices; ++j) {
    const int next = (j + 1) % slices;
    // These are cap fans: the top pole with ring 0, and the last ring with the bottom pole.
    SetTriangle(mesh, p++, top, at(0, j), at(0, next), material);
    SetTriangle(mesh, p++, at(ringCount - 1, next), at(ringCount - 1, j), bottom, material);
  }
  mesh.SphericalMap(0);
  return Finish(node, "Ball");
}

TMeshNode* MakeGrid(TMaterial* material, float size, int columns, int rows, float textureScaleU,
                    float textureScaleV) {
  if (columns <= 0 || rows <= 0) return nullptr;
  // Computed in 64 bits; e.g. 2048 by 2048 cells gives 2049*2049 = 4,198,401 vertices, just over
  // the limit, so null.
  const int64_t vertexCount = (int64_t{columns} + 1) * (int64_t{rows} + 1);
  if (vertexCount > kMaxElements || 2 * int64_t{columns} * rows > kMaxElements) return nullptr;
  material = MaterialOrDefault(material);
  const int perRow = columns + 1;
  auto* node = new TMeshNode(static_cast<int>(vertexCount), 2 * columns * rows);
  TMesh& mesh = *node->mesh;
  // Steps divide by columns+1, so the grid spans columns*size/(columns+1); e.g. size 10, columns 4
  // gives step 2 and width 8.
  const float stepX = size / static_cast<float>(columns + 1), stepZ = size / static_cast<float>(rows + 1);
  const float stepU = textureScaleU / static_cast<float>(columns + 1);
  const float stepV = textureScaleV / static_cast<float>(rows + 1);
  for (int i = 0; i <= rows; ++i) {
    for (int j = 0; j <= columns; ++j) {
      mesh.vertices[i * perRow + j].position.Set(static_cast<float>(j) * stepX, 0.0f,
                                                 static_cast<float>(i) * stepZ);
    }
  }
  // Recovers column and row from a row-major vertex index; e.g. perRow 5, index 7 is column 2, row
  // 1.
  const auto uvOf = [&](int index) {
    return TVector2(static_cast<float>(index % perRow) * stepU, static_cast<float>(index / perRow) * stepV);
  };
  int p = 0;
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < columns; ++j) {
      // Each cell becomes two triangles sharing the diagonal from vertex (i+1, j) to (i, j+1).
      const int triangles[2][3] = {{(i + 1) * perRow + j, i * perRow + j + 1, i * perRow + j},
                                   {(i + 1) * perRow + j, (i + 1) * perRow + j + 1, i * perRow + j + 1}};
      for (const auto& corners : triangles) {
        SetTriangle(mesh, p, corners[0], corners[1], corners[2], material);
        for (int c = 0; c < 3; ++c) mesh.polygons[p].uv1[c] = uvOf(corners[c]);
        ++p;
      }
    }
  }
  mesh.Center();
  return Finish(node, "Grid");
}
