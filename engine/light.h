#pragma once
// Light nodes. The device lights vertices; the engine supplies the light
// record and the term one light adds to one vertex.
#include "engine/scenenode.h"

enum : int {
  kLightDirectional = 0,
  kLightPoint = 1,
  kLightNone = 2,  // contributes nothing
};

class TLight : public TSceneNode {
 public:
  TLight();

  void SetRange(float r);
  void SetIntensity(float i);
  void SetReserved(float f) { reserved = f; }
  void CopySettings(const TLight& other);

  // Adds this light's term to colour. Position and normal are in the space of
  // the light's view matrix (the lit mesh's own coordinates); the normal has
  // unit length.
  void Illuminate(const TVector3& position, const TVector3& normal, TVector3& colour) const;

  int lightKind = kLightPoint;
  float reserved = 10.0f;
  float range = 100.0f;
  float intensity = 1.0f;
  float intensityPerRange = 0.01f;
  TLight* deviceLink = nullptr;  // the device's list of the frame's lights
  TVector3 colour{1.0f, 1.0f, 1.0f};
};

// Parallel light along row 2 of its view matrix; never culled.
class TDirectionalLight : public TLight {
 public:
  TDirectionalLight();
};

class TPointLight : public TLight {
 public:
  TPointLight() { lightKind = kLightPoint; }
};
