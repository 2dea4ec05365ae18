#pragma once
// The car lot's 3D view: the mechanic's cars parked in the lot's room, which
// the player walks along with the walking camera, under a strip of sky. The
// car whose parking spot is nearest the middle of the view is the selected
// car, marked by an arrow under the view; every parked car has a shadow.

#include <memory>
#include <vector>

#include "Src/container.h"
#include "Src/walkabout.h"
#include "engine/material.h"
#include "engine/renderdevice.h"
#include "engine/texturelist.h"

class TAuto;
class TMeshNode;
class TSceneNode;
class TTexture;

// Parking slots of the lot, and so cars a mechanic can keep.
constexpr int LotSlots = 12;

class TLotPane : public TPanel {
 public:
  TLotPane();
  // Frees what the walking camera does not: the scene's materials and
  // textures, the sky and the arrow, the parking meshes it took out of the
  // scene, the shadows, spots and car copies.
  ~TLotPane() override;

  // The sky, the arrow, the room "Scenes\CarLot.3ds" with its parking spots,
  // the shadows and the footstep. A room that cannot be read is fatal.
  void LoadScene();
  // At each activation, before the cars are parked.
  void Reset();
  // Parks the car in the next slot; null leaves the slot empty.
  void ParkCar(TAuto* car);
  // Takes every parked car out of the scene.
  void Clear();
  // The car whose spot is nearest the middle of the view, and the arrow
  // under it; after the scene is drawn.
  void SelectCar();
  // One whole frame of the pane, pointer included.
  void Draw();

  TWalkAbout walkAbout;
  TTextureList textures;
  TMaterial skyMaterial;
  TMaterial arrowMaterial;
  TSpriteQuad skySprite{&skyMaterial};
  TSpriteQuad arrowSprite{&arrowMaterial};
  TMaterial shadowMaterial;
  std::unique_ptr<TMeshNode> shadows[LotSlots];
  // Taken out of the scene and never drawn: only their places count.
  std::vector<std::unique_ptr<TMeshNode>> parking;
  std::vector<std::unique_ptr<TMeshNode>> carCopies;
  std::vector<std::unique_ptr<TSceneNode>> spots;
  // The room's own materials, which its meshes point to.
  std::vector<std::unique_ptr<TMaterial>> sceneMaterials;
  TAuto* cars[LotSlots] = {};
  TAuto* selectedCar = nullptr;
  int lastParked = -1;
  // Screen x of the arrow's middle; 99999 without a selected car.
  float arrowX = 99999.0f;
};
