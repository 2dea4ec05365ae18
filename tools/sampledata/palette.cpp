#include "tools/sampledata/palette.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace sampledata {
namespace {

struct Stop {
  int at;
  Rgb colour;
};

std::uint8_t Mix(std::uint8_t a, std::uint8_t b, double t) {
  return static_cast<std::uint8_t>(std::lround(a + (b - a) * t));
}

Rgb Mix(Rgb a, Rgb b, double t) { return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t)}; }

Rgb Scale(Rgb c, double f) {
  return {static_cast<std::uint8_t>(std::lround(c.r * f)), static_cast<std::uint8_t>(std::lround(c.g * f)),
          static_cast<std::uint8_t>(std::lround(c.b * f))};
}

int Distance(Rgb a, Rgb b) {
  const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return dr * dr + dg * dg + db * db;
}

// The bytes of c in order from largest to smallest (ties in byte order),
// as 0 red, 1 green, 2 blue, ties marked 3: colours with the same order
// share a hue sector, and a near-grey's faint lean is a hue the software
// device sees.
int ByteOrder(Rgb c) {
  const int v[3] = {c.r, c.g, c.b};
  int order = 0;
  for (int a = 0; a < 3; ++a)
    for (int b = a + 1; b < 3; ++b) order = order * 3 + (v[a] > v[b] ? 0 : v[a] < v[b] ? 1 : 2);
  return order;
}

// Whether the device would tell c from e by no more than rounding: a few
// steps apart, with the bytes in the same order.
bool Repeats(Rgb c, Rgb e) { return Distance(c, e) <= kRepeatDistance && ByteOrder(c) == ByteOrder(e); }

// A ramp through stops placed at entry offsets, linear between them.
void Ramp(Palette& p, int first, std::initializer_list<Stop> stops) {
  const Stop* prev = stops.begin();
  for (const Stop* s = stops.begin() + 1; s != stops.end(); prev = s, ++s)
    for (int i = prev->at; i <= s->at; ++i)
      p[first + i] = Mix(prev->colour, s->colour, double(i - prev->at) / (s->at - prev->at));
}

Palette Build() {
  Palette p{};
  p[kKeyIndex] = {0, 0, 0};
  for (int i = 0; i < kGreyCount; ++i) {
    const auto v = static_cast<std::uint8_t>(std::lround((i + 1) * 255.0 / kGreyCount));
    p[kGreyFirst + i] = {v, v, v};
  }
  Ramp(p, kSteelFirst, {{0, {10, 13, 18}}, {6, kPanel}, {14, {112, 126, 142}}, {23, {226, 232, 240}}});
  Ramp(p, kAmberFirst, {{0, {40, 18, 4}}, {5, {150, 70, 10}}, {10, kAmber}, {15, {255, 228, 164}}});
  Ramp(p, kPaperFirst, {{0, {150, 140, 118}}, {5, kPaper}, {7, {248, 244, 232}}});
  for (int k = 0; k < kInkBlendCount; ++k) p[kInkBlendFirst + k] = Mix(kPaper, kPaperInk, (k + 1) / 7.0);
  // The first seventh towards the ink is the steel ramp's entry beside the
  // panel already.
  for (int k = 0; k < kPanelBlendCount; ++k) p[kPanelBlendFirst + k] = Mix(kPanel, kPanelInk, (k + 2) / 7.0);
  // The car view adds its assembly badges onto its grey, where the software
  // device shows four fifths of the badge's colour and a fifth of the grey
  // as the nearest entry in lightness, saturation and hue. The bright red
  // leans to crimson, the side of red the paints' reds lie on, and the dim
  // yellow is the bright one so dulled: that way both badges find their own
  // colour and not an amber or a lime.
  const Rgb signals[kSignalCount] = {{232, 32, 44}, {20, 100, 32}, {64, 222, 72}, {206, 186, 44}, {242, 222, 40}, {20, 50, 124}};
  for (int k = 0; k < kSignalCount; ++k) p[kSignalFirst + k] = signals[k];
  p[kViewGround] = {55, 54, 55};
  p[kViewGroundLight] = {132, 128, 132};
  p[kViewGroundPale] = {215, 214, 215};
  const auto& paints = PaintColours();
  for (int k = 0; k < kPaintCount; ++k) p[kPaintFirst + k] = paints[k];
  const auto& scene = SceneColours();
  std::size_t placed = 0;
  for (int at = kPaintShadeFirst; at < kPaintShadeFirst + kPaintCount * kPaintShades; ++at) {
    const Rgb shade = PaintShade((at - kPaintShadeFirst) / kPaintShades, (at - kPaintShadeFirst) % kPaintShades);
    const bool repeats = std::any_of(p.begin() + 1, p.begin() + at, [&](Rgb e) { return Repeats(shade, e); });
    p[at] = repeats && placed < scene.size() ? scene[placed++] : shade;
  }
  const Rgb earth[kEarthCount] = {{36, 24, 18},  {71, 49, 38},    {85, 78, 67},   {112, 70, 40},
                                  {142, 88, 48}, {153, 134, 128}, {182, 122, 70}, {204, 178, 150}};
  for (int k = 0; k < kEarthCount; ++k) p[kEarthFirst + k] = earth[k];
  Ramp(p, kGlassFirst, {{0, {20, 40, 60}}, {5, {200, 226, 246}}});
  Ramp(p, kLeatherFirst, {{0, {60, 36, 18}}, {3, {172, 124, 64}}, {6, {246, 224, 176}}});
  return p;
}

}  // namespace

const std::array<Rgb, kPaintCount>& PaintColours() {
  static const std::array<Rgb, kPaintCount> paints = {{
      {196, 28, 30},    // signal red
      {150, 16, 36},    // cherry
      {98, 20, 30},     // maroon
      {230, 96, 20},    // flame orange
      {236, 150, 24},   // sunset amber
      {240, 200, 30},   // taxi yellow
      {232, 220, 180},  // cream
      {238, 238, 234},  // arctic white
      {180, 184, 190},  // silver
      {94, 100, 110},   // gunmetal
      {28, 28, 32},     // jet black
      {20, 84, 48},     // racing green
      {120, 180, 40},   // lime
      {104, 108, 48},   // olive
      {18, 118, 120},   // teal
      {40, 176, 176},   // turquoise
      {100, 156, 210},  // sky blue
      {32, 70, 170},    // royal blue
      {22, 34, 86},     // navy
      {96, 44, 130},    // purple
      {124, 30, 84},    // plum
      {220, 90, 150},   // hot pink
      {96, 56, 32},     // chocolate
      {178, 96, 48},    // copper
      {190, 152, 104},  // tan
      {140, 110, 52},   // bronze
      {150, 190, 170},  // sea mist
  }};
  return paints;
}

Rgb PaintShade(int k, int shade) {
  const Rgb c = PaintColours()[k];
  const Rgb white{255, 255, 255};
  switch (shade) {
    case kPaintDeep:
      return Scale(c, 0.28);
    case kPaintSheen:
      return Mix(c, white, 0.25);
    case kPaintHighlight:
      return Mix(c, white, 0.45);
    default:
      return Mix(c, white, 0.75);
  }
}

const std::array<Rgb, 3>& SceneColours() {
  static const std::array<Rgb, 3> colours = {{
      {148, 110, 72},   // the boards of shelves, stages and fences
      {60, 102, 172},   // the summer sky overhead
      {96, 136, 190},   // the sky halfway to the horizon
  }};
  return colours;
}

const Palette& GamePalette() {
  static const Palette palette = Build();
  return palette;
}

int NearestIndex(const Palette& palette, float r, float g, float b) {
  const auto channel = [](float v) { return v <= 0 ? 0 : v >= 255 ? 255 : static_cast<int>(std::lround(v)); };
  const int cr = channel(r), cg = channel(g), cb = channel(b);
  int best = 1;
  int bestDistance = 1 << 30;
  for (int i = 1; i < 256; ++i) {
    const int dr = palette[i].r - cr, dg = palette[i].g - cg, db = palette[i].b - cb;
    const int d = dr * dr + dg * dg + db * db;
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

}  // namespace sampledata
