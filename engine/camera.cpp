/*
 * Keeps a camera node's six frustum planes and its bounds in step with its projection settings:
 * each setter stores its value, clamped where needed, and calls Rebuild. Perspective side planes
 * pass through the eye, tilted by focal; orthographic ones sit at the left, right, top and bottom
 * values. Render draws the frustum for another camera: white lines from the eye to the far
 * corners, then translucent near and side faces.
 */
#include "engine/camera.h"

#include <cmath>

#include "engine/material.h"
#include "engine/planeset.h"
#include "engine/renderdevice.h"

namespace {

// Shared by every camera's frustum drawing: unlit, translucent, two-sided.
TMaterial& FrustumMaterial() {
  // Built once, on the first call, and shared after that; blend (4, 5) is the same translucent
  // pair the 3DS loader gives transparent materials, here with alpha 0.2.
  static TMaterial material = [] {
    TMaterial m;
    m.SetShadeColor(0);
    m.SetShadeAlpha(1);
    m.SetBlend(4, 5);
    m.flags |= kMaterialTwoSided;
    m.alpha = 0.2f;
    return m;
  }();
  return material;
}

TDeviceVertex Corner(const TVector3& p, const TVector3& colour) {
  TDeviceVertex v{};
  v.x = p.x, v.y = p.y, v.z = p.z;
  v.r = colour.x, v.g = colour.y, v.b = colour.z, v.a = 1.0f;
  return v;
}

// The distance is measured along the normalised normal, so callers may pass normals of any length;
// normal (0, 0, -1) through (0, 0, 1200) gives distance -1200.
void SetPlane(TPlane& plane, TVector3 normal, const TVector3& through) {
  normal.Normalize();
  plane.normal = normal;
  plane.distance = normal.Dot(through);
}

}  // namespace

TCamera::TCamera() : frustum(new TPlaneSet(6)) {
  kind = kNodeCamera;
  flags |= kNodeHidden;
  Rebuild();
}

TCamera::~TCamera() { delete frustum; }

void TCamera::SetPerspective(int on) {
  perspective = on;
  Rebuild();
}

void TCamera::SetNear(float value) {
  // Near is clamped against the current far, so with far 1200 a value of 1500 becomes 1200 and -3
  // becomes 0.
  nearZ = value < 0.0f ? 0.0f : (value > farZ ? farZ : value);
  Rebuild();
}

void TCamera::SetFar(float value) {
  farZ = value < nearZ ? nearZ : value;
  Rebuild();
}

void TCamera::SetFocal(float value) {
  focal = value < 0.0f ? 0.0f : value;
  Rebuild();
}

void TCamera::SetOrthoLeft(float value) {
  left = value;
  Rebuild();
}

void TCamera::SetOrthoRight(float value) {
  right = value;
  Rebuild();
}

void TCamera::SetOrthoTop(float value) {
  top = value;
  Rebuild();
}

void TCamera::SetOrthoBottom(float value) {
  bottom = value;
  Rebuild();
}

void TCamera::Rebuild() {
  TPlane* p = frustum->planes;
  const TVector3 origin(0, 0, 0);
  if (perspective) {
    // a is atan(focal); with the default focal 1.5708, a is about 57.5 degrees, and the side
    // normals (±sin a, 0, cos a) lean that far from the view axis.
    const float a = std::atan2(focal, 1.0f);
    const float s = std::sin(a), c = std::cos(a);
    SetPlane(p[0], {s, 0, c}, origin);
    SetPlane(p[1], {-s, 0, c}, origin);
    SetPlane(p[2], {0, s, c}, origin);
    SetPlane(p[3], {0, -s, c}, origin);
  } else {
    SetPlane(p[0], {1, 0, 0}, {left, 0, 0});
    SetPlane(p[1], {-1, 0, 0}, {right, 0, 0});
    SetPlane(p[2], {0, 1, 0}, {0, top, 0});
    SetPlane(p[3], {0, -1, 0}, {0, bottom, 0});
  }
  SetPlane(p[4], {0, 0, 1}, {0, 0, nearZ});
  SetPlane(p[5], {0, 0, -1}, {0, 0, farZ});

  if (perspective) {
    // e is far / focal, the half extent of the far face; with far 1200 and focal 1.5708, e ≈ 764
    // and the radius is sqrt(1200² + 2·764²) ≈ 1615.
    const float e = farZ / focal;
    bounds.radius = std::sqrt(farZ * farZ + 2.0f * e * e);
    bounds.min.Set(-e, -e, 0.0f);
    bounds.max.Set(e, e, farZ);
  } else {
    // The radius reaches the far distance and the largest of the half widths and half heights,
    // whichever side is wider.
    const float w = std::max(std::fabs(left), std::fabs(right));
    const float h = std::max(std::fabs(top), std::fabs(bottom));
    bounds.radius = std::sqrt(farZ * farZ + h * h + w * w);
    bounds.min.Set(left, bottom, nearZ);
    bounds.max.Set(right, top, farZ);
  }
}

int TCamera::Render(TRenderDevice* device, TCamera* camera) {
  // Returns 0 without drawing when there is no device or when the viewing camera is this one.
  if (!device || camera == this) return 0;
  device->SetWorldMatrix(&worldMatrix);
  int vp[4];
  device->GetViewport(vp);
  // The frustum takes the viewport's width over height as its aspect. For 640×480, far 1200 and
  // focal 1.5708, the far face has hf ≈ 764 and wf ≈ 1019.
  const float aspect = static_cast<float>(vp[2]) / static_cast<float>(vp[3]);
  const float hf = farZ / focal, wf = aspect * hf;
  const float hn = nearZ / focal, wn = aspect * hn;
  const TVector3 farCorners[4] = {{-wf, -hf, farZ}, {wf, -hf, farZ}, {wf, hf, farZ}, {-wf, hf, farZ}};
  const TVector3 nearCorners[4] = {{-wn, -hn, nearZ}, {wn, -hn, nearZ}, {wn, hn, nearZ}, {-wn, hn, nearZ}};

  TMaterial plain;
  // A default material for the white edge lines, before the shared translucent one.
  device->SetMaterial(&plain);
  const TVector3 white(1, 1, 1);
  for (const TVector3& corner : farCorners) {
    TDeviceVertex line[2] = {Corner({0, 0, 0}, white), Corner(corner, white)};
    device->DrawLineList(line, 2);
  }

  device->SetMaterial(&FrustumMaterial());
  const TVector3 grey(0.1f, 0.1f, 0.1f), red(1.0f, 0.1f, 0.1f), green(0.1f, 1.0f, 0.1f);
  TDeviceVertex nearFace[4];
  for (int i = 0; i < 4; ++i) nearFace[i] = Corner(nearCorners[i], grey);
  device->DrawPolygon(nearFace, 4);
  for (int i = 0; i < 4; ++i) {
    // j wraps to 0 after the last corner. Sides 0 and 1 (the -y and +x sides) are red, and sides 2
    // and 3 are green.
    const int j = (i + 1) % 4;
    const TVector3& colour = i < 2 ? red : green;
    TDeviceVertex side[4] = {Corner(nearCorners[i], colour), Corner(nearCorners[j], colour),
                             Corner(farCorners[j], colour), Corner(farCorners[i], colour)};
    device->DrawPolygon(side, 4);
  }
  return 1;
}
