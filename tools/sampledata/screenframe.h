#pragma once
// What the game's full screens drawn here share: the steel and amber ramps,
// recesses and wells, the top band with the mechanic's and cash wells, the
// button faces, and the picture files they are saved as.

#include <cstdint>
#include <span>
#include <string>

#include "tools/sampledata/canvas.h"
#include "tools/sampledata/typeface.h"

namespace sampledata {

Colour Steel(int k);
Colour Amber(int k);

// A button drawn into the background (Bare), raised (Up) or pressed.
enum class Look { Bare, Up, Down };

// A dark recess with a lighter lower edge, as if cut into the steel.
void Recess(Canvas& canvas, int l, int t, int r, int b);
// A recess holding text of the opaque fonts, whose ground is the panel.
void TextWell(Canvas& canvas, int l, int t, int r, int b);
// A raised steel panel with a two-pixel edge.
void RaisedPanel(Canvas& canvas, int l, int t, int r, int b);
// A sunken frame around a view (right and bottom exclusive), the view dark.
void ViewFrame(Canvas& canvas, int l, int t, int r, int b, int thickness);

// The brushed steel ground of a 640 x 480 screen and its top band: the
// screen's name, the mechanic's name plate and the cash well.
void ScreenTop(Canvas& canvas, const Typeface& small, const Typeface& title, const char* name,
               std::uint32_t brushSeed);

// A button's face; the raised one is brushed with the seed.
void ButtonFace(Canvas& canvas, int l, int t, int r, int b, Look look, std::uint32_t brushSeed);
// The ink of a button's label and icon.
Colour ButtonInk(Look look);
// A button's label centred in a box: a raised button's casts a shadow, a
// pressed one's moves down and right a pixel.
void ButtonLabel(Canvas& canvas, const Typeface& face, const char* label, int l, int t, int r, int b,
                 Look look, Colour ink);

// A button of the screens one walks along: a label, or an arrow to walk by.
struct WalkButton {
  int left, top, right, bottom;
  const char* label;
  // 0 text only, -1 arrow left, 1 arrow right.
  int arrow;
};
void DrawWalkButton(Canvas& canvas, const Typeface& face, const WalkButton& button, Look look,
                    std::uint32_t brushSeed);
// The arrow buttons' bays, with a caption over each.
void WalkBays(Canvas& canvas, const Typeface& small, std::span<const WalkButton> buttons);

// A picture on the game palette as a TGA; keyed, pixels covered less than
// one half are transparent.
bool SaveIndexed(const Canvas& canvas, const std::string& path, bool keyed = false);
// A texture as a true-colour TGA; the device maps it to the palette.
bool SaveTexture(const Canvas& canvas, const std::string& path);

}  // namespace sampledata
