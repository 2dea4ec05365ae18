/*
 * Draws the chrome shared by the full-screen pictures onto a Canvas and saves canvases as TGA
 * files. Colours come from two ramps of the game palette, Steel and Amber, each indexed from its
 * first entry. Each helper layers gradients, bevels and text, so the order of calls inside it
 * decides what ends on top. ScreenTop lays the ground and top band, and the button helpers draw a
 * face and then a label or an arrow. One save function reduces the picture to palette indices; the
 * other writes 8-bit true colour.
 */
#include "tools/sampledata/screenframe.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/sampledata/lettering.h"
#include "tools/sampledata/palette.h"
#include "tools/sampledata/tgawriter.h"

namespace sampledata {

// Steel(k) reads palette entry kSteelFirst + k, and Amber(k) does the same from kAmberFirst; no
// range check is made on k.
Colour Steel(int k) { return ToColour(GamePalette()[kSteelFirst + k]); }
Colour Amber(int k) { return ToColour(GamePalette()[kAmberFirst + k]); }

void Recess(Canvas& canvas, int l, int t, int r, int b) {
  // The gradient fills the inside first. The bevel's box is then grown by its two-pixel thickness
  // on every side, so its edge lies around the filled area.
  canvas.Gradient(l, t, r, b, Steel(1), Steel(3));
  canvas.Bevel(l - 2, t - 2, r + 2, b + 2, Steel(14), Steel(0), 2, true);
}

void TextWell(Canvas& canvas, int l, int t, int r, int b) {
  // The recess is drawn whole, then its inside is covered with the flat panel colour, so only the
  // recess's bevelled edge stays visible.
  Recess(canvas, l, t, r, b);
  canvas.FillRect(l, t, r, b, ToColour(kPanel));
}

void RaisedPanel(Canvas& canvas, int l, int t, int r, int b) {
  canvas.Gradient(l, t, r, b, Steel(7), Steel(4));
  canvas.Bevel(l, t, r, b, Steel(12), Steel(1), 2, false);
}

void ViewFrame(Canvas& canvas, int l, int t, int r, int b, int thickness) {
  // The bevel box is grown by thickness so the view keeps its full size: with thickness 3, a view
  // (10, 10, 100, 80) gets its edge in (7, 7, 103, 83).
  canvas.Bevel(l - thickness, t - thickness, r + thickness, b + thickness, Steel(0), Steel(14), thickness,
               true);
  canvas.Gradient(l, t, r, b, Steel(3), Steel(1));
}

void ScreenTop(Canvas& canvas, const Typeface& small, const Typeface& title, const char* name,
               std::uint32_t brushSeed) {
  const int width = canvas.Width();
  // The order matters: the whole-screen gradient, then the brushing over it, then the 42-row band
  // on top. The amber rule at rows 41 and 42 overlaps the band's last row. The wells and texts sit
  // at fixed pixel positions; only the band's width follows the canvas.
  canvas.Gradient(0, 0, width, canvas.Height(), Steel(9), Steel(5));
  canvas.Brush(0, 0, width, canvas.Height(), 2.0f, brushSeed);
  canvas.Gradient(0, 0, width, 42, Steel(4), Steel(2));
  canvas.FillRect(0, 41, width, 43, Amber(8));
  DrawText(canvas, title, name, 14, 30, Amber(12));
  DrawText(canvas, small, "MECHANIC", 262, 28, Steel(16));
  Recess(canvas, 332, 13, 457, 35);
  TextWell(canvas, 514, 48, 637, 84);
  DrawText(canvas, small, "CASH", 514, 30, Steel(16));
}

void ButtonFace(Canvas& canvas, int l, int t, int r, int b, Look look, std::uint32_t brushSeed) {
  if (look == Look::Bare) {
    canvas.Gradient(l, t, r, b, Steel(4), Steel(3));
    canvas.Bevel(l, t, r, b, Steel(2), Steel(8), 1, true);
  } else if (look == Look::Up) {
    canvas.Gradient(l, t, r, b, Steel(13), Steel(7));
    canvas.Brush(l, t, r, b, 2.0f, brushSeed);
    canvas.Bevel(l, t, r, b, Steel(20), Steel(1), 2, false);
  } else {
    canvas.Gradient(l, t, r, b, Steel(3), Steel(6));
    canvas.Bevel(l, t, r, b, Steel(0), Steel(12), 2, true);
  }
}

Colour ButtonInk(Look look) {
  return look == Look::Bare ? Steel(9) : (look == Look::Up ? ToColour(kPanelInk) : Amber(13));
}

void ButtonLabel(Canvas& canvas, const Typeface& face, const char* label, int l, int t, int r, int b,
                 Look look, Colour ink) {
  const int shift = look == Look::Down ? 1 : 0;
  // Only a raised label gets a Steel(1) copy one pixel down and right, drawn first so it lies
  // under the label as its shadow.
  if (look == Look::Up) DrawTextCentred(canvas, face, label, l + 1, t + 1, r + 1, b + 1, Steel(1));
  DrawTextCentred(canvas, face, label, l + shift, t + shift, r + shift, b + shift, ink);
}

void DrawWalkButton(Canvas& canvas, const Typeface& face, const WalkButton& button, Look look,
                    std::uint32_t brushSeed) {
  const int l = button.left, t = button.top, r = button.right, b = button.bottom;
  ButtonFace(canvas, l, t, r, b, look, brushSeed);
  const Colour ink = ButtonInk(look);
  // A zero arrow means a text button; the return keeps the arrow from being drawn.
  if (button.arrow == 0) {
    ButtonLabel(canvas, face, button.label, l, t, r, b, look, ink);
    return;
  }
  const int shift = look == Look::Down ? 1 : 0;
  const float cx = (l + r) / 2.0f + shift, cy = (t + b) / 2.0f + shift;
  // The sign of arrow flips the triangle. For arrow 1 the tip is at cx + 8 and the base at cx -
  // 4.8, running from cy - 9 to cy + 9; for -1 the tip is at cx - 8 and the base at cx + 4.8.
  const float d = 8.0f * button.arrow;
  canvas.FillShape(PolygonShape({cx + d, cy, cx - d * 0.6f, cy - 9, cx - d * 0.6f, cy + 9}), l, t, r, b, ink);
}

void WalkBays(Canvas& canvas, const Typeface& small, std::span<const WalkButton> buttons) {
  for (const WalkButton& b : buttons) {
    // Text-only buttons get no bay. Each arrow button gets a recess three pixels wider than the
    // button on every side. Its caption is centred in a strip 20 to 6 rows above the button and 10
    // pixels wider on each side.
    if (b.arrow == 0) continue;
    Recess(canvas, b.left - 3, b.top - 3, b.right + 3, b.bottom + 3);
    DrawTextCentred(canvas, small, "WALK", b.left - 10, b.top - 20, b.right + 10, b.top - 6, Amber(11));
  }
}

bool SaveIndexed(const Canvas& canvas, const std::string& path, bool keyed) {
  // Every pixel is mapped to a game palette index, with keyed passed through, and written with the
  // same palette.
  return WriteWholeFile(path, EncodeReversedTga(canvas.Width(), canvas.Height(),
                                                canvas.ToIndices(GamePalette(), keyed), GamePalette()));
}

bool SaveTexture(const Canvas& canvas, const std::string& path) {
  std::vector<Rgb> pixels;
  // The product is taken in size_t, so it is not computed in int.
  pixels.reserve(std::size_t(canvas.Width()) * std::size_t(canvas.Height()));
  for (int y = 0; y < canvas.Height(); ++y)
    for (int x = 0; x < canvas.Width(); ++x) {
      const Colour c = canvas.Get(x, y);
      // Each float channel is rounded to the nearest integer and clamped, so out-of-range values
      // saturate instead of wrapping: 255.6 becomes 255 and -0.4 becomes 0.
      auto channel = [](float v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); };
      pixels.push_back({channel(c.r), channel(c.g), channel(c.b)});
    }
  return WriteWholeFile(path, EncodeRgbTga(canvas.Width(), canvas.Height(), pixels));
}

}  // namespace sampledata
