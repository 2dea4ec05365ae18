/*
 * Checks that VisibleEdgeColours turns a theme's five button colours into edges whose brightness
 * stands clear of the face, moving the face only where the theme needs it. It also checks that a
 * theme whose edges already show is returned unchanged.
 */
#include "launcher/iconbutton.h"

#include <gtest/gtest.h>

namespace {

// Plain mean of the three channels, from 0 to 255; every contrast check compares these means.
int Brightness(const wxColour& c) { return (c.Red() + c.Green() + c.Blue()) / 3; }

TEST(EdgeColoursTest, LightEdgesStandOutFromTheFaceWhateverTheTheme) {
  struct Case {
    const char* theme;
    wxColour face, light, highlight, shadow, dark;
    bool faceKept;
  } cases[] = {
      {"classic", {192, 192, 192}, {192, 192, 192}, {255, 255, 255}, {128, 128, 128}, {0, 0, 0}, true},
      {"light desktop", {241, 240, 238}, {241, 240, 238}, {248, 248, 247}, {205, 199, 194}, {0, 0, 0}, false},
      {"white", {255, 255, 255}, {255, 255, 255}, {255, 255, 255}, {160, 160, 160}, {0, 0, 0}, false},
      {"dark", {50, 50, 50}, {52, 52, 52}, {60, 60, 60}, {30, 30, 30}, {0, 0, 0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.theme);
    const TEdgeColours e = VisibleEdgeColours(c.face, c.light, c.highlight, c.shadow, c.dark);
    // Only the light desktop and white themes expect a changed face; white, for instance, has no
    // level above 255 for a brighter highlight.
    EXPECT_EQ(e.Face == c.face, c.faceKept);
    // Rounding of the per-channel shift may cost a level.
    EXPECT_GE(Brightness(e.Highlight) - Brightness(e.Face), kMinLightEdgeContrast - 1);
    EXPECT_GE(Brightness(e.Light) - Brightness(e.Face), kMinLightEdgeContrast / 2 - 1);
    EXPECT_GE(Brightness(e.Face) - Brightness(e.Shadow), kMinLightEdgeContrast - 1);
    // The dark shadow is passed through unchanged in every case.
    EXPECT_EQ(e.DarkShadow, c.dark);
  }
}

TEST(EdgeColoursTest, AThemeWithVisibleEdgesKeepsItsColours) {
  const wxColour face(192, 192, 192), light(223, 223, 223), highlight(255, 255, 255), shadow(128, 128, 128),
      dark(0, 0, 0);
  // Here the light edge is 31 levels above the face, the highlight 63 above it and the shadow 64
  // below it, and nothing may change.
  const TEdgeColours e = VisibleEdgeColours(face, light, highlight, shadow, dark);
  EXPECT_EQ(e.Face, face);
  EXPECT_EQ(e.Light, light);
  EXPECT_EQ(e.Highlight, highlight);
  EXPECT_EQ(e.Shadow, shadow);
  EXPECT_EQ(e.DarkShadow, dark);
}

}  // namespace
