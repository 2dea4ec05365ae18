/*
 * Drawing routines shared by the dialog pictures; each one paints straight onto the given Canvas
 * and keeps no state.
 */
#include "tools/sampledata/dialogframe.h"

#include "tools/sampledata/palette.h"
#include "tools/sampledata/screenframe.h"

namespace sampledata {

void DialogEdge(Canvas& canvas) {
  const int w = canvas.Width(), h = canvas.Height();
  // A 1-pixel dark rim, then a 2-pixel raised bevel inside it.
  canvas.Bevel(0, 0, w, h, Steel(1), Steel(1), 1, false);
  canvas.Bevel(1, 1, w - 1, h - 1, Steel(15), Steel(4), 2, false);
}

int DialogTitleBar(Canvas& canvas, int lineHeight) {
  const int w = canvas.Width();
  // The bar runs from y = 5 to 4 rows below the title text's bottom at 10 + lineHeight; a line
  // height of 16 gives a bottom of 30.
  const int top = 5, bottom = 10 + lineHeight + 4;
  canvas.Gradient(6, top, w - 6, bottom, Steel(6), Steel(3));
  canvas.Brush(6, top, w - 6, bottom, 3.0f, 7);
  canvas.Bevel(6, top, w - 6, bottom, Steel(2), Steel(11), 1, true);
  // The amber rule fills the bar's second-to-last row.
  canvas.FillRect(7, bottom - 2, w - 7, bottom - 1, Amber(9));
  return bottom;
}

void PanelWell(Canvas& canvas, int l, int t, int r, int b) {
  canvas.FillRect(l, t, r, b, ToColour(kPanel));
  // The bevel lies 2 pixels outside the fill, so the whole l..r by t..b area keeps the panel
  // colour.
  canvas.Bevel(l - 2, t - 2, r + 2, b + 2, Steel(1), Steel(14), 2, true);
}

void HazardTape(Canvas& canvas, int top, int bottom) {
  // (x + y) / 6 changes every 6 pixels along each diagonal, so dark and amber stripes alternate.
  for (int y = top; y < bottom; ++y)
    for (int x = 6; x < canvas.Width() - 6; ++x)
      canvas.Blend(x, y, ((x + y) / 6) % 2 ? Steel(1) : Amber(10), 1);
}

}  // namespace sampledata
