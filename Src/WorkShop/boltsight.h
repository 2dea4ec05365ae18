#pragma once
// Which bolt cubes the car view's camera sees. A cube is seen when the ray
// from the camera's eye to it meets it before anything else the scene drew.
// That takes a pick of the whole scene per cube, so what was found is kept
// until the eye moves or what the scene's last cull drew changes: a node
// shown, hidden or moved (a cube placed on another bolt among them).

#include <vector>

#include "engine/matrix.h"

class TCamera;
class TMeshNode;
class TScene;
class TSceneNode;

class TBoltSight {
 public:
  bool Sees(const TScene& scene, const TCamera& camera, const TMeshNode* cube);
  // Picks made since construction: what the keeping saves.
  int PickCount() const { return picks; }

 private:
  struct TDrawn {
    const TSceneNode* node;
    TMatrix4 world;
  };
  struct TKnown {
    const TMeshNode* cube;
    TVector3 at;
    bool seen;
  };

  // Forgets what was found when the eye or the drawn nodes are not those it
  // was found with.
  void Follow(const TScene& scene, const TCamera& camera);

  TVector3 eye{0.0f, 0.0f, 0.0f};
  std::vector<TDrawn> drawn;
  std::vector<TKnown> known;
  int picks = 0;
};
