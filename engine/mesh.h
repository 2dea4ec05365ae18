#pragma once
// Mesh data: vertices and polygons, each polygon naming its corner vertices,
// two sets of texture coordinates, its material and its face normal. The
// device owns transforming, lighting, clipping and drawing a mesh.
#include <cstdint>
#include <memory>

#include "engine/matrix.h"
#include "engine/scenenode.h"

class TRenderDevice;
class TMeshHandle;
struct TMaterial;

struct TMeshVertex {
  TVector3 position{0.0f, 0.0f, 0.0f};
  TVector3 normal{0.0f, 0.0f, 0.0f};
  TVector3 colour{0.0f, 0.0f, 0.0f};
  float scalar = 0.0f;
  // Filled by the device while it draws the mesh; the engine never reads them.
  TVector4 projected{0.0f, 0.0f, 0.0f, 0.0f};
  TVector3 litColour{0.0f, 0.0f, 0.0f};
  uint32_t flagWord = 0;
  uint32_t outcode = 0;
};

class TPolygon {
 public:
  TPolygon() { SetCornerCount(3); }
  TPolygon(const TPolygon&) = delete;
  TPolygon& operator=(const TPolygon&) = delete;

  // A fresh block for n corners: corners null, coordinates zero.
  void SetCornerCount(int n);
  // Normal of the first three corners, normalised by the engine's rule.
  void ComputeFaceNormal();
  // Moves the coordinates of one set (0 or 1) by whole numbers so that each
  // corner lies within half a unit of the first corner.
  void FixUvWrap(int set);
  // Seam repair of a triangle: a span of u (or v) wider than 0.8 is closed by
  // moving the corners below 0.5 up by whole units.
  void FixUvSeam(int set, bool wrapU, bool wrapV);

  // Coordinates of set 0 or 1 (set 0 for any other value).
  TVector2* Coordinates(int set) const { return set == 1 ? uv2 : uv1; }

  int cornerCount = 0;
  TMeshVertex** corners = nullptr;  // into the mesh's vertex array
  TVector2* uv1 = nullptr;
  TVector2* uv2 = nullptr;
  TMaterial* material = nullptr;  // not owned
  TVector3 faceNormal{0.0f, 0.0f, 0.0f};

 private:
  // Corner pointers, then the first and the second coordinate pairs.
  std::unique_ptr<unsigned char[]> block;
};

struct TMesh {
  TMesh();
  TMesh(int vertexCount, int polygonCount);
  TMesh(const TMesh&) = delete;
  TMesh& operator=(const TMesh&) = delete;
  ~TMesh();

  // Fresh arrays: default vertices and three-cornered polygons.
  void SetSize(int vertexCount, int polygonCount);
  // A deep copy whose corners point into this mesh's own vertices; the
  // device binding is not copied.
  void CopyFrom(const TMesh& other);
  void ComputeNormals();
  // Box of the vertex positions and the largest distance of a vertex from
  // the mesh's origin. The bounds flags stay as they are.
  void ComputeMeshBounds();
  // The distinct materials of the polygons in order of first use, ended by a
  // null; null for a mesh without any. Polygons without a material and those
  // carrying the no-material mark are passed over.
  std::unique_ptr<TMaterial*[]> GetMaterials() const;
  // Snaps the positions to the grid, merges vertices that land on the same
  // point and gives the number of vertices removed.
  int Weld(float grid);
  void Scale(float factor);
  // Moves the vertices so that the centre of their box is the origin.
  void Center();
  // Coordinates of set 0 or 1 from each corner's direction from the origin.
  void SphericalMap(int set);
  int BindToDevice(TRenderDevice* device);
  int Unbind();
  void DrawVertexNormals(TRenderDevice* device, const TVector3& colour, float length) const;
  void DrawFaceNormals(TRenderDevice* device, const TVector3& colour, float length) const;

  // Index of a corner in the vertex array; -1 for a pointer outside it.
  int VertexIndex(const TMeshVertex* vertex) const;

  TMeshHandle* binding = nullptr;
  TBounds bounds;
  int vertexCount = 0;
  int polygonCount = 0;
  std::unique_ptr<TMeshVertex[]> vertices;
  std::unique_ptr<TPolygon[]> polygons;
};
