/*
 * Table-driven checks of two layout helpers: converting half dialog units to pixels through a
 * mapped size, and placing a glyph and caption in an icon button's client rectangle. Every row of
 * the first table fits pixels = value × mapped / 2000, rounded down. For example, 285 × 1625 /
 * 2000 = 231.56 gives 231.
 */
#include <gtest/gtest.h>

#include "launcher/dialogunits.h"
#include "launcher/iconbutton.h"

namespace {

// A zero size stays zero whatever the mapping.
TEST(HalfDialogUnitsTest, PicturesShowAtHalfDialogUnitsOfTheirPixelSize) {
  struct Case {
    wxSize mapped;
    int w, h;
    wxSize pixels;
  } cases[] = {
      {{1500, 1625}, 16, 16, {12, 13}}, {{1500, 1625}, 240, 285, {180, 231}},
      {{2000, 2000}, 50, 48, {50, 48}}, {{1750, 2125}, 133, 48, {116, 51}},
      {{1000, 1000}, 0, 0, {0, 0}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HalfDialogUnitsToPixels(c.mapped, c.w, c.h), c.pixels) << c.w << "x" << c.h;
}

// The rows fit glyph x = client width − glyph width − 6, with the glyph centred vertically. The
// caption is centred in the room left of the glyph and sits one pixel above the vertical centre.
// For example, (82 − 30) / 2 = 26 and (20 − 10) / 2 − 1 = 4. Selecting the button moves the
// caption one pixel right and down.
TEST(IconButtonLayoutTest, GlyphAtTheRightCaptionCentredLeftOfIt) {
  struct Case {
    wxRect client;
    wxSize glyph, text;
    bool selected;
    wxRect glyphRect;
    wxPoint caption;
  } cases[] = {
      {{0, 0, 100, 20}, {12, 13}, {30, 10}, false, {82, 3, 12, 13}, {26, 4}},
      {{0, 0, 100, 20}, {12, 13}, {30, 10}, true, {82, 3, 12, 13}, {27, 5}},
      {{0, 0, 151, 25}, {14, 14}, {41, 15}, false, {131, 5, 14, 14}, {45, 4}},
      // A caption wider than the room left of the glyph starts left of 0.
      {{0, 0, 40, 14}, {12, 13}, {60, 10}, false, {22, 0, 12, 13}, {-19, 1}},
  };
  for (const Case& c : cases) {
    const TIconButtonLayout layout = IconButtonLayout(c.client, c.glyph, c.text, c.selected);
    EXPECT_EQ(layout.Glyph, c.glyphRect) << c.client.width << " " << c.selected;
    EXPECT_EQ(layout.Caption, c.caption) << c.client.width << " " << c.selected;
  }
}

}  // namespace
