/*
 * Lights cache intensity / range in intensityPerRange, so SetRange and SetIntensity each refresh
 * it. Illuminate adds a directional light's colour scaled by the cosine to row 2 of its view
 * matrix. It adds a point light's colour scaled by the cosine and a linear fall-off that reaches
 * zero at range.
 */
#include "engine/light.h"

#include <cmath>

TLight::TLight() {
  kind = kNodeLight;
  bounds.radius = range;
}

void TLight::SetRange(float r) {
  range = r;
  bounds.radius = r;
  intensityPerRange = intensity / r;
}

void TLight::SetIntensity(float i) {
  intensity = i;
  intensityPerRange = i / range;
}

void TLight::CopySettings(const TLight& other) {
  lightKind = other.lightKind;
  reserved = other.reserved;
  range = other.range;
  intensity = other.intensity;
  intensityPerRange = other.intensityPerRange;
  colour = other.colour;
}

void TLight::Illuminate(const TVector3& position, const TVector3& normal, TVector3& out) const {
  if (lightKind == kLightNone) return;
  if (lightKind == kLightDirectional) {
    const float t = viewMatrix[2].Dot(normal);
    // signbit also rejects -0.0, so faces turned exactly side-on add nothing.
    if (std::signbit(t)) return;
    out += colour * t;
    return;
  }
  const TVector3 d = static_cast<const TVector3&>(viewMatrix[3]) - position;
  const float f = d.Dot(normal);
  if (std::signbit(f)) return;
  // intensity * cos * (1 - distance / range), the inverse distance from the
  // table: f * k is the cosine.
  const float k = FastInvSqrt(d.Dot(d));
  // With distance 50, range 100, intensity 1 and cosine 1, t is 1·(1 − 50/100) = 0.5. Beyond the
  // range t turns negative and nothing is added.
  const float t = (k * intensity - intensityPerRange) * f;
  if (std::signbit(t)) return;
  out += colour * t;
}

TDirectionalLight::TDirectionalLight() {
  lightKind = kLightDirectional;
  bounds.flags &= ~kBoundsFinite;
}
