/*
 * Draws text glyph by glyph with Typeface, blending each glyph's coverage as ink, and centres a
 * line in a box by its width and capital height.
 */
#include "tools/sampledata/lettering.h"

namespace sampledata {

void DrawText(Canvas& canvas, const Typeface& face, const std::string& text, int x, int baseline,
              Colour ink) {
  for (char c : text) {
    const GlyphImage g = face.Render(c);
    for (int y = 0; y < g.height; ++y)
      for (int gx = 0; gx < g.width; ++gx)
        canvas.Blend(x + g.left + gx, baseline - g.top + y, ink, g.coverage[y * g.width + gx] / 255.0f);
    x += g.advance;
  }
}

void DrawTextCentred(Canvas& canvas, const Typeface& face, const std::string& text, int left, int top,
                     int right, int bottom, Colour ink) {
  const int width = face.Measure(text);
  const int capital = face.Render('H').top;
  // The + 1 rounds the leftover space up before halving: box 0..256 with text 100 wide gives x =
  // 78.
  const int x = left + (right - left - width + 1) / 2;
  // Taking the top of 'H' as the capital height: top 6, bottom 40 and capital 17 put the baseline
  // at 6 + 25 = 31.
  const int baseline = top + (bottom - top + capital) / 2;
  DrawText(canvas, face, text, x, baseline, ink);
}

}  // namespace sampledata
