#include "tools/sampledata/splashart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/sampledata/canvas.h"
#include "tools/sampledata/lettering.h"
#include "tools/sampledata/palette.h"
#include "tools/sampledata/tgawriter.h"
#include "tools/sampledata/typeface.h"

namespace sampledata {
namespace {

Colour Steel(int k) { return ToColour(GamePalette()[kSteelFirst + k]); }
Colour Amber(int k) { return ToColour(GamePalette()[kAmberFirst + k]); }
Colour Grey(int k) { return ToColour(GamePalette()[kGreyFirst + k]); }
Colour Earth(int k) { return ToColour(GamePalette()[kEarthFirst + k]); }
Colour Glass(int k) { return ToColour(GamePalette()[kGlassFirst + k]); }
Colour Paint(int k, int shade) {
  return ToColour(shade < 0 ? PaintColours()[k] : PaintShade(k, shade));
}

// Text with a dark drop shadow, so it reads on any part of the scene.
void ShadowedText(Canvas& canvas, const Typeface& face, const std::string& text, int x, int baseline,
                  Colour ink, int offset) {
  DrawText(canvas, face, text, x + offset, baseline + offset, Steel(0));
  DrawText(canvas, face, text, x, baseline, ink);
}

void CentredText(Canvas& canvas, const Typeface& face, const std::string& text, int centre, int baseline,
                 Colour ink, int offset) {
  ShadowedText(canvas, face, text, centre - face.Measure(text) / 2, baseline, ink, offset);
}

// The garage: corrugated steel walls, a concrete floor, a tool board, a
// lamp over a car waiting for work, and the open door to the yard.
void Garage(Canvas& canvas) {
  const int floorTop = 360;
  canvas.Gradient(0, 0, kSplashWidth, floorTop, Steel(3), Steel(8));
  for (int y = 8; y < floorTop; y += 12) {
    canvas.FillRect(0, y, kSplashWidth, y + 1, Steel(10));
    canvas.FillRect(0, y + 1, kSplashWidth, y + 2, Steel(2));
  }
  canvas.Brush(0, 0, kSplashWidth, floorTop, 2.0f, 31);
  // The door to the yard: sky over a strip of field, in a heavy frame.
  canvas.Gradient(470, 150, 620, 300, Glass(4), Glass(1));
  canvas.Gradient(470, 300, 620, floorTop, ToColour({96, 120, 60}), ToColour({60, 84, 40}));
  for (int y = 152; y < 206; y += 9) canvas.FillRect(470, y, 620, y + 6, Steel(12));
  canvas.Bevel(466, 146, 624, floorTop, Steel(14), Steel(1), 4, true);
  // Floor: concrete with seams, darker towards the viewer, an oil stain.
  canvas.Gradient(0, floorTop, kSplashWidth, kSplashHeight, Grey(13), Grey(6));
  canvas.Brush(0, floorTop, kSplashWidth, kSplashHeight, 3.0f, 32);
  canvas.FillRect(0, floorTop, kSplashWidth, floorTop + 2, Steel(1));
  for (int k = -6; k <= 6; ++k) {
    const float x0 = 320 + k * 70.0f, x1 = 320 + k * 150.0f;
    canvas.FillShape(CapsuleShape(x0, floorTop + 2.0f, x1, float(kSplashHeight), 0.6f), 0, floorTop,
                     kSplashWidth, kSplashHeight, Grey(4));
  }
  // Tool board above the bench, with spanners and a hammer hung on it.
  canvas.FillRect(40, 120, 300, 250, Earth(5));
  canvas.Brush(40, 120, 300, 250, 4.0f, 33);
  canvas.Bevel(40, 120, 300, 250, Earth(7), Earth(1), 2, false);
  for (int y = 132; y < 244; y += 12)
    for (int x = 52; x < 292; x += 12)
      canvas.FillShape(CircleShape(x + 0.5f, y + 0.5f, 1.4f), x - 3, y - 3, x + 4, y + 4, Earth(2));
  for (int k = 0; k < 5; ++k) {
    const float x = 66 + k * 26.0f, length = 60 + k * 10.0f;
    canvas.FillShape(CapsuleShape(x, 140, x, 140 + length, 3.5f), int(x) - 10, 125, int(x) + 10, 245,
                     Grey(22));
    canvas.FillShape(Difference(CircleShape(x, 140, 8), CircleShape(x, 133, 5)), int(x) - 10, 125,
                     int(x) + 10, 155, Grey(22));
  }
  canvas.FillShape(CapsuleShape(220, 140, 220, 220, 4), 200, 130, 240, 230, Earth(3));
  canvas.FillShape(RoundRectShape(204, 134, 248, 150, 3), 200, 130, 250, 155, Grey(10));
  canvas.FillShape(CapsuleShape(268, 140, 268, 215, 3), 255, 130, 282, 230, Amber(8));
  canvas.FillShape(RectShape(265, 200, 271, 228), 255, 195, 282, 230, Grey(18));
  // Bench top under the board, and the box the load gauge hangs in.
  canvas.FillRect(30, 262, 310, 274, Earth(4));
  canvas.FillRect(30, 274, 310, 278, Earth(1));
  canvas.FillRect(40, 278, 52, floorTop + 40, Earth(2));
  canvas.FillRect(288, 278, 300, floorTop + 40, Earth(2));
  canvas.FillRect(60, 292, 280, 436, Steel(5));
  canvas.Bevel(60, 292, 280, 436, Steel(14), Steel(1), 3, false);

  // The car, side on: body, cabin, windows, bumpers and wheels.
  const int paint = 0;
  const auto body = PolygonShape({322, 352, 318, 312, 334, 298, 388, 290, 420, 252, 446, 244,
                                  520, 244, 552, 258, 574, 290, 620, 298, 632, 318, 630, 352});
  canvas.FillShape(body, 310, 240, 636, 356, [&](int, int y) {
    return y < 300 ? Lerp(Paint(paint, kPaintHighlight), Paint(paint, -1), (y - 244) / 56.0f)
                   : Lerp(Paint(paint, -1), Paint(paint, kPaintDeep), 0.7f * (y - 300) / 52.0f);
  });
  canvas.FillShape(PolygonShape({428, 292, 448, 256, 482, 252, 482, 292}), 420, 248, 490, 296,
                   [&](int, int y) { return Lerp(Glass(5), Glass(2), (y - 252) / 40.0f); });
  canvas.FillShape(PolygonShape({490, 292, 490, 252, 518, 252, 546, 262, 562, 292}), 486, 248, 566, 296,
                   [&](int, int y) { return Lerp(Glass(5), Glass(2), (y - 252) / 40.0f); });
  canvas.FillRect(330, 306, 628, 308, Paint(paint, kPaintHighlight));
  canvas.FillShape(RoundRectShape(312, 334, 350, 344, 4), 310, 330, 352, 348, Grey(24));
  canvas.FillShape(RoundRectShape(606, 334, 636, 344, 4), 600, 330, 638, 348, Grey(24));
  canvas.FillShape(RoundRectShape(612, 304, 628, 314, 3), 608, 300, 632, 318, Amber(14));
  for (float cx : {380.0f, 570.0f}) {
    canvas.FillShape(CircleShape(cx, 350, 30), int(cx) - 32, 318, int(cx) + 32, 382, Grey(2));
    canvas.FillShape(CircleShape(cx, 350, 16), int(cx) - 18, 332, int(cx) + 18, 368, [&](int x, int y) {
      return Lerp(Grey(26), Grey(12), std::clamp((x - cx + y - 350) / 32.0f + 0.5f, 0.0f, 1.0f));
    });
    canvas.FillShape(CircleShape(cx, 350, 5), int(cx) - 6, 344, int(cx) + 6, 356, Grey(8));
  }
  // Its shadow on the floor.
  for (int y = 376; y < 392; ++y)
    for (int x = 340; x < 616; ++x) {
      const float dx = (x - 478) / 140.0f, dy = (y - 381) / 9.0f;
      const float d = dx * dx + dy * dy;
      if (d < 1.0f) canvas.Blend(x, y, Grey(1), 0.5f * (1.0f - d));
    }
  // The lamp over it and its cone of warm light.
  canvas.FillRect(477, 0, 480, 120, Grey(3));
  canvas.FillShape(PolygonShape({450, 140, 462, 118, 496, 118, 508, 140}), 446, 114, 512, 144, Amber(7));
  canvas.FillShape(CircleShape(479, 141, 9), 468, 132, 492, 152, Amber(15));
  for (int y = 142; y < 392; ++y) {
    const float half = 30 + (y - 142) * 0.62f;
    for (int x = int(479 - half); x < int(479 + half); ++x) {
      const float edge = 1.0f - std::fabs(x - 479) / half;
      canvas.Blend(x, y, Amber(15), 0.22f * std::min(1.0f, edge * 3.0f) * (1.0f - (y - 142) / 320.0f));
    }
  }
}

// The load gauge: a recessed window of twelve lamps with its label; lit,
// the lamps glow amber from green through to the last.
void Gauge(Canvas& canvas, const Typeface& label, bool lit) {
  const int l = kLoadBarLeft, t = kLoadBarTop, r = kLoadBarRight, b = kLoadBarBottom;
  canvas.Gradient(l, t, r, b, Steel(2), Steel(1));
  canvas.Bevel(l, t, r, b, Steel(0), Steel(12), 2, true);
  DrawTextCentred(canvas, label, "LOADING", l, t + 8, r, t + 34, lit ? Amber(14) : Steel(12));
  const int lamps = 12, lampTop = t + 46, lampBottom = b - 22;
  const float pitch = (r - l - 16) / float(lamps);
  for (int k = 0; k < lamps; ++k) {
    const float x0 = l + 8 + k * pitch + 1.5f, x1 = l + 8 + (k + 1) * pitch - 1.5f;
    const Shape lamp = RoundRectShape(x0, float(lampTop), x1, float(lampBottom), 3);
    canvas.FillShape(lamp, int(x0) - 1, lampTop - 1, int(x1) + 2, lampBottom + 1, [&](int, int y) {
      const float s = (y - lampTop) / float(lampBottom - lampTop);
      // Lit, the glow steps through the amber family's own entries.
      return lit ? Amber(15 - std::min(7, int(s * 8))) : Lerp(Steel(5), Steel(3), s);
    });
    if (lit)
      canvas.FillShape(RectShape(x0 + 2, lampTop + 3.0f, x0 + 4, lampBottom - 12.0f), int(x0), lampTop,
                       int(x1), lampBottom, Amber(15));
  }
  // A scale under the lamps: a tick per lamp.
  for (int k = 0; k <= lamps; ++k) {
    const int x = l + 8 + int(k * pitch);
    canvas.FillRect(x, b - 18, x + 1, b - (k % 3 ? 12 : 8), lit ? Amber(12) : Steel(10));
  }
}

bool SaveIndexed(const Canvas& canvas, const std::string& path) {
  return WriteWholeFile(path, EncodeReversedTga(canvas.Width(), canvas.Height(),
                                                canvas.ToIndices(GamePalette(), false), GamePalette()));
}

// The publisher's mark: its name in amber on a dark steel badge, in true
// colour because the video system makes a texture of it.
bool Logo(const std::string& path, const Typeface& face) {
  Canvas canvas(kLogoWidth, kLogoHeight, Steel(1));
  canvas.FillShape(RoundRectShape(4, 4, kLogoWidth - 4.0f, kLogoHeight - 4.0f, 14), 0, 0, kLogoWidth,
                   kLogoHeight, [](int, int y) { return Lerp(Steel(9), Steel(3), y / float(kLogoHeight)); });
  canvas.FillShape(Difference(RoundRectShape(8, 8, kLogoWidth - 8.0f, kLogoHeight - 8.0f, 11),
                              RoundRectShape(11, 11, kLogoWidth - 11.0f, kLogoHeight - 11.0f, 9)),
                   0, 0, kLogoWidth, kLogoHeight, Amber(9));
  CentredText(canvas, face, "VANTREL", kLogoWidth / 2, kLogoHeight / 2 + face.Render('V').top / 2, Amber(12),
              2);
  std::vector<Rgb> pixels;
  for (int y = 0; y < kLogoHeight; ++y)
    for (int x = 0; x < kLogoWidth; ++x) {
      const Colour c = canvas.Get(x, y);
      auto channel = [](float v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); };
      pixels.push_back({channel(c.r), channel(c.g), channel(c.b)});
    }
  return WriteWholeFile(path, EncodeRgbTga(kLogoWidth, kLogoHeight, pixels));
}

}  // namespace

bool MakeSplashArt(const std::string& dataFolder, const std::string& fontFolder) {
  const Typeface title(fontFolder + "/DejaVuSans-Bold.ttf", 76);
  const Typeface subtitle(fontFolder + "/DejaVuSans-Bold.ttf", 20);
  const Typeface label(fontFolder + "/DejaVuSans-Bold.ttf", 16);
  const Typeface logo(fontFolder + "/DejaVuSans-Bold.ttf", 40);
  if (!title.Ok() || !subtitle.Ok() || !label.Ok() || !logo.Ok()) {
    std::fprintf(stderr, "sampledata: cannot open the typefaces in %s\n", fontFolder.c_str());
    return false;
  }
  Canvas canvas(kSplashWidth, kSplashHeight, Steel(3));
  Garage(canvas);
  // The title on a dark band across the top, with an amber rule under it.
  for (int y = 14; y < 116; ++y)
    for (int x = 0; x < kSplashWidth; ++x) canvas.Blend(x, y, Steel(0), 0.55f);
  canvas.FillRect(0, 114, kSplashWidth, 117, Amber(9));
  CentredText(canvas, title, "PELLMOOR", kSplashWidth / 2, 86, Amber(11), 4);
  CentredText(canvas, subtitle, "Buy them.  Fix them.  Sell them.", kSplashWidth / 2, 108,
              ToColour(kPanelInk), 2);

  const std::string folder = dataFolder + "/GfxDemo/Splash/";
  Canvas bar = canvas;
  Gauge(canvas, label, false);
  Gauge(bar, label, true);
  return SaveIndexed(canvas, folder + "Loading1.tga") && SaveIndexed(bar, folder + "Loading2.tga") &&
         Logo(folder + "Vantrel.tga", logo);
}

}  // namespace sampledata
