/*
 * Builds triangle meshes for the sample cars out of quads, beams, boxes, prisms and lathed solids,
 * then turns them into engine mesh nodes, multi-materials and paint charts. Every shape appends
 * fresh vertices to vertices_ and triangles to triangles_, each triangle carrying its own UVs and
 * material, and Face drops triangles of no area. Build, MultiMaterial and UnfoldedPaint all read
 * the triangles through Ordered. As a result, a triangle's index as a built polygon, its place in
 * the material switch list and its index in the paint chart agree. Shapes are given in the
 * building frame, and Build moves them about a pivot into the game frame.
 */
#include "tools/sampledata/carmesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/material.h"
#include "engine/meshnode.h"
#include "engine/paintmark.h"

namespace sampledata {
namespace {

// Axis 0 gives x, 1 gives y and any other value gives z.
TVector3 AxisVector(int axis) {
  return axis == 0 ? TVector3(1, 0, 0) : axis == 1 ? TVector3(0, 1, 0) : TVector3(0, 0, 1);
}

// Two unit directions across the axis, so that (u, v, axis) is right-handed.
void CrossAxes(int axis, TVector3& u, TVector3& v) {
  // Cycling the axes keeps u x v along the axis: for axis 2, u is x and v is y; for axis 0, u is y
  // and v is z.
  u = AxisVector((axis + 1) % 3);
  v = AxisVector((axis + 2) % 3);
}

}  // namespace

// Vertices are never shared between calls: each call appends one, so the returned index is the
// vertex count before the call.
int MeshBuilder::Vertex(const TVector3& p) {
  vertices_.push_back(p);
  return static_cast<int>(vertices_.size()) - 1;
}

// Stores the triangle as given, with no area check; Face is the checked way in.
void MeshBuilder::Triangle3(int a, int b, int c, const TVector2& ua, const TVector2& ub, const TVector2& uc,
                            TMaterial* material) {
  triangles_.push_back({{a, b, c}, {ua, ub, uc}, material});
}

// Each paint-marked triangle is tagged with its index p in the Ordered sequence, the same index it
// gets as a polygon in Build, so the unfolded charts line up with the built mesh.
PaintCharts MeshBuilder::UnfoldedPaint() const {
  const std::vector<const Triangle*> sorted = Ordered();
  std::vector<PaintTriangle> paint;
  for (std::size_t p = 0; p < sorted.size(); ++p) {
    if (sorted[p]->material != NoMaterialMark()) continue;
    PaintTriangle t{static_cast<int>(p), {}};
    for (int c = 0; c < 3; ++c) t.corner[c] = vertices_[sorted[p]->corner[c]];
    paint.push_back(t);
  }
  return UnfoldPaint(paint);
}

void MeshBuilder::Face(int a, int b, int c, const TVector2& ua, const TVector2& ub, const TVector2& uc,
                       TMaterial* material) {
  // A triangle of no area covers nothing and has no way to face.
  if (TriangleNormal(vertices_[a], vertices_[b], vertices_[c]).LengthSquared() < 1e-14f) return;
  Triangle3(a, b, c, ua, ub, uc, material);
}

void MeshBuilder::Quad(const TVector3& a, const TVector3& b, const TVector3& c, const TVector3& d,
                       TMaterial* material) {
  // Each quad adds four fresh vertices; the corners run a, b, c, d around the face and the split
  // along a-c gives triangles abc and acd.
  const int ia = Vertex(a), ib = Vertex(b), ic = Vertex(c), id = Vertex(d);
  // Each quad maps the whole texture once. If one half has no area, Face drops it, but its
  // vertices stay in the list.
  const TVector2 ua(0, 0), ub(1, 0), uc(1, 1), ud(0, 1);
  Face(ia, ib, ic, ua, ub, uc, material);
  Face(ia, ic, id, ua, uc, ud, material);
}

void MeshBuilder::Beam(const TVector3& a, const TVector3& b, float halfWidth, float halfHeight,
                       TMaterial* material) {
  // The cross-section is set by across, which is horizontal and square to the run, and by up,
  // which is square to both; halfWidth lies along across and halfHeight along up.
  TVector3 run = b - a;
  run.Normalize();
  TVector3 across = Cross(run, TVector3(0, 1, 0));
  // A vertical run is parallel to (0, 1, 0), so the cross product vanishes and across falls back
  // to x.
  if (across.LengthSquared() < 1e-6f) across = TVector3(1, 0, 0);
  across.Normalize();
  TVector3 up = Cross(across, run);
  up.Normalize();
  const TVector3 w = across * halfWidth, h = up * halfHeight;
  TVector3 corner[8];
  // Bit 4 of i picks the b end, bit 1 the +w side and bit 2 the +h side, so corner 0 is a - w - h
  // and corner 7 is b + w + h.
  for (int i = 0; i < 8; ++i) corner[i] = (i & 4 ? b : a) + (i & 1 ? w : -w) + (i & 2 ? h : -h);
  const TVector3 centre = (a + b) * 0.5f;
  static constexpr int kFaces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                       {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
  for (const auto& f : kFaces) {
    const TVector3 normal = TriangleNormal(corner[f[0]], corner[f[1]], corner[f[2]]);
    const TVector3 out = (corner[f[0]] + corner[f[2]]) * 0.5f - centre;
    // Each face is tested against the direction from the beam's centre to its diagonal's midpoint
    // and is reversed when its normal points inwards, so the table's own winding does not matter.
    if (normal.Dot(out) >= 0)
      Quad(corner[f[0]], corner[f[1]], corner[f[2]], corner[f[3]], material);
    else
      Quad(corner[f[0]], corner[f[3]], corner[f[2]], corner[f[1]], material);
  }
}

void MeshBuilder::Box(const TVector3& low, const TVector3& high, TMaterial* material) {
  Box(low, high, {material, material, material, material, material, material});
}

// The entries of faces follow kFaces: +x, -x, +y (down in this frame), -y, +z, -z.
void MeshBuilder::Box(const TVector3& low, const TVector3& high, const std::array<TMaterial*, 6>& faces) {
  const auto corner = [&](int i) {
    // Bit 0 of i picks high x, bit 1 high y and bit 2 high z.
    return TVector3(i & 1 ? high.x : low.x, i & 2 ? high.y : low.y, i & 4 ? high.z : low.z);
  };
  // Each face's corners turn counter-clockwise seen from outside.
  static constexpr int kFaces[6][4] = {{1, 3, 7, 5}, {0, 4, 6, 2}, {2, 6, 7, 3},
                                       {0, 1, 5, 4}, {4, 5, 7, 6}, {0, 2, 3, 1}};
  for (int i = 0; i < 6; ++i) {
    const int* f = kFaces[i];
    Quad(corner(f[0]), corner(f[1]), corner(f[2]), corner(f[3]), faces[static_cast<std::size_t>(i)]);
  }
}

void MeshBuilder::Prism(int axis, const std::vector<TVector2>& outline, float a0, float a1,
                        TMaterial* material, TMaterial* capMaterial, const std::vector<bool>& hidden) {
  // Every side takes material, and both caps take capMaterial.
  Prism(axis, outline, a0, a1, PrismFaces{std::vector<TMaterial*>(outline.size(), material), capMaterial, capMaterial},
        hidden);
}

void MeshBuilder::Prism(int axis, const std::vector<TVector2>& outline, float a0, float a1,
                        const PrismFaces& faces, const std::vector<bool>& hidden) {
  const int n = static_cast<int>(outline.size());
  // Fewer than three outline points make no solid, so nothing is added.
  if (n < 3) return;
  const float lo = std::min(a0, a1), hi = std::max(a0, a1);
  // Outline (s, t) is (z, y) across x, or (x, y) along z.
  const auto at = [&](const TVector2& p, float a) {
    // Only axis 0 extrudes along x, with the outline's s on z; every other axis extrudes along z,
    // with s on x.
    return axis == 0 ? TVector3(a, p.y, p.x) : TVector3(p.x, p.y, a);
  };
  TVector2 mid(0, 0);
  // The centre is the mean of the outline's points, halfway between the caps; the winding test in
  // face needs it inside the solid, which a convex outline gives.
  for (const TVector2& p : outline) mid = mid + p * (1.0f / n);
  const TVector3 centre = at(mid, (lo + hi) / 2);
  // A convex solid: each face winds away from the centre.
  const auto face = [&](int a, int b, int c, TVector2 ua, TVector2 ub, TVector2 uc, TMaterial* m) {
    const TVector3 normal = TriangleNormal(vertices_[a], vertices_[b], vertices_[c]);
    const TVector3 out = (vertices_[a] + vertices_[b] + vertices_[c]) * (1.0f / 3) - centre;
    if (normal.Dot(out) < 0) {
      std::swap(b, c);
      std::swap(ub, uc);
    }
    Face(a, b, c, ua, ub, uc, m);
  };
  // Side u runs along the outline as a fraction of its closed perimeter, so the texture wraps once
  // round the prism; v is 0 at the low cap and 1 at the high cap.
  float perimeter = 0;
  for (int i = 0; i < n; ++i) {
    const TVector2 d = outline[(i + 1) % n] - outline[i];
    perimeter += std::sqrt(d.x * d.x + d.y * d.y);
  }
  float walked = 0;
  for (int i = 0; i < n; ++i) {
    const TVector2& p = outline[i];
    const TVector2& q = outline[(i + 1) % n];
    const TVector2 d = q - p;
    const float next = walked + std::sqrt(d.x * d.x + d.y * d.y);
    const TVector2 ua(walked / perimeter, 0), ub(next / perimeter, 0), uc(next / perimeter, 1),
        ue(walked / perimeter, 1);
    walked = next;
    // A hidden side is skipped only after walked has moved on, so later sides keep their u.
    // Example: for a unit square with perimeter 4 and side 1 hidden, side 2 still spans u 0.5 to
    // 0.75.
    if (static_cast<std::size_t>(i) < hidden.size() && hidden[static_cast<std::size_t>(i)]) continue;
    const int a = Vertex(at(p, lo)), b = Vertex(at(q, lo)), c = Vertex(at(q, hi)), e = Vertex(at(p, hi));
    // faces.sides is read by side index, so it needs a material for each outline point.
    TMaterial* material = faces.sides[static_cast<std::size_t>(i)];
    face(a, e, c, ua, ue, uc, material);
    face(a, c, b, ua, uc, ub, material);
  }
  // Cap UVs stretch the outline's bounding rectangle over the unit square; the 1e-6 floor keeps a
  // flat outline from dividing by zero.
  float minS = outline[0].x, maxS = outline[0].x, minT = outline[0].y, maxT = outline[0].y;
  for (const TVector2& p : outline) {
    minS = std::min(minS, p.x), maxS = std::max(maxS, p.x);
    minT = std::min(minT, p.y), maxT = std::max(maxT, p.y);
  }
  // A picture on a cap reads from outside the prism: in the game's frame
  // the building frame's x runs the other way, so the front cap of a prism
  // along z takes it turned over.
  const auto capUv = [&](const TVector2& p, bool turned) {
    const float u = (p.x - minS) / std::max(maxS - minS, 1e-6f);
    return TVector2(turned ? 1.0f - u : u, (p.y - minT) / std::max(maxT - minT, 1e-6f));
  };
  for (const float a : {lo, hi}) {
    // Example: with axis 2, the point with the least s gets u = 1 on the low cap and u = 0 on the
    // high cap.
    const bool turned = axis == 2 && a == lo;
    std::vector<int> cap;
    for (const TVector2& p : outline) cap.push_back(Vertex(at(p, a)));
    // Caps are fanned from the outline's first point, which covers the cap only when the outline
    // is convex; n points give n - 2 triangles.
    for (int i = 1; i + 1 < n; ++i)
      face(cap[0], cap[i], cap[i + 1], capUv(outline[0], turned), capUv(outline[i], turned),
           capUv(outline[i + 1], turned), a == lo ? faces.lowCap : faces.highCap);
  }
}

void MeshBuilder::Lathe(int axis, const TVector3& centre, const std::vector<TVector2>& profile, int sides,
                        TMaterial* material) {
  TVector3 u, v;
  CrossAxes(axis, u, v);
  const TVector3 along = AxisVector(axis);
  // maxRadius, never below 1e-6, scales the disc UVs of flat segments so that the widest ring
  // reaches the texture's edge.
  float maxRadius = 1e-6f;
  for (const TVector2& p : profile) maxRadius = std::max(maxRadius, p.y);
  const auto point = [&](const TVector2& p, int s) {
    const double angle = 2.0 * std::numbers::pi * s / sides;
    return centre + along * p.x + u * (p.y * static_cast<float>(std::cos(angle))) +
           v * (p.y * static_cast<float>(std::sin(angle)));
  };
  // Each segment has rings of its own: smooth around the axis, a hard edge
  // where the profile turns.
  for (std::size_t k = 0; k + 1 < profile.size(); ++k) {
    const TVector2& p = profile[k];
    const TVector2& q = profile[k + 1];
    // A repeated profile point would give a segment of no length, so it is passed over.
    if (p.x == q.x && p.y == q.y) continue;
    // A segment at constant x is a disc or ring across the axis and takes a planar UV; any other
    // segment takes u round the axis and v along the segment.
    const bool flat = std::fabs(q.x - p.x) < 1e-6f;
    std::vector<int> ringP, ringQ;
    for (int s = 0; s < sides; ++s) {
      // A point on the axis is one vertex for the whole ring, so the triangles that join it to
      // itself have no area and Face drops them. For example, with p.y = 0 the triangle ringP[s],
      // ringP[t], ringQ[t] vanishes, and each step keeps one triangle.
      ringP.push_back(p.y == 0 && s > 0 ? ringP[0] : Vertex(point(p, s)));
      ringQ.push_back(q.y == 0 && s > 0 ? ringQ[0] : Vertex(point(q, s)));
    }
    const auto uvOf = [&](const TVector2& r, int s, float t) {
      if (!flat) return TVector2(static_cast<float>(s) / sides, t);
      const double angle = 2.0 * std::numbers::pi * s / sides;
      const float scale = 0.5f * r.y / maxRadius;
      return TVector2(0.5f + scale * static_cast<float>(std::cos(angle)),
                      0.5f + scale * static_cast<float>(std::sin(angle)));
    };
    for (int s = 0; s < sides; ++s) {
      const int t = (s + 1) % sides;
      // At the last step t wraps to 0, but the UV uses sEnd = sides, so the seam column runs to u
      // = 1 instead of folding back to 0; with 8 sides, step 7 spans u 0.875 to 1.
      const int sEnd = t == 0 ? sides : t;
      const TVector2 a = uvOf(p, s, 0), b = uvOf(p, sEnd, 0), c = uvOf(q, sEnd, 1), d = uvOf(q, s, 1);
      // With u x v = along, this order winds outwards for a profile that
      // runs along the axis.
      Face(ringP[s], ringQ[t], ringQ[s], a, c, d, material);
      Face(ringP[s], ringP[t], ringQ[t], a, b, c, material);
    }
  }
}

void MeshBuilder::Cylinder(int axis, const TVector3& centre, float radius, float length, int sides,
                           TMaterial* side, TMaterial* caps) {
  // Three lathes make a closed cylinder: a disc out from the axis at -h, the side from -h to +h,
  // and a disc back in to the axis at +h. Because the two discs' profiles run in opposite
  // directions, they wind opposite ways.
  const float h = length / 2;
  Lathe(axis, centre, {{-h, 0}, {-h, radius}}, sides, caps);
  Lathe(axis, centre, {{-h, radius}, {h, radius}}, sides, side);
  Lathe(axis, centre, {{h, radius}, {h, 0}}, sides, caps);
}

void MeshBuilder::Bounds(TVector3& low, TVector3& high) const {
  // An empty builder reports a box of zero size at the origin.
  low = high = vertices_.empty() ? TVector3(0, 0, 0) : vertices_[0];
  for (const TVector3& p : vertices_) {
    low.Set(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
    high.Set(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
  }
}

std::vector<const MeshBuilder::Triangle*> MeshBuilder::Ordered() const {
  // Paint first: the software device shows, of two surfaces its depth
  // buffer cannot tell apart, the one drawn later, so where a panel's skin
  // meets its jambs and wheel wells at a seam or an arch, the unpainted
  // face shows rather than paint seen from behind.
  std::vector<TMaterial*> order;
  // Only the paint mark is looked for here; if any triangle carries it, it goes first wherever
  // that triangle sits.
  for (const Triangle& t : triangles_) {
    if (t.material == NoMaterialMark()) {
      order.push_back(t.material);
      break;
    }
  }
  // The other materials follow in the order of their first triangle, and find keeps the paint mark
  // from being listed twice.
  for (const Triangle& t : triangles_) {
    if (std::find(order.begin(), order.end(), t.material) == order.end()) order.push_back(t.material);
  }
  std::vector<const Triangle*> sorted;
  // Within each material the triangles keep the order they were added in, so every material forms
  // one contiguous run.
  for (TMaterial* m : order) {
    for (const Triangle& t : triangles_)
      if (t.material == m) sorted.push_back(&t);
  }
  return sorted;
}

std::unique_ptr<TMeshNode> MeshBuilder::Build(const char* name, const TVector3& pivot,
                                              const TMatrix4& turn) const {
  const std::vector<const Triangle*> sorted = Ordered();
  // The node is sized from the full vertex list, so the vertices of dropped faces are counted too.
  auto node =
      std::make_unique<TMeshNode>(static_cast<int>(vertices_.size()), static_cast<int>(sorted.size()));
  TMesh& mesh = *node->mesh;
  for (std::size_t i = 0; i < vertices_.size(); ++i)
    mesh.vertices[i].position = RotateByMatrix(ToGameFrame(vertices_[i] - pivot), turn);
  for (std::size_t p = 0; p < sorted.size(); ++p) {
    TPolygon& polygon = mesh.polygons[p];
    for (int c = 0; c < 3; ++c) {
      // Corners point into mesh.vertices by the builder's own indices, so the mesh's vertex order
      // must match vertices_.
      polygon.corners[c] = &mesh.vertices[sorted[p]->corner[c]];
      polygon.uv1[c] = sorted[p]->uv[c];
    }
    polygon.material = sorted[p]->material;
  }
  node->name = name;
  node->position = ToGameFrame(pivot);
  node->localRotation.SetTransposed3x3Part(turn);
  // Normals are computed only once positions and polygons are in place, and Prepare runs last, on
  // the finished mesh.
  mesh.ComputeNormals();
  node->Prepare();
  return node;
}

std::unique_ptr<TMultiMaterial> MeshBuilder::MultiMaterial() const {
  auto multi = std::make_unique<TMultiMaterial>();
  multi->switchList.clear();
  const std::vector<const Triangle*> sorted = Ordered();
  for (std::size_t p = 0; p < sorted.size(); ++p) {
    // One entry closes each run of equal materials, at the index one past its last polygon.
    // Example: sorted materials P, P, S, S, S give materials {P, S} and the switch list {2, 5}
    // before the end mark.
    if (p + 1 == sorted.size() || sorted[p + 1]->material != sorted[p]->material) {
      multi->materials.Add(sorted[p]->material);
      multi->switchList.push_back(static_cast<int>(p + 1));
    }
  }
  // The end mark follows the last run; with no triangles, the list holds only the mark and no
  // material is added.
  multi->switchList.push_back(TMultiMaterial::kSwitchListEnd);
  return multi;
}

}  // namespace sampledata
