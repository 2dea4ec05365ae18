#pragma once
// One shelf of the junkyard: a straight line in the room along which parts
// lie side by side, from its start towards its far end, 2 units above the
// shelf. Once a part did not fit, the shelf counts as full until cleared.

#include "base/ptrarray.h"
#include "engine/meshnode.h"
#include "engine/vector.h"

class TPart;
class TSceneNode;

class TShelf {
 public:
  explicit TShelf(TSceneNode* aRoot) : root(aRoot) {}
  TShelf(const TShelf&) = delete;
  TShelf& operator=(const TShelf&) = delete;
  // Takes the placed copies out of the scene.
  ~TShelf();

  // The line the parts are laid along, from the shelf mesh's extent.
  void SetGeometry(const TMeshNode* shelf);
  // A copy of the part's mesh at the next place along the shelf; false,
  // and the shelf full, when the part does not fit.
  bool PlacePart(TPart* part);
  // Takes every copy off the shelf; the shelf is no longer full.
  void Clear();

  TSceneNode* root = nullptr;
  TVector3 axis{0.0f, 0.0f, 0.0f};
  TVector3 start{0.0f, 0.0f, 0.0f};
  float length = 0.0f;
  bool full = false;
  TPtrArray<TMeshNode> placed{0, TPtrArray<TMeshNode>::DeleteItem};
  TPtrArray<TPart> parts;
};
