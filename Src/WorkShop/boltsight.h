#pragma once
// Which bolt cubes the car view's camera sees. A cube is seen when the ray
// from the camera's eye to it meets it before anything else the scene drew.
// The cubes are looked at together, in one pass over the scene, and what was
// found is kept until the eye moves or what the scene's last cull drew
// changes: a node shown, hidden or moved (a cube placed on another bolt
// among them).

#include <vector>

#include "base/ptrarray.h"
#include "engine/matrix.h"

class TCamera;
class TMeshNode;
class TScene;
class TSceneNode;

class TBoltSight {
 public:
  // Whether the camera sees the cube. A cube not known yet is looked at
  // together with every shown cube of the list not known either.
  bool Sees(const TScene& scene, const TCamera& camera, const TPtrArray<TMeshNode>& cubes,
            const TMeshNode* cube);
  // Passes over the scene since construction: what the keeping saves.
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
  const TKnown* Known(const TMeshNode* cube) const;
  void Look(const TScene& scene, const TCamera& camera, const TPtrArray<TMeshNode>& cubes,
            const TMeshNode* cube);

  TVector3 eye{0.0f, 0.0f, 0.0f};
  std::vector<TDrawn> drawn;
  std::vector<TKnown> known;
  int picks = 0;
};
