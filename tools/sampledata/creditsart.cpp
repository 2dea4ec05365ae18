/*
 * Draws the credits screen twice, with the back button up and then pressed, and writes each
 * picture as a palette-indexed TGA. MakeCreditsArt opens three typefaces and hands them to Picture
 * once per file. Picture lays a brushed steel ground and a title, then a paper panel holding each
 * heading and name from Lines. Last, it seats a plate button at the Back rectangle.
 */
#include "tools/sampledata/creditsart.h"

#include <cstdio>

#include "tools/sampledata/canvas.h"
#include "tools/sampledata/lettering.h"
#include "tools/sampledata/palette.h"
#include "tools/sampledata/signinart.h"
#include "tools/sampledata/tgawriter.h"
#include "tools/sampledata/typeface.h"

namespace sampledata {
namespace {

// The back button's rectangle on the 640 x 480 screen, with right and bottom exclusive; the plate
// is 145 x 30.
constexpr int BackLeft = 483, BackTop = 445, BackRight = 628, BackBottom = 475;

// Colours from the shared game palette, k steps past the first entry of its steel ramp or its
// amber ramp.
Colour Steel(int k) { return ToColour(GamePalette()[kSteelFirst + k]); }
Colour Amber(int k) { return ToColour(GamePalette()[kAmberFirst + k]); }

// Who made what, heading then names.
const char* const Lines[][2] = {
    {"Design and programming", "The Pellmoor workshop crew"},
    {"3D engine and software renderer", "Tarnlit driver team"},
    {"Cars, parts and textures", "Drawn by code, bolt by bolt"},
    {"Sounds and music", "Synthesised in the garage"},
    {"Testing", "Every mechanic who ever dropped a wrench"},
};

bool Picture(const std::string& path, const Typeface& title, const Typeface& heading, const Typeface& body,
             bool pressed) {
  Canvas canvas(640, 480, Steel(8));
  canvas.Gradient(0, 0, 640, 480, Steel(10), Steel(4));
  canvas.Brush(0, 0, 640, 480, 3.0f, 47);
  canvas.Bevel(0, 0, 640, 480, Steel(14), Steel(2), 2, false);
  DrawTextCentred(canvas, title, "CREDITS", 0, 20, 640, 80, Amber(12));
  canvas.FillRect(170, 86, 470, 88, Amber(9));

  canvas.FillRect(80, 104, 560, 424, ToColour(kPaper));
  canvas.Bevel(78, 102, 562, 426, Steel(14), Steel(2), 2, true);
  // Each entry takes 58 rows: a 20-row heading, a 20-row name and an 18-row gap. The fifth name
  // starts at 124 + 4 * 58 = 356 and ends at 396, inside the panel's bottom at 424.
  int y = 124;
  for (const auto& line : Lines) {
    DrawTextCentred(canvas, heading, line[0], 80, y, 560, y + 20, ToColour(kPaperInk));
    DrawTextCentred(canvas, body, line[1], 80, y + 20, 560, y + 40, Steel(5));
    y += 58;
  }

  // The seat is 3 pixels larger than the button on every side, so a sunken border shows around the
  // plate.
  canvas.Bevel(BackLeft - 3, BackTop - 3, BackRight + 3, BackBottom + 3, Steel(2), Steel(13), 2, true);
  // The last argument picks the plate's pressed look, the only difference between the two files.
  const Canvas button = PlateButton(BackRight - BackLeft, BackBottom - BackTop, heading, "Back", pressed ? 1 : 0);
  // Each button pixel is blended at full weight onto the screen at the Back rectangle's corner.
  for (int by = 0; by < button.Height(); ++by)
    for (int bx = 0; bx < button.Width(); ++bx) canvas.Blend(BackLeft + bx, BackTop + by, button.Get(bx, by), 1);
  // The canvas is reduced to indices into the game palette and written whole; a failed write makes
  // Picture return false.
  return WriteWholeFile(path, EncodeReversedTga(canvas.Width(), canvas.Height(),
                                                canvas.ToIndices(GamePalette(), false), GamePalette()));
}

}  // namespace

bool MakeCreditsArt(const std::string& dataFolder, const std::string& fontFolder) {
  const Typeface title(fontFolder + "/DejaVuSans-Bold.ttf", 40);
  const Typeface heading(fontFolder + "/DejaVuSans-Bold.ttf", 15);
  const Typeface body(fontFolder + "/DejaVuSans.ttf", 14);
  // If any of the three faces fails to load, neither picture is drawn.
  if (!title.Ok() || !heading.Ok() || !body.Ok()) {
    std::fprintf(stderr, "sampledata: cannot open the typefaces in %s\n", fontFolder.c_str());
    return false;
  }
  // && stops at the first failure, so the pressed picture is not drawn if the up picture fails.
  return Picture(dataFolder + "/GfxDemo/CreditsUP.tga", title, heading, body, false) &&
         Picture(dataFolder + "/GfxDemo/CreditsDN.tga", title, heading, body, true);
}

}  // namespace sampledata
