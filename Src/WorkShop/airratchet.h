#pragma once
// The air ratchet: the tool that takes parts off the car and puts them on,
// one bolt per click, with its instruction dialog open while the bolts are
// worked. In the whole-car view it picks a region instead.

#include <memory>

#include "Src/WorkShop/boltsight.h"
#include "Src/WorkShop/tool.h"
#include "Src/dialogbox.h"
#include "Src/imagebutton.h"
#include "Src/textarea.h"
#include "base/ptrarray.h"
#include "engine/spriteset.h"
#include "engine/texture.h"
#include "engine/texturelist.h"

class TMeshNode;
class TPart;
class TVSound;

class TImpactWrenchDialog : public TDialogBox {
 public:
  TImpactWrenchDialog();
  void Load();

  TImageButton cancelButton;
};

class TAirRatchet : public TTool {
 public:
  // The most bolts a job shows; further bolt positions of a part type are
  // not worked.
  static constexpr int kMaxBolts = 16;

  enum : int { kIdle = 0, kRemoving = 1, kAttaching = 2 };

  TAirRatchet();
  ~TAirRatchet() override;

  void Load();
  void OnFrame(TPoint point) override;
  void OnLeftDown(TPoint point) override;
  void OnLeftUp(TPoint point) override;

  void StartRemoval(TPart* part);
  void StartAttach(TPart* part);
  void Cancel();
  // Before a car is deleted.
  void ForgetParts();

  int ShowBolts(TPart* part);
  void HideBolts();
  void RemoveBolt(int index);
  void AttachBolt(int index);
  TMeshNode* PickBolt(TPoint point);
  // The one rule of what the camera sees, for the drawing and the clicks
  // alike: the ray from the camera to the cube meets the cube before
  // anything else the view's first scene drew.
  bool BoltInSight(const TMeshNode* cube);
  // After the view's cull, before it renders: the arrows of the bolts the
  // camera sees show bright, those of hidden bolts dimmed.
  void MarkBoltsInSight();
  int ClickedBolt(TPoint point);
  void HoverRegion();
  void FinishWork();
  // The bolt positions of the part's type that the cubes can show.
  static int ShownBolts(const TPart* part);
  int FindIndex(const TMeshNode* cube) const;

  TTextureList textures;
  std::unique_ptr<TTexture> arrowTexture;
  // The arrow of a bolt out of sight: the same picture, dimmed.
  std::unique_ptr<TTexture> hiddenArrowTexture;
  // Owned: the arrows' material, bright and dimmed.
  TMaterial* arrowMaterial = nullptr;
  TMaterial* hiddenArrowMaterial = nullptr;
  TImpactWrenchDialog dialog;
  int boltsLeft = 0;
  TPart* currentPart = nullptr;
  TPart* previousPart = nullptr;
  // Attached to the car view's first scene; owned.
  TFlareSet* arrows = nullptr;
  // Attached to the car view's first scene; the ratchet deletes them and
  // their materials.
  TPtrArray<TMeshNode> boltCubes;
  TBoltSight sight;
  int mode = kIdle;
  // Private, owned; null is silent.
  TVSound* fastenSound = nullptr;
  TVSound* undoSound = nullptr;
  TVSound* attachSound = nullptr;
  TVSound* removeSound = nullptr;
  TVSound* missSound = nullptr;
  // The hovered part's name, under the car view.
  TTextArea nameLabel{85, 345, 385, 369};
};
