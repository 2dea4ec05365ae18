#include "tools/sampledata/signinart.h"

#include <algorithm>
#include <cstdio>

#include "tools/sampledata/blitfonts.h"
#include "tools/sampledata/lettering.h"
#include "tools/sampledata/palette.h"
#include "tools/sampledata/tgawriter.h"

namespace sampledata {
namespace {

Colour Steel(int k) { return ToColour(GamePalette()[kSteelFirst + k]); }
Colour Amber(int k) { return ToColour(GamePalette()[kAmberFirst + k]); }

bool Save(const Canvas& canvas, const std::string& path) {
  return WriteWholeFile(path, EncodeReversedTga(canvas.Width(), canvas.Height(),
                                                canvas.ToIndices(GamePalette(), false), GamePalette()));
}

// The columns of a row: name, skill, work time, cars, cash.
struct Column {
  int left, right;
  const char* title;
};
constexpr Column Columns[] = {
    {130, 303, "Mechanic"}, {308, 399, "Skill"}, {403, 478, "Time"}, {483, 536, "Cars"}, {541, 629, "Cash"}};

bool Background(const std::string& path, const Typeface& title, const Typeface& heading) {
  Canvas canvas(640, 480, Steel(8));
  canvas.Gradient(0, 0, 640, 480, Steel(10), Steel(5));
  canvas.Brush(0, 0, 640, 480, 3.0f, 31);
  canvas.Bevel(0, 0, 640, 480, Steel(14), Steel(2), 2, false);

  // The name plate, with an amber rule.
  canvas.Gradient(20, 24, 420, 118, Steel(4), Steel(2));
  canvas.Bevel(20, 24, 420, 118, Steel(1), Steel(13), 2, true);
  DrawText(canvas, title, "PELLMOOR", 40, 74, Amber(12));
  DrawText(canvas, heading, "Choose your mechanic, or make a new one", 40, 102, ToColour(kPanelInk));
  canvas.FillRect(40, 84, 400, 86, Amber(9));

  // The table: a sunken well, the column headings, and the ten rows.
  const int wellTop = 134, wellBottom = kSignInRowTop + kSignInRowSpacing * 10 + 4;
  canvas.Gradient(6, wellTop, 634, wellBottom, Steel(3), Steel(5));
  canvas.Bevel(6, wellTop, 634, wellBottom, Steel(1), Steel(14), 2, true);
  for (const Column& c : Columns)
    DrawTextCentred(canvas, heading, c.title, c.left, wellTop + 4, c.right, wellTop + 22, Amber(13));
  for (int i = 0; i < 10; ++i) {
    const int y = kSignInRowTop + kSignInRowSpacing * i;
    canvas.FillRect(130, y - 2, 629, y + 22, Steel(7));
    canvas.FillRect(130, y, 629, y + kSignInRowHeight, ToColour(kPaper));
    // Steel between the columns, inside the paper strip.
    for (int k = 0; k + 1 < 5; ++k) canvas.FillRect(Columns[k].right, y, Columns[k + 1].left, y + 20, Steel(9));
    // The buttons' places.
    canvas.Bevel(10, y - 1, 76, y + 21, Steel(2), Steel(13), 1, true);
    canvas.Bevel(85, y - 1, 127, y + 21, Steel(2), Steel(13), 1, true);
  }

  // The places of the Credits and Exit buttons.
  canvas.Bevel(446, 50, 602, 84, Steel(2), Steel(13), 2, true);
  canvas.Bevel(465, 82, 583, 116, Steel(2), Steel(13), 2, true);
  return Save(canvas, path);
}

// The rows of the sign-in dialogs' title: the game centres it in the title
// area, which starts 10 pixels below the frame's top and is a line of the
// dialog font less 6 high; the sign-in font's cells are paper, not keyed.
struct TitleRows {
  int top, bottom;
};
TitleRows SignInTitleRows(const std::string& fontFolder) {
  const int area = BlitFontHeight("DialogFont.tga", fontFolder) - 6;
  const int line = BlitFontHeight("SignInFont.tga", fontFolder);
  const int top = static_cast<int>(10 + area * 0.5f - line * 0.5f);
  return {top, top + line};
}

// Title and text on one paper panel, which reaches up to the title's cells
// so that they never cover its edge. No name field: the name dialog draws
// its own, and the questions share this frame.
bool Frame(const std::string& path, const TitleRows& title) {
  const int w = kSignInFrameWidth, h = kSignInFrameHeight;
  // Inside the frame's three-pixel edge, and above the rule under the title.
  constexpr int kEdge = 3, kRuleTop = 30;
  const int panelTop = std::min(8, title.top);
  if (panelTop - 1 < kEdge || title.bottom > kRuleTop) {
    std::fprintf(stderr, "sampledata: the sign-in title (rows %d to %d) does not fit its frame\n", title.top,
                 title.bottom);
    return false;
  }
  Canvas canvas(w, h, Steel(9));
  canvas.Bevel(0, 0, w, h, Steel(1), Steel(1), 1, false);
  canvas.Bevel(1, 1, w - 1, h - 1, Steel(15), Steel(4), 2, false);
  canvas.FillRect(8, panelTop, w - 8, 140, ToColour(kPaper));
  canvas.Bevel(7, panelTop - 1, w - 7, 141, Steel(14), Steel(2), 1, true);
  canvas.FillRect(14, kRuleTop, w - 14, kRuleTop + 2, Amber(9));
  return Save(canvas, path);
}

}  // namespace

Canvas PlateButton(int width, int height, const Typeface& face, const char* label, int state) {
  Canvas canvas(width, height, Steel(9));
  const Shape plate = RoundRectShape(0.5f, 0.5f, width - 0.5f, height - 0.5f, 4);
  const Shape plateFace = RoundRectShape(2, 2, width - 2, height - 2, 3);
  canvas.FillShape(plate, Steel(1));
  Colour ink = ToColour(kPaperInk);
  if (state == 1) {
    canvas.FillShape(plateFace, [&](int, int y) { return Lerp(Amber(6), Amber(8), y / float(height)); });
  } else if (state == 2) {
    canvas.FillShape(plateFace, Steel(6));
    ink = Steel(11);
  } else {
    canvas.FillShape(plateFace, [&](int, int y) { return Lerp(Amber(12), Amber(8), y / float(height)); });
    canvas.FillShape(RectShape(4, 2, width - 4, 3), Amber(14));
  }
  const int shift = state == 1 ? 1 : 0;
  DrawTextCentred(canvas, face, label, shift, shift, width + shift, height + shift, ink);
  return canvas;
}

bool MakeSignInArt(const std::string& dataFolder, const std::string& fontFolder) {
  const Typeface title(fontFolder + "/DejaVuSans-Bold.ttf", 40);
  const Typeface heading(fontFolder + "/DejaVuSans-Bold.ttf", 13);
  const Typeface small(fontFolder + "/DejaVuSans-Bold.ttf", 11);
  if (!title.Ok() || !heading.Ok() || !small.Ok()) {
    std::fprintf(stderr, "sampledata: cannot open the typefaces in %s\n", fontFolder.c_str());
    return false;
  }
  if (!Background(dataFolder + "/GfxDemo/SignIn.tga", title, heading)) return false;
  const std::string folder = dataFolder + "/GfxDemo/Overlays/SignIn/";
  if (!Frame(folder + "Frame.tga", SignInTitleRows(fontFolder))) return false;
  const struct {
    const char* name;
    const char* label;
    int width, height;
    bool disabled;
    const Typeface& face;
  } buttons[] = {{"Credits", "Credits", 150, 28, false, heading}, {"Exit", "Exit", 112, 28, false, heading},
                 {"Delete", "Delete", 64, 20, true, small},        {"New", "New", 40, 20, true, small},
                 {"Ok", "OK", 90, 26, false, heading},              {"Cancel", "Cancel", 90, 26, false, heading}};
  const char* suffixes[] = {"UP.tga", "DN.tga", "DIS.tga"};
  for (const auto& b : buttons)
    for (int state = 0; state < (b.disabled ? 3 : 2); ++state)
      if (!Save(PlateButton(b.width, b.height, b.face, b.label, state), folder + b.name + suffixes[state]))
        return false;
  return true;
}

}  // namespace sampledata
