#pragma once
// How a part's mesh is turned in its own space so that the part list's
// thumbnail shows it. The list draws a mesh unturned, looking along +z at
// it from where its bounding sphere fills the view, and turns it only about
// the vertical; a panel lying level or a long pipe down the car would show
// as a line or a dot. The part's node carries the inverse turn, so the part
// stands on the car as before.

#include "engine/matrix.h"

struct TMesh;

namespace sampledata {

// For a mesh in the game's frame about its pivot (left of the car at +x
// when the pivot is): the quarter turn that brings its broad side, or the
// length of a long, thin part, to face the thumbnail's camera; the identity
// when the front already shows enough of it. Its entries are 0 and ±1, so
// turning there and back is exact.
TMatrix4 ThumbnailTurn(const TMesh& mesh, bool onLeft);

}  // namespace sampledata
