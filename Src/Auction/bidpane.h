#pragma once
// The auction's 3D stage: a car on a floor under a sky picture. Each car
// drives in from the right, stops in the middle and drives away to the
// left when the auction moves on.

#include <memory>

#include "Src/container.h"
#include "engine/material.h"
#include "engine/renderdevice.h"
#include "engine/scenenode.h"
#include "engine/texturelist.h"
#include "engine/vector.h"

class T3dsLoader;
class TAuto;
class TCamera;
class TScene;

class TBidPane : public TPanel {
 public:
  TBidPane();
  // Takes a shown car's model out of the scene, then deletes the scene with
  // its materials and every texture of the pane's list.
  ~TBidPane() override;

  // The sky and "Scenes\Auction.3ds", once; a scene that cannot be read, or
  // lacks "Floor", "BoundBox" or a camera, is fatal.
  void LoadScene();
  // Gives the device the stage's textures and puts the car's model on the
  // stage, out of view until the first drive step; a null car leaves the
  // stage empty.
  void ShowCar(TAuto* car);
  void RemoveCar();
  // One step of driving in from the right, or away to the left once the car
  // has arrived.
  void DriveIn();
  // The mirror image: in from the left, away to the right.
  void DriveOut();
  // Into the back buffer, with the pointer, then presented.
  void Draw();

  TTextureList textures;
  TScene* scene = nullptr;
  TCamera* camera = nullptr;
  // Not owned.
  TAuto* car = nullptr;
  TVector3 restPoint{0.0f, 0.0f, 0.0f};
  TMaterial skyMaterial;
  TSpriteQuad sky{&skyMaterial};
  TBounds stage;
  float driveInStartX = 0.0f;
  float driveAwayEndX = 0.0f;
  bool moving = false;
  bool startPending = false;

 private:
  TSceneNode* CarNode() const;

  // Kept to delete what the file made when the pane goes.
  std::unique_ptr<T3dsLoader> loaded;
};
