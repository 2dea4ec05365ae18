#pragma once
// Palette entries as a person tells their colours apart: by hue, unless a
// colour is all but grey.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Src/palettewindow.h"

// A colour whose largest and smallest bytes lie closer than this reads as
// grey and has no hue to keep.
inline constexpr int kGreyChroma = 12;
// Hues this close read as one colour: the sample paints a player tells
// apart (royal blue and sky blue, cherry and plum) lie 14 degrees and more
// apart, while rounding a pale tint to whole bytes moves its hue by up to
// about 5 degrees.
inline constexpr float kHueTolerance = 10.0f;

struct Shade {
  int r, g, b;
  int Chroma() const { return std::max({r, g, b}) - std::min({r, g, b}); }
  // The angle of the standard hexagonal hue, in degrees.
  float Hue() const {
    const int top = std::max({r, g, b}), chroma = Chroma();
    if (chroma == 0) return 0.0f;
    float sector;
    if (top == r)
      sector = static_cast<float>(g - b) / static_cast<float>(chroma);
    else if (top == g)
      sector = 2.0f + static_cast<float>(b - r) / static_cast<float>(chroma);
    else
      sector = 4.0f + static_cast<float>(r - g) / static_cast<float>(chroma);
    const float degrees = sector * 60.0f;
    return degrees < 0.0f ? degrees + 360.0f : degrees;
  }
};

inline Shade SharedEntry(int index) {
  const std::uint8_t* rgb = GetSharedPalette() + index * 3;
  return {rgb[0], rgb[1], rgb[2]};
}

inline float HueApart(const Shade& a, const Shade& b) {
  const float d = std::fabs(a.Hue() - b.Hue());
  return std::min(d, 360.0f - d);
}

// The entry shows the colour's hue, or is grey.
inline bool KeepsHue(const Shade& shown, const Shade& colour) {
  return shown.Chroma() < kGreyChroma || HueApart(shown, colour) <= kHueTolerance;
}

// The WCAG contrast ratio of two colours, 1 to 21.
inline double Contrast(const Shade& a, const Shade& b) {
  const auto luminance = [](const Shade& s) {
    const auto linear = [](int byte) {
      const double v = byte / 255.0;
      return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(s.r) + 0.7152 * linear(s.g) + 0.0722 * linear(s.b);
  };
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
