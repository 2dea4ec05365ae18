#pragma once
// The junkyard area: a room walked through with the walking camera, whose
// shelves ("Shelf01", "Shelf02", ...) are filled with copies of the yard's
// parts in order until they are full.

#include "Src/JunkYard/shelf.h"
#include "Src/walkabout.h"
#include "base/ptrarray.h"

class T3dsScene;
class TPart;

class TYardArea : public TWalkAbout {
 public:
  TYardArea() = default;
  // The shelves go first: their copies hang in the scene.
  ~TYardArea();

  // The walking camera's set-up, then one shelf per shelf mesh; the eye
  // stays at the camera's own height above the floor.
  void Setup(T3dsScene* loaded);
  // Shows one more part on the first shelf that takes it; a part that fits
  // nowhere is not shown. An area without shelves is fatal.
  void AddPart(TPart* part);
  // Empties every shelf.
  void Clear();

  // Index = shelf number - 1.
  TPtrArray<TShelf> shelves{0, TPtrArray<TShelf>::DeleteItem};
};
