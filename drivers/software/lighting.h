#pragma once
// The software device's lighting rules. Lights come in the device's list
// (chained through their device links) with their view matrices in the lit
// object's space, so positions and normals here are object-space.
#include "engine/vector.h"

class TLight;
struct TMaterial;
struct TMeshVertex;
struct TDeviceVertex;

// Lit colour of a mesh vertex, 0..255 per channel: its own colour, plus the
// ambient and every light unless the material has flag 0x800, each channel
// limited to 1.0 before scaling.
TVector3 LightMeshVertex(const TMeshVertex& vertex, const TMaterial& material, const TVector3& ambient,
                         const TLight* lights);
// The same for a device vertex, starting from black (its own colour is not
// used).
TVector3 LightDeviceVertex(const TDeviceVertex& vertex, const TMaterial& material, const TVector3& ambient,
                           const TLight* lights);
// Flat light level 0..7 of a face for a flat-shaded material (shade colour
// 1); 0 for any other material.
int FlatLevel(const TMaterial& material, const TVector3& ambient, const TLight* lights,
              const TVector3& position, const TVector3& faceNormal);
