#pragma once
// Meshes of the sample cars, built from simple solids in a building frame:
// metres, x across (the left side negative), y downwards from the ground at
// y = 0, z along the car (the front negative). Build turns them into the
// game's frame.

#include <array>
#include <memory>
#include <vector>

#include "engine/matrix.h"
#include "engine/records.h"
#include "engine/vector.h"
#include "tools/sampledata/paintatlas.h"

class TMeshNode;
struct TMaterial;

namespace sampledata {

// The game's units are centimetres, and its cars stand with +y up, their
// front towards -z and their left side at +x.
inline constexpr float kUnitsPerMetre = 100.0f;
// A point of the building frame in the game's frame: scaled, and turned
// half a turn about z (which keeps every face's winding).
inline TVector3 ToGameFrame(const TVector3& p) {
  return TVector3(-p.x * kUnitsPerMetre, -p.y * kUnitsPerMetre, p.z * kUnitsPerMetre);
}

// The solids a mesh is made of. Every face winds so that its normal, by the
// engine's rule (b - a) x (c - a), points out of the solid.
class MeshBuilder {
 public:
  // Paint faces (those of the paint mark) take their texture coordinates
  // from the car's paint map (LayOutPaintAtlas) once the car is built.

  // An axis-aligned box between two corners.
  void Box(const TVector3& low, const TVector3& high, TMaterial* material);
  // A box whose faces differ, in the order +x, -x, +y, -y, +z, -z.
  void Box(const TVector3& low, const TVector3& high, const std::array<TMaterial*, 6>& faces);
  // A prism along an axis (0 = x, 2 = z) between a0 and a1 whose
  // cross-section is a convex outline in either turning order: (z, y)
  // points across x, (x, y) points along z. The two end caps take
  // capMaterial. The side of outline edge i is left out where hidden[i]
  // is set: another prism goes on there.
  void Prism(int axis, const std::vector<TVector2>& outline, float a0, float a1, TMaterial* material,
             TMaterial* capMaterial, const std::vector<bool>& hidden = {});
  // The materials of a prism whose faces differ: the side of each outline
  // edge, and the caps at the lower and the higher end of the axis.
  struct PrismFaces {
    std::vector<TMaterial*> sides;
    TMaterial* lowCap;
    TMaterial* highCap;
  };
  void Prism(int axis, const std::vector<TVector2>& outline, float a0, float a1, const PrismFaces& faces,
             const std::vector<bool>& hidden = {});
  // A solid of revolution about an axis (0 = x, 1 = y, 2 = z) through the
  // centre: the profile gives (offset along the axis, radius), in order
  // along the axis; a radius of 0 closes the shape there.
  void Lathe(int axis, const TVector3& centre, const std::vector<TVector2>& profile, int sides,
             TMaterial* material);
  // A closed cylinder about an axis through the centre.
  void Cylinder(int axis, const TVector3& centre, float radius, float length, int sides, TMaterial* side,
                TMaterial* caps);
  // A box of the given half width and half height running from a to b;
  // width lies across the run in the ground plane where it can.
  void Beam(const TVector3& a, const TVector3& b, float halfWidth, float halfHeight, TMaterial* material);
  // A flat quad (corners in order, normal by the winding rule), its texture
  // spread over the whole of it.
  void Quad(const TVector3& a, const TVector3& b, const TVector3& c, const TVector3& d, TMaterial* material);

  // The paint faces laid flat, by the polygons they become in the built
  // mesh.
  PaintCharts UnfoldedPaint() const;

  bool Empty() const { return triangles_.empty(); }
  // The box around every vertex added so far.
  void Bounds(TVector3& low, TVector3& high) const;
  // The mesh node in the game's frame, its polygons grouped by material in
  // order of first use, positioned at the pivot (vertices relative to it),
  // normals and bounds ready. The vertices are turned by the turn and the
  // node by its inverse, so the mesh stands where it was built.
  std::unique_ptr<TMeshNode> Build(const char* name, const TVector3& pivot,
                                   const TMatrix4& turn = IdentityMatrix()) const;
  // The switch list of the built mesh: its materials in polygon order.
  std::unique_ptr<TMultiMaterial> MultiMaterial() const;

 private:
  struct Triangle {
    int corner[3];
    TVector2 uv[3];
    TMaterial* material;
  };
  int Vertex(const TVector3& p);
  void Triangle3(int a, int b, int c, const TVector2& ua, const TVector2& ub, const TVector2& uc,
                 TMaterial* material);
  // A triangle, unless two of its corners are one.
  void Face(int a, int b, int c, const TVector2& ua, const TVector2& ub, const TVector2& uc,
            TMaterial* material);
  std::vector<const Triangle*> Ordered() const;

  std::vector<TVector3> vertices_;
  std::vector<Triangle> triangles_;
};

}  // namespace sampledata
