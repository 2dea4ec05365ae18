#pragma once
// The game palette: 256 colours, laid out in families so that the 2D art and
// the software driver's shade and blend tables both find what they need.
//
//   index    family
//   0        black: the transparent colour of keyed pastes, used for nothing else
//   1-31     neutral greys, darkest to white
//   32-55    steel blue-grey, the panels of the interface, darkest to lightest
//   56-71    amber and orange accents, darkest to palest
//   72-79    paper: the light ground of dialog texts, darkest to lightest
//   80-85    paper-to-ink blends, so dark text on paper keeps smooth edges
//   86-90    panel-to-white blends, so light text on steel keeps smooth edges
//   91-96    signal lamps: bright red, dim and bright green and yellow, dim blue
//   97-99    the car view's ground and the light and pale greys drawn over it
//   100-126  the 27 paint colours of the cars, in paint table order
//   127-234  four shades of each paint: deep, sheen, highlight and pale; a
//            shade that repeats an entry before it leaves its place to one
//            of the rooms' own colours (a wood, the sky's blues)
//   235-242  rust and earth browns (worn and scrapped parts, tyres, floors)
//   243-248  glass and sky blues
//   249-255  leather and work-glove tans

#include <array>
#include <cstdint>

namespace sampledata {

struct Rgb {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
};

inline constexpr int kKeyIndex = 0;
inline constexpr int kGreyFirst = 1;
inline constexpr int kGreyCount = 31;
inline constexpr int kSteelFirst = 32;
inline constexpr int kSteelCount = 24;
inline constexpr int kAmberFirst = 56;
inline constexpr int kAmberCount = 16;
inline constexpr int kPaperFirst = 72;
inline constexpr int kPaperCount = 8;
inline constexpr int kInkBlendFirst = 80;
inline constexpr int kInkBlendCount = 6;
inline constexpr int kPanelBlendFirst = 86;
inline constexpr int kPanelBlendCount = 5;
inline constexpr int kSignalFirst = 91;
inline constexpr int kSignalCount = 6;
// The car view clears to a faintly purple grey. The software device shows
// it, and every colour added onto it, as the entry nearest in lightness,
// saturation and hue, so that grey's hue needs entries of its own: else
// the ground lands on a paint's shade (a jet-black car's lit roof vanishes
// into it) and the Condition view's grey, a fifth of the ground added in,
// on the neutral grey next to it. The ground is darker than asked and its
// light grey lighter than the grey laid over it, so that scrap parts, the
// key help and the bolts' rings stand clear of the ground; white laid over
// it finds the pale grey.
inline constexpr int kViewGround = 97;
inline constexpr int kViewGroundLight = 98;
inline constexpr int kViewGroundPale = 99;
inline constexpr int kPaintFirst = 100;
inline constexpr int kPaintCount = 27;
inline constexpr int kPaintShadeFirst = 127;
inline constexpr int kPaintShades = 4;
// The shades of a paint, in their order after kPaintShadeFirst. The deep
// shade darkens the paint for the pictures; the other three carry it
// towards white, a quarter, 45 % and three quarters of the way. The
// software device draws a car's paint lit by moving it towards white in
// sevenths and showing the entry nearest in lightness, saturation and hue:
// spaced so, the paint's own tints are the nearest at every step the
// workshop's shine reaches, and the car keeps its hue wherever it shines.
inline constexpr int kPaintDeep = 0;
inline constexpr int kPaintSheen = 1;
inline constexpr int kPaintHighlight = 2;
inline constexpr int kPaintPale = 3;
// A shade closer than this (squared RGB distance) to an entry before it,
// its bytes in the same order, is not stored twice.
inline constexpr int kRepeatDistance = 21;
inline constexpr int kEarthFirst = 235;
inline constexpr int kEarthCount = 8;
inline constexpr int kGlassFirst = 243;
inline constexpr int kGlassCount = 6;
inline constexpr int kLeatherFirst = 249;
inline constexpr int kLeatherCount = 7;

// The named colours every picture is drawn with. Text grounds are exact
// palette entries, because the opaque fonts paste their ground with them.
inline constexpr Rgb kPanel{46, 56, 68};        // steel panel, the ground of light text
inline constexpr Rgb kPanelInk{236, 238, 240};  // light text on steel
inline constexpr Rgb kPaper{224, 216, 196};     // dialog and sign-in text ground
inline constexpr Rgb kPaperInk{28, 32, 40};     // dark text on paper
inline constexpr Rgb kAmber{255, 176, 48};      // the accent colour
inline constexpr Rgb kLabelInk{244, 240, 228};  // light text on black (keyed fonts)

using Palette = std::array<Rgb, 256>;

// The paint colours of the cars (the first row of "GfxCmn\PaintColors.tga").
const std::array<Rgb, kPaintCount>& PaintColours();

// Shade kPaintDeep... of paint colour k as the palette was built from it.
Rgb PaintShade(int k, int shade);

// Colours the rooms ask for that no family above holds: a wood and the
// sky's blues. Without entries of their own the wood lands on a paint's
// pinkish tint and the sky's remapped texels scatter a paint's dark blue.
const std::array<Rgb, 3>& SceneColours();

// The whole palette, built once.
const Palette& GamePalette();

// The palette entry (never 0) nearest to a colour by squared RGB distance,
// the lowest index winning ties, as the imaging kit remaps pictures.
int NearestIndex(const Palette& palette, float r, float g, float b);

}  // namespace sampledata
