/*
 * Drives the air ratchet. In the whole-car view (region 0) hovering lights a region and releasing
 * the button opens that region's view. In a region view hovering highlights a part, a click starts
 * taking it off, and StartAttach starts fitting one. A job shows one cube and one arrow per bolt,
 * up to kMaxBolts, and recolours a cube as each bolt is clicked. When boltsLeft reaches zero the
 * part goes to the current mechanic and the view is restored, while Cancel abandons the job. A
 * cube's colour is the only record of its bolt's state.
 */
#include "Src/WorkShop/airratchet.h"

#include <algorithm>

#include "Src/WorkShop/viewselect.h"
#include "Src/WorkShop/workshop.h"
#include "Src/auto.h"
#include "Src/autodata.h"
#include "Src/blitfont.h"
#include "Src/condmaterial.h"
#include "Src/eventdispatcher.h"
#include "Src/mechanic.h"
#include "Src/meshutil.h"
#include "Src/part.h"
#include "Src/partdata.h"
#include "Src/resourcer.h"
#include "Src/screens.h"
#include "Src/vsound.h"
#include "engine/material.h"
#include "engine/mesh.h"
#include "engine/meshnode.h"
#include "engine/primitives.h"
#include "engine/texture.h"
#include "platform/kit/kitformats.h"
#include "platform/kit/kitimage.h"
#include "platform/mouse.h"

namespace {

// The cube's material colour is the bolt's state: kBoltIn while it is in, kBoltOut once it is out,
// and kBoltPointed while the pointer is over a bolt that can still be worked.
const TVector3 kBoltIn(1.0f, 1.0f, 1.0f);
const TVector3 kBoltOut(0.0f, 0.0f, 0.0f);
const TVector3 kBoltPointed(1.0f, 0.75f, 0.0f);
// Colours are compared within this distance rather than for exact equality.
constexpr float kSameColour = 0.001f;
// A hidden bolt's arrow keeps this much of the picture's brightness: dark
// enough not to look like one to click, light enough to show where it is.
constexpr float kHiddenArrowLight = 0.4f;

// Null when no mechanic is signed in or no car is current.
TAuto* CurrentCar() { return CurrentMechanic ? CurrentMechanic->currentCar : nullptr; }

bool RightButtonHeld() { return (EventDispatcher.pointer.Buttons() & plat::MouseRight) != 0; }

// The part under the pointer. Beyond the view's edge the ray still meets a
// car that reaches past it; the pointer is over none of it there.
TPart* PartUnderPointer(const TViewport& area, TCarView& view, TAuto* car) {
  const TPoint p = EventDispatcher.pointer.position;
  // While the right button is held, no part counts as pointed at.
  if (RightButtonHeld() || p.x < area.x || p.y < area.y || p.x >= area.x + area.width ||
      p.y >= area.y + area.height)
    return nullptr;
  return PartUnderCursor(area, &view.scene, view.camera, p, car->parts);
}

// This is the material handed to MakeCube, read from the cube's first polygon; the destructor uses
// it to delete that material along with the cube.
TMaterial* CubeMaterial(TMeshNode* cube) { return cube->mesh->polygons[0].material; }

bool HasColour(TMeshNode* cube, const TVector3& colour) {
  return CubeMaterial(cube)->color.DistanceTo(colour) < kSameColour;
}

void SetColour(TMeshNode* cube, const TVector3& colour) { CubeMaterial(cube)->color = colour; }

void Play(TVSound* sound) {
  if (sound) sound->Play();
}

void Highlight(TPart* part) {
  if (!part->meshNode || !part->meshNode->mesh) return;
  TMesh& mesh = *part->meshNode->mesh;
  // Every polygon is pointed at the condition's highlight material; ApplyMaterials on the car puts
  // the part's own materials back.
  TMaterial* look = &GetConditionMaterial(part->condition)->highlightMaterial;
  for (int p = 0; p < mesh.polygonCount; ++p) mesh.polygons[p].material = look;
}

// Gives -1 when the part has no data.
int RegionOf(const TPart* part) { return part->partData ? part->partData->region : -1; }

// Every installed part of the region.
template <typename Each>
void ForRegion(TAuto* car, int region, Each each) {
  for (TPart* part : car->parts)
    if (part && RegionOf(part) == region) each(part);
}

// The dialog's Cancel button reaches the ratchet through the workshop's instance.
void OnCancelClicked(TButton*) { WorkShop->airRatchet.Cancel(); }

}  // namespace

TImpactWrenchDialog::TImpactWrenchDialog() {
  cancelButton.clickCallback = OnCancelClicked;
  ownButtons.Add(&cancelButton);
  title = "Impact Wrench Tool";
}

void TImpactWrenchDialog::Load() {
  TDialogBox::Load("Overlays\\Dialog\\Frame.tga");
  // The frame's close sound is given back and nulled, so this dialog keeps none.
  Resourcer.Unref(closeSound);
  closeSound = nullptr;
  SetPosition(TPoint(390, 95));
  cancelButton.Load("Overlays\\Dialog\\CancelUP.tga", "Overlays\\Dialog\\CancelDN.tga",
                    "Overlays\\Dialog\\CancelUP.tga");
  PlaceCentreButton(&cancelButton);
}

TAirRatchet::TAirRatchet() { displayName = "Air Ratchet"; }

TAirRatchet::~TAirRatchet() {
  for (TMeshNode* cube : boltCubes) {
    TMaterial* material = CubeMaterial(cube);
    delete cube;
    delete material;
  }
  if (arrows) {
    delete arrowMaterial;
    delete arrows;
  }
  delete hiddenArrowMaterial;
  delete fastenSound;
  delete undoSound;
  delete attachSound;
  delete removeSound;
  delete missSound;
}

void TAirRatchet::Load() {
  TCarView& view = WorkShop->carView;
  dialog.SetButtons({&WorkShopHost, &view});
  LoadPointer("Pointers\\Wrench.tga");
  dialog.Load();

  TKitImage* picture = Resourcer.LoadBitmap("Overlays\\BoltArrow.tga", true);
  arrowTexture = std::make_unique<TTexture>(*picture, "Bolt Arrow", plat::kPixelGrey9, kTextureFromList);
  Resourcer.Unref(picture);
  textures.Add(arrowTexture.get());
  // The dimmed texture copies the arrow texture and scales every pixel byte by kHiddenArrowLight;
  // for example, 200 becomes 80.
  hiddenArrowTexture =
      std::make_unique<TTexture>(*arrowTexture, "Bolt Arrow Hidden", plat::kPixelGrey9, kTextureFromList);
  std::uint8_t* grey = hiddenArrowTexture->Pixels();
  for (std::size_t i = 0; i < hiddenArrowTexture->PixelBytes(); ++i)
    grey[i] = std::uint8_t(float(grey[i]) * kHiddenArrowLight);
  textures.Add(hiddenArrowTexture.get());

  TFlare arrow(arrowTexture.get());
  arrow.material->SetShadeColor(1);
  arrow.material->SetShadeAlpha(1);
  arrow.material->SetBlend(1, 1);
  arrowMaterial = arrow.material;
  hiddenArrowMaterial = new TMaterial(*arrowMaterial);
  hiddenArrowMaterial->texture = hiddenArrowTexture.get();
  arrows = new TFlareSet(kMaxBolts, arrow);
  arrows->Attach(&view.scene);
  arrows->SetDepthBias(100.0f);
  for (int i = 0; i < kMaxBolts; ++i) arrows->flares[i].axisU = arrows->flares[i].axisU * -1.0f;
  // No arrow is drawn until ShowBolts sets the count.
  arrows->count = 0;

  // One cube is made per possible bolt, hidden until a job shows it. Its bounding radius grows by
  // half, so a radius of 2 becomes 3.
  for (int i = 0; i < kMaxBolts; ++i) {
    auto* material = new TMaterial;
    TMeshNode* cube = MakeCube(material, 2.0f);
    boltCubes.Add(cube);
    material->SetShadeColor(1);
    cube->Attach(&view.scene);
    cube->Hide();
    cube->bounds.radius *= 1.5f;
  }

  fastenSound = Resourcer.LoadSound("ratchet\\ratchet23.wav", true, false);
  undoSound = Resourcer.LoadSound("ratchet\\ratchet24.wav", true, false);
  attachSound = Resourcer.LoadSound("button\\button2.wav", true, false);
  removeSound = Resourcer.LoadSound("misc\\magnet3.wav", true, false);
  missSound = Resourcer.LoadSound("air\\air7.wav", true, false);
  MakeCurrent();
}

void TAirRatchet::OnFrame(TPoint point) {
  if (!CurrentCar()) return;
  // Region 0 is the whole-car view, where the pointer chooses a region rather than a part.
  if (WorkShop->currentRegion == 0) {
    HoverRegion();
    return;
  }
  TCarView& view = WorkShop->carView;
  view.SetDirty(true);
  if (mode == kIdle) {
    currentPart = PartUnderPointer(area, view, CurrentCar());
    // When the pointer leaves a part, that part gets its car materials back and the repair panel's
    // highlights are cleared. The name label is restored only when no part is hovered, because
    // moving to another part replaces its text just below.
    if (previousPart && previousPart != currentPart) {
      previousPart->ApplyMaterials(*CurrentCar());
      WorkShop->repairPanel.ClearHighlights();
      if (!currentPart) nameLabel.Restore(false);
    }
    if (currentPart && currentPart != previousPart) {
      Highlight(currentPart);
      nameLabel.SetText(StandardFont, currentPart->partData->name, 0, 0, false);
      WorkShop->repairPanel.HighlightPartType(currentPart->partData->id);
    }
    previousPart = currentPart;
    return;
  }
  // During a job, the cube last marked as pointed goes back to the colour of an unworked bolt.
  // Then the cube under the pointer is marked only if it is still unworked, which means in for
  // removal and out for attaching.
  const TVector3& lit = mode == kRemoving ? kBoltIn : kBoltOut;
  for (TMeshNode* cube : boltCubes)
    if (HasColour(cube, kBoltPointed)) SetColour(cube, lit);
  if (TMeshNode* cube = PickBolt(point); cube && HasColour(cube, lit)) SetColour(cube, kBoltPointed);
  view.SetDirty(true);
}

void TAirRatchet::HoverRegion() {
  TAuto* car = CurrentCar();
  TCarView& view = WorkShop->carView;
  currentPart = PartUnderPointer(area, view, car);
  // On entering a region from nothing or from another region, the whole region is highlighted. A
  // region that is not allowed returns before previousPart is updated, so the same check runs
  // again next frame.
  if (currentPart && (!previousPart || RegionOf(currentPart) != RegionOf(previousPart))) {
    if (!IsRegionAllowed(RegionOf(currentPart))) return;
    view.SetDirty(true);
    ForRegion(car, RegionOf(currentPart), Highlight);
  }
  // Leaving a region gives all its parts their car materials back.
  if (previousPart && (!currentPart || RegionOf(currentPart) != RegionOf(previousPart))) {
    view.SetDirty(true);
    ForRegion(car, RegionOf(previousPart), [car](TPart* part) { part->ApplyMaterials(*car); });
    previousPart = nullptr;
  }
  previousPart = currentPart;
}

void TAirRatchet::OnLeftDown(TPoint point) {
  // Clicks do nothing in the whole-car view; there, the button's release picks the region.
  if (WorkShop->currentRegion == 0) return;
  if (mode == kIdle) {
    if (currentPart) {
      StartRemoval(currentPart);
    } else {
      Play(missSound);
    }
    return;
  }
  // A click on empty space, or on a bolt already worked for this mode, plays the miss sound and
  // leaves boltsLeft as it is.
  const int index = ClickedBolt(point);
  if (index >= 0) {
    if (mode == kRemoving) {
      RemoveBolt(index);
    } else {
      AttachBolt(index);
    }
    WorkShop->carView.SetDirty(true);
    Play(mode == kRemoving ? undoSound : fastenSound);
  } else {
    Play(missSound);
  }
  // The mode is read into removing before it is reset to idle, and only then does the part change
  // hands.
  if (boltsLeft > 0) return;
  const bool removing = mode == kRemoving;
  mode = kIdle;
  if (removing) {
    CurrentMechanic->RemovePart(currentPart);
  } else {
    CurrentMechanic->AttachPart(currentPart);
  }
  dialog.Close();
  HideBolts();
  FinishWork();
}

void TAirRatchet::OnLeftUp(TPoint) {
  // Only in the whole-car view: releasing over a part opens its region's view and forgets the
  // hover, so the new view starts with no previous part.
  if (WorkShop->currentRegion != 0 || !currentPart) return;
  SelectView(RegionOf(currentPart), true);
  previousPart = nullptr;
}

void TAirRatchet::StartRemoval(TPart* part) {
  TAuto* car = CurrentCar();
  if (!car || !part) return;
  TCarView& view = WorkShop->carView;
  currentPart = part;
  part->ApplyMaterials(*car);
  // If the car refuses to let the part go, the mechanic's assembly error is shown; the mode stays
  // idle and currentPart still points at the part.
  if (!car->CanRemove(*part, CurrentMechanic->partCheck)) {
    CurrentMechanic->ShowAssemblyError();
    return;
  }
  view.SetDirty(true);
  mode = kRemoving;
  // A part with bolts opens the instruction dialog and focuses the camera on it, except in region
  // 1. A part with no bolts comes off at once.
  if (ShowBolts(part) > 0) {
    Play(removeSound);
    if (WorkShop->currentRegion != 1) view.FocusOnPart(part);
    dialog.text = "Use the left mouse button to unscrew the bolts.";
    dialog.Open();
    view.SetDirty(true);
    return;
  }
  CurrentMechanic->RemovePart(part);
  FinishWork();
  mode = kIdle;
}

void TAirRatchet::StartAttach(TPart* part) {
  TAuto* car = CurrentCar();
  if (!car || !part) return;
  if (!car->CanAttachPart(*part, CurrentMechanic->partCheck)) {
    CurrentMechanic->ShowAssemblyError();
    return;
  }
  TCarView& view = WorkShop->carView;
  currentPart = part;
  view.SetDirty(true);
  mode = kAttaching;
  const int bolts = ShowBolts(part);
  // Unlike removal, the attach sound plays even when the part has no bolts.
  Play(attachSound);
  if (bolts == 0) {
    CurrentMechanic->AttachPart(part);
    FinishWork();
    mode = kIdle;
    return;
  }
  if (WorkShop->currentRegion != 1) view.FocusOnPart(part);
  // The part's mesh is found by name among the model's main meshes and shown, together with the
  // spec mesh at the same index when there is one. This puts the part on the car while its bolts
  // are fastened.
  TAutoData* model = car->model;
  for (unsigned int j = 0; j < model->mainMeshes.GetCount(); ++j) {
    TMeshNode* node = model->mainMeshes[j];
    if (!node || !(TString(node->name.GetText()) == part->partData->meshName)) continue;
    part->ApplyMaterials(*car);
    node->Show();
    if (j < model->specMeshes.GetCount() && model->specMeshes[j]) model->specMeshes[j]->Show();
    break;
  }
  dialog.text = "Use the left mouse button to attach the bolts.";
  dialog.Open();
  view.sceneChanged = true;
  view.SetDirty(true);
}

void TAirRatchet::Cancel() {
  // For each bolt already worked, the opposite sound is played to its end: undoSound for
  // attaching, fastenSound for removal. With 6 bolts shown and 2 left, it plays 4 times. In idle
  // mode reverse is null.
  const int total = currentPart && currentPart->partData ? ShownBolts(currentPart) : 0;
  TVSound* reverse = mode == kRemoving ? fastenSound : mode == kAttaching ? undoSound : nullptr;
  for (int i = boltsLeft; i < total; ++i) EventDispatcher.PlayToEnd(reverse);
  TCarView& view = WorkShop->carView;
  view.focusNode = nullptr;
  dialog.Close();
  if (CurrentMechanic) CurrentMechanic->ShowCurrentCar();
  HideBolts();
  view.FitCamera();
  mode = kIdle;
  view.SetDirty(true);
  // The pointer is on the dialog's button, away from the car: the hover the
  // work began with ends here, and its name goes from under the car view.
  if (previousPart) {
    WorkShop->repairPanel.ClearHighlights();
    nameLabel.Restore(false);
  }
  currentPart = previousPart = nullptr;
}

void TAirRatchet::ForgetParts() {
  currentPart = nullptr;
  previousPart = nullptr;
}

int TAirRatchet::ShownBolts(const TPart* part) {
  const int bolts = int(part->partData->bolts.GetCount());
  // A part type with 20 bolt positions shows 16.
  return bolts < kMaxBolts ? bolts : kMaxBolts;
}

int TAirRatchet::ShowBolts(TPart* part) {
  for (TMeshNode* cube : boltCubes) cube->Hide();
  const int shown = ShownBolts(part);
  // The installed part's mesh node places the bolts. Without one, the part type's node is used,
  // and without either the given positions are used as they are.
  const TMeshNode* node = part->meshNode ? part->meshNode : part->partData->meshNode;
  for (int i = 0; i < shown; ++i) {
    const TVector3& given = *part->partData->bolts[unsigned(i)];
    const TVector3 bolt = node ? BoltInModel(node, given) : given;
    TMeshNode* cube = boltCubes[unsigned(i)];
    cube->Show();
    cube->position = bolt;
    cube->worldMatrix[3] = bolt;
    SetColour(cube, mode == kRemoving ? kBoltIn : kBoltOut);
    arrows->flares[i].position = bolt;
    arrows->flares[i].size = BoltArrowSize;
  }
  // boltsLeft and the arrow count both start at the number shown. Each worked bolt lowers
  // boltsLeft and shrinks its arrow to size 0.
  boltsLeft = shown;
  arrows->count = shown;
  return shown;
}

void TAirRatchet::HideBolts() {
  for (TMeshNode* cube : boltCubes) cube->Hide();
  arrows->count = 0;
}

void TAirRatchet::RemoveBolt(int index) {
  TMeshNode* cube = boltCubes[unsigned(index)];
  // A bolt that is already out is left alone, so boltsLeft is never lowered twice for it.
  if (HasColour(cube, kBoltOut)) return;
  SetColour(cube, kBoltOut);
  arrows->flares[index].size = 0.0f;
  --boltsLeft;
}

void TAirRatchet::AttachBolt(int index) {
  TMeshNode* cube = boltCubes[unsigned(index)];
  if (HasColour(cube, kBoltIn)) return;
  SetColour(cube, kBoltIn);
  arrows->flares[index].size = 0.0f;
  --boltsLeft;
}

TMeshNode* TAirRatchet::PickBolt(TPoint point) {
  TCarView& view = WorkShop->carView;
  TPickRay pointed;
  // The ray is built from the pointer's position relative to the view's top-left corner.
  pointed.FromScreen(area, view.camera, float(point.x - area.x), float(point.y - area.y));
  // On a car modelled in centimetres a cube is a pixel or two across: the
  // arrow drawn around it is what the player aims at. Where arrows overlap,
  // the bolt nearest the pointer's ray is the one meant.
  TMeshNode* nearest = nullptr;
  float nearestMiss = 0.0f;
  for (TMeshNode* cube : boltCubes) {
    if (!cube->IsVisible()) continue;
    // The ray is moved into the cube's space, so a sphere at the origin stands for the cube. Its
    // radius is the larger of the cube's bounds and half the arrow size.
    const TMatrix4 toCube = MakeRelativeMatrix(IdentityMatrix(), cube->worldMatrix);
    TPickRay local;
    local.origin = pointed.origin * toCube;
    local.direction = (pointed.origin + pointed.direction) * toCube - local.origin;
    local.direction.Normalize();
    TSphere sphere;
    sphere.radius = std::max(cube->bounds.radius, BoltArrowSize * 0.5f);
    if (!local.HitSphere(sphere)) continue;
    // The miss is the distance from the cube's centre to the ray's line: the origin minus its
    // projection onto the unit direction.
    const float miss = (local.origin - local.direction * local.origin.Dot(local.direction)).Length();
    // The sight check runs only for a cube nearer the ray than the best so far, so only candidates
    // that could win pay for it.
    if (nearest && miss >= nearestMiss) continue;
    if (BoltInSight(cube)) {
      nearest = cube;
      nearestMiss = miss;
    }
  }
  return nearest;
}

bool TAirRatchet::BoltInSight(const TMeshNode* cube) {
  const TCarView& view = WorkShop->carView;
  return sight.Sees(view.scene, *view.camera, boltCubes, cube);
}

void TAirRatchet::MarkBoltsInSight() {
  if (!arrows) return;
  for (int i = 0; i < arrows->count; ++i) {
    TFlare& arrow = arrows->flares[i];
    // Arrows of worked bolts have size 0 and keep whatever material they had.
    if (arrow.size > 0.0f)
      arrow.material = BoltInSight(boltCubes[unsigned(i)]) ? arrowMaterial : hiddenArrowMaterial;
  }
}

int TAirRatchet::ClickedBolt(TPoint point) {
  TMeshNode* cube = PickBolt(point);
  if (!cube) return -1;
  const int index = FindIndex(cube);
  // A pointed cube is always accepted. Otherwise the cube must be unworked for the current mode:
  // in for removal, out for attaching.
  if (HasColour(cube, kBoltPointed)) return index;
  if (mode == kRemoving && HasColour(cube, kBoltIn)) return index;
  if (mode == kAttaching && !HasColour(cube, kBoltIn)) return index;
  return -1;
}

// Returns -1 when the cube is not one of the ratchet's.
int TAirRatchet::FindIndex(const TMeshNode* cube) const {
  for (unsigned int i = 0; i < boltCubes.GetCount(); ++i)
    if (boltCubes[i] == cube) return int(i);
  return -1;
}

// The shared end of every completed job, whether the last bolt was clicked or the part had no
// bolts. It shows the car, refills the repair panel's parts bin, drops the camera's focus and
// refits the camera.
void TAirRatchet::FinishWork() {
  if (CurrentMechanic) CurrentMechanic->ShowCurrentCar();
  WorkShop->repairPanel.RefillPartsBin();
  TCarView& view = WorkShop->carView;
  view.focusNode = nullptr;
  view.FitCamera();
}
