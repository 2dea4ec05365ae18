/*
 * A single file-scope batch lies behind Begin and Add. Add with a vertex queues it, and Add with
 * null draws the queued vertices through the Draw call that matches the batch type. The viewport
 * helpers pack and copy the four ints, and the size queries read the back buffer, giving 0 when
 * there is none.
 */
#include "engine/renderdevice.h"

#include <cstring>

#include "engine/material.h"
#include "platform/kit/kitimage.h"

namespace {

// One batch for all devices: only one batch is ever open at a time.
struct TBatch {
  TDeviceVertex vertices[TRenderDevice::kBatchSize];
  int count = 0;
  int type = kPrimitiveNone;
};

TBatch batch;

}  // namespace

TSpriteQuad::TSpriteQuad(TTexture* texture) : material(new TMaterial) { material->texture = texture; }

// Copies share the material pointer; reserved is not copied and stays 0.
TSpriteQuad::TSpriteQuad(const TSpriteQuad& other)
    : material(other.material), corner0(other.corner0), corner1(other.corner1), depth(other.depth) {}

void TTextureManager::DeleteAll() {
  // Each pass rereads first, so unlinking before the delete keeps the list whole.
  while (first) {
    TLinkNode* node = first;
    Unlink(node);
    delete node;
  }
}

void TRenderDevice::SetMaterial(TMaterial*) {}

void TRenderDevice::Begin(int type) {
  // Vertices left by a batch that was never flushed are dropped here.
  batch.count = 0;
  batch.type = type;
}

void TRenderDevice::Add(const TDeviceVertex* vertex) {
  const int type = batch.type;
  if (vertex) {
    // Points are drawn one at a time from a copy and never stored. Other types outside the
    // line-list to polygon range, including None after a flush, are ignored.
    if (type == kPrimitivePoints) {
      TDeviceVertex copy = *vertex;
      DrawPoints(&copy, 1);
    } else if (type >= kPrimitiveLineList && type <= kPrimitivePolygon) {
      batch.vertices[batch.count++] = *vertex;
      // A full batch is drawn and closed; what follows waits for a new Begin.
      if (batch.count == kBatchSize) Add(nullptr);
    }
    return;
  }
  TDeviceVertex* v = batch.vertices;
  const int n = batch.count;
  // The type is cleared before drawing, so later vertices are ignored until the next Begin. For
  // example, the 1024th vertex of a line list flushes with n = 1024.
  batch.type = kPrimitiveNone;
  switch (type) {
    case kPrimitiveLineList: DrawLineList(v, n); break;
    case kPrimitiveLineStrip: DrawLineStrip(v, n); break;
    case kPrimitiveTriangleList: DrawTriangleList(v, n); break;
    case kPrimitiveTriangleStrip: DrawTriangleStrip(v, n); break;
    case kPrimitiveTriangleFan: DrawTriangleFan(v, n); break;
    case kPrimitivePolygon: DrawPolygon(v, n); break;
    default: break;
  }
}

int TRenderDevice::GetBatchSize() { return kBatchSize; }

int TRenderDevice::SetViewport(int x, int y, int width, int height) {
  const int packed[4] = {x, y, width, height};
  return SetViewport(packed);
}

void TRenderDevice::GetViewport(int out[4]) const { std::memcpy(out, viewport, sizeof viewport); }

int TRenderDevice::GetWidth() const { return backBuffer ? backBuffer->Width() : 0; }

int TRenderDevice::GetHeight() const { return backBuffer ? backBuffer->Height() : 0; }
