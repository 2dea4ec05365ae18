/*
 * Builds, edits and copies meshes whose polygons point straight into the mesh's vertex array. Any
 * step that replaces that array (SetSize, Weld, CopyFrom) must therefore reset or remap the corner
 * pointers, which VertexIndex turns back into indices by address. Each polygon keeps its corners
 * and both coordinate sets in one block. Normals, bounds, welding, centring and spherical mapping
 * work on the arrays in place. Binding and the normal-drawing helpers hand the mesh or debug lines
 * to the render device.
 */
#include "engine/mesh.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "engine/material.h"
#include "engine/paintmark.h"
#include "engine/renderdevice.h"

namespace {

TDeviceVertex LineVertex(const TVector3& p, const TVector3& colour) {
  TDeviceVertex v{};
  v.x = p.x, v.y = p.y, v.z = p.z;
  v.r = colour.x, v.g = colour.y, v.b = colour.z, v.a = 1.0f;
  return v;
}

TMaterial& NormalLineMaterial() {
  // One default material shared by both normal-drawing methods; its constructor leaves it not
  // blending.
  static TMaterial material;
  return material;
}

// Moves value by a whole number so that value - base lies in [-0.5, 0.5):
// the difference is wrapped to 24 fractional bits of fixed point.
float WrapNear(float base, float value) {
  const float difference = value - base;
  if (!std::isfinite(difference)) return value;
  // Only the fraction survives the wrap, and taking it first keeps the fixed
  // point value in range for any difference.
  const double fraction = std::fmod(static_cast<double>(difference), 1.0);
  // Example: base 0.9 and value 0.1 give a difference of -0.8 and fixed -13421772, which the
  // 24-bit sign extension wraps to 3355444, that is 0.2, so the result is 1.1.
  const auto fixed = static_cast<int32_t>(fraction * 16777216.0);
  const int32_t wrapped = static_cast<int32_t>(static_cast<uint32_t>(fixed) << 8) >> 8;
  return base + static_cast<float>(wrapped) / 16777216.0f;
}

}  // namespace

void TPolygon::SetCornerCount(int n) {
  if (n < 0) n = 0;
  const std::size_t count = static_cast<std::size_t>(n);
  // One allocation holds count pointers followed by 2 * count pairs, and () zero-fills it; zero
  // corners leave all three pointers null.
  const std::size_t bytes = count * (sizeof(TMeshVertex*) + 2 * sizeof(TVector2));
  block.reset(bytes ? new unsigned char[bytes]() : nullptr);
  cornerCount = n;
  corners = reinterpret_cast<TMeshVertex**>(block.get());
  uv1 = reinterpret_cast<TVector2*>(block.get() + count * sizeof(TMeshVertex*));
  uv2 = uv1 + count;
  for (std::size_t i = 0; i < count; ++i) {
    corners[i] = nullptr;
    uv1[i].Set(0.0f, 0.0f);
    uv2[i].Set(0.0f, 0.0f);
  }
}

void TPolygon::ComputeFaceNormal() {
  if (cornerCount < 3 || !corners[0] || !corners[1] || !corners[2]) {
    faceNormal.Zero();
    return;
  }
  // A degenerate triangle normalises to zero.
  faceNormal = TriangleNormal(corners[0]->position, corners[1]->position, corners[2]->position);
  faceNormal.Normalize();
}

void TPolygon::FixUvWrap(int set) {
  if (cornerCount < 2) return;
  TVector2* uv = Coordinates(set);
  for (int i = 1; i < cornerCount; ++i) {
    uv[i].x = WrapNear(uv[0].x, uv[i].x);
    uv[i].y = WrapNear(uv[0].y, uv[i].y);
  }
}

void TPolygon::FixUvSeam(int set, bool wrapU, bool wrapV) {
  // Only the first three corners are looked at and moved.
  const int n = cornerCount < 3 ? cornerCount : 3;
  if (n == 0) return;
  TVector2* uv = Coordinates(set);
  for (int axis = 0; axis < 2; ++axis) {
    if (!(axis == 0 ? wrapU : wrapV)) continue;
    float hi = uv[0][axis], lo = uv[0][axis];
    for (int i = 1; i < n; ++i) hi = std::max(hi, uv[i][axis]), lo = std::min(lo, uv[i][axis]);
    if (hi - lo > 0.8f) {
      // Example: u values of 0.95, 0.05 and 0.1 span 0.9, so g is 1 and the two low corners move
      // to 1.05 and 1.1.
      const float g = std::ceil(hi - lo);
      for (int i = 0; i < n; ++i) {
        if (uv[i][axis] < 0.5f) uv[i][axis] += g;
      }
    }
  }
}

TMesh::TMesh() = default;

TMesh::TMesh(int aVertexCount, int aPolygonCount) { SetSize(aVertexCount, aPolygonCount); }

TMesh::~TMesh() = default;

void TMesh::SetSize(int aVertexCount, int aPolygonCount) {
  vertexCount = aVertexCount > 0 ? aVertexCount : 0;
  polygonCount = aPolygonCount > 0 ? aPolygonCount : 0;
  // Negative counts become 0, and each new polygon starts with three null corners, so no pointer
  // into the old vertices survives.
  vertices.reset(vertexCount ? new TMeshVertex[static_cast<std::size_t>(vertexCount)] : nullptr);
  polygons.reset(polygonCount ? new TPolygon[static_cast<std::size_t>(polygonCount)] : nullptr);
}

int TMesh::VertexIndex(const TMeshVertex* vertex) const {
  const auto base = reinterpret_cast<std::uintptr_t>(vertices.get());
  const auto address = reinterpret_cast<std::uintptr_t>(vertex);
  if (!vertex || !base || address < base) return -1;
  const std::uintptr_t offset = address - base;
  // Rejects pointers that fall between elements or past the end, so only exact elements give an
  // index.
  if (offset % sizeof(TMeshVertex) != 0 ||
      offset / sizeof(TMeshVertex) >= static_cast<std::uintptr_t>(vertexCount)) {
    return -1;
  }
  return static_cast<int>(offset / sizeof(TMeshVertex));
}

void TMesh::CopyFrom(const TMesh& other) {
  if (&other == this) return;
  SetSize(other.vertexCount, other.polygonCount);
  for (int i = 0; i < vertexCount; ++i) vertices[i] = other.vertices[i];
  for (int p = 0; p < polygonCount; ++p) {
    const TPolygon& from = other.polygons[p];
    TPolygon& to = polygons[p];
    // SetSize already gave every polygon three corners, so only other counts need a new block.
    if (from.cornerCount != 3) to.SetCornerCount(from.cornerCount);
    for (int c = 0; c < from.cornerCount; ++c) {
      const int index = other.VertexIndex(from.corners[c]);
      // Corners are matched by index, so a corner outside the other mesh's array becomes null.
      to.corners[c] = index >= 0 ? &vertices[index] : nullptr;
      to.uv1[c] = from.uv1[c];
      to.uv2[c] = from.uv2[c];
    }
    to.material = from.material;
    to.faceNormal = from.faceNormal;
  }
  bounds = other.bounds;
}

void TMesh::ComputeNormals() {
  for (int i = 0; i < vertexCount; ++i) vertices[i].normal.Zero();
  for (int p = 0; p < polygonCount; ++p) {
    TPolygon& polygon = polygons[p];
    polygon.ComputeFaceNormal();
    for (int c = 0; c < polygon.cornerCount; ++c) {
      // Each vertex sums the normals of the faces that use it; a vertex used by none stays zero
      // after Normalize.
      if (polygon.corners[c]) polygon.corners[c]->normal += polygon.faceNormal;
    }
  }
  for (int i = 0; i < vertexCount; ++i) vertices[i].normal.Normalize();
}

void TMesh::ComputeMeshBounds() {
  // With no vertices the box stays inverted at plus and minus FLT_MAX and the radius stays 0; the
  // radius is measured from the origin, not from the box centre.
  TVector3 lo(FLT_MAX, FLT_MAX, FLT_MAX), hi(-FLT_MAX, -FLT_MAX, -FLT_MAX);
  float radius = 0.0f;
  for (int i = 0; i < vertexCount; ++i) {
    const TVector3& p = vertices[i].position;
    lo.Set(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
    hi.Set(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
    radius = std::max(radius, p.Length());
  }
  bounds.min = lo;
  bounds.max = hi;
  bounds.radius = radius;
}

std::unique_ptr<TMaterial* []> TMesh::GetMaterials() const {
  std::vector<TMaterial*> distinct;
  for (int p = 0; p < polygonCount; ++p) {
    TMaterial* material = polygons[p].material;
    if (!material || IsNoMaterialMark(material)) continue;
    bool known = false;
    for (TMaterial* m : distinct) known = known || m == material;
    if (!known) distinct.push_back(material);
  }
  // A mesh with polygons but no usable material still gets an array holding only the null.
  if (polygonCount == 0) return nullptr;
  std::unique_ptr<TMaterial*[]> array(new TMaterial*[distinct.size() + 1]);
  for (std::size_t i = 0; i < distinct.size(); ++i) array[i] = distinct[i];
  array[distinct.size()] = nullptr;
  return array;
}

int TMesh::Weld(float grid) {
  // A grid that is not a positive number would turn every position into a
  // non-number; nothing is welded then.
  if (!(grid > 0.0f)) return 0;
  for (int i = 0; i < vertexCount; ++i) {
    TVector3& p = vertices[i].position;
    // trunc rounds toward zero: with grid 1, positions 0.4, 0.9 and 1.2 become 0, 0 and 1, so Weld
    // returns 1, and -0.5 and 0.5 both land on 0 and merge.
    p.Set(std::trunc(p.x / grid) * grid, std::trunc(p.y / grid) * grid, std::trunc(p.z / grid) * grid);
  }
  // group[i]: the new index of vertex i; last[g]: the vertex whose record
  // group g keeps.
  std::vector<int> group(static_cast<std::size_t>(vertexCount));
  std::vector<int> last;
  for (int i = 0; i < vertexCount; ++i) {
    const TVector3& p = vertices[i].position;
    int found = -1;
    for (std::size_t g = 0; g < last.size() && found < 0; ++g) {
      const TVector3& q = vertices[last[g]].position;
      if (p.x == q.x && p.y == q.y && p.z == q.z) found = static_cast<int>(g);
    }
    if (found < 0) {
      found = static_cast<int>(last.size());
      last.push_back(i);
    }
    // The newest member replaces the group's record, so the merged vertex keeps the normal and
    // colour of the last vertex that landed there.
    last[static_cast<std::size_t>(found)] = i;
    group[static_cast<std::size_t>(i)] = found;
  }
  const int removed = vertexCount - static_cast<int>(last.size());
  std::unique_ptr<TMeshVertex[]> welded(last.empty() ? nullptr : new TMeshVertex[last.size()]);
  for (std::size_t g = 0; g < last.size(); ++g) welded[g] = vertices[last[g]];
  for (int p = 0; p < polygonCount; ++p) {
    TPolygon& polygon = polygons[p];
    for (int c = 0; c < polygon.cornerCount; ++c) {
      // Remapping needs the old array, which VertexIndex measures against, so it has to come
      // before the move below.
      const int index = VertexIndex(polygon.corners[c]);
      polygon.corners[c] = index >= 0 ? &welded[group[static_cast<std::size_t>(index)]] : nullptr;
    }
  }
  vertices = std::move(welded);
  vertexCount = static_cast<int>(last.size());
  // Merged vertices are shared by more faces, so the normals are rebuilt.
  ComputeNormals();
  return removed;
}

void TMesh::Scale(float factor) {
  for (int i = 0; i < vertexCount; ++i) vertices[i].position *= factor;
}

void TMesh::Center() {
  if (vertexCount == 0) return;
  TVector3 lo = vertices[0].position, hi = lo;
  for (int i = 1; i < vertexCount; ++i) {
    const TVector3& p = vertices[i].position;
    lo.Set(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
    hi.Set(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
  }
  const TVector3 centre = (lo + hi) * 0.5f;
  for (int i = 0; i < vertexCount; ++i) vertices[i].position -= centre;
}

void TMesh::SphericalMap(int set) {
  if (set != 0 && set != 1) return;
  constexpr float pi = std::numbers::pi_v<float>;
  for (int p = 0; p < polygonCount; ++p) {
    TPolygon& polygon = polygons[p];
    TVector2* uv = polygon.Coordinates(set);
    for (int c = 0; c < polygon.cornerCount; ++c) {
      if (!polygon.corners[c]) continue;
      TVector3 d = polygon.corners[c]->position;
      // A corner at the origin normalises to zero and gets u 0 and v -0.5.
      d.Normalize();
      // v runs from -1 at y = 1, through -0.5 at the equator, to 0 at y = -1.
      const float v = -(std::asin(std::clamp(d.y, -1.0f, 1.0f)) / pi + 0.5f);
      const float h = std::sqrt(d.x * d.x + d.z * d.z);
      float u;
      if (h == 0.0f) {
        u = 0.0f;
      } else if (d.z == 0.0f) {
        u = d.x > 0.0f ? 0.0f : 0.5f;
      } else {
        // u is the angle from +x toward +z over a full turn: (0, 0, 1) gives 0.25 and (0, 0, -1)
        // gives 0.75.
        float t = std::acos(d.x / h);
        if (d.z < 0.0f) t = 2.0f * pi - t;
        u = t / (2.0f * pi);
      }
      uv[c].Set(u, v);
    }
  }
  // Each polygon's corners are then pulled within half a unit of its first corner, closing the
  // seam where u jumps from near 1 to near 0.
  for (int p = 0; p < polygonCount; ++p) polygons[p].FixUvWrap(set);
}

int TMesh::BindToDevice(TRenderDevice* device) {
  if (!device) return 0;
  // A binding on another device is released first; one on the same device is not released before
  // BindMesh runs again.
  if (binding && binding->device && binding->device != device) binding->device->UnbindMesh(binding);
  binding = device->BindMesh(this);
  return 1;
}

int TMesh::Unbind() {
  int result = 0;
  // Gives the device's result, or 0 without a binding, and drops the binding either way.
  if (binding && binding->device) result = binding->device->UnbindMesh(binding);
  binding = nullptr;
  return result;
}

void TMesh::DrawVertexNormals(TRenderDevice* device, const TVector3& colour, float length) const {
  if (!device) return;
  device->SetMaterial(&NormalLineMaterial());
  for (int i = 0; i < vertexCount; ++i) {
    const TVector3& p = vertices[i].position;
    // Lines are in mesh coordinates, running from each position along its normal scaled by length.
    TDeviceVertex line[2] = {LineVertex(p, colour), LineVertex(p + vertices[i].normal * length, colour)};
    device->DrawLineList(line, 2);
  }
}

void TMesh::DrawFaceNormals(TRenderDevice* device, const TVector3& colour, float length) const {
  if (!device) return;
  device->SetMaterial(&NormalLineMaterial());
  for (int p = 0; p < polygonCount; ++p) {
    const TPolygon& polygon = polygons[p];
    TVector3 centre(0.0f, 0.0f, 0.0f);
    int n = 0;
    for (int c = 0; c < polygon.cornerCount; ++c) {
      if (polygon.corners[c]) centre += polygon.corners[c]->position, ++n;
    }
    // A polygon without any non-null corner has no centre and draws nothing.
    if (n == 0) continue;
    centre /= static_cast<float>(n);
    TDeviceVertex line[2] = {LineVertex(centre, colour),
                             LineVertex(centre + polygon.faceNormal * length, colour)};
    device->DrawLineList(line, 2);
  }
}
