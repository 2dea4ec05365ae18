/*
 * Vertex colours and flat face levels are built from a starting colour, the device's ambient and
 * the light chain linked by deviceLink, with each light adding to the colour through Illuminate.
 */
#include "drivers/software/lighting.h"

#include <algorithm>

#include "drivers/software/rasterstate.h"
#include "engine/light.h"
#include "engine/material.h"
#include "engine/mesh.h"
#include "engine/renderdevice.h"

namespace {

TVector3 Lit(TVector3 colour, const TMaterial& material, const TVector3& ambient, const TLight* lights,
             const TVector3& position, const TVector3& normal) {
  // A self-lit material keeps its starting colour, with no ambient or lights added.
  if (!(material.flags & kMaterialSelfLit)) {
    colour += ambient;
    for (const TLight* light = lights; light; light = light->deviceLink)
      light->Illuminate(position, normal, colour);
  }
  // Each channel is capped at 1 and scaled to 0..255, so 1.3 becomes 255; sums below zero are not
  // raised.
  return {std::min(colour.x, 1.0f) * 255.0f, std::min(colour.y, 1.0f) * 255.0f,
          std::min(colour.z, 1.0f) * 255.0f};
}

}  // namespace

TVector3 LightMeshVertex(const TMeshVertex& vertex, const TMaterial& material, const TVector3& ambient,
                         const TLight* lights) {
  return Lit(vertex.colour, material, ambient, lights, vertex.position, vertex.normal);
}

TVector3 LightDeviceVertex(const TDeviceVertex& vertex, const TMaterial& material, const TVector3& ambient,
                           const TLight* lights) {
  return Lit({0.0f, 0.0f, 0.0f}, material, ambient, lights, {vertex.x, vertex.y, vertex.z},
             {vertex.nx, vertex.ny, vertex.nz});
}

int FlatLevel(const TMaterial& material, const TVector3& ambient, const TLight* lights,
              const TVector3& position, const TVector3& faceNormal) {
  // Only materials with shade colour 1 have a flat level; every other material gets level 0.
  if (material.shadeColor != 1) return 0;
  TVector3 c = ambient + material.color2;
  for (const TLight* light = lights; light; light = light->deviceLink)
    light->Illuminate(position, faceNormal, c);
  float a = (c.x + c.y + c.z) / 3.0f;
  // The cap keeps the level at 7 or below: an average of 1.5 becomes 0.99 × 8 = 7.92, which
  // truncates to 7, while an average of 0.5 gives 4.
  if (a > 0.99f) a = 0.99f;
  // A dark (or negative, or not-a-number) sum is level 0.
  if (!(a > 0.0f)) return 0;
  return static_cast<int>(a * 8.0f);
}
