#include "tools/sampledata/carlotart.h"

#include <cstdint>
#include <cstdio>

#include "tools/sampledata/canvas.h"
#include "tools/sampledata/lettering.h"
#include "tools/sampledata/palette.h"
#include "tools/sampledata/screenframe.h"
#include "tools/sampledata/typeface.h"

namespace sampledata {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

const WalkButton kButtons[] = {{160, 48, 325, 81, "JUNKYARD", 0},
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

void Background(Canvas& canvas, const Typeface& small, const Typeface& title) {
  ScreenTop(canvas, small, title, "CAR LOT", 80);
  DrawText(canvas, small, "GO TO", 112, 69, Amber(11));
  ViewFrame(canvas, kLotPaneLeft, kLotPaneTop, kLotPaneRight, kLotPaneBottom, 4);
  WalkBays(canvas, small, kButtons);

  // The four labels of the selected car.
  RaisedPanel(canvas, 0, 396, kWidth, 462);
  for (const Label& l : kLabels) {
    DrawTextCentred(canvas, small, l.caption, l.left, 404, l.right, 418, Amber(11));
    TextWell(canvas, l.left, kLabelTop, l.right, kLabelBottom);
  }
  DrawTextCentred(canvas, small,
                  "Walk along the lot. Click into the view to take the car over the arrow to the workshop.",
                  0, 464, kWidth, 478, Steel(17));
}

bool SaveScreen(const Typeface& label, const Typeface& small, const Typeface& title, Look look,
                const std::string& path) {
  Canvas canvas(kWidth, kHeight, Steel(5));
  Background(canvas, small, title);
  for (const WalkButton& button : kButtons) DrawWalkButton(canvas, label, button, look, 81);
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
