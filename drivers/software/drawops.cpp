/*
 * Each primitive becomes a linked chain of pool corners carrying clip-space position, outcode,
 * colour and texture coordinates, which is then passed to FinishPolygon. The OR and AND of the
 * corner outcodes pick the path: a nonzero AND drops the polygon, a nonzero OR sends it through
 * clipping, and zero draws it unclipped. FinishPolygon projects the remaining corners, then either
 * rasterises them at once or commits them to the pool and queues them for a translucent material.
 * Lines and sprites take shorter paths of their own.
 */
#include "drivers/software/drawops.h"

#include <algorithm>
#include <cmath>

#include "drivers/software/cliptransform.h"
#include "drivers/software/deferredqueue.h"
#include "drivers/software/lighting.h"
#include "drivers/software/rasterstate.h"
#include "drivers/software/vertexpool.h"
#include "engine/material.h"
#include "engine/mesh.h"
#include "engine/renderdevice.h"

namespace {

// Mesh vertex flag: transformed and lit in the current DrawMesh call.
constexpr uint32_t kVertexCached = 0x1;

// To the nearest sixteenth of a pixel, halves to even.
float ToSixteenth(float v) { return std::nearbyint(v * 16.0f) / 16.0f; }

}  // namespace

void TDrawOperations::FinishPolygon(ScreenVertex* head, TMaterial* material) {
  // Every corner lies outside one shared plane, so no part of the polygon can be visible.
  if (outcodeAnd != 0) return;
  // Clipping may move head to new corners taken from the pool; false means fewer than three
  // corners survived.
  if (outcodeOr != 0 && !transform.ClipPolygon(head, outcodeOr)) return;
  ScreenVertex* corners[kMaxPolygonCorners];
  int n = 0;
  for (ScreenVertex* v = head; v; v = v->next) {
    // Corner lists hold kMaxPolygonCorners; a longer polygon is refused
    // rather than written past their end.
    if (n == kMaxPolygonCorners) return;
    corners[n++] = v;
  }
  // Projection follows clipping because clipping works on clip-space X, Y and W;
  // PremultiplyTexture needs the 1/W that ProjectVertex has just stored.
  for (int i = 0; i < n; ++i) {
    transform.ProjectVertex(*corners[i]);
    if (raster.textured) TClipTransform::PremultiplyTexture(*corners[i]);
  }
  if (raster.translucent) {
    // Committing keeps these corners in the pool until Flush draws them; the queue stores only the
    // first corner's pool index.
    pool.Commit();
    queue.Add(static_cast<int>(head->poolIndex), material, raster.flatLevel);
  } else {
    raster.DrawPolygonSpans(corners, n);
  }
}

void TDrawOperations::DrawMesh(TMesh* mesh) {
  if (!mesh || !raster.ready) return;
  // The cached flags are cleared first so that results from an earlier call, made under other
  // matrices or lights, are not reused.
  for (int i = 0; i < mesh->vertexCount; ++i) mesh->vertices[i].flagWord &= ~kVertexCached;
  for (int p = 0; p < mesh->polygonCount; ++p) {
    TPolygon& polygon = mesh->polygons[p];
    const int count = polygon.cornerCount;
    if (count < 3 || !polygon.corners) continue;
    // A mesh copied from one whose polygons named vertices it did not hold
    // has null corners; such a polygon cannot be drawn.
    if (std::find(polygon.corners, polygon.corners + count, nullptr) != polygon.corners + count) continue;
    // The device's slot sets raster.material, and the polygon is skipped if that is still null
    // afterwards.
    device.SetMaterial(polygon.material);
    if (!raster.material) continue;
    const TMaterial& material = *raster.material;
    const TVector3& p0 = polygon.corners[0]->position;
    // Faces turned away are culled against the first corner in object space unless the material is
    // two-sided.
    if (!raster.twoSided && !transform.FacesCamera(polygon.faceNormal, p0)) continue;
    raster.SetFlatLevel(FlatLevel(material, device.ambient, lightList, p0, polygon.faceNormal));
    outcodeOr = 0;
    // The OR starts with no plane and the AND with every plane, so the first corner decides both.
    outcodeAnd = kOutAll;
    // Reserve returns count linked corners, and the loop steps through them by next in step with
    // the polygon's corners.
    ScreenVertex* head = pool.Reserve(count);
    ScreenVertex* record = head;
    for (int k = 0; k < count; ++k, record = record->next) {
      TMeshVertex& v = *polygon.corners[k];
      // A vertex already reached in this call reuses its stored position and outcode, and keeps
      // the lit colour from the first polygon that reached it.
      if (v.flagWord & kVertexCached) {
        record->X = v.projected.x;
        record->Y = v.projected.y;
        record->W = v.projected.w;
        record->outcode = v.outcode;
      } else {
        transform.TransformVertex(*record, v.position);
        v.outcode = record->outcode;
        v.projected.x = record->X;
        v.projected.y = record->Y;
        v.projected.w = record->W;
        // A vertex shared by polygons of different materials keeps the
        // lighting of the first polygon that reached it.
        v.litColour = LightMeshVertex(v, material, device.ambient, lightList);
        v.flagWord |= kVertexCached;
      }
      outcodeOr |= record->outcode;
      outcodeAnd &= record->outcode;
      // Shade colours 0 and 1 give white corners and 2 gives the vertex's lit colour; any other
      // value leaves the record's colour as it was.
      if (raster.shadeColor == 0 || raster.shadeColor == 1) {
        record->r = record->g = record->b = 255.0f;
      } else if (raster.shadeColor == 2) {
        record->r = v.litColour.x;
        record->g = v.litColour.y;
        record->b = v.litColour.z;
      }
      if (raster.textured) {
        record->u0 = polygon.uv1[k].x;
        record->v0 = polygon.uv1[k].y;
        record->u1 = polygon.uv2[k].x;
        record->v1 = polygon.uv2[k].y;
      }
    }
    FinishPolygon(head, polygon.material);
  }
}

void TDrawOperations::DrawPolygon(TDeviceVertex* vertices, int count) {
  if (!vertices || count < 3 || !raster.ready || !raster.material) return;
  const TMaterial& material = *raster.material;
  const TVector3 p0(vertices[0].x, vertices[0].y, vertices[0].z);
  TVector3 normal(0.0f, 0.0f, 0.0f);
  // A face normal is only needed for culling or the flat level; otherwise it stays zero. Example:
  // corners (0,0,0), (1,0,0), (0,1,0) give (0,0,1).
  if (!raster.twoSided || raster.shadeColor == 1) {
    const TVector3 p1(vertices[1].x, vertices[1].y, vertices[1].z);
    const TVector3 p2(vertices[2].x, vertices[2].y, vertices[2].z);
    normal = Cross(p1 - p0, p2 - p0);
    normal.Normalize();
  }
  if (!raster.twoSided && !transform.FacesCamera(normal, p0)) return;
  raster.SetFlatLevel(FlatLevel(material, device.ambient, lightList, p0, normal));
  outcodeOr = 0;
  outcodeAnd = kOutAll;
  ScreenVertex* head = pool.Reserve(count);
  ScreenVertex* record = head;
  for (int i = 0; i < count; ++i, record = record->next) {
    const TDeviceVertex& v = vertices[i];
    transform.TransformVertex(*record, {v.x, v.y, v.z});
    outcodeOr |= record->outcode;
    outcodeAnd &= record->outcode;
    const TVector3 colour = LightDeviceVertex(v, material, device.ambient, lightList);
    record->r = colour.x;
    record->g = colour.y;
    record->b = colour.z;
    if (raster.textured) {
      record->u0 = v.u;
      record->v0 = v.v;
      record->u1 = v.u2;
      record->v1 = v.v2;
    }
  }
  FinishPolygon(head, device.currentMaterial);
}

void TDrawOperations::DrawTriangleList(TDeviceVertex* vertices, int count) {
  if (!vertices) return;
  // Example: count 7 draws triangles starting at vertices 0 and 3; vertex 6 is left over.
  for (int i = 0; i + 3 <= count; i += 3) device.DrawPolygon(vertices + i, 3);
}

void TDrawOperations::DrawLineList(TDeviceVertex* vertices, int count) {
  if (!vertices || count < 2 || !raster.ready) return;
  ScreenVertex a{};
  ScreenVertex b{};
  for (int i = 0; i + 2 <= count; i += 2) {
    transform.TransformVertex(a, {vertices[i].x, vertices[i].y, vertices[i].z});
    transform.TransformVertex(b, {vertices[i + 1].x, vertices[i + 1].y, vertices[i + 1].z});
    outcodeOr = a.outcode | b.outcode;
    outcodeAnd = a.outcode & b.outcode;
    // Both ends lie outside the same plane, so the line is skipped.
    if (outcodeAnd != 0) continue;
    if (outcodeOr != 0 && !transform.ClipLine(a, b, outcodeOr)) continue;
    transform.ProjectVertex(a);
    transform.ProjectVertex(b);
    raster.DrawLine(a, b, transform.viewport);
  }
}

void TDrawOperations::DrawSprite(TSpriteQuad* sprite) {
  if (!sprite || !raster.ready) return;
  const TDeviceVertex& c0 = sprite->corner0;
  const TDeviceVertex& c1 = sprite->corner1;
  TSpriteRect rect{c0.x, c0.y, c0.z, c1.x, c1.y, c1.z};
  TTexRect tex{c0.u, c0.v, c1.u, c1.v};
  // The sprite is clipped only to the viewport bounds, and the texture rectangle is trimmed in
  // step with it.
  if (!transform.ClipRectangle(rect, tex)) return;
  // q is the corners' W, focal over depth; the 0.001 keeps a depth of 0 from dividing by zero.
  // Example: focal 1 and depth 4 give q ≈ 0.2499 and k ≈ 63.7, the same 255/w scaling that
  // PremultiplyTexture gives projected corners.
  const float q = transform.focal / (sprite->depth + 0.001f);
  const float k = 255.0f * q;
  // The corners go round the rectangle as (x0,y0), (x1,y0), (x1,y1), (x0,y1), and the texture
  // coordinates follow the same order.
  const float xs[4] = {rect.x0, rect.x1, rect.x1, rect.x0};
  const float ys[4] = {rect.y0, rect.y0, rect.y1, rect.y1};
  const float us[4] = {tex.u0, tex.u1, tex.u1, tex.u0};
  const float vs[4] = {tex.v0, tex.v0, tex.v1, tex.v1};
  ScreenVertex* corners[4];
  ScreenVertex* record = pool.Reserve(4);
  for (int i = 0; i < 4; ++i, record = record->next) {
    corners[i] = record;
    // Positions snap to sixteenths of a pixel: 10.03 × 16 = 160.48, which rounds to 160, giving
    // 10.0.
    record->X = ToSixteenth(xs[i]);
    record->Y = ToSixteenth(ys[i]);
    record->Z = 1.0f;
    record->W = q;
    record->r = record->g = record->b = 255.0f;
    record->u0 = us[i] * k;
    record->v0 = vs[i] * k;
    // Sprites use only the first texture coordinate set.
    record->u1 = 0.0f;
    record->v1 = 0.0f;
  }
  if (raster.translucent) {
    pool.Commit();
    queue.Add(static_cast<int>(corners[0]->poolIndex), device.currentMaterial, raster.flatLevel);
  } else {
    raster.DrawPolygonSpans(corners, 4);
  }
}
