#include "tools/sampledata/carlotart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "tools/sampledata/canvas.h"
#include "tools/sampledata/lettering.h"
#include "tools/sampledata/palette.h"
#include "tools/sampledata/tgawriter.h"
#include "tools/sampledata/typeface.h"

namespace sampledata {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

Colour Steel(int k) { return ToColour(GamePalette()[kSteelFirst + k]); }
Colour Amber(int k) { return ToColour(GamePalette()[kAmberFirst + k]); }

enum class Look { Up, Down };

struct Button {
  int left, top, right, bottom;
  const char* label;
  // 0 text only, -1 arrow left, 1 arrow right.
  int arrow;
};

const Button kButtons[] = {{160, 48, 325, 81, "JUNKYARD", 0},
                           {332, 48, 499, 81, "BACK TO WORKSHOP", 0},
                           {31, 352, 65, 385, "", -1},
                           {566, 352, 600, 385, "", 1}};

// The label areas under the view, right and bottom exclusive, with their
// captions.
struct Label {
  int left, right;
  const char* caption;
};
const Label kLabels[] = {
    {57, 162, "CAR No."}, {194, 299, "PAID"}, {332, 437, "WORK TIME"}, {469, 574, "SPENT ON IT"}};
constexpr int kLabelTop = 424;
constexpr int kLabelBottom = 451;

void Recess(Canvas& canvas, int l, int t, int r, int b) {
  canvas.Gradient(l, t, r, b, Steel(1), Steel(3));
  canvas.Bevel(l - 2, t - 2, r + 2, b + 2, Steel(14), Steel(0), 2, true);
}

void DrawButton(Canvas& canvas, const Typeface& face, const Button& button, Look look) {
  const int l = button.left, t = button.top, r = button.right, b = button.bottom;
  if (look == Look::Up) {
    canvas.Gradient(l, t, r, b, Steel(13), Steel(7));
    canvas.Brush(l, t, r, b, 2.0f, 81);
    canvas.Bevel(l, t, r, b, Steel(20), Steel(1), 2, false);
  } else {
    canvas.Gradient(l, t, r, b, Steel(3), Steel(6));
    canvas.Bevel(l, t, r, b, Steel(0), Steel(12), 2, true);
  }
  const Colour ink = look == Look::Up ? ToColour(kPanelInk) : Amber(13);
  const int shift = look == Look::Down ? 1 : 0;
  if (button.arrow != 0) {
    const float cx = (l + r) / 2.0f + shift, cy = (t + b) / 2.0f + shift;
    const float d = 8.0f * button.arrow;
    canvas.FillShape(PolygonShape({cx + d, cy, cx - d * 0.6f, cy - 9, cx - d * 0.6f, cy + 9}), l, t, r, b,
                     ink);
    return;
  }
  if (look == Look::Up) DrawTextCentred(canvas, face, button.label, l + 1, t + 1, r + 1, b + 1, Steel(1));
  DrawTextCentred(canvas, face, button.label, l + shift, t + shift, r + shift, b + shift, ink);
}

void Background(Canvas& canvas, const Typeface& small, const Typeface& title) {
  canvas.Gradient(0, 0, kWidth, kHeight, Steel(9), Steel(5));
  canvas.Brush(0, 0, kWidth, kHeight, 2.0f, 80);
  // The top band: the lot's sign, the mechanic's name plate and the cash.
  canvas.Gradient(0, 0, kWidth, 42, Steel(4), Steel(2));
  canvas.FillRect(0, 41, kWidth, 43, Amber(8));
  DrawText(canvas, title, "CAR LOT", 14, 30, Amber(12));
  DrawText(canvas, small, "MECHANIC", 262, 28, Steel(16));
  Recess(canvas, 332, 13, 457, 35);
  Recess(canvas, 514, 48, 637, 84);
  canvas.FillRect(514, 48, 637, 84, ToColour(kPanel));
  DrawText(canvas, small, "CASH", 514, 30, Steel(16));
  DrawText(canvas, small, "GO TO", 112, 69, Amber(11));

  // The view's frame.
  canvas.Bevel(kLotPaneLeft - 4, kLotPaneTop - 4, kLotPaneRight + 4, kLotPaneBottom + 4, Steel(0), Steel(14),
               4, true);
  canvas.Gradient(kLotPaneLeft, kLotPaneTop, kLotPaneRight, kLotPaneBottom, Steel(3), Steel(1));

  // The walk buttons' bays, with a caption over each.
  for (const Button& b : kButtons) {
    if (b.arrow == 0) continue;
    Recess(canvas, b.left - 3, b.top - 3, b.right + 3, b.bottom + 3);
    DrawTextCentred(canvas, small, "WALK", b.left - 10, b.top - 20, b.right + 10, b.top - 6, Amber(11));
  }

  // The four labels of the selected car.
  canvas.Gradient(0, 396, kWidth, 462, Steel(7), Steel(4));
  canvas.Bevel(0, 396, kWidth, 462, Steel(12), Steel(1), 2, false);
  for (const Label& l : kLabels) {
    DrawTextCentred(canvas, small, l.caption, l.left, 404, l.right, 418, Amber(11));
    Recess(canvas, l.left, kLabelTop, l.right, kLabelBottom);
    canvas.FillRect(l.left, kLabelTop, l.right, kLabelBottom, ToColour(kPanel));
  }
  DrawTextCentred(canvas, small,
                  "Walk along the lot. Click into the view to take the car over the arrow to the workshop.",
                  0, 464, kWidth, 478, Steel(17));
}

bool SaveIndexed(const Canvas& canvas, const std::string& path) {
  return WriteWholeFile(path, EncodeReversedTga(canvas.Width(), canvas.Height(),
                                                canvas.ToIndices(GamePalette(), false), GamePalette()));
}

bool SaveScreen(const Typeface& label, const Typeface& small, const Typeface& title, Look look,
                const std::string& path) {
  Canvas canvas(kWidth, kHeight, Steel(5));
  Background(canvas, small, title);
  for (const Button& button : kButtons) DrawButton(canvas, label, button, look);
  return SaveIndexed(canvas, path);
}

// The arrow under the selected car: an amber arrow pointing up, light on
// black, 32 x 32.
bool Arrow(const std::string& path) {
  Canvas canvas(32, 32, ToColour({0, 0, 0}));
  const Shape arrow = Union({PolygonShape({16, 2, 29, 16, 21, 16, 21, 30, 11, 30, 11, 16, 3, 16})});
  canvas.FillShape(arrow, 0, 0, 32, 32, [](int, int y) { return Lerp(Amber(14), Amber(8), y / 31.0f); });
  return SaveIndexed(canvas, path);
}

// Textures are true-colour squares; the device maps them to the palette.
bool SaveTexture(const Canvas& canvas, const std::string& path) {
  std::vector<Rgb> pixels;
  pixels.reserve(std::size_t(canvas.Width()) * std::size_t(canvas.Height()));
  for (int y = 0; y < canvas.Height(); ++y)
    for (int x = 0; x < canvas.Width(); ++x) {
      const Colour c = canvas.Get(x, y);
      auto channel = [](float v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); };
      pixels.push_back({channel(c.r), channel(c.g), channel(c.b)});
    }
  return WriteWholeFile(path, EncodeRgbTga(canvas.Width(), canvas.Height(), pixels));
}

// Worn asphalt: grey grit with darker patches and lighter stones.
Canvas Asphalt(std::uint32_t seed) {
  Canvas canvas(128, 128, {70, 70, 72});
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) {
      const float patch = Hash01(x / 16, y / 16, seed) * 8.0f - 4.0f;
      const float grit = Hash01(x, y, seed + 1) * 8.0f - 4.0f;
      const float stone = Hash01(x, y, seed + 2) > 0.985f ? 14.0f : 0.0f;
      const float v = 72.0f + patch + grit + stone;
      canvas.FillRect(x, y, x + 1, y + 1, {v, v, v + 2.0f});
    }
  return canvas;
}

// A parking bay: asphalt with a white line down its left edge, a short
// stop line at its far end and an oil stain where the engine stands.
Canvas Bay() {
  Canvas canvas = Asphalt(11);
  canvas.FillShape(CircleShape(64, 44, 13), 0, 0, 128, 128, Colour{46, 44, 44});
  canvas.FillShape(CircleShape(70, 50, 7), 0, 0, 128, 128, Colour{38, 36, 38});
  canvas.FillRect(0, 0, 5, 128, {222, 220, 208});
  canvas.FillRect(0, 0, 128, 4, {222, 220, 208});
  canvas.Brush(0, 0, 128, 128, 6.0f, 12);
  return canvas;
}

// A board fence: weathered planks over two rails, the upper half of the
// square (the rest is never shown).
Canvas Fence() {
  Canvas canvas(128, 128, {96, 72, 48});
  for (int k = 0; k < 8; ++k) {
    const float shade = Hash01(k, 0, 21) * 26.0f;
    const Colour plank{112 + shade, 84 + shade * 0.8f, 56 + shade * 0.5f};
    canvas.FillRect(k * 16, 0, k * 16 + 15, 64, plank);
    canvas.FillRect(k * 16 + 15, 0, k * 16 + 16, 64, {52, 38, 26});
    // The pointed tops.
    canvas.FillShape(PolygonShape({float(k * 16), 6, float(k * 16 + 8), 0, float(k * 16 + 15), 6}), k * 16, 0,
                     k * 16 + 16, 8, Colour{148, 110, 72});
  }
  canvas.Brush(0, 0, 128, 64, 9.0f, 22);
  canvas.FillRect(0, 18, 128, 23, {74, 54, 36});
  canvas.FillRect(0, 46, 128, 51, {74, 54, 36});
  return canvas;
}

// The country beyond the lot: hazy sky over a line of trees and a field,
// the upper half of the square, drawn to sit on the lot's horizon.
Canvas Trees() {
  Canvas canvas(256, 256, {150, 176, 204});
  // The sky fades from the clouds' pale underside into the haze over the
  // trees.
  canvas.Gradient(0, 0, 256, 96, {186, 208, 228}, {206, 214, 220});
  for (int k = 0; k < 40; ++k) {
    const float x = Hash01(k, 1, 31) * 272.0f - 8.0f;
    const float r = 10.0f + Hash01(k, 2, 31) * 16.0f;
    const float top = 58.0f + Hash01(k, 3, 31) * 26.0f;
    const float green = Hash01(k, 4, 31) * 30.0f;
    canvas.FillShape(CircleShape(x, top + r, r), 0, 0, 256, 128, Colour{44 + green * 0.4f, 78 + green, 44});
  }
  canvas.FillRect(0, 100, 256, 110, {52, 86, 46});
  canvas.Gradient(0, 110, 256, 128, {104, 132, 70}, {90, 118, 60});
  canvas.Brush(0, 60, 256, 128, 8.0f, 32);
  return canvas;
}

// Rough grass around the lot.
Canvas Grass() {
  Canvas canvas(128, 128, {86, 112, 58});
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) {
      const float v = Hash01(x, y, 41) * 28.0f - 14.0f + Hash01(x / 8, y / 8, 42) * 12.0f;
      canvas.FillRect(x, y, x + 1, y + 1, {86 + v * 0.6f, 112 + v, 58 + v * 0.4f});
    }
  return canvas;
}

// The lot's sign board: the top quarter of the square, four times as wide
// as it is high.
Canvas Sign(const Typeface& big, const Typeface& small) {
  Canvas canvas(256, 256, Steel(3));
  canvas.Gradient(0, 0, 256, 64, Steel(6), Steel(2));
  canvas.Bevel(0, 0, 256, 64, Amber(12), Amber(5), 3, false);
  DrawTextCentred(canvas, big, "PELLMOOR", 0, 6, 256, 38, Amber(13));
  DrawTextCentred(canvas, small, "USED CARS  -  PARTS  -  REPAIRS", 0, 38, 256, 58, ToColour(kPanelInk));
  return canvas;
}

}  // namespace

bool MakeCarLotArt(const std::string& dataFolder, const std::string& fontFolder) {
  const Typeface label(fontFolder + "/DejaVuSans-Bold.ttf", 11);
  const Typeface small(fontFolder + "/DejaVuSans-Bold.ttf", 9);
  const Typeface title(fontFolder + "/DejaVuSans-Bold.ttf", 22);
  const Typeface signBig(fontFolder + "/DejaVuSans-Bold.ttf", 26);
  const Typeface signSmall(fontFolder + "/DejaVuSans-Bold.ttf", 10);
  if (!label.Ok() || !small.Ok() || !title.Ok() || !signBig.Ok() || !signSmall.Ok()) {
    std::fprintf(stderr, "sampledata: cannot open the typefaces in %s\n", fontFolder.c_str());
    return false;
  }
  const std::string gfx = dataFolder + "/GfxDemo/";
  const std::string scenes = dataFolder + "/Scenes/";
  return SaveScreen(label, small, title, Look::Up, gfx + "CarLot.tga") &&
         SaveScreen(label, small, title, Look::Down, gfx + "CarLotDN.tga") &&
         Arrow(gfx + "Overlays/CarArrow.tga") && SaveTexture(Asphalt(1), scenes + kLotAsphalt) &&
         SaveTexture(Bay(), scenes + kLotBay) && SaveTexture(Fence(), scenes + kLotFence) &&
         SaveTexture(Trees(), scenes + kLotTrees) &&
         SaveTexture(Sign(signBig, signSmall), scenes + kLotSign) && SaveTexture(Grass(), scenes + kLotGrass);
}

}  // namespace sampledata
