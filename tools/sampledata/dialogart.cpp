#include "tools/sampledata/dialogart.h"

#include <algorithm>
#include <cstdio>

#include "tools/sampledata/blitfonts.h"
#include "tools/sampledata/canvas.h"
#include "tools/sampledata/lettering.h"
#include "tools/sampledata/palette.h"
#include "tools/sampledata/tgawriter.h"
#include "tools/sampledata/typeface.h"

namespace sampledata {
namespace {

Colour Steel(int k) { return ToColour(GamePalette()[kSteelFirst + k]); }
Colour Amber(int k) { return ToColour(GamePalette()[kAmberFirst + k]); }

// The flat steel of the frame; the buttons' corners are drawn on it.
Colour FrameSteel() { return Steel(9); }

bool Save(const Canvas& canvas, const std::string& path) {
  return WriteWholeFile(path, EncodeReversedTga(canvas.Width(), canvas.Height(),
                                                canvas.ToIndices(GamePalette(), false), GamePalette()));
}

void Rivet(Canvas& canvas, float x, float y) {
  canvas.FillShape(CircleShape(x + 0.6f, y + 0.6f, 2.4f), Steel(1));
  canvas.FillShape(CircleShape(x, y, 2.2f), [&](int px, int py) {
    return Lerp(Steel(20), Steel(8), std::clamp((px - x + py - y + 2) / 5.0f, 0.0f, 1.0f));
  });
}

bool Frame(const std::string& path, int lineHeight) {
  Canvas canvas(kFrameWidth, kFrameHeight, FrameSteel());
  // Outer edge: a dark rim and a raised bevel.
  canvas.Bevel(0, 0, kFrameWidth, kFrameHeight, Steel(1), Steel(1), 1, false);
  canvas.Bevel(1, 1, kFrameWidth - 1, kFrameHeight - 1, Steel(15), Steel(4), 2, false);

  // Title bar, brushed dark steel with an amber rule under it.
  const int titleTop = 5, titleBottom = 10 + lineHeight + 4;
  canvas.Gradient(6, titleTop, kFrameWidth - 6, titleBottom, Steel(6), Steel(3));
  canvas.Brush(6, titleTop, kFrameWidth - 6, titleBottom, 3.0f, 7);
  canvas.Bevel(6, titleTop, kFrameWidth - 6, titleBottom, Steel(2), Steel(11), 1, true);
  canvas.FillRect(7, titleBottom - 2, kFrameWidth - 7, titleBottom - 1, Amber(9));

  // Paper panel for the text; its inside is exactly the dialog font's ground.
  const int paperTop = 10 + lineHeight + 8;
  canvas.FillRect(8, paperTop, 232, 131, ToColour(kPaper));
  canvas.Bevel(8, paperTop, 232, 131, Steel(14), Steel(2), 1, true);

  // Hazard tape along the bottom, under the buttons.
  const int tapeTop = 168, tapeBottom = 175;
  for (int y = tapeTop; y < tapeBottom; ++y)
    for (int x = 6; x < kFrameWidth - 6; ++x) canvas.Blend(x, y, ((x + y) / 6) % 2 ? Steel(1) : Amber(10), 1);
  canvas.Bevel(5, tapeTop - 1, kFrameWidth - 5, tapeBottom + 1, Steel(2), Steel(13), 1, true);

  for (float x : {6.5f, kFrameWidth - 7.5f}) {
    Rivet(canvas, x, 161.5f);
  }
  return Save(canvas, path);
}

bool Button(const std::string& path, const Typeface& face, const char* label, bool down) {
  Canvas canvas(kButtonWidth, kButtonHeight, FrameSteel());
  const float inset = 0.5f;
  const Shape plate = RoundRectShape(inset, inset, kButtonWidth - inset, kButtonHeight - inset, 5);
  const Shape plateFace = RoundRectShape(2, 2, kButtonWidth - 2, kButtonHeight - 2, 3.5f);
  canvas.FillShape(plate, Steel(1));
  if (down) {
    canvas.FillShape(plateFace,
                     [&](int, int y) { return Lerp(Amber(6), Amber(8), y / float(kButtonHeight)); });
    canvas.FillShape(RectShape(3, 2, kButtonWidth - 3, 4), Amber(5));
  } else {
    canvas.FillShape(plateFace,
                     [&](int, int y) { return Lerp(Amber(12), Amber(8), y / float(kButtonHeight)); });
    canvas.FillShape(RectShape(5, 2, kButtonWidth - 5, 3), Amber(14));
    canvas.FillShape(RectShape(5, kButtonHeight - 3, kButtonWidth - 5, kButtonHeight - 2), Amber(6));
  }
  const int shift = down ? 1 : 0;
  DrawTextCentred(canvas, face, label, shift, shift, kButtonWidth + shift, kButtonHeight + shift,
                  ToColour(kPaperInk));
  return Save(canvas, path);
}

}  // namespace

bool MakeDialogArt(const std::string& dataFolder, const std::string& fontFolder) {
  const BlitFontSpec& dialogFont = BlitFontSpecs()[1];
  const Typeface text(fontFolder + "/" + dialogFont.typeface, dialogFont.pixelSize);
  const Typeface label(fontFolder + "/DejaVuSans-Bold.ttf", 13);
  if (!text.Ok() || !label.Ok()) {
    std::fprintf(stderr, "sampledata: cannot open the typefaces in %s\n", fontFolder.c_str());
    return false;
  }
  const std::string folder = dataFolder + "/GfxDemo/Overlays/Dialog/";
  if (!Frame(folder + "Frame.tga", text.Ascent() + text.Descent())) return false;
  const struct {
    const char* name;
    const char* label;
  } buttons[] = {{"Ok", "OK"}, {"Cancel", "Cancel"}, {"Restart", "Restart"}};
  for (const auto& b : buttons)
    if (!Button(folder + b.name + "UP.tga", label, b.label, false) ||
        !Button(folder + b.name + "DN.tga", label, b.label, true))
      return false;
  return true;
}

}  // namespace sampledata
