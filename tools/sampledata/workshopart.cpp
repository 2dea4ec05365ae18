#include "tools/sampledata/workshopart.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <vector>

#include "tools/sampledata/canvas.h"
#include "tools/sampledata/lettering.h"
#include "tools/sampledata/palette.h"
#include "tools/sampledata/screenframe.h"
#include "tools/sampledata/tgawriter.h"
#include "tools/sampledata/typeface.h"

namespace sampledata {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

Colour Grey(int k) { return ToColour(GamePalette()[kGreyFirst + k]); }
Colour Signal(int k) { return ToColour(GamePalette()[kSignalFirst + k]); }
Colour Earth(int k) { return ToColour(GamePalette()[kEarthFirst + k]); }

struct Button {
  int left, top, right, bottom;
  const char* label;
  // 0 text only, 1 air ratchet, 2 spray can, 3 ignition key, 4 arrow up,
  // 5 arrow down.
  int icon;
  // One of a choice (the views, the tools): its down picture shows it chosen.
  bool choice;
};

// The rectangles of every workshop button, right and bottom exclusive.
const std::vector<Button>& Buttons() {
  static const std::vector<Button> buttons = {
      {3, 46, 124, 76, kViewLabels[0], 0, true},
      {139, 46, 229, 76, kViewLabels[1], 0, true},
      {244, 46, 315, 76, kViewLabels[2], 0, true},
      {330, 46, 504, 76, kViewLabels[3], 0, true},
      {522, 103, 640, 133, "CONDITION", 0, false},
      {522, 147, 640, 177, "CAR TO LOT", 0, false},
      {522, 191, 640, 221, "JOBS", 0, false},
      {522, 235, 640, 265, "SELL CAR", 0, false},
      {522, 279, 640, 309, "CATALOG", 0, false},
      {522, 328, 640, 358, "CAR LOT", 0, false},
      {522, 416, 640, 446, "AUCTION", 0, false},
      {591, 456, 640, 477, "EXIT", 0, false},
      {401, 97, 490, 161, "RATCHET", 1, true},
      {401, 165, 490, 229, "SPRAY", 2, true},
      {401, 290, 490, 354, "ENGINE", 3, false},
      {389, 370, 411, 403, "", 4, false},
      {389, 442, 411, 475, "", 5, false}};
  return buttons;
}

void Icon(Canvas& canvas, const Button& button, Colour ink) {
  const float cx = (button.left + button.right) / 2.0f;
  const float cy = button.top + 24.0f;
  const int l = button.left, t = button.top, r = button.right, b = button.bottom;
  switch (button.icon) {
    case 1:  // the ratchet: handle, head and socket
      canvas.FillShape(CapsuleShape(cx - 26, cy + 8, cx + 10, cy - 4, 4), l, t, r, b, ink);
      canvas.FillShape(CircleShape(cx + 14, cy - 6, 9), l, t, r, b, ink);
      canvas.FillShape(CircleShape(cx + 14, cy - 6, 4), l, t, r, b, Steel(2));
      break;
    case 2:  // the spray can with its nozzle and mist
      canvas.FillShape(RoundRectShape(cx - 8, cy - 10, cx + 8, cy + 14, 3), l, t, r, b, ink);
      canvas.FillShape(RectShape(cx - 3, cy - 16, cx + 3, cy - 10), l, t, r, b, ink);
      for (int k = 0; k < 5; ++k)
        canvas.FillShape(CircleShape(cx + 14 + (k % 2) * 5, cy - 20 + k * 4, 1.6f), l, t, r, b, ink);
      break;
    case 3:  // the ignition key
      canvas.FillShape(Difference(CircleShape(cx - 14, cy, 9), CircleShape(cx - 14, cy, 4)), l, t, r, b, ink);
      canvas.FillShape(RectShape(cx - 6, cy - 3, cx + 24, cy + 3), l, t, r, b, ink);
      canvas.FillShape(RectShape(cx + 12, cy + 3, cx + 16, cy + 8), l, t, r, b, ink);
      canvas.FillShape(RectShape(cx + 19, cy + 3, cx + 23, cy + 7), l, t, r, b, ink);
      break;
    case 4:
    case 5: {
      const float my = (t + b) / 2.0f;
      const float d = button.icon == 4 ? -7.0f : 7.0f;
      canvas.FillShape(PolygonShape({cx - 7, my - d * 0.5f, cx + 7, my - d * 0.5f, cx, my + d}), l, t, r, b,
                       ink);
      break;
    }
    default:
      break;
  }
}

// A choice's button is a lamp: the chosen one (down) glows amber with its
// lamp on, the others are plain steel with the lamp dark. A raised bright
// face would read as the chosen one, so the unchosen stay dim and flat.
void DrawChoice(Canvas& canvas, const Typeface& face, const Button& button, bool chosen) {
  const int l = button.left, t = button.top, r = button.right, b = button.bottom;
  if (chosen) {
    canvas.Gradient(l, t, r, b, Amber(14), Amber(10));
    canvas.Bevel(l, t, r, b, Steel(0), Steel(0), 1, false);
    canvas.Bevel(l + 1, t + 1, r - 1, b - 1, Amber(15), Amber(7), 1, false);
  } else {
    canvas.Gradient(l, t, r, b, Steel(8), Steel(5));
    canvas.Bevel(l, t, r, b, Steel(11), Steel(1), 1, false);
  }
  const Colour ink = chosen ? ToColour(kPaperInk) : Steel(17);
  Icon(canvas, button, ink);
  // The lamp sits left of the label, the two centred together.
  const int labelTop = button.icon ? b - 18 : t;
  constexpr int kLamp = 8, kGap = 5;
  const int width = face.Measure(button.label) + kLamp + kGap;
  const float lampX = l + (r - l - width) / 2.0f + kLamp / 2.0f;
  const float lampY = (labelTop + b) / 2.0f;
  canvas.FillShape(CircleShape(lampX, lampY, kLamp / 2.0f + 1.0f), l, t, r, b, Steel(0));
  canvas.FillShape(CircleShape(lampX, lampY, kLamp / 2.0f), l, t, r, b, chosen ? Signal(2) : Signal(1));
  canvas.FillShape(CircleShape(lampX - 1.0f, lampY - 1.0f, 1.6f), l, t, r, b,
                   chosen ? Grey(30) : Lerp(Signal(1), Steel(10), 0.5f));
  DrawTextCentred(canvas, face, button.label, l + kLamp + kGap, labelTop, r, b, ink);
}

void DrawButton(Canvas& canvas, const Typeface& face, const Button& button, Look look) {
  if (button.choice && look != Look::Bare) {
    DrawChoice(canvas, face, button, look == Look::Down);
    return;
  }
  const int l = button.left, t = button.top, r = button.right, b = button.bottom;
  ButtonFace(canvas, l, t, r, b, look, 71);
  const Colour ink = ButtonInk(look);
  Icon(canvas, button, ink);
  if (button.label[0] == 0) return;
  ButtonLabel(canvas, face, button.label, l, button.icon ? b - 18 : t, r, b, look, ink);
}

// Stencilled lettering on a painted floor square.
void Square(Canvas& canvas, const Typeface& face, const Typeface& small, int l, int t, int r, int b,
            Colour paint, const char* label, const char* hint) {
  canvas.FillRect(l, t, r, b, paint);
  canvas.Brush(l, t, r, b, 6.0f, 73);
  for (int k = l - (b - t); k < r; k += 12)
    canvas.FillShape(PolygonShape({float(k), float(b), float(k + 5), float(b), float(k + 5 + (b - t)),
                                   float(t), float(k + (b - t)), float(t)}),
                     l, t, r, t + 6, Grey(2));
  canvas.Bevel(l, t, r, b, Steel(14), Steel(0), 2, true);
  DrawTextCentred(canvas, face, label, l, t + 6, r, b - 14, ToColour(kPanelInk));
  DrawTextCentred(canvas, small, hint, l, b - 18, r, b - 3, Grey(26));
}

void Background(Canvas& canvas, const Typeface& label, const Typeface& small, const Typeface& title) {
  ScreenTop(canvas, small, title, "WORKSHOP", 70);
  // The car view's frame and the stage under the car.
  ViewFrame(canvas, kCarViewLeft, kCarViewTop, kCarViewRight, kCarViewBottom, 3);
  // The tool column: its header, the decals bay and the engine's plate.
  canvas.Gradient(389, 83, 504, 359, Steel(6), Steel(4));
  canvas.Bevel(389, 83, 504, 359, Steel(12), Steel(2), 1, false);
  DrawTextCentred(canvas, small, "TOOLS", 389, 84, 504, 96, Amber(11));
  Recess(canvas, 398, 236, 494, 282);
  DrawTextCentred(canvas, small, "DECALS", 398, 236, 494, 282, Steel(10));
  // The car's column and the ways out.
  DrawTextCentred(canvas, small, "THIS CAR", 518, 88, 640, 101, Amber(11));
  DrawTextCentred(canvas, small, "GO TO", 518, 313, 640, 326, Amber(11));
  DrawTextCentred(canvas, small, "BUY A CAR", 518, 401, 640, 414, Amber(11));
  // The repair strip: the parts bin, its page number and the two squares.
  RaisedPanel(canvas, 0, 362, 516, kHeight);
  Recess(canvas, 5, 370, 385, 475);
  canvas.FillRect(5, 370, 385, 475, ToColour({0, 0, 0}));
  canvas.FillRect(390, 413, 410, 433, ToColour(kPanel));
  canvas.Bevel(389, 412, 411, 434, Steel(0), Steel(12), 1, true);
  Square(canvas, label, small, 414, 371, 505, 421, ToColour({48, 104, 56}), "REPAIR", "drop parts here");
  Square(canvas, label, small, 414, 425, 505, 475, Earth(2), "SCRAP", "drop parts here");
  for (const Button& button : Buttons()) DrawButton(canvas, label, button, Look::Bare);
}

bool SaveScreen(const Typeface& label, const Typeface& small, const Typeface& title, Look look,
                const std::string& path) {
  Canvas canvas(kWidth, kHeight, Steel(5));
  Background(canvas, label, small, title);
  if (look != Look::Bare)
    for (const Button& button : Buttons()) DrawButton(canvas, label, button, look);
  return SaveIndexed(canvas, path);
}

// The key help: the four arrow keys and what they do, light on black.
bool UseKeys(const Typeface& small, const std::string& path) {
  Canvas canvas(kUseKeysWidth, kUseKeysHeight, ToColour({0, 0, 0}));
  const Colour ink = Grey(28);
  auto key = [&](float x, float y, float dx, float dy) {
    canvas.FillShape(
        Difference(RoundRectShape(x, y, x + 14, y + 14, 3), RoundRectShape(x + 1, y + 1, x + 13, y + 13, 2)),
        0, 0, kUseKeysWidth, kUseKeysHeight, Grey(18));
    const float cx = x + 7, cy = y + 7;
    canvas.FillShape(PolygonShape({cx - dx * 4 - dy * 3, cy - dy * 4 - dx * 3, cx - dx * 4 + dy * 3,
                                   cy - dy * 4 + dx * 3, cx + dx * 4, cy + dy * 4}),
                     0, 0, kUseKeysWidth, kUseKeysHeight, ink);
  };
  key(19, 4, 0, -1);
  key(3, 21, -1, 0);
  key(19, 21, 0, 1);
  key(35, 21, 1, 0);
  DrawText(canvas, small, "TURN THE CAR", 54, 17, ink);
  DrawText(canvas, small, "or right-drag", 54, 32, Grey(20));
  return SaveIndexed(canvas, path);
}

// An assembly badge: a ring and a check mark in the colour of the region's
// worst part, "BUILT" under it. The car view adds it onto its grey, where a
// darkened colour can land on a brown, so the letters' and rings' edges
// shade only through the given entries (the colour first, then darker ones
// that stay its hue there) and black. No darker yellow stays yellow, so the
// yellow badge's edges go straight to black.
bool Assembly(const Typeface& small, std::initializer_list<int> ramp, const std::string& path) {
  const Colour colour = ToColour(GamePalette()[*ramp.begin()]);
  Canvas canvas(kAssemblySize, kAssemblySize, ToColour({0, 0, 0}));
  const float c = kAssemblySize / 2.0f;
  canvas.FillShape(Difference(CircleShape(c, c - 6, 20), CircleShape(c, c - 6, 16)), 0, 0, kAssemblySize,
                   kAssemblySize, colour);
  canvas.FillShape(
      Union({CapsuleShape(c - 9, c - 6, c - 3, c, 2.5f), CapsuleShape(c - 3, c, c + 9, c - 14, 2.5f)}), 0, 0,
      kAssemblySize, kAssemblySize, colour);
  DrawTextCentred(canvas, small, "BUILT", 0, kAssemblySize - 13, kAssemblySize, kAssemblySize, colour);
  Palette shades{};
  shades.fill(GamePalette()[kGreyFirst]);
  for (int entry : ramp) shades[entry] = GamePalette()[entry];
  return WriteWholeFile(path, EncodeReversedTga(kAssemblySize, kAssemblySize, canvas.ToIndices(shades, false),
                                                GamePalette()));
}

}  // namespace

bool MakeWorkShopArt(const std::string& dataFolder, const std::string& fontFolder) {
  const Typeface label(fontFolder + "/DejaVuSans-Bold.ttf", 11);
  const Typeface small(fontFolder + "/DejaVuSans-Bold.ttf", 9);
  const Typeface title(fontFolder + "/DejaVuSans-Bold.ttf", 22);
  if (!label.Ok() || !small.Ok() || !title.Ok()) {
    std::fprintf(stderr, "sampledata: cannot open the typefaces in %s\n", fontFolder.c_str());
    return false;
  }
  const std::string gfx = dataFolder + "/GfxDemo/";
  return SaveScreen(label, small, title, Look::Bare, gfx + "WorkShop.tga") &&
         SaveScreen(label, small, title, Look::Up, gfx + "WorkShopUP.tga") &&
         SaveScreen(label, small, title, Look::Down, gfx + "WorkShopDN.tga") &&
         UseKeys(small, gfx + "Overlays/UseKeys.tga") &&
         Assembly(small, {kSignalFirst, kPaintFirst, kPaintFirst + 1}, gfx + "Overlays/AssemR.tga") &&
         Assembly(small, {kSignalFirst + 4}, gfx + "Overlays/AssemY.tga") &&
         Assembly(small, {kSignalFirst + 2, kSignalFirst + 1}, gfx + "Overlays/AssemG.tga");
}

}  // namespace sampledata
