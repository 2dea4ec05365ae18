// The bolts of the sample cars as the air ratchet shows them: a cube of edge
// 2 at each bolt, in the model's space through the part's mesh. Every cube
// must stand clear of its own part and of every other part that can be on
// the car while the part comes off, and some view the car view can orbit to
// must see all of a part's cubes at once, since the ratchet only takes a
// cube whose ray from the camera meets it before anything else.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "Src/autodata.h"
#include "Src/partdata.h"
#include "common/sample_models.h"
#include "engine/matrix.h"
#include "engine/mesh.h"
#include "engine/meshnode.h"
#include "engine/vector.h"
#include "gamedata_fixture.h"
#include "tools/sampledata/cars.h"

namespace {

using sampledata::kCabModel;
using sampledata::kMustangModel;

constexpr float kHalfCube = 1.0f;
// A cube's centre must be this far in front of the first surface behind it.
constexpr float kStandOff = 0.25f;

struct Triangle {
  TVector3 a, b, c;
};

struct Solid {
  std::string name;
  std::vector<Triangle> triangles;
  TVector3 low, high;
};

TVector3 InModel(const TMeshNode& node, const TVector3& p) {
  return RotateByMatrix(p, node.localRotation) + node.position;
}

Solid SolidOf(const TMeshNode& node) {
  Solid solid;
  solid.name = node.name.GetText();
  solid.low.Set(1e9f, 1e9f, 1e9f);
  solid.high.Set(-1e9f, -1e9f, -1e9f);
  const TMesh& mesh = *node.mesh;
  for (int v = 0; v < mesh.vertexCount; ++v) {
    const TVector3 p = InModel(node, mesh.vertices[v].position);
    solid.low.Set(std::min(solid.low.x, p.x), std::min(solid.low.y, p.y), std::min(solid.low.z, p.z));
    solid.high.Set(std::max(solid.high.x, p.x), std::max(solid.high.y, p.y), std::max(solid.high.z, p.z));
  }
  for (int i = 0; i < mesh.polygonCount; ++i) {
    const TPolygon& polygon = mesh.polygons[i];
    for (int k = 2; k < polygon.cornerCount; ++k)
      solid.triangles.push_back({InModel(node, polygon.corners[0]->position),
                                 InModel(node, polygon.corners[k - 1]->position),
                                 InModel(node, polygon.corners[k]->position)});
  }
  return solid;
}

float DotOf(const TVector3& u, const TVector3& v) { return u.x * v.x + u.y * v.y + u.z * v.z; }

// The distance along the ray to the triangle, either side facing, or a
// negative value for a miss.
float HitTriangle(const TVector3& origin, const TVector3& dir, const Triangle& t) {
  const TVector3 e1 = t.b - t.a, e2 = t.c - t.a;
  const TVector3 p = Cross(dir, e2);
  const float det = DotOf(e1, p);
  if (std::abs(det) < 1e-9f) return -1.0f;
  const TVector3 s = origin - t.a;
  const float u = DotOf(s, p) / det;
  if (u < 0.0f || u > 1.0f) return -1.0f;
  const TVector3 q = Cross(s, e1);
  const float v = DotOf(dir, q) / det;
  if (v < 0.0f || u + v > 1.0f) return -1.0f;
  return DotOf(e2, q) / det;
}

// Where the ray enters the cube around the centre, or a negative value
// when it misses it.
float EnterCube(const TVector3& origin, const TVector3& dir, const TVector3& centre) {
  float enter = -1e9f, leave = 1e9f;
  const float o[3] = {origin.x, origin.y, origin.z}, d[3] = {dir.x, dir.y, dir.z},
              c[3] = {centre.x, centre.y, centre.z};
  for (int axis = 0; axis < 3; ++axis) {
    if (std::abs(d[axis]) < 1e-9f) {
      if (std::abs(o[axis] - c[axis]) > kHalfCube) return -1.0f;
      continue;
    }
    const float t0 = (c[axis] - kHalfCube - o[axis]) / d[axis],
                t1 = (c[axis] + kHalfCube - o[axis]) / d[axis];
    enter = std::max(enter, std::min(t0, t1));
    leave = std::min(leave, std::max(t0, t1));
  }
  return enter <= leave ? enter : -1.0f;
}

// The car view's direction of sight for its pitch and yaw.
TVector3 ViewDirection(float pitch, float yaw) {
  return TVector3(std::sin(pitch) * std::cos(yaw), -std::cos(pitch), std::sin(pitch) * std::sin(yaw));
}

// The view the region opens with, then the views the orbit reaches.
std::vector<TVector3> Views() {
  std::vector<TVector3> views{ViewDirection(std::numbers::pi_v<float> / 2, 0.0f)};
  for (float pitch : {0.40f, 0.8f, 1.2f, 1.5707964f, 1.95f, 2.35f, 2.74f})
    for (int k = 0; k < 16; ++k) views.push_back(ViewDirection(pitch, k * std::numbers::pi_v<float> / 8));
  return views;
}

class SampleCarBolts : public SampleGameData, public testing::WithParamInterface<int> {
 protected:
  // The part types that must be off before the type can come off.
  static std::set<int> MustBeOff(const TAutoData& model, const TPartData& type) {
    std::set<int> off;
    std::vector<int> open{type.id};
    while (!open.empty()) {
      const int id = open.back();
      open.pop_back();
      const TPartData* current = nullptr;
      for (TPartData* candidate : model.partTypes)
        if (candidate->id == id) current = candidate;
      if (!current) continue;
      for (int i = 0; i < TPartData::DependencyCount(current->removeDeps); ++i)
        if (off.insert(current->removeDeps[i]).second) open.push_back(current->removeDeps[i]);
    }
    return off;
  }
};

TEST_P(SampleCarBolts, EveryBoltStandsClearAndInSightWhileItsPartComesOff) {
  TAutoData* model = FindAutoData(GetParam(), true);
  ASSERT_NE(model, nullptr);
  static constexpr char kPrefix[4] = {'0', '#', '$', '^'};
  const std::vector<TVector3> views = Views();
  int checked = 0;
  for (TPartData* type : model->partTypes) {
    ASSERT_NE(type->meshNode, nullptr) << type->name.GetText();
    if (type->bolts.GetCount() == 0) continue;
    SCOPED_TRACE(type->name.GetText());
    const Solid own = SolidOf(*type->meshNode);
    // What the region shows while this part comes off: its fixed pieces and
    // every other part of the region that can still be on.
    const std::set<int> off = MustBeOff(*model, *type);
    std::vector<Solid> others;
    for (TPartData* other : model->partTypes) {
      if (other == type || other->region != type->region || !other->meshNode || off.count(other->id))
        continue;
      if (other->mutexBits & type->mutexBits) continue;
      others.push_back(SolidOf(*other->meshNode));
    }
    std::vector<Solid> fixed;
    for (TMeshNode* node : model->mainMeshes) {
      const std::string name = node->name.GetText();
      if (name.size() >= 2 && name[1] == '0' && name[0] == kPrefix[type->region])
        fixed.push_back(SolidOf(*node));
    }

    std::vector<TVector3> cubes;
    for (TVector3* bolt : type->bolts) cubes.push_back(InModel(*type->meshNode, *bolt));
    // Where the camera looks from. Working a part outside the engine bay,
    // the car view focuses on it: it looks at the mean of the part's
    // position and its bolts from as far as its vertices need. The engine
    // bay keeps the view fitted to the whole region.
    TVector3 lookAt;
    float distance = 0.0f;
    const float tanEighth = std::tan(std::numbers::pi_v<float> / 8);
    if (type->region == 1) {
      TVector3 low = own.low, high = own.high;
      for (const std::vector<Solid>* solids : {&others, &fixed})
        for (const Solid& solid : *solids) {
          low.Set(std::min(low.x, solid.low.x), std::min(low.y, solid.low.y), std::min(low.z, solid.low.z));
          high.Set(std::max(high.x, solid.high.x), std::max(high.y, solid.high.y),
                   std::max(high.z, solid.high.z));
        }
      lookAt = (low + high) * 0.5f;
      distance = (high - low).Length() * 0.5f / tanEighth;
    } else {
      lookAt = type->meshNode->position;
      for (const TVector3& cube : cubes) lookAt = lookAt + cube;
      lookAt = lookAt * (1.0f / float(cubes.size() + 1));
      const TMesh& mesh = *type->meshNode->mesh;
      for (int v = 0; v < mesh.vertexCount; ++v)
        distance =
            std::max(distance, (InModel(*type->meshNode, mesh.vertices[v].position) - lookAt).Length());
      distance /= tanEighth;
    }
    // Each cube seen whole from the camera: nothing the region shows is met
    // before the ray enters it, and its own part's surface behind its
    // centre stands off it. Gives what hides it, or nothing.
    const auto hiddenBy = [&](std::size_t index, const TVector3& view) -> std::string {
      const TVector3& cube = cubes[index];
      const TVector3 origin = lookAt - view * distance;
      TVector3 dir = cube - origin;
      const float centre = dir.Length();
      dir.Normalize();
      const float enter = EnterCube(origin, dir, cube);
      if (enter < 0.0f) return "the camera standing in it";
      const auto blocks = [&](const Solid& solid, float before) {
        for (const Triangle& t : solid.triangles) {
          const float hit = HitTriangle(origin, dir, t);
          if (hit >= 0.0f && hit < before) return true;
        }
        return false;
      };
      if (blocks(own, centre + kStandOff)) return own.name + " itself";
      for (const Solid& other : others)
        if (blocks(other, enter)) return other.name;
      for (const Solid& piece : fixed)
        if (blocks(piece, enter)) return piece.name;
      // The other cubes stand in the scene too.
      for (std::size_t k = 0; k < cubes.size(); ++k) {
        const float before = EnterCube(origin, dir, cubes[k]);
        if (k != index && before >= 0.0f && before < enter) return "bolt " + std::to_string(k);
      }
      return {};
    };
    // The view that shows the most of them, and what hides the rest there.
    std::size_t bestSeen = 0;
    std::string bestHidden;
    for (const TVector3& dir : views) {
      std::size_t seen = 0;
      std::string hidden;
      for (std::size_t i = 0; i < cubes.size(); ++i) {
        const std::string by = hiddenBy(i, dir);
        seen += by.empty();
        if (!by.empty()) hidden += " " + std::to_string(i) + ":" + by;
      }
      if (seen > bestSeen || bestHidden.empty()) bestSeen = seen, bestHidden = hidden;
      if (seen == cubes.size()) break;
    }
    EXPECT_EQ(bestSeen, cubes.size()) << "no view of the car view shows all " << cubes.size()
                                      << " bolts; the best view leaves hidden" << bestHidden;
    ++checked;
  }
  EXPECT_GE(checked, 40);
}

INSTANTIATE_TEST_SUITE_P(BothModels, SampleCarBolts, testing::Values(kMustangModel, kCabModel),
                         SampleModelName);

}  // namespace
