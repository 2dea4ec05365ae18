#include "tools/sampledata/pointers.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "tools/sampledata/canvas.h"
#include "tools/sampledata/palette.h"
#include "tools/sampledata/tgawriter.h"

namespace sampledata {
namespace {

constexpr float kPi = 3.14159265f;
constexpr Rgb kOutline{36, 24, 18};

// A shape drawn in its own frame (tip at the origin, pointing up), turned by
// `degrees` clockwise and moved so its origin lands on (x, y).
Shape Placed(Shape local, float degrees, float x, float y) {
  const float c = std::cos(degrees * kPi / 180), s = std::sin(degrees * kPi / 180);
  return [=](float px, float py) {
    const float dx = px - x, dy = py - y;
    return local(c * dx + s * dy, -s * dx + c * dy);
  };
}

// Light from the top left: 1 at the upper-left corner down to 0.
float Light(int x, int y) { return 1.0f - (x + y) / (2.0f * kPointerSize); }

bool Save(const Canvas& canvas, const std::string& path) {
  return WriteWholeFile(path, EncodeReversedTga(kPointerSize, kPointerSize,
                                                canvas.ToIndices(GamePalette(), true), GamePalette()));
}

// A leather work glove pointing up-left with its index finger.
bool Glove(const std::string& path) {
  const float turn = -38;
  const auto at = [&](Shape s) { return Placed(std::move(s), turn, 2.4f, 1.6f); };
  const Shape finger = at(CapsuleShape(0, 2.6f, 0, 12, 2.6f));
  const Shape knuckles = at(Union({CapsuleShape(4, 9.6f, 4, 12, 2.6f), CapsuleShape(8, 10.6f, 8, 13, 2.4f)}));
  const Shape palm = at(RoundRectShape(-4.6f, 10, 10, 22.5f, 4.5f));
  const Shape thumb = at(CapsuleShape(-3.4f, 18.5f, -5.8f, 14.2f, 2.4f));
  const Shape cuff = at(RoundRectShape(-4.8f, 21, 10.2f, 27.5f, 1.5f));
  const Colour leather = ToColour(GamePalette()[kLeatherFirst + 6]);
  const Colour shade = ToColour(GamePalette()[kLeatherFirst + 3]);
  const auto leatherAt = [&](int x, int y) {
    // In whole steps of the leather ramp: tones between its entries would
    // land on other families' colours.
    return Lerp(shade, leather, std::round(std::clamp(Light(x, y) * 1.4f - 0.45f, 0.0f, 1.0f) * 3) / 3);
  };

  Canvas canvas(kPointerSize, kPointerSize, {}, false);
  canvas.FillShape(Union({palm, thumb, knuckles}), leatherAt);
  canvas.FillShape(finger, leatherAt);
  canvas.FillShape(cuff, [&](int x, int y) {
    return Lerp(ToColour(Rgb{150, 70, 10}), ToColour(kAmber),
                std::clamp(Light(x, y) * 1.2f - 0.1f, 0.0f, 1.0f));
  });
  // Seams between the fingers, and the cuff's stitched band.
  const Colour seam = ToColour(GamePalette()[kLeatherFirst + 3]);
  canvas.FillShape(at(Union({RectShape(1.6f, 9, 2.3f, 14.5f), RectShape(5.5f, 10, 6.2f, 15),
                             CapsuleShape(-1.8f, 18, -3.6f, 15.4f, 0.45f)})),
                   seam);
  canvas.FillShape(at(RectShape(-4.6f, 23.6f, 10, 24.4f)), ToColour(Rgb{90, 40, 8}));
  canvas.Outline(ToColour(kOutline));
  return Save(canvas, path);
}

// A chrome combination spanner: open jaw at the tip, ring at the far end.
bool Wrench(const std::string& path) {
  const auto at = [](Shape s) { return Placed(std::move(s), -45, 4.2f, 4.2f); };
  const Shape jaw = at(Difference(CircleShape(0, 3, 5.2f), RectShape(-1.9f, -3, 1.9f, 3.2f)));
  const Shape handle = at(RoundRectShape(-2.2f, 6, 2.2f, 29, 1.5f));
  const Shape ring = at(Difference(CircleShape(0, 30, 4.6f), CircleShape(0, 30, 2.2f)));
  const Colour bright = ToColour(Rgb{236, 240, 246});
  const Colour dark = ToColour(Rgb{84, 96, 110});
  const auto chrome = [&](int x, int y) {
    // Across the diagonal handle: a bright band along its upper edge.
    const float across = ((x - y) / 4.0f);
    const float t = std::clamp(0.75f + across * 0.25f, 0.0f, 1.0f);
    return Lerp(dark, bright, t);
  };
  Canvas canvas(kPointerSize, kPointerSize, {}, false);
  canvas.FillShape(Union({jaw, handle, ring}), chrome);
  canvas.FillShape(at(RectShape(-0.6f, 10, 0.6f, 25)), ToColour(Rgb{160, 172, 186}));
  canvas.Outline(ToColour(Rgb{18, 22, 28}));
  return Save(canvas, path);
}

// A spray can, nozzle at the tip, with a little mist in front of it.
bool SprayCan(const std::string& path) {
  const auto at = [](Shape s) { return Placed(std::move(s), -45, 6, 6); };
  const Shape nozzle = at(RectShape(-1.4f, 0, 1.4f, 3.5f));
  const Shape cap = at(RoundRectShape(-4.2f, 3, 4.2f, 9, 2));
  const Shape body = at(RoundRectShape(-6, 8.5f, 6, 30, 2));
  const auto lit = [](Rgb light, Rgb dark) {
    return [=](int x, int y) {
      const float across = (x - y) / 12.0f;
      return Lerp(ToColour(dark), ToColour(light), std::clamp(0.6f + across * 0.5f, 0.0f, 1.0f));
    };
  };
  Canvas canvas(kPointerSize, kPointerSize, {}, false);
  canvas.FillShape(body, lit(Rgb{255, 200, 96}, Rgb{170, 80, 12}));
  canvas.FillShape(at(RectShape(-6, 15, 6, 23)), lit(Rgb{190, 204, 220}, Rgb{60, 72, 86}));
  canvas.FillShape(at(RectShape(-6, 18, 6, 19.2f)), ToColour(kAmber));
  canvas.FillShape(cap, lit(Rgb{240, 70, 56}, Rgb{110, 16, 12}));
  canvas.FillShape(nozzle, lit(Rgb{230, 230, 230}, Rgb{90, 90, 96}));
  canvas.Outline(ToColour(Rgb{18, 22, 28}));
  const Colour mist = ToColour(Rgb{255, 228, 164});
  for (const auto& [x, y] : {std::pair{0, 2}, {2, 0}, {0, 0}, {1, 4}, {4, 1}}) canvas.Blend(x, y, mist, 1);
  return Save(canvas, path);
}

}  // namespace

bool MakePointers(const std::string& dataFolder) {
  const std::string folder = dataFolder + "/GfxDemo/Pointers/";
  return Glove(folder + "Glove.tga") && Wrench(folder + "Wrench.tga") && SprayCan(folder + "paint.tga");
}

}  // namespace sampledata
