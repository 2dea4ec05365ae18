/*
 * Draws the standard dialog's frame and its three buttons, each button up and pressed, and saves
 * every picture as an indexed TGA. MakeDialogArt takes the dialog blit font's line height from its
 * typeface, and Frame uses it to size the title bar and the paper panel below it. The frame also
 * gets the shared edge, hazard tape under the buttons and two rivets. Button draws each name
 * twice, with the label shifted when pressed.
 */
#include "tools/sampledata/dialogart.h"

#include <algorithm>
#include <cstdio>

#include "tools/sampledata/blitfonts.h"
#include "tools/sampledata/canvas.h"
#include "tools/sampledata/dialogframe.h"
#include "tools/sampledata/lettering.h"
#include "tools/sampledata/palette.h"
#include "tools/sampledata/screenframe.h"
#include "tools/sampledata/typeface.h"

namespace sampledata {
namespace {

// The flat steel of the frame; the buttons' corners are drawn on it.
Colour FrameSteel() { return Steel(9); }

// A dark disc offset 0.6 pixels down and right as a shadow. Over it goes the head, shaded from
// light at its upper left to mid steel at its lower right.
void Rivet(Canvas& canvas, float x, float y) {
  canvas.FillShape(CircleShape(x + 0.6f, y + 0.6f, 2.4f), Steel(1));
  canvas.FillShape(CircleShape(x, y, 2.2f), [&](int px, int py) {
    return Lerp(Steel(20), Steel(8), std::clamp((px - x + py - y + 2) / 5.0f, 0.0f, 1.0f));
  });
}

bool Frame(const std::string& path, int lineHeight) {
  Canvas canvas(kFrameWidth, kFrameHeight, FrameSteel());
  // Outer edge: a dark rim and a raised bevel.
  DialogEdge(canvas);
  DialogTitleBar(canvas, lineHeight);

  // Paper panel for the text; its inside is exactly the dialog font's ground.
  const int paperTop = 10 + lineHeight + 8;
  // The panel ends at row 130, the bottom of the game's text area, and reaches 2 pixels past that
  // area on each side.
  canvas.FillRect(8, paperTop, 232, 131, ToColour(kPaper));
  canvas.Bevel(8, paperTop, 232, 131, Steel(14), Steel(2), 1, true);

  // Hazard tape along the bottom, under the buttons.
  const int tapeTop = 168, tapeBottom = 175;
  HazardTape(canvas, tapeTop, tapeBottom);
  canvas.Bevel(5, tapeTop - 1, kFrameWidth - 5, tapeBottom + 1, Steel(2), Steel(13), 1, true);

  // One rivet just inside each side edge at y = 161.5, between the button row and the tape.
  for (float x : {6.5f, kFrameWidth - 7.5f}) {
    Rivet(canvas, x, 161.5f);
  }
  return SaveIndexed(canvas, path);
}

bool Button(const std::string& path, const Typeface& face, const char* label, bool down) {
  Canvas canvas(kButtonWidth, kButtonHeight, FrameSteel());
  const float inset = 0.5f;
  // The dark outer plate is inset half a pixel, and the lighter face leaves a 2-pixel rim of it
  // showing.
  const Shape plate = RoundRectShape(inset, inset, kButtonWidth - inset, kButtonHeight - inset, 5);
  const Shape plateFace = RoundRectShape(2, 2, kButtonWidth - 2, kButtonHeight - 2, 3.5f);
  canvas.FillShape(plate, Steel(1));
  // Pressed gives a darker face gradient with a shadow band at the top. Up gives a brighter face
  // with a highlight at the top and a shade at the bottom.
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
  // The label moves one pixel right and down when pressed.
  const int shift = down ? 1 : 0;
  DrawTextCentred(canvas, face, label, shift, shift, kButtonWidth + shift, kButtonHeight + shift,
                  ToColour(kPaperInk));
  return SaveIndexed(canvas, path);
}

}  // namespace

bool MakeDialogArt(const std::string& dataFolder, const std::string& fontFolder) {
  // BlitFontSpecs entry 1 is taken as the dialog font; its ascent plus descent gives the line
  // height for the frame.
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
  // Stops at the first file that fails to save; the frame must have saved before any button is
  // drawn.
  for (const auto& b : buttons)
    if (!Button(folder + b.name + "UP.tga", label, b.label, false) ||
        !Button(folder + b.name + "DN.tga", label, b.label, true))
      return false;
  return true;
}

}  // namespace sampledata
