#include "tools/sampledata/jobdialogart.h"

#include <cstdio>

#include "tools/sampledata/blitfonts.h"
#include "tools/sampledata/canvas.h"
#include "tools/sampledata/jobpictures.h"
#include "tools/sampledata/lettering.h"
#include "tools/sampledata/palette.h"
#include "tools/sampledata/tgawriter.h"
#include "tools/sampledata/typeface.h"

namespace sampledata {
namespace {

Colour Steel(int k) { return ToColour(GamePalette()[kSteelFirst + k]); }
Colour Amber(int k) { return ToColour(GamePalette()[kAmberFirst + k]); }

bool Save(const Canvas& canvas, const std::string& path) {
  return WriteWholeFile(path, EncodeReversedTga(canvas.Width(), canvas.Height(),
                                                canvas.ToIndices(GamePalette(), false), GamePalette()));
}

// A dark well for light text, cut into the steel (right and bottom
// exclusive).
void Well(Canvas& canvas, int l, int t, int r, int b) {
  canvas.FillRect(l, t, r, b, ToColour(kPanel));
  canvas.Bevel(l - 2, t - 2, r + 2, b + 2, Steel(1), Steel(14), 2, true);
}

// The sunken seat of a phase picture, one pixel wider than the picture.
void PictureSeat(Canvas& canvas, int x, int y) {
  canvas.FillRect(x, y, x + kPhasePictureSide, y + kPhasePictureSide, Steel(1));
  canvas.Bevel(x - 3, y - 3, x + kPhasePictureSide + 3, y + kPhasePictureSide + 3, Steel(0), Steel(15), 3,
               true);
}

void Rivet(Canvas& canvas, float x, float y) {
  canvas.FillShape(CircleShape(x + 0.6f, y + 0.6f, 2.4f), Steel(1));
  canvas.FillShape(CircleShape(x, y, 2.2f), Steel(16));
}

bool Frame(const std::string& path, const Typeface& small, int lineHeight) {
  const int side = kJobFrameSide;
  Canvas canvas(side, side, Steel(9));
  canvas.Brush(0, 0, side, side, 2.0f, 91);
  canvas.Bevel(0, 0, side, side, Steel(1), Steel(1), 1, false);
  canvas.Bevel(1, 1, side - 1, side - 1, Steel(15), Steel(4), 2, false);

  // The title bar, as on the standard dialog.
  const int titleTop = 5, titleBottom = 10 + lineHeight + 4;
  canvas.Gradient(6, titleTop, side - 6, titleBottom, Steel(6), Steel(3));
  canvas.Brush(6, titleTop, side - 6, titleBottom, 3.0f, 7);
  canvas.Bevel(6, titleTop, side - 6, titleBottom, Steel(2), Steel(11), 1, true);
  canvas.FillRect(7, titleBottom - 2, side - 7, titleBottom - 1, Amber(9));

  // The left column: the picture, then the difficulty and the fee, each
  // under its amber caption.
  PictureSeat(canvas, 14, 34);
  DrawTextCentred(canvas, small, "DIFFICULTY", 10, 120, 93, 136, Amber(11));
  Well(canvas, 14, 141, 89, 166);
  DrawTextCentred(canvas, small, "FEE", 10, 178, 93, 194, Amber(11));
  Well(canvas, 14, 199, 89, 224);

  // The story, with its caption above the text.
  Well(canvas, 100, 34, 294, 224);
  DrawText(canvas, small, "THE CUSTOMER", 104, 47, Amber(11));
  canvas.FillRect(104, 50, 290, 51, Steel(6));

  // The hint strip, deep enough for a hint of two lines centred on the
  // game's hint line, and the plate the buttons sit on.
  Well(canvas, 10, 229, 290, 257);
  canvas.Gradient(6, 260, side - 6, 296, Steel(7), Steel(5));
  canvas.Bevel(6, 260, side - 6, 296, Steel(3), Steel(13), 1, true);
  for (float x : {12.5f, side - 13.5f}) Rivet(canvas, x, 277.5f);
  return Save(canvas, path);
}

bool Tab(const std::string& path, const Typeface& label, const Typeface& small) {
  Canvas canvas(kJobTabWidth, kJobTabHeight, Steel(8));
  canvas.Brush(0, 0, kJobTabWidth, kJobTabHeight, 2.0f, 92);
  canvas.Bevel(0, 0, kJobTabWidth, kJobTabHeight, Steel(1), Steel(1), 1, false);
  canvas.Bevel(1, 1, kJobTabWidth - 1, kJobTabHeight - 1, Steel(15), Steel(4), 2, false);
  canvas.Gradient(5, 5, kJobTabWidth - 5, 27, Amber(12), Amber(8));
  canvas.Bevel(5, 5, kJobTabWidth - 5, 27, Amber(14), Amber(5), 1, false);
  DrawTextCentred(canvas, label, "JOB", 5, 5, kJobTabWidth - 5, 27, ToColour(kPaperInk));
  PictureSeat(canvas, 21, 33);
  DrawTextCentred(canvas, small, "CLICK FOR NEWS", 3, 113, kJobTabWidth - 3, kJobTabHeight - 4, Steel(18));
  return Save(canvas, path);
}

}  // namespace

bool MakeJobDialogArt(const std::string& dataFolder, const std::string& fontFolder) {
  const BlitFontSpec& dialogFont = BlitFontSpecs()[1];
  const Typeface text(fontFolder + "/" + dialogFont.typeface, dialogFont.pixelSize);
  const Typeface label(fontFolder + "/DejaVuSans-Bold.ttf", 13);
  const Typeface small(fontFolder + "/DejaVuSans-Bold.ttf", 9);
  if (!text.Ok() || !label.Ok() || !small.Ok()) {
    std::fprintf(stderr, "sampledata: cannot open the typefaces in %s\n", fontFolder.c_str());
    return false;
  }
  const std::string folder = dataFolder + "/GfxDemo/Overlays/Job/";
  return Frame(folder + "JobFrame.tga", small, text.Ascent() + text.Descent()) &&
         Tab(folder + "JobTab.tga", label, small);
}

}  // namespace sampledata
