#include "Src/eyepick.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "Src/picking.h"
#include "engine/mesh.h"
#include "engine/meshnode.h"

namespace {

// Rays whose corner tests share one 64-bit word: four bits each.
constexpr std::size_t kRaysPerWord = 16;
constexpr std::uint64_t kRayBits = 0xF;
// How far, relative to the node's reach from the eye, a corner must lie
// beyond a plane through the eye to count as clear of it: thousands of times
// the rounding of the polygon test, so that no polygon a ray could hit is
// ever passed over.
constexpr float kClearance = 1e-4f;
// How near the eye, relative to the node's reach from it, a polygon's plane
// must pass for the polygon to be tested with every ray, wherever its
// corners lie.
constexpr float kNearPlane = 1e-3f;
// The rays are seen along their middle direction only while each runs
// within this cosine of it.
constexpr float kFanSpread = 0.5f;

// The rays through a node seen along their middle direction: a point w from
// the eye is at x, y across it and z along it, and a ray crosses the plane a
// unit along at some (cx, cy). The point lies clear of the ray, beyond a
// plane through the eye along the ray, when, say, x - cx * z exceeds that
// plane's clearance; what lies clear of every ray by one plane lies clear of
// the box round all crossings. A ray's own box is its crossing.
struct TBox {
  float left, right, low, high;
  // The clearance of each side, which grows with the tilt of its plane.
  float limit[4];
};

struct TFan {
  TVector3 side{0.0f, 0.0f, 0.0f};
  TVector3 up{0.0f, 0.0f, 0.0f};
  TVector3 middle{0.0f, 0.0f, 0.0f};
  TBox all{};
  std::vector<TBox> each;
  bool built = false;
};

TBox MakeBox(float left, float right, float low, float high, float clearance) {
  const auto limit = [clearance](float slope) { return clearance * std::sqrt(1.0f + slope * slope); };
  return TBox{left, right, low, high, {limit(right), limit(left), limit(high), limit(low)}};
}

// Four bits: the point at (x, y, z) lies clear of the box to its right, left,
// top, bottom.
std::uint64_t Beyond(const TVector3& p, const TBox& box) {
  return std::uint64_t(p.x - box.right * p.z > box.limit[0]) |
         std::uint64_t(box.left * p.z - p.x > box.limit[1]) << 1 |
         std::uint64_t(p.y - box.high * p.z > box.limit[2]) << 2 |
         std::uint64_t(box.low * p.z - p.y > box.limit[3]) << 3;
}

// Two unit directions across the unit direction u and across each other;
// false when u is too poor to build them from.
bool Across(const TVector3& u, TVector3& side, TVector3& up) {
  const float length = u.LengthSquared();
  if (!(length > 0.5f && length < 2.0f)) return false;
  const float ax = std::fabs(u.x), ay = std::fabs(u.y), az = std::fabs(u.z);
  const TVector3 axis = ax <= ay && ax <= az ? TVector3(1.0f, 0.0f, 0.0f)
                        : ay <= az           ? TVector3(0.0f, 1.0f, 0.0f)
                                             : TVector3(0.0f, 0.0f, 1.0f);
  side = Cross(u, axis);
  side.Normalize();
  up = Cross(u, side);
  up.Normalize();
  return side.LengthSquared() > 0.5f && up.LengthSquared() > 0.5f;
}

// A ray in a node's space: the ray the scene pick would test, whether it
// meets the node's bounds, and its nearest hit so far.
struct TLocalRay {
  TPickRay ray;
  bool inBounds = false;
  float best = 10000000.0f;
};

void BuildFan(std::span<const TLocalRay> rays, float clearance, TFan& fan) {
  fan.built = false;
  fan.middle.Zero();
  for (const TLocalRay& local : rays)
    if (local.inBounds) fan.middle += local.ray.direction;
  fan.middle.Normalize();
  if (!Across(fan.middle, fan.side, fan.up)) return;
  fan.each.assign(rays.size(), TBox{});
  float left = 0.0f, right = 0.0f, low = 0.0f, high = 0.0f;
  bool first = true;
  for (std::size_t r = 0; r < rays.size(); ++r) {
    if (!rays[r].inBounds) continue;
    const TVector3& u = rays[r].ray.direction;
    const float along = u.Dot(fan.middle);
    if (!(along > kFanSpread)) return;
    const float x = u.Dot(fan.side) / along;
    const float y = u.Dot(fan.up) / along;
    fan.each[r] = MakeBox(x, x, y, y, clearance);
    left = first ? x : std::min(left, x);
    right = first ? x : std::max(right, x);
    low = first ? y : std::min(low, y);
    high = first ? y : std::max(high, y);
    first = false;
  }
  fan.all = MakeBox(left, right, low, high, clearance);
  fan.built = true;
}

// Where each corner of a node's mesh lies from the fan: across and along it,
// beyond which sides of the box of all crossings, and, found when a polygon
// needs them, beyond which sides of each ray's own crossing, four bits per
// ray.
struct TCorners {
  std::vector<TVector3> at;
  std::vector<std::uint8_t> beyondAll;
  std::vector<std::uint64_t> beyondEach;
  std::vector<std::uint8_t> placedEach;
};

void PlaceCorners(const TMesh& mesh, const TVector3& eye, const TFan& fan, TCorners& corners) {
  const std::size_t count = std::size_t(std::max(mesh.vertexCount, 0));
  corners.at.resize(count);
  corners.beyondAll.assign(count, 0);
  corners.beyondEach.assign(count, 0);
  corners.placedEach.assign(count, 0);
  for (std::size_t v = 0; v < count; ++v) {
    const TVector3 w = mesh.vertices[v].position - eye;
    const TVector3 p(w.Dot(fan.side), w.Dot(fan.up), w.Dot(fan.middle));
    corners.at[v] = p;
    corners.beyondAll[v] = std::uint8_t(Beyond(p, fan.all));
  }
}

std::uint64_t BeyondEach(std::span<const TLocalRay> rays, const TFan& fan, TCorners& corners, std::size_t v) {
  if (!corners.placedEach[v]) {
    std::uint64_t bits = 0;
    for (std::size_t r = 0; r < rays.size(); ++r)
      if (rays[r].inBounds) bits |= Beyond(corners.at[v], fan.each[r]) << (4 * r);
    corners.beyondEach[v] = bits;
    corners.placedEach[v] = 1;
  }
  return corners.beyondEach[v];
}

// Whether the eye lies so near the polygon's plane that the polygon test's
// planes through the eye and its edges all but lie in it: the test's
// rounding then decides, and may meet the polygon along rays that pass far
// from it.
bool EyeNearPlane(const TPolygon& polygon, const TVector3& eye, float near) {
  return std::fabs(polygon.faceNormal.Dot(polygon.corners[0]->position - eye)) <= near;
}

// The rays that meet the node's bounds tested against its polygons, after
// the nodes before it in the list, as the scene pick tests them.
void PickNode(TMeshNode& node, std::span<TLocalRay> rays, std::span<TMeshNode*> nearest, TFan& fan,
              TCorners& corners) {
  const TMesh& mesh = *node.mesh;
  const TVector3 eye = rays.front().ray.origin;
  const float reach = eye.Length() + node.bounds.radius;
  BuildFan(rays, kClearance * reach, fan);
  const float nearPlane = kNearPlane * reach;
  if (fan.built) PlaceCorners(mesh, eye, fan, corners);
  const TMeshVertex* first = mesh.vertices.get();
  for (int p = 0; p < mesh.polygonCount; ++p) {
    TPolygon& polygon = mesh.polygons[p];
    if (polygon.cornerCount < 3 || !polygon.corners) continue;
    std::uint64_t beyondEach = 0;
    if (fan.built && polygon.corners[0] && !EyeNearPlane(polygon, eye, nearPlane)) {
      std::uint8_t beyondAll = 0xFF;
      bool own = true;
      for (int c = 0; c < polygon.cornerCount && own; ++c) {
        const TMeshVertex* corner = polygon.corners[c];
        own = corner && corner >= first && corner < first + mesh.vertexCount;
        if (own) beyondAll &= corners.beyondAll[std::size_t(corner - first)];
      }
      if (own && beyondAll != 0) continue;
      beyondEach = own ? ~std::uint64_t(0) : 0;
      for (int c = 0; c < polygon.cornerCount && own; ++c)
        beyondEach &= BeyondEach(rays, fan, corners, std::size_t(polygon.corners[c] - first));
    }
    for (std::size_t r = 0; r < rays.size(); ++r) {
      TLocalRay& local = rays[r];
      if (!local.inBounds || (beyondEach >> (4 * r) & kRayBits) != 0) continue;
      if (!local.ray.HitPolygon(polygon, false)) continue;
      const float distance = local.ray.HitDistance();
      if (distance < local.best) {
        local.best = distance;
        nearest[r] = &node;
      }
    }
  }
}

void PickGroup(const TScene& scene, const TVector3& eye, std::span<const TVector3> directions,
               std::span<TMeshNode*> nearest) {
  std::vector<TLocalRay> rays(directions.size());
  TFan fan;
  TCorners corners;
  std::fill(nearest.begin(), nearest.end(), nullptr);
  ForEachDrawnMesh(scene, [&](TMeshNode& meshNode, const TMatrix4& toNode) {
    const TSphere bound = NodeBound(meshNode);
    bool any = false;
    for (std::size_t r = 0; r < rays.size(); ++r) {
      TPickRay world;
      world.origin = eye;
      world.direction = directions[r];
      TLocalRay& local = rays[r];
      local.ray = world.InSpace(toNode);
      local.inBounds = local.ray.HitSphere(bound);
      any = any || local.inBounds;
    }
    if (any) PickNode(meshNode, rays, nearest, fan, corners);
  });
}

}  // namespace

void PickFromEye(const TScene& scene, const TVector3& eye, std::span<const TVector3> directions,
                 std::span<TMeshNode*> nearest) {
  for (std::size_t at = 0; at < directions.size(); at += kRaysPerWord) {
    const std::size_t count = std::min(kRaysPerWord, directions.size() - at);
    PickGroup(scene, eye, directions.subspan(at, count), nearest.subspan(at, count));
  }
}
