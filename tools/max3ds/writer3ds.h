#pragma once
// Writes ".3ds" scene files for the game: meshes, materials with texture
// maps, cameras with targets, omni and spot lights, fog and the keyframer's
// nodes with their tracks.
//
// Every point, direction and rotation is given in the engine's axes, as the
// engine's reader will hold it after loading; the writer turns it into the
// file's axes (the reader stores a file point (x, y, z) as (-x, z, -y)).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/matrix.h"
#include "engine/quaternion.h"
#include "engine/vector.h"

namespace max3ds {

// Spline parameters of a key; each one that is not 0 is written.
struct TKeyParameters {
  float tension = 0.0f;
  float continuity = 0.0f;
  float bias = 0.0f;
  float easeTo = 0.0f;
  float easeFrom = 0.0f;
};

template <typename V>
struct TKeyOf {
  int frame = 0;
  V value{};
  TKeyParameters parameters;
};

using TPositionKeyDesc = TKeyOf<TVector3>;
// Absolute rotations; the file keeps each as a turn from the key before.
using TRotationKeyDesc = TKeyOf<TQuaternion>;
// Scale factors along the engine's x, y and z.
using TScaleKeyDesc = TKeyOf<TVector3>;
// Field of view in degrees, or roll in radians (the engine's sense).
using TScalarKeyDesc = TKeyOf<float>;

struct TMaterialDesc {
  std::string name;
  uint8_t diffuse[3] = {128, 128, 128};
  int shading = 2;       // 1 flat, 2 Gouraud, 3 Phong
  int transparency = 0;  // percent
  bool twoSided = false;
  bool additive = false;
  // File names inside the texture folder; empty: no map.
  std::string textureMap;
  std::string secondMap;
  std::string opacityMap;
};

// A face as the file holds it; the engine's polygon runs c, b, a.
struct TFaceDesc {
  uint16_t a = 0, b = 0, c = 0;
  // Bits 0-2 edge visibility; 0x8 and 0x800 ask for seam repair in u and v.
  uint16_t flags = 7;
};

struct TMaterialFacesDesc {
  std::string material;
  std::vector<uint16_t> faces;
};

struct TMeshDesc {
  std::string name;
  // In the object's own space; the file holds them moved by axes.
  std::vector<TVector3> vertices;
  // One (u, v) per vertex, as the engine's polygons get them; empty: none.
  std::vector<TVector2> mapping;
  std::vector<TFaceDesc> faces;
  // One smoothing group mask per face; empty: none written.
  std::vector<uint32_t> smoothing;
  std::vector<TMaterialFacesDesc> materials;
  // The object's axes (an orthonormal 3x3 part) and origin.
  TMatrix4 axes = IdentityMatrix();
};

struct TCameraDesc {
  std::string name;
  TVector3 position{0.0f, 0.0f, 0.0f};
  TVector3 target{0.0f, 0.0f, 1.0f};
  float bank = 0.0f;
  // Stored where 3D Studio keeps its lens; the engine reads it as the field
  // of view in degrees.
  float fov = 45.0f;
  std::optional<float> nearRange;
  std::optional<float> farRange;  // written only with nearRange, as one chunk
};

struct TLightDesc {
  std::string name;
  TVector3 position{0.0f, 0.0f, 0.0f};
  std::optional<TVector3> colour;
  std::optional<float> innerRange;
  std::optional<float> outerRange;
  std::optional<float> multiplier;
  bool spot = false;
  TVector3 target{0.0f, 0.0f, 0.0f};  // spot lights only
  float hotspot = 30.0f;              // degrees
  float falloff = 45.0f;              // degrees
};

struct TFogDesc {
  float nearPlane = 0.0f;
  float nearDensity = 0.0f;
  float farPlane = 1000.0f;
  float farDensity = 100.0f;
  std::optional<TVector3> colour;
  bool enabled = true;
};

enum class TNodeKind {
  Object,      // a mesh, by its name
  Dummy,       // a keyframer node without an object
  Camera,      // by the camera's name
  Target,      // a camera's target, by the camera's name
  Light,       // an omni light, by its name
  Spot,        // a spot light, by its name
  SpotTarget,  // a spot light's target, by the light's name
};

// A keyframer node; its id is its index in the scene's node list.
struct TNodeDesc {
  TNodeKind kind = TNodeKind::Object;
  std::string name;
  int parent = -1;  // index of the parent node; -1: none
  TVector3 pivot{0.0f, 0.0f, 0.0f};
  std::vector<TPositionKeyDesc> position;
  std::vector<TRotationKeyDesc> rotation;
  std::vector<TScaleKeyDesc> scale;
  std::vector<TScalarKeyDesc> fov;
  std::vector<TScalarKeyDesc> roll;
};

struct TSceneDesc {
  std::vector<TMaterialDesc> materials;
  std::vector<TMeshDesc> meshes;
  std::vector<TCameraDesc> cameras;
  std::vector<TLightDesc> lights;
  std::optional<TFogDesc> fog;
  uint32_t startFrame = 0;
  uint32_t endFrame = 100;
  std::vector<TNodeDesc> nodes;
};

// The file's bytes.
std::vector<uint8_t> Write3ds(const TSceneDesc& scene);
// Writes the file whole; false when it cannot be written.
bool Save3ds(const TSceneDesc& scene, const std::string& path);

// A small complete scene: a textured cube "Box" (map textureMap, none when
// empty) with a dummy child "Handle", a camera "Camera01" aimed at its
// target, an omni light "Omni01", a spot light "Spot01" and fog.
TSceneDesc DemoScene(const std::string& textureMap);

}  // namespace max3ds
