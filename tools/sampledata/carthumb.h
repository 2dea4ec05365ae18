#pragma once
// How a part's mesh is turned in its own space so that the part list's
// thumbnail shows it. The list draws a mesh unturned, looking along +z at
// it, and turns it only about the vertical; a panel lying level or a long
// pipe down the car would show as a line or a dot. The part's node carries
// the inverse turn, so the part stands on the car as before.

#include "engine/matrix.h"
#include "tools/sampledata/carmesh.h"

namespace sampledata {

// A quarter turn that brings the broad side of the mesh (or the length of
// a long, thin part) to face -z, or the identity when its front is broad
// enough already. Its entries are 0 and ±1, so turning
// there and back is exact.
TMatrix4 ThumbnailTurn(const MeshBuilder& mesh);

}  // namespace sampledata
