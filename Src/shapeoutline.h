#pragma once
// A line round the shapes drawn on a plain ground, so that a shape reads
// however close its own colours come to the ground's.

#include "base/rect.h"

class TKitImage;
struct TVector3;

// Every ground pixel of the area (right and bottom exclusive) that touches a
// pixel of another colour, sideways or corner to corner, takes the colour.
// The ground is the colour of the area's top-left pixel. Parts of the area
// outside the picture are left out.
void OutlineShapes(TKitImage* picture, const TRect& area, const TVector3& colour);
