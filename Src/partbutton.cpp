/*
 * Draws one list cell's part or part type as a lit, turning mesh and puts its name under it.
 * OnFrame grows the stored rotation and marks the owning list dirty; DrawThumbnail then sets the
 * cell's viewport, places the mesh at a distance taken from its bounding radius, adds one light
 * and sends each polygon as a triangle in the condition's materials.
 */
#include "Src/partbutton.h"

#include <cmath>
#include <memory>

#include "Src/blitfont.h"
#include "Src/condmaterial.h"
#include "Src/frameclock.h"
#include "Src/part.h"
#include "Src/partdata.h"
#include "Src/partlist.h"
#include "Src/videosys.h"
#include "engine/light.h"
#include "engine/material.h"
#include "engine/mesh.h"
#include "engine/meshnode.h"
#include "engine/records.h"
#include "engine/renderdevice.h"

namespace {

// Turn of the picture under the pointer, radians a second.
constexpr float kTurnRate = 4.0f;
const TVector3 kLightPosition(-50.0f, 10.0f, -25.0f);

// Polygons without a material of their own, or beyond the last material of
// a type's multimaterial, are drawn with it.
TMaterial* WhiteMaterial() {
  // Created on first use and kept for the rest of the process.
  static const std::unique_ptr<TMaterial> white =
      std::make_unique<TMaterial>("PartButtonWhite", TVector3(1.0f, 1.0f, 1.0f));
  return white.get();
}

TDeviceVertex CornerVertex(const TPolygon& polygon, int corner, const TVector3& colour, float alpha) {
  const TMeshVertex& v = *polygon.corners[corner];
  TDeviceVertex out{};
  out.x = v.position.x;
  out.y = v.position.y;
  out.z = v.position.z;
  out.nx = v.normal.x;
  out.ny = v.normal.y;
  out.nz = v.normal.z;
  out.r = colour.x;
  out.g = colour.y;
  out.b = colour.z;
  out.a = alpha;
  out.u = polygon.uv1[corner].x;
  out.v = polygon.uv1[corner].y;
  return out;
}

void DrawTriangle(TRenderDevice* device, const TPolygon& polygon, TMaterial* material, float alpha) {
  // Only the first three corners are drawn, so a polygon with more shows one triangle; one with
  // fewer corners or a null corner is skipped.
  if (polygon.cornerCount < 3 || !polygon.corners[0] || !polygon.corners[1] || !polygon.corners[2]) return;
  TDeviceVertex triangle[3];
  // The vertex colour comes from the material, not from the mesh.
  for (int c = 0; c < 3; ++c) triangle[c] = CornerVertex(polygon, c, material->color, alpha);
  device->SetMaterial(material);
  device->DrawPolygon(triangle, 3);
}

}  // namespace

TPartButton::TPartButton(TPartList* aOwner) : owner(aOwner) {
  rect = TRect(0, 0, 1, 1);
  rotation.SetIdentity();
}

TPartButton::~TPartButton() = default;

void TPartButton::OnRefresh() { owner->SetDirty(true); }

void TPartButton::OnFrame(TPoint) {
  // At 60 frames a second each frame adds 4/60, about 0.067 rad.
  rotation = rotation * EulerRotationMatrix(0.0f, kTurnRate * FrameTime, 0.0f);
  owner->SetDirty(true);
}

void TPartButton::DrawThumbnail(TPartData* type, int condition, const TRect& area) {
  TRenderDevice* device = VideoSystem->GetDevice();
  const TMesh& mesh = *type->meshNode->mesh;
  device->SetViewport(area.left, area.top, area.Width(), area.Height());

  // At this distance the bounding sphere fills a view of focal 1 / tan(pi/8).
  const float distance = mesh.bounds.radius / std::tan(3.14159265f / 8.0f);
  // Row 3 is rewritten on each draw, so only the rotation part of the stored matrix carries over
  // between draws.
  rotation[3] = TVector3(0.0f, 0.0f, distance);
  rotation[3].w = 1.0f;
  device->SetWorldMatrix(&rotation);

  TLight light;
  light.SetRange(1000.0f);
  light.SetIntensity(1.0f);
  light.position = kLightPosition;
  light.worldMatrix = TranslationMatrix(kLightPosition);
  device->ClearLights();
  device->AddLight(&light);

  if (condition == kConditionPerfect) {
    const TMultiMaterial* multi = type->multiMaterial.get();
    unsigned int current = 0;
    for (int p = 0; p < mesh.polygonCount; ++p) {
      const TPolygon& polygon = mesh.polygons[p];
      TMaterial* material = nullptr;
      if (multi && current < multi->materials.GetCount()) {
        material = multi->materials[current];
      } else if (!multi) {
        material = polygon.material;
      }
      // Once the switch list moves past the last material, the remaining polygons are drawn white;
      // without a multimaterial only polygons that lack a material are.
      if (!material) material = WhiteMaterial();
      DrawTriangle(device, polygon, material, material->alpha);
      if (multi && current < multi->switchList.size() && p + 1 == multi->switchList[current]) ++current;
    }
  } else {
    // Below perfect, every polygon uses the condition's part material, fully opaque.
    TMaterial* material = &GetConditionMaterial(condition)->partMaterial;
    for (int p = 0; p < mesh.polygonCount; ++p) DrawTriangle(device, mesh.polygons[p], material, 1.0f);
  }
  // The light lives on this stack frame only.
  device->ClearLights();
}

void TPartButton::DrawCaption(TBlitFont* font, const TString& name, const TRect& area) {
  font->DrawText(name, area, kAlignCentre, kAlignBottom, kGlyphFontDefault, kDrawBack);
}
