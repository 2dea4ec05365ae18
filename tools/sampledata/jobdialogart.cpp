#include "tools/sampledata/jobdialogart.h"

#include <cstdio>

#include "tools/sampledata/blitfonts.h"
#include "tools/sampledata/canvas.h"
#include "tools/sampledata/dialogframe.h"
#include "tools/sampledata/jobpictures.h"
#include "tools/sampledata/lettering.h"
#include "tools/sampledata/palette.h"
#include "tools/sampledata/screenframe.h"
#include "tools/sampledata/typeface.h"

namespace sampledata {
namespace {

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
  DialogEdge(canvas);
  DialogTitleBar(canvas, lineHeight);

  // The left column: the picture, then the difficulty and the fee, each
  // under its amber caption.
  PictureSeat(canvas, 14, 34);
  DrawTextCentred(canvas, small, "DIFFICULTY", 10, 120, 93, 136, Amber(11));
  PanelWell(canvas, 14, 141, 89, 166);
  DrawTextCentred(canvas, small, "FEE", 10, 178, 93, 194, Amber(11));
  PanelWell(canvas, 14, 199, 89, 224);

  // The story, with its caption above the text.
  PanelWell(canvas, 100, 34, 294, 224);
  DrawText(canvas, small, "THE CUSTOMER", 104, 47, Amber(11));
  canvas.FillRect(104, 50, 290, 51, Steel(6));

  // The hint strip, deep enough for a hint of two lines centred on the
  // game's hint line, and the plate the buttons sit on.
  PanelWell(canvas, 10, 229, 290, 257);
  canvas.Gradient(6, 260, side - 6, 296, Steel(7), Steel(5));
  canvas.Bevel(6, 260, side - 6, 296, Steel(3), Steel(13), 1, true);
  for (float x : {12.5f, side - 13.5f}) Rivet(canvas, x, 277.5f);
  return SaveIndexed(canvas, path);
}

bool Tab(const std::string& path, const Typeface& label, const Typeface& small) {
  Canvas canvas(kJobTabWidth, kJobTabHeight, Steel(8));
  canvas.Brush(0, 0, kJobTabWidth, kJobTabHeight, 2.0f, 92);
  DialogEdge(canvas);
  canvas.Gradient(5, 5, kJobTabWidth - 5, 27, Amber(12), Amber(8));
  canvas.Bevel(5, 5, kJobTabWidth - 5, 27, Amber(14), Amber(5), 1, false);
  DrawTextCentred(canvas, label, "JOB", 5, 5, kJobTabWidth - 5, 27, ToColour(kPaperInk));
  PictureSeat(canvas, 21, 33);
  DrawTextCentred(canvas, small, "CLICK FOR NEWS", 3, 113, kJobTabWidth - 3, kJobTabHeight - 4, Steel(18));
  return SaveIndexed(canvas, path);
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
