/*
 * A software clip-and-transform stage for drawing primitives. It keeps world and view matrices and
 * a projection, folds them into one combined matrix, and turns model-space points into homogeneous
 * clip-space vertices; when transform is off, screen-space points pass straight through. Each
 * vertex gets an outcode against six clip planes, or against the four viewport edges when
 * transform is off. Polygons (linked ScreenVertex chains that take new corners from the pool),
 * lines and sprite rectangles are clipped, and vertices are then projected into the viewport.
 * SetViewport must come before SetPerspective, which reads the viewport's width and height for its
 * aspect ratio.
 */
#include "drivers/software/cliptransform.h"

#include <cmath>

#include "drivers/software/vertexpool.h"
#include "engine/devicesampling.h"

namespace {

// The plane through point with the direction's normal (normalised; a zero
// direction stays zero) and d := normal . point.
void SetPlane(TPlane& plane, const TVector3& direction, const TVector3& point) {
  TVector3 n = direction;
  n.Normalize();
  plane.normal = n;
  plane.distance = n.Dot(point);
}

// a.X + b.Y + c.W: Z never enters.
float Distance(const TPlane& plane, const ScreenVertex& v) {
  return plane.normal.x * v.X + plane.normal.y * v.Y + plane.normal.z * v.W;
}

// The twelve floats X to v1 of a + (b - a) t.
void Interpolate(ScreenVertex& out, const ScreenVertex& a, const ScreenVertex& b, float t) {
  // The next link and the outcode are not written; ClipAgainst links each result itself.
  out.X = a.X + (b.X - a.X) * t;
  out.Y = a.Y + (b.Y - a.Y) * t;
  out.Z = a.Z + (b.Z - a.Z) * t;
  out.W = a.W + (b.W - a.W) * t;
  out.r = a.r + (b.r - a.r) * t;
  out.g = a.g + (b.g - a.g) * t;
  out.b = a.b + (b.b - a.b) * t;
  out.reserved = a.reserved + (b.reserved - a.reserved) * t;
  out.u0 = a.u0 + (b.u0 - a.u0) * t;
  out.v0 = a.v0 + (b.v0 - a.v0) * t;
  out.u1 = a.u1 + (b.u1 - a.u1) * t;
  out.v1 = a.v1 + (b.v1 - a.v1) * t;
}

// The inverse of m's 3x3 part with a zero translation.
TMatrix4 RotationInverse(const TMatrix4& m) {
  TMatrix4 r = Inverse3x3(m);
  for (int i = 0; i < 3; ++i) r[i].w = 0.0f;
  r[3].Set(0.0f, 0.0f, 0.0f);
  r[3].w = 1.0f;
  return r;
}

// Clips one axis of a sprite rectangle: start..end against low..high, the
// texture coordinates following.
bool ClipAxis(float& start, float& end, float& texStart, float& texEnd, float low, float high) {
  // Example: start -10, end 30, texture 0 to 1, low 0. The start moves a quarter of the way, so
  // texStart becomes 0.25. With high 20, texEnd then drops by (20 - 30) / 30 x 0.75 = -0.25, to
  // 0.75. That matches the original mapping, where 20 lies three quarters of the way along. Both
  // divisions see end > start whenever they run.
  if (start > high || end < low) return false;
  if (start < low) {
    texStart += (low - start) / (end - start) * (texEnd - texStart);
    start = low;
  }
  if (end > high) {
    texEnd += (high - end) / (end - start) * (texEnd - texStart);
    end = high;
  }
  return true;
}

}  // namespace

TClipTransform::TClipTransform(TScreenVertexPool* aPool) : pool(aPool) {}

// The rect is x, y, width, height. For 0, 0, 640, 480, the centre is 320, 240 and the bounds are 0
// to 640 and 0 to 480. The method always returns 1.
int TClipTransform::SetViewport(const int rect[4]) {
  for (int i = 0; i < 4; ++i) viewport[i] = rect[i];
  const float x = static_cast<float>(rect[0]);
  const float y = static_cast<float>(rect[1]);
  const float w = static_cast<float>(rect[2]);
  const float h = static_cast<float>(rect[3]);
  centreX = (2.0f * x + w) / 2.0f;
  centreY = (2.0f * y + h) / 2.0f;
  scaleX = (w - kDeviceViewportInset) / 2.0f;
  // The negative scale flips y, so clip-space +Y goes up the screen.
  scaleY = -(h - kDeviceViewportInset) / 2.0f;
  left = x;
  top = y;
  right = x + w;
  bottom = y + h;
  // The screen planes follow the bounds at once, so that clipping with the
  // transform off agrees with the outcodes, which compare against them.
  BuildPlanes();
  return 1;
}

// Each matrix setter recomputes everything it affects, so setting both matrices recomputes twice.
void TClipTransform::SetWorldMatrix(const TMatrix4& m) {
  world = m;
  Recompute();
}

void TClipTransform::SetViewMatrix(const TMatrix4& m) {
  view = m;
  Recompute();
}

// Moves world relative to the view's origin, then undoes the view's rotation to give model-to-eye.
// Points are row vectors, with translation in row 3 (see TransformVertex). combined and
// cameraInModel are refreshed with it, and every transform and FacesCamera reads them.
void TClipTransform::Recompute() {
  TMatrix4 moved = world;
  moved[3] = static_cast<const TVector3&>(world[3]) - static_cast<const TVector3&>(view[3]);
  eye = moved * RotationInverse(view);
  combined = eye * projection;
  cameraInModel = RelativeMatrix(view, world);
}

// The projection gives W = z / f. Z / W runs from 0 at z = f to 1 at z = farZ. Example: f 10, farZ
// 1000 gives q 0.99; at z = 1000, Z = (1000 - 10) / (0.99 x 10) = 100 = W.
void TClipTransform::SetPerspective(float f, float a, float n, float farZ) {
  const float q = 1.0f - f / farZ;
  const float aspect = static_cast<float>(viewport[2]) / static_cast<float>(viewport[3]);
  projection[0].Set(1.0f / (aspect * a), 0.0f, 0.0f);
  projection[0].w = 0.0f;
  projection[1].Set(0.0f, 1.0f, 0.0f);
  projection[1].w = 0.0f;
  projection[2].Set(0.0f, 0.0f, 1.0f / (q * f));
  projection[2].w = 1.0f / f;
  projection[3].Set(0.0f, 0.0f, -1.0f / q);
  projection[3].w = 0.0f;
  combined = eye * projection;
  // The near and far limits are kept in W units, since the outcodes and the near and far planes
  // compare W against them.
  nearW = n / f;
  farW = farZ / f;
  BuildPlanes();
  perspective = true;
  focal = f;
  inverseFocal = 1.0f / f;
}

void TClipTransform::SetOrthographic(float l, float t, float r, float b, float n, float f) {
  projection[0].Set(2.0f / (r - l), 0.0f, 0.0f);
  projection[0].w = 0.0f;
  projection[1].Set(0.0f, 2.0f / (t - b), 0.0f);
  projection[1].w = 0.0f;
  projection[2].Set(0.0f, 0.0f, -2.0f / (f - n));
  projection[2].w = 0.0f;
  projection[3].Set(-(l + r) / (r - l), -(t + b) / (t - b), -(n + f) / (f - n));
  projection[3].w = 1.0f;
  combined = eye * projection;
  nearW = n;
  farW = f;
  BuildPlanes();
  perspective = false;
  // With focal 1, the untransformed path's W is the raw z.
  focal = 1.0f;
  inverseFocal = 1.0f;
}

// Clip planes 0 to 3 hold X >= -W, X <= W, Y >= -W and Y <= W, because Distance puts W on the
// third axis. Planes 4 and 5 hold nearW <= W <= farW. The screen planes hold left <= X <= right
// and top <= Y <= bottom; for example, s[1] has normal (-1, 0, 0) and distance -right.
void TClipTransform::BuildPlanes() {
  const TVector3 origin(0.0f, 0.0f, 0.0f);
  TPlane* c = clipPlanes.planes;
  SetPlane(c[0], {1.0f, 0.0f, 1.0f}, origin);
  SetPlane(c[1], {-1.0f, 0.0f, 1.0f}, origin);
  SetPlane(c[2], {0.0f, 1.0f, 1.0f}, origin);
  SetPlane(c[3], {0.0f, -1.0f, 1.0f}, origin);
  SetPlane(c[4], {0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, nearW});
  SetPlane(c[5], {0.0f, 0.0f, -1.0f}, {0.0f, 0.0f, farW});
  TPlane* s = screenPlanes.planes;
  SetPlane(s[0], {1.0f, 0.0f, 0.0f}, {left, 0.0f, 0.0f});
  SetPlane(s[1], {-1.0f, 0.0f, 0.0f}, {right, 0.0f, 0.0f});
  SetPlane(s[2], {0.0f, 1.0f, 0.0f}, {0.0f, top, 0.0f});
  SetPlane(s[3], {0.0f, -1.0f, 0.0f}, {0.0f, bottom, 0.0f});
}

// The point goes through combined and is divided by the fourth component, then mapped into the
// viewport. The out.z value is that component times focal, which in perspective gives back the
// eye-space z.
void TClipTransform::ProjectPoint(TVector3& out, const TVector3& in) const {
  const TMatrix4& m = combined;
  float h[4];
  for (int j = 0; j < 4; ++j) h[j] = in.x * m[0][j] + in.y * m[1][j] + in.z * m[2][j] + m[3][j];
  const float r = 1.0f / h[3];
  out.x = centreX + (scaleX * h[0]) * r;
  out.y = centreY + (scaleY * h[1]) * r;
  out.z = h[3] * focal;
}

uint32_t TClipTransform::Outcode(const ScreenVertex& v) const {
  uint32_t code = 0;
  if (transform) {
    // With transform on, only clip space is tested: X and Y against plus or minus W, and W against
    // the near and far limits. Z is never tested.
    if (v.X < -v.W) code |= kOutXLow;
    if (v.X > v.W) code |= kOutXHigh;
    if (v.Y < -v.W) code |= kOutYLow;
    if (v.Y > v.W) code |= kOutYHigh;
    if (v.W < nearW) code |= kOutNear;
    if (v.W > farW) code |= kOutFar;
  } else {
    // With transform off, else-if is used because one coordinate cannot lie on both sides of the
    // bounds when left <= right and top <= bottom.
    if (v.X < left)
      code |= kOutXLow;
    else if (v.X > right)
      code |= kOutXHigh;
    if (v.Y < top)
      code |= kOutYLow;
    else if (v.Y > bottom)
      code |= kOutYHigh;
  }
  return code;
}

void TClipTransform::TransformVertex(ScreenVertex& out, const TVector3& p) const {
  if (transform) {
    const TMatrix4& m = combined;
    out.X = p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0] + m[3][0];
    out.Y = p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1] + m[3][1];
    out.W = p.x * m[0][3] + p.y * m[1][3] + p.z * m[2][3] + m[3][3];
  } else {
    out.X = p.x;
    out.Y = p.y;
    // The vertex stays in screen space; only its depth is scaled into W units.
    out.W = p.z * inverseFocal;
  }
  out.outcode = Outcode(out);
}

void TClipTransform::ProjectVertex(ScreenVertex& v) const {
  // The clip-space W is replaced by 1 / W, so clipping has to happen first, while W is still the
  // clip-space value. W must not be zero.
  const float r = 1.0f / v.W;
  if (transform) {
    v.X = centreX + (scaleX * v.X) * r;
    v.Y = centreY + (scaleY * v.Y) * r;
  }
  v.W = r;
}

void TClipTransform::PremultiplyTexture(ScreenVertex& v) {
  // Scales the texture coordinates by whatever W holds. After ProjectVertex, that is 1 / W times
  // kDeviceCoordinateScale.
  const float k = v.W * kDeviceCoordinateScale;
  v.u0 *= k;
  v.v0 *= k;
  v.u1 *= k;
  v.v1 *= k;
}

bool TClipTransform::FacesCamera(const TVector3& n, const TVector3& p) const {
  // In perspective, a face with normal n through point p faces the camera when CameraPosition lies
  // farther along n than p does.
  if (!perspective) return n.z > 0.0f;
  return p.Dot(n) < CameraPosition().Dot(n);
}

// Sutherland–Hodgman clipping on the linked chain. Inside corners are relinked in place, and a
// pooled cut vertex goes where the edge to the next corner crosses the plane. The head must not be
// null. When every corner is outside, the count is 0 and head becomes nullptr.
int TClipTransform::ClipAgainst(ScreenVertex*& head, const TPlane& plane) {
  // The copy of the first corner closes the loop as the last corner's
  // successor; the output chain hangs off a dummy head.
  const ScreenVertex firstCopy = *head;
  ScreenVertex dummy;
  dummy.next = nullptr;
  ScreenVertex* tail = &dummy;
  int count = 0;
  const float d = plane.distance;
  ScreenVertex* c = head;
  float distC = Distance(plane, *c);
  while (c) {
    ScreenVertex* following = c->next;
    const ScreenVertex& s = following ? *following : firstCopy;
    const float distS = Distance(plane, s);
    // Corners lying exactly on the plane count as inside and are kept.
    const bool cInside = distC >= d;
    if (cInside) {
      tail->next = c;
      tail = c;
      ++count;
    }
    if (cInside != (distS >= d)) {
      ScreenVertex* cut = pool->AppendOne();
      // Example: distC -1, distS 3 and d 0 give t = 0.25, a quarter of the way from c to s.
      Interpolate(*cut, *c, s, (d - distC) / (distS - distC));
      tail->next = cut;
      tail = cut;
      ++count;
    }
    c = following;
    distC = distS;
  }
  tail->next = nullptr;
  head = dummy.next;
  return count;
}

bool TClipTransform::ClipPolygon(ScreenVertex*& head, uint32_t outcodeOr) {
  const TPlaneSet& planes = ActivePlanes();
  for (int i = 0; i < kPlaneCount; ++i) {
    // Bit i of the outcode stands for plane i, so only the planes that some corner lies outside
    // are tested. Clipping stops once fewer than three corners remain.
    if (!(outcodeOr & (1u << i))) continue;
    if (ClipAgainst(head, planes.planes[i]) < 3) return false;
  }
  return true;
}

bool TClipTransform::ClipLine(ScreenVertex& a, ScreenVertex& b, uint32_t outcodeOr) const {
  const TPlaneSet& planes = ActivePlanes();
  for (int i = 0; i < kPlaneCount; ++i) {
    if (!(outcodeOr & (1u << i))) continue;
    const TPlane& plane = planes.planes[i];
    const float da = Distance(plane, a);
    const float db = Distance(plane, b);
    const bool aInside = da >= plane.distance;
    const bool bInside = db >= plane.distance;
    // A segment is rejected only when both ends lie outside the same plane. Otherwise the outside
    // end is moved onto the plane.
    if (!aInside && !bInside) return false;
    if (aInside && bInside) continue;
    const float t = (plane.distance - da) / (db - da);
    ScreenVertex& outside = aInside ? b : a;
    // The copy keeps a's old values while a itself is being rewritten field by field. Z and the
    // texture coordinates are not interpolated here.
    const ScreenVertex from = a;
    outside.X = from.X + (b.X - from.X) * t;
    outside.Y = from.Y + (b.Y - from.Y) * t;
    outside.W = from.W + (b.W - from.W) * t;
    outside.r = from.r + (b.r - from.r) * t;
    outside.g = from.g + (b.g - from.g) * t;
    outside.b = from.b + (b.b - from.b) * t;
    outside.reserved = from.reserved + (b.reserved - from.reserved) * t;
  }
  return true;
}

// The rectangle is clipped in x, then in y. It is rejected when it lies wholly outside or when
// nothing of positive width and height is left. Each rectangle is assumed to have x0 <= x1 and y0
// <= y1.
bool TClipTransform::ClipRectangle(TSpriteRect& rect, TTexRect& tex) const {
  if (!ClipAxis(rect.x0, rect.x1, tex.u0, tex.u1, left, right)) return false;
  if (!ClipAxis(rect.y0, rect.y1, tex.v0, tex.v1, top, bottom)) return false;
  return rect.x1 - rect.x0 > 0.0f && rect.y1 - rect.y0 > 0.0f;
}

// The rotation rows are b's inverted rotation times a's rotation. The translation is a's origin
// minus b's origin, rotated by that inverse. Recompute uses it to place the view in the world
// matrix's frame.
TMatrix4 TClipTransform::RelativeMatrix(const TMatrix4& a, const TMatrix4& b) {
  const TMatrix4 inverse = RotationInverse(b);
  TMatrix4 r;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j)
      r[i][j] = inverse[i][0] * a[0][j] + inverse[i][1] * a[1][j] + inverse[i][2] * a[2][j];
    r[i].w = 0.0f;
  }
  const TVector3 offset = static_cast<const TVector3&>(a[3]) - static_cast<const TVector3&>(b[3]);
  r[3] = RotateByMatrix(offset, inverse);
  r[3].w = 1.0f;
  return r;
}
