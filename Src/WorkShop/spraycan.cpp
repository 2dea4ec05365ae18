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
#include "Src/paintmargin.h"
#include "Src/resourcer.h"
#include "Src/screens.h"
#include "Src/texelpaint.h"
#include "Src/videosys.h"
#include "Src/vsound.h"
#include "engine/camera.h"
#include "engine/devicesampling.h"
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

// Where the device draws a point the projector puts on the screen: it
// spreads the viewport's width and height less an inset.
TVector2 OnDevice(const TVector3& screen, const TViewport& area) {
  const float w = static_cast<float>(area.width), h = static_cast<float>(area.height);
  const float cx = static_cast<float>(area.x) + w / 2.0f, cy = static_cast<float>(area.y) + h / 2.0f;
  return {cx + (screen.x - cx) * (w - kDeviceViewportInset) / w,
          cy + (screen.y - cy) * (h - kDeviceViewportInset) / h};
}

// The mesh of the model's whose polygons hold the polygon.
const TMesh* MeshHolding(const TAutoData& model, const TPolygon& polygon) {
  for (const TMeshNode* node : model.mainMeshes) {
    const TMesh* mesh = node ? node->mesh.get() : nullptr;
    if (mesh && &polygon >= mesh->polygons.get() && &polygon < mesh->polygons.get() + mesh->polygonCount)
      return mesh;
  }
  return nullptr;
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

void TSprayCan::ProjectCorners(TScreenProjector& projector, const TPolygon& polygon, const TMeshNode& node,
                               TVector2 (&points)[3], float (&distances)[3]) const {
  const TCamera* camera = WorkShop->carView.camera;
  const TVector3& forward = camera->localRotation[2];
  for (int i = 0; i < 3; ++i) {
    const TVector3 world = polygon.corners[i]->position * node.worldMatrix;
    TVector3 screen(0.0f, 0.0f, 0.0f);
    projector.Project(screen, world);
    points[i] = OnDevice(screen, area);
    distances[i] = Dot(world - camera->position, forward);
  }
}

void TSprayCan::BuildPaintGrid() {
  TAuto* car = CurrentCar();
  if (!car || !car->model) return;
  TCamera* camera = WorkShop->carView.camera;
  TScreenProjector projector;
  projector.Setup(camera, &area);
  grid.Begin(camera->GetFocal(), static_cast<float>(area.x), static_cast<float>(area.x + area.width));
  // Every triangle the view draws: what is not paint hides the paint behind
  // it.
  for (TMeshNode* node : car->model->mainMeshes) {
    if (!node || !node->IsVisible() || !node->mesh) continue;
    TMesh& mesh = *node->mesh;
    for (int p = 0; p < mesh.polygonCount; ++p) {
      TPolygon& polygon = mesh.polygons[p];
      if (polygon.cornerCount < 3) continue;
      TVector2 points[3];
      float distances[3];
      ProjectCorners(projector, polygon, *node, points, distances);
      // The device leaves out triangles turned away, unless their material
      // shows both sides.
      const bool twoSided = polygon.material && (polygon.material->flags & kMaterialTwoSided) != 0;
      if (!twoSided && !(TPaintGrid::DoubleArea(points) > 0.0f)) continue;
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
  // The device shows at pixel (x, y) the nearest triangle covering the
  // pixel's centre; only paint takes paint.
  TPaintHit nearest;
  if (!grid.ShownAt(x, y, nearest)) return;
  if (nearest.triangle->polygon->material != car->paintMaterial || nearest.triangle->SeenFromBehind()) return;
  // What it reads there may lie a little outside the face's own texels, in
  // the paint map's margin, which is the surface's own. Farther, it is the
  // neighbouring surface's when that goes on there, and otherwise may be
  // another place's, which the stroke must leave alone.
  const TVector2 uv = grid.ShownCoordinate(*nearest.triangle, x, y);
  if (TPaintGrid::TexelsOutside(*nearest.triangle, uv, texture->Width()) >=
          static_cast<float>(kPaintMargin) &&
      !grid.Continues(*nearest.triangle, uv, DeviceReadX(x), DeviceReadY(y), texture->Width()))
    return;
  const TTexelRange across = ShownTexels(WrapCoordinate(uv.x), texture->Width());
  const TTexelRange down = ShownTexels(WrapCoordinate(uv.y), texture->Height());
  const TPaintMargin& margin = car->PaintMargin();
  for (int ty = down.first - size; ty <= down.last + size; ++ty) {
    for (int tx = across.first - size; tx <= across.last + size; ++tx) margin.Paint(texture, paint, tx, ty);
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
  // The part whose paint the device shows under the pointer, found as the
  // strokes find their texels. What is not paint (a jamb, the far side's
  // inside seen through the glass) and paint seen from behind (the inside
  // of a panel) belong to parts the view does not show there, and hide
  // whatever lies beyond them.
  UpdatePaintGrid();
  TAuto* car = CurrentCar();
  TPaintHit shown;
  if (!grid.ShownAt(static_cast<float>(point.x), static_cast<float>(point.y), shown) ||
      shown.triangle->polygon->material != car->paintMaterial || shown.triangle->SeenFromBehind())
    return;
  const TMesh* mesh = MeshHolding(*car->model, *shown.triangle->polygon);
  if (!mesh) return;
  PaintMesh(*mesh);
  UploadPaint();
}

void TSprayCan::PaintMesh(const TMesh& mesh) {
  TAuto* car = CurrentCar();
  TTexture* texture = car ? car->GetPaintTexture() : nullptr;
  if (!texture) return;
  // The part's own paint and nothing more: its texels lie among those of
  // other places of the car.
  const TPaintMargin& margin = car->PaintMargin();
  for (int p = 0; p < mesh.polygonCount; ++p) {
    const TPolygon& polygon = mesh.polygons[p];
    if (IsRepaintableMaterial(polygon.material)) margin.PaintPolygon(texture, polygon, colour);
  }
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

bool TSprayCan::beadDown = false;

void TSprayCan::OnFrame(TPoint) {
  const TMousePointer& pointer = EventDispatcher.pointer;
  if ((pointer.Buttons() & 1) == 0) heldAfterDecal = false;
  // From where it looked last, when that was in this frame or the last one;
  // otherwise the pointer came over the view in this frame.
  const bool recent = shakeTracked && pointer.EventFrames() - shakeFrame <= 1;
  const TPoint from = recent ? shakeFrom : pointer.previousPosition;
  shakeFrom = pointer.position;
  shakeFrame = pointer.EventFrames();
  shakeTracked = true;
  if (currentDecal) return;
  const int moved = pointer.position.y - from.y;
  if (std::abs(moved) < kRattleStep) return;
  if (!beadDown && moved > 0) {
    beadDown = true;
    if (beadDownSound) beadDownSound->Play();
  } else if (beadDown && moved < 0) {
    beadDown = false;
    if (beadUpSound) beadUpSound->Play();
  }
}
