#pragma once
// Text drawn onto a canvas: labels of buttons and titles of frames.

#include <string>

#include "tools/sampledata/canvas.h"
#include "tools/sampledata/typeface.h"

namespace sampledata {

// Draws the text with its pen starting at x on the baseline.
void DrawText(Canvas& canvas, const Typeface& face, const std::string& text, int x, int baseline, Colour ink);
// Draws the text centred in a box, its capital height centred vertically.
void DrawTextCentred(Canvas& canvas, const Typeface& face, const std::string& text, int left, int top,
                     int right, int bottom, Colour ink);

}  // namespace sampledata
