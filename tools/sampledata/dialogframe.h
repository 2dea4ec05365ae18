#pragma once
// What the game's steel dialogs and panels drawn here share: the raised
// edge, the title bar, the wells of light text and the hazard tape.

#include "tools/sampledata/canvas.h"

namespace sampledata {

// A dark rim and a raised bevel around the whole canvas.
void DialogEdge(Canvas& canvas);
// The brushed dark title bar, tall enough for a line of the dialog font,
// with an amber rule under it; returns its bottom (exclusive).
int DialogTitleBar(Canvas& canvas, int lineHeight);
// A well on the opaque fonts' ground, cut into the steel (right and bottom
// exclusive), so their text sits flush.
void PanelWell(Canvas& canvas, int l, int t, int r, int b);
// Diagonal hazard stripes across the canvas, six pixels in from its sides.
void HazardTape(Canvas& canvas, int top, int bottom);

}  // namespace sampledata
