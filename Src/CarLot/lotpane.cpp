/*
 * Builds, fills and draws the lot's 3D view. LoadScene runs once: it reads the room, takes the
 * numbered parking markers out of it before the walking camera takes the scene over, and prepares
 * the sky, the arrow and one shadow quad for each slot. At each activation Reset comes first, then
 * one ParkCar call for each slot in order; each call copies the car's visible meshes under a spot
 * node set on the marker's place, lifted so its lowest vertex meets the floor, and lays a shadow
 * under it. Draw renders the frame and picks the selected car with SelectCar, so the arrow follows
 * the walk. Clear detaches the copies and shadows again.
 */
#include "Src/CarLot/lotpane.h"

#include <cmath>
#include <string>

#include "Src/auto.h"
#include "Src/autodata.h"
#include "Src/eventdispatcher.h"
#include "Src/meshutil.h"
#include "Src/pastefuncs.h"
#include "Src/resourcer.h"
#include "Src/videosys.h"
#include "base/debugger.h"
#include "engine/load3ds.h"
#include "engine/mesh.h"
#include "engine/meshnode.h"
#include "engine/scene.h"
#include "engine/texture.h"
#include "platform/kit/kitformats.h"
#include "platform/kit/kitimage.h"

namespace {

// Arrow x with no selected car, far outside the pane, so the arrow is drawn off screen.
constexpr float kNoCar = 99999.0f;

// Both corners are zeroed first, so every field not set here, corner0's u among them, is 0.
void SetCorners(TSpriteQuad& sprite, float x0, float y0, float z0, float x1, float y1, float z1, float v0) {
  sprite.corner0 = TDeviceVertex{};
  sprite.corner1 = TDeviceVertex{};
  sprite.corner0.x = x0;
  sprite.corner0.y = y0;
  sprite.corner0.z = z0;
  sprite.corner0.v = v0;
  sprite.corner1.x = x1;
  sprite.corner1.y = y1;
  sprite.corner1.z = z1;
  sprite.corner1.u = 0.99f;
  sprite.corner1.v = 0.99f;
}

// "car_01", "car_02", ... "car_10": at least two digits.
std::string ParkingName(int n) { return std::string(n < 10 ? "car_0" : "car_") + std::to_string(n); }

// The material goes first because the sky and the arrow blend differently.
void DrawSprite(TRenderDevice* device, TSpriteQuad& sprite) {
  device->SetMaterial(sprite.material);
  device->DrawSprite(&sprite);
}

}  // namespace

TLotPane::TLotPane() {
  rect = TRect(83, 97, 548, 385);
  walkAbout.view = this;
}

// Clear detaches the copies and shadows from the scene before they are freed; the list's textures
// are deleted one by one, then the list is emptied.
TLotPane::~TLotPane() {
  Clear();
  for (std::unique_ptr<TMeshNode>& shadow : shadows) shadow.reset();
  spots.clear();
  for (TTextureList::TNode* node = textures.GetHead(); node; node = node->next) delete node->texture;
  textures.Clear();
}

void TLotPane::LoadScene() {
  const float left = float(rect.left);
  const float top = float(rect.top);
  const float right = float(rect.right);
  const float bottom = float(rect.bottom);

  TTexture* sky = textures.GetOrLoad((DataFolder + "Scenes\\Clouds.jpg").GetText(), kTextureFromList);
  skyMaterial.texture = sky;
  skySprite.depth = 10000.0f;
  // The sky covers the top 35% of the pane: for a height of 288 it runs from top to top + 100.8.
  SetCorners(skySprite, left, top, 0.0f, right, top + 0.35f * float(rect.Height()), 100.0f, 0.0f);

  TKitImage* arrowPicture = Resourcer.LoadBitmap("Overlays\\CarArrow.tga", true);
  // The texture is built from the picture, which is given back at once; the arrow is added on top
  // of the scene with a One/One blend.
  TTexture* arrow = textures.Add(new TTexture(*arrowPicture, "Bit", plat::kPixelPalette8, kTextureFromList));
  Resourcer.Unref(arrowPicture);
  arrowMaterial.texture = arrow;
  arrowMaterial.SetBlend(kBlendOne, kBlendOne);
  arrowSprite.depth = 0.0f;
  // A 32 by 32 square at the pane's bottom left; SelectCar moves its x every frame.
  SetCorners(arrowSprite, left, bottom - 32.0f, 0.0f, left + 32.0f, bottom, 0.0f, 0.05f);

  const TString path = DataFolder + "Scenes\\CarLot.3ds";
  auto loaded = std::make_unique<T3dsLoader>(path.GetText(), (DataFolder + "Scenes\\").GetText(), &textures);
  if (loaded->Failed() || !loaded->GetScene())
    FatalLog->Begin("Src\\CarLot\\lotpane", 49).Append("error loading CarLot mesh").End();

  // Looked up before the walking camera takes the scene over: it deletes
  // the markers, and a look-up would pass over them. The room may hold more
  // places than the lot has slots; those stay empty.
  std::vector<TMeshNode*> places;
  // "car_01" upwards in order, stopping at the first name missing, so a gap in the numbering
  // leaves every later marker unused.
  for (int n = 1; n <= LotSlots; ++n) {
    TMeshNode* place = loaded->FindObject(ParkingName(n).c_str());
    if (!place) break;
    places.push_back(place);
  }
  TMeshNode* floor = loaded->FindObject("Floor");

  walkAbout.Setup(loaded.get());
  for (TMeshNode* place : places) {
    // The marker is kept in parking for its place only; each place gets its own spot, so parking
    // and spots always have the same size.
    place->Detach();
    parking.emplace_back(place);
    spots.push_back(std::make_unique<TSceneNode>());
  }
  floor->lightGroupMask = 0;
  // The materials are kept past the loader, since the room's meshes point to them.
  for (int i = 0; i < loaded->GetMaterialCount(); ++i) sceneMaterials.emplace_back(loaded->GetMaterial(i));
  loaded.reset();

  shadowMaterial.SetShadeAlpha(1);
  shadowMaterial.SetShadeColor(1);
  shadowMaterial.SetBlend(kBlendSrcAlpha, kBlendInvSrcAlpha);
  // Half-transparent black, two-sided so the quad shows whichever way it faces.
  shadowMaterial.flags |= kMaterialTwoSided;
  shadowMaterial.color.Set(0.0f, 0.0f, 0.0f);
  shadowMaterial.alpha = 0.5f;
  // The two triangles 0-3-1 and 3-2-1 cover the four-vertex quad whose corners ParkCar sets; a
  // shadow is made for every slot, even beyond the parking places found.
  static const int kCorners[2][3] = {{0, 3, 1}, {3, 2, 1}};
  for (std::unique_ptr<TMeshNode>& shadow : shadows) {
    shadow = std::make_unique<TMeshNode>(4, 2);
    TMesh& mesh = *shadow->mesh;
    for (int p = 0; p < 2; ++p) {
      for (int c = 0; c < 3; ++c) mesh.polygons[p].corners[c] = &mesh.vertices[kCorners[p][c]];
      mesh.polygons[p].material = &shadowMaterial;
    }
  }
  walkAbout.LoadSounds();
}

void TLotPane::Reset() {
  walkAbout.fullUpdate = true;
  // -1 so the next ParkCar fills slot 0.
  lastParked = -1;
}

void TLotPane::ParkCar(TAuto* car) {
  // The slot moves on even for a null car, so the order of the calls decides the slots; calls past
  // the last parking place are ignored and cars is not written.
  ++lastParked;
  if (lastParked >= int(parking.size())) return;
  const int slot = lastParked;
  cars[slot] = car;
  if (!car || !car->model) return;

  TSceneNode* spot = spots[unsigned(slot)].get();
  // The spot starts at the origin, unrotated, while the copies are attached; the lowest y below is
  // then taken from each copy's own rotation and position only.
  spot->position.Set(0.0f, 0.0f, 0.0f);
  spot->localRotation = IdentityMatrix();
  car->ShowRegion(0, false);

  float lowest = 9999999.0f;
  for (TMeshNode* node : car->model->mainMeshes) {
    if (!node || !node->IsVisible() || !node->mesh) continue;
    auto copy = std::make_unique<TMeshNode>();
    copy->mesh->CopyFrom(*node->mesh);
    copy->position = node->position;
    copy->localRotation = node->localRotation;
    copy->Prepare();
    copy->Attach(spot);
    const TMesh& mesh = *copy->mesh;
    for (int v = 0; v < mesh.vertexCount; ++v) {
      const float y = RotateByMatrix(mesh.vertices[v].position, copy->localRotation).y + copy->position.y;
      if (y < lowest) lowest = y;
    }
    carCopies.push_back(std::move(copy));
  }
  // A car without a visible mesh has nothing to stand on the floor.
  if (lowest == 9999999.0f) lowest = 0.0f;

  const TMeshNode& place = *parking[unsigned(slot)];
  spot->position = place.position;
  spot->localRotation = place.localRotation;
  // With the floor at y 0 and the lowest vertex at -0.4, the spot sits at 0.4, wheels on the
  // floor.
  spot->position.y = walkAbout.floorPosition.y - lowest;
  spot->Attach(walkAbout.scene);

  TBounds bounds;
  ComputeTreeBounds(bounds, spot);
  TMeshNode& shadow = *shadows[slot];
  TMesh& quad = *shadow.mesh;
  quad.vertices[0].position.Set(bounds.min.x, 0.0f, bounds.min.z);
  quad.vertices[1].position.Set(bounds.min.x, 0.0f, bounds.max.z);
  quad.vertices[2].position.Set(bounds.max.x, 0.0f, bounds.max.z);
  quad.vertices[3].position.Set(bounds.max.x, 0.0f, bounds.min.z);
  quad.ComputeNormals();
  shadow.Prepare();
  shadow.position = spot->position;
  // One unit above the floor so the quad does not fight the floor's depth; its x and z extents
  // come from the spot's bounds.
  shadow.position.y = walkAbout.floorPosition.y + 1.0f;
  shadow.localRotation = spot->localRotation;
  shadow.Attach(walkAbout.scene);

  car->ApplyPaint();
}

void TLotPane::Clear() {
  // Copies are detached before they are freed; the shadows stay allocated for the next activation.
  for (std::unique_ptr<TMeshNode>& copy : carCopies) copy->Detach();
  carCopies.clear();
  for (TAuto*& car : cars) car = nullptr;
  for (std::unique_ptr<TMeshNode>& shadow : shadows)
    if (shadow) shadow->Detach();
  selectedCar = nullptr;
}

void TLotPane::SelectCar() {
  TRenderDevice* device = VideoSystem->GetDevice();
  // The pane's middle: for 83 to 548, x 315.5.
  const float target = float(rect.left) + 0.5f * float(rect.right - rect.left);
  // So large that the first parked car always wins the first comparison.
  float best = 1e11f;
  selectedCar = nullptr;
  for (int i = 0; i < LotSlots && i < int(parking.size()); ++i) {
    if (!cars[i]) continue;
    TMeshNode& place = *parking[unsigned(i)];
    device->SetWorldMatrix(&place.worldMatrix);
    TVector3 projected(0.0f, 0.0f, 0.0f);
    // Only slots holding a car count; each place is projected to the screen through its world
    // matrix.
    device->ProjectPoint(&projected, &place.position);
    if (std::fabs(projected.x - target) < std::fabs(best - target)) {
      best = projected.x;
      selectedCar = cars[i];
    }
  }
  // A nearest car whose place projects outside the pane, at or beyond either edge, is not
  // selected.
  if (best >= float(rect.right) || best <= float(rect.left)) selectedCar = nullptr;
  if (!selectedCar) best = kNoCar;
  arrowX = best;
  // The arrow spans 32 pixels centred on the selected place, or lies off screen with kNoCar.
  arrowSprite.corner0.x = best - 16.0f;
  arrowSprite.corner1.x = best + 16.0f;
}

void TLotPane::Draw() {
  TRenderDevice* device = VideoSystem->GetDevice();
  TMousePointer& pointer = EventDispatcher.pointer;
  device->Frame(0);
  const TVector3 clear(0.4f, 0.4f, 0.5f);
  device->SetClearColour(&clear);
  // Drawing is clipped to the pane, and the sky goes down before the scene so the room covers it.
  device->SetViewport(rect.left, rect.top, rect.Width(), rect.Height());
  device->ClearAll();
  DrawSprite(device, skySprite);
  device->Frame(1);
  walkAbout.Render();
  // After the walk is rendered, so the arrow is picked from the view just drawn.
  SelectCar();
  DrawSprite(device, arrowSprite);
  device->Frame(1);
  // The pointer is drawn into the back buffer over a saved copy of what lies beneath, which is put
  // back afterwards.
  pointer.SaveBackground(kBackBuffer);
  pointer.Draw(kBackBuffer);
  device->Frame(2);
  pointer.RestoreBackground(kBackBuffer, pointer.position);
}
