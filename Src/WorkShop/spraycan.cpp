#include "Src/WorkShop/spraycan.h"

#include <algorithm>
#include <cmath>

#include "Src/Decals/decal.h"
#include "Src/Decals/decalimage.h"
#include "Src/WorkShop/workshop.h"
#include "Src/auto.h"
#include "Src/eventdispatcher.h"
#include "Src/mechanic.h"
#include "Src/meshutil.h"
#include "Src/resourcer.h"
#include "Src/screens.h"
#include "Src/texelpaint.h"
#include "Src/videosys.h"
#include "Src/vsound.h"
#include "engine/camera.h"
#include "engine/material.h"
#include "engine/mesh.h"
#include "engine/meshnode.h"
#include "engine/paintmark.h"
#include "engine/renderdevice.h"
#include "engine/texture.h"

namespace {

// A brush pixel sprays when its three bytes sum to less than this.
constexpr int kDarkBrushSum = 65;
// A decal pixel is stamped when the mean of its bytes reaches this.
constexpr int kDecalInkMean = 8;
// The pointer has to move this far up or down to rattle the bead.
constexpr int kRattleStep = 17;

bool BeadDown = false;

TAuto* CurrentCar() { return CurrentMechanic ? CurrentMechanic->currentCar : nullptr; }

bool Owns(const TMechanic& mechanic, const TDecal* decal) {
  for (const TDecal* each : mechanic.decals)
    if (each && each == decal) return true;
  return false;
}

// Brings a texture coordinate into [0, 1] the way the grid's painter
// expects: coordinates in [-1, 0) wrap, others are clamped.
float WrapCoordinate(float c) {
  if (c < -1.0f) c = -1.0f;
  if (c < 0.0f) c += 1.0f;
  if (c > 1.0f) c = 1.0f;
  return c;
}

}  // namespace

TSprayCan::TSprayCan() { displayName = "Spray Can"; }

TSprayCan::~TSprayCan() {
  delete spraySound;
  delete beadDownSound;
  delete beadUpSound;
}

void TSprayCan::Load() {
  LoadPointer("Pointers\\paint.tga");
  spraySound = Resourcer.LoadSound("air\\spray.wav", true, false);
  spraySound->SetLooping(true);
  beadDownSound = Resourcer.LoadSound("misc\\bead1.wav", true, false);
  beadUpSound = Resourcer.LoadSound("misc\\bead2.wav", true, false);
  MakeCurrent();
  brush = nullptr;
  brushSize = 0;
  partBrush = false;
  currentDecal = nullptr;
}

void TSprayCan::SetBrush(TKitImage* picture, int size, bool part) {
  DropDecal();
  brush = picture;
  brushSize = size;
  partBrush = part;
}

void TSprayCan::SetColour(const TVector3& newColour) {
  DropDecal();
  colour = newColour;
}

void TSprayCan::TakeDecal(TDecalImage* decal) {
  currentDecal = decal;
  if (!decal) return;
  decal->MakeDragImage();
  if (decal->dragImage) EventDispatcher.pointer.CarryImage(decal->dragImage.get());
}

void TSprayCan::DropDecal() {
  currentDecal = nullptr;
  EventDispatcher.pointer.DropImage();
}

void TSprayCan::UpdatePaintGrid() {
  const TCarView& view = WorkShop->carView;
  // A refit can move the look-at point alone, which moves every triangle on
  // the screen as much as a turn does.
  if (!gridBuilt || view.angles.DistanceTo(gridAngles) > 0.0001f ||
      std::fabs(view.distance - gridDistance) > 0.001f || view.lookAt.DistanceTo(gridLookAt) > 0.0001f) {
    BuildPaintGrid();
  }
  gridAngles = view.angles;
  gridDistance = view.distance;
  gridLookAt = view.lookAt;
}

void TSprayCan::BuildPaintGrid() {
  TAuto* car = CurrentCar();
  if (!car || !car->model) return;
  TCamera* camera = WorkShop->carView.camera;
  TScreenProjector projector;
  projector.Setup(camera, &area);
  const TVector3& forward = camera->localRotation[2];
  grid.Begin();
  for (TMeshNode* node : car->model->mainMeshes) {
    if (!node || !node->IsVisible() || !node->mesh) continue;
    TMesh& mesh = *node->mesh;
    for (int p = 0; p < mesh.polygonCount; ++p) {
      TPolygon& polygon = mesh.polygons[p];
      if (polygon.material != car->paintMaterial || polygon.cornerCount < 3) continue;
      if (RotateByMatrix(polygon.faceNormal, node->localRotation).Dot(forward) > 0.0f) continue;
      TVector2 points[3];
      float distances[3];
      for (int i = 0; i < 3; ++i) {
        const TVector3 world = polygon.corners[i]->position * node->worldMatrix;
        TVector3 screen(0.0f, 0.0f, 0.0f);
        projector.Project(screen, world);
        points[i].Set(screen.x, screen.y);
        distances[i] = Dot(world - camera->position, forward);
      }
      grid.Add(points, distances, &polygon);
    }
  }
  grid.Finish();
  gridBuilt = true;
}

void TSprayCan::PaintAt(float x, float y, int size, const TVector3& paint) {
  TAuto* car = CurrentCar();
  if (!car) return;
  TTexture* texture = car->GetPaintTexture();
  if (!texture) return;
  TPaintHit nearest;
  const float samples[2][2] = {{x, y}, {x + 0.5f, y + 0.5f}};
  for (const auto& sample : samples) {
    // Each sample looks in its own cell; the second chooses among the hits
    // of both.
    const TPtrArray<TPaintTriangle>* cell = grid.CellAt(sample[0], sample[1]);
    if (cell) TPaintGrid::KeepNearest(*cell, sample[0], sample[1], nearest);
    if (!nearest.triangle) return;
    const float* w = nearest.weights;
    const TVector2* uv = nearest.triangle->polygon->uv1;
    const float u = WrapCoordinate(w[0] * uv[0].x + w[1] * uv[1].x + w[2] * uv[2].x);
    const float v = WrapCoordinate(w[0] * uv[0].y + w[1] * uv[1].y + w[2] * uv[2].y);
    const int tx = static_cast<int>(u * static_cast<float>(texture->Width()));
    const int ty = static_cast<int>(v * static_cast<float>(texture->Height()));
    for (int dy = -size; dy <= size; ++dy) {
      for (int dx = -size; dx <= size; ++dx) PaintPixel(texture, paint, tx + dx, ty + dy);
    }
  }
}

void TSprayCan::UploadPaint() {
  TAuto* car = CurrentCar();
  TTexture* texture = car ? car->GetPaintTexture() : nullptr;
  TRenderDevice* device = VideoSystem ? VideoSystem->GetDevice() : nullptr;
  if (texture && device && device->textureManager) device->textureManager->UpdateTexture(texture);
  WorkShop->carView.SetDirty(true);
}

void TSprayCan::PaintPart(TPoint point) {
  TCarView& view = WorkShop->carView;
  TPickRay ray;
  ray.FromScreen(area, view.camera, static_cast<float>(point.x - area.x),
                 static_cast<float>(point.y - area.y));
  TPickResult result;
  if (!result.Pick(&view.scene, ray, false) || !result.GetNode()->mesh) return;
  TTexture* texture = CurrentCar()->GetPaintTexture();
  if (!texture) return;
  TVector2 lo(999.0f, 999.0f);
  TVector2 hi(-999.0f, -999.0f);
  const TMesh& mesh = *result.GetNode()->mesh;
  for (int p = 0; p < mesh.polygonCount; ++p) {
    const TPolygon& polygon = mesh.polygons[p];
    if (!IsRepaintableMaterial(polygon.material) || polygon.cornerCount < 3) continue;
    for (int i = 0; i < 3; ++i) {
      lo.Set(std::min(lo.x, polygon.uv1[i].x), std::min(lo.y, polygon.uv1[i].y));
      hi.Set(std::max(hi.x, polygon.uv1[i].x), std::max(hi.y, polygon.uv1[i].y));
    }
  }
  const float width = static_cast<float>(texture->Width());
  const float height = static_cast<float>(texture->Height());
  const int left = std::max(static_cast<int>(lo.x * width + 0.5f) - kPartBrushMargin, 0);
  const int top = std::max(static_cast<int>(lo.y * height + 0.5f) - kPartBrushMargin, 0);
  const int right = std::min(static_cast<int>(hi.x * width + 0.5f) + kPartBrushMargin, texture->Width());
  const int bottom = std::min(static_cast<int>(hi.y * height + 0.5f) + kPartBrushMargin, texture->Height());
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) PaintPixel(texture, colour, x, y);
  }
  UploadPaint();
}

void TSprayCan::OnLeftHeld(TPoint point) {
  if (!CurrentCar() || !brush || brush->BytesPerPixel() != 3 || heldAfterDecal || currentDecal) return;
  if (spraySound && !spraySound->IsPlaying()) spraySound->Play();
  if (partBrush) {
    PaintPart(point);
    return;
  }
  UpdatePaintGrid();
  const int width = brush->Width();
  const int height = brush->Height();
  for (int by = 0; by < height; ++by) {
    const std::uint8_t* pixel = brush->Row(by);
    for (int bx = 0; bx < width; ++bx, pixel += 3) {
      if (pixel[0] + pixel[1] + pixel[2] >= kDarkBrushSum) continue;
      PaintAt(static_cast<float>(point.x - width / 2 + bx), static_cast<float>(point.y - height / 2 + by),
              brushSize, colour);
    }
  }
  UploadPaint();
}

void TSprayCan::OnLeftDown(TPoint point) {
  if (!currentDecal || !CurrentCar()) return;
  // A decal taken by a mechanic who has since signed out, or used up, has no
  // copy left to stamp.
  if (!Owns(*CurrentMechanic, currentDecal->decal)) {
    DropDecal();
    return;
  }
  UpdatePaintGrid();
  const TKitImage* picture = currentDecal->scaledImage.get();
  if (picture) {
    const int width = picture->Width();
    const int height = picture->Height();
    for (int i = 0; i < height; ++i) {
      const std::uint8_t* pixel = picture->Row(i);
      for (int j = 0; j < width; ++j, pixel += 3) {
        if ((pixel[0] + pixel[1] + pixel[2]) / 3 < kDecalInkMean) continue;
        const TVector3 ink(pixel[2] / 256.0f, pixel[1] / 256.0f, pixel[0] / 256.0f);
        PaintAt(static_cast<float>(point.x - width / 2 + j), static_cast<float>(point.y - height / 2 + i), 0,
                ink);
      }
    }
  }
  if (!CurrentMechanic->UseDecal(currentDecal->decal)) {
    heldAfterDecal = true;
    DropDecal();
  }
  UploadPaint();
}

void TSprayCan::OnLeftUp(TPoint) {
  if (spraySound) spraySound->Stop();
}

void TSprayCan::OnFrame(TPoint) {
  const TMousePointer& pointer = EventDispatcher.pointer;
  if ((pointer.Buttons() & 1) == 0) heldAfterDecal = false;
  if (currentDecal) return;
  const int moved = pointer.position.y - pointer.previousPosition.y;
  if (std::abs(moved) < kRattleStep) return;
  if (!BeadDown && moved > 0) {
    BeadDown = true;
    if (beadDownSound) beadDownSound->Play();
  } else if (BeadDown && moved < 0) {
    BeadDown = false;
    if (beadUpSound) beadUpSound->Play();
  }
}
