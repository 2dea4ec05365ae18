/*
 * Draws and saves the palette-indexed pictures for the decal spray tool: three speckled spray
 * brushes, a whole-part brush, the decals panel tray, the DECALS button, the picker dialog's frame
 * and its icon and label buttons. MakeSprayArt opens its typefaces first, then draws each picture
 * on its own Canvas and writes it through Save. The chain stops at the first write that fails and
 * returns false, so true means every file was written. Plate and Ink take the same Look, so each
 * button's background and lettering match.
 */
#include "tools/sampledata/sprayart.h"

#include <cmath>
#include <cstdio>

#include "tools/sampledata/blitfonts.h"
#include "tools/sampledata/canvas.h"
#include "tools/sampledata/dialogart.h"
#include "tools/sampledata/dialogframe.h"
#include "tools/sampledata/lettering.h"
#include "tools/sampledata/palette.h"
#include "tools/sampledata/tgawriter.h"
#include "tools/sampledata/typeface.h"

namespace sampledata {
namespace {

// k counts from the first entry of the palette family, so Steel(0) is that family's first entry.
Colour Steel(int k) { return ToColour(GamePalette()[kSteelFirst + k]); }
Colour Amber(int k) { return ToColour(GamePalette()[kAmberFirst + k]); }

// Maps the canvas onto game palette indices and writes them with the palette, returning the
// write's result so each caller can stop on failure.
bool Save(const Canvas& canvas, const std::string& path) {
  return WriteWholeFile(path, EncodeReversedTga(canvas.Width(), canvas.Height(),
                                                canvas.ToIndices(GamePalette(), false), GamePalette()));
}

// A steel plate lit from the top; every colour stays lighter than the
// spray can's dark-pixel limit.
void BrushPlate(Canvas& canvas) {
  canvas.Gradient(0, 0, kBrushSide, kBrushSide, Steel(13), Steel(8));
  canvas.Bevel(0, 0, kBrushSide, kBrushSide, Steel(18), Steel(4), 1, false);
}

// A round spray of dark speckles, denser towards the middle.
bool SprayBrush(const std::string& path, float radius, std::uint32_t seed) {
  // The starting fill is painted over everywhere by BrushPlate's gradient.
  Canvas canvas(kBrushSide, kBrushSide, Steel(10));
  BrushPlate(canvas);
  // c is the centre of the pixel grid: the middle pixel when the side is odd, the point between
  // the two middle pixels when it is even.
  const float c = (kBrushSide - 1) / 2.0f;
  // The loops skip the outer pixel ring so the one-pixel bevel drawn by BrushPlate is kept.
  for (int y = 1; y < kBrushSide - 1; ++y) {
    for (int x = 1; x < kBrushSide - 1; ++x) {
      // d is the distance from the centre in radii; pixels beyond one radius stay plain.
      const float d = std::hypot(x - c, y - c) / radius;
      if (d > 1.0f) continue;
      // The chance of a speckle falls from 0.85 at the centre to 0.40 at the rim (0.625 halfway
      // out); the hash depends only on x, y and the seed, so each brush's seed fixes its pattern.
      if (Hash01(std::uint32_t(x), std::uint32_t(y), seed) < 0.85f - 0.45f * d)
        canvas.FillRect(x, y, x + 1, y + 1, Steel(0));
    }
  }
  return Save(canvas, path);
}

// The whole-part brush: a body panel in amber, nothing dark.
bool PartBrush(const std::string& path) {
  Canvas canvas(kBrushSide, kBrushSide, Steel(10));
  BrushPlate(canvas);
  canvas.FillShape(RoundRectShape(4, 5, 18, 17, 2.5f), Amber(10));
  canvas.FillShape(RoundRectShape(6.5f, 7, 15.5f, 11, 1), Steel(12));
  canvas.FillRect(12, 13, 16, 14, Amber(5));
  return Save(canvas, path);
}

// The standard plate of the interface: raised steel when up, pressed amber
// when down, dim when disabled.
enum class Look { Up, Down, Disabled };

// Down turns the bevel's light and dark round and sets its last flag to true to sink the plate;
// Disabled uses a flat one-pixel bevel.
void Plate(Canvas& canvas, Look look) {
  const int w = canvas.Width(), h = canvas.Height();
  if (look == Look::Up) {
    canvas.Gradient(0, 0, w, h, Steel(13), Steel(7));
    canvas.Brush(0, 0, w, h, 2.0f, 71);
    canvas.Bevel(0, 0, w, h, Steel(20), Steel(1), 2, false);
  } else if (look == Look::Down) {
    canvas.Gradient(0, 0, w, h, Steel(3), Steel(6));
    canvas.Bevel(0, 0, w, h, Steel(0), Steel(12), 2, true);
  } else {
    canvas.Gradient(0, 0, w, h, Steel(6), Steel(5));
    canvas.Bevel(0, 0, w, h, Steel(4), Steel(8), 1, true);
  }
}

Colour Ink(Look look) {
  if (look == Look::Up) return ToColour(kPanelInk);
  if (look == Look::Down) return Amber(13);
  return Steel(9);
}

const char* Suffix(Look look) {
  if (look == Look::Up) return "UP.tga";
  if (look == Look::Down) return "DN.tga";
  return "DIS.tga";
}

bool LabelButton(const std::string& path, const Typeface& face, const char* label, int w, int h, Look look) {
  Canvas canvas(w, h, Steel(8));
  Plate(canvas, look);
  // Pressed lettering moves one pixel right and down; raised lettering instead gets a dark copy
  // one pixel off as a shadow.
  const int shift = look == Look::Down ? 1 : 0;
  if (look == Look::Up) DrawTextCentred(canvas, face, label, 1, 1, w + 1, h + 1, Steel(1));
  DrawTextCentred(canvas, face, label, shift, shift, w + shift, h + shift, Ink(look));
  return Save(canvas, path);
}

// The picker's small buttons: 0 mirror, 1 flip, 2 turn left, 3 turn right,
// 4 previous page, 5 next page.
void Icon(Canvas& canvas, int icon, Colour ink, int shift) {
  // shift moves the icon's centre, the same one-pixel press offset as the label buttons use.
  const float cx = canvas.Width() / 2.0f + shift, cy = canvas.Height() / 2.0f + shift;
  const int w = canvas.Width(), h = canvas.Height();
  // The shaft ends 3 pixels short of the tip so the head covers it; the head's base lies 5 pixels
  // back and 4 either side, so the two points must not coincide (len divides).
  auto arrow = [&](float x0, float y0, float x1, float y1) {
    const float dx = x1 - x0, dy = y1 - y0, len = std::hypot(dx, dy);
    const float ux = dx / len, uy = dy / len;
    canvas.FillShape(CapsuleShape(x0, y0, x1 - ux * 3, y1 - uy * 3, 1.1f), 0, 0, w, h, ink);
    canvas.FillShape(PolygonShape({x1, y1, x1 - ux * 5 - uy * 4, y1 - uy * 5 + ux * 4, x1 - ux * 5 + uy * 4,
                                   y1 - uy * 5 - ux * 4}),
                     0, 0, w, h, ink);
  };
  switch (icon) {
    case 0:
      canvas.FillShape(RectShape(cx - 0.5f, cy - 9, cx + 0.5f, cy + 9), 0, 0, w, h, ink);
      arrow(cx - 2, cy, cx - 10, cy);
      arrow(cx + 2, cy, cx + 10, cy);
      break;
    case 1:
      canvas.FillShape(RectShape(cx - 10, cy - 0.5f, cx + 10, cy + 0.5f), 0, 0, w, h, ink);
      arrow(cx, cy - 2, cx, cy - 10);
      arrow(cx, cy + 2, cx, cy + 10);
      break;
    case 2:
    case 3: {
      // s picks the side: the gap rectangle cuts the ring's upper quarter on that side, and the
      // arrowhead at the top of the ring points toward the gap.
      const float s = icon == 2 ? -1.0f : 1.0f;
      const Shape ring = Difference(CircleShape(cx, cy + 1, 7.5f), CircleShape(cx, cy + 1, 5.3f));
      const Shape gap = RectShape(s < 0 ? cx - 9 : cx, cy - 8, s < 0 ? cx : cx + 9, cy + 1);
      canvas.FillShape(Difference(ring, gap), 0, 0, w, h, ink);
      const float tipX = cx + s * 1.5f, tipY = cy - 6.4f;
      canvas.FillShape(
          PolygonShape({tipX + s * 4.5f, tipY, tipX - s * 1.5f, tipY - 4.5f, tipX - s * 1.5f, tipY + 4.5f}),
          0, 0, w, h, ink);
      break;
    }
    default: {
      // Any icon other than 4 gets d = 1, a triangle pointing right; 4 points left.
      const float d = icon == 4 ? -1.0f : 1.0f;
      canvas.FillShape(PolygonShape({cx + d * 7, cy, cx - d * 5, cy - 8, cx - d * 5, cy + 8}), 0, 0, w, h,
                       ink);
      break;
    }
  }
}

bool IconButton(const std::string& path, int icon, int w, int h, Look look) {
  Canvas canvas(w, h, Steel(8));
  Plate(canvas, look);
  // The raised look draws a dark copy first, offset one pixel, as a shadow.
  if (look == Look::Up) Icon(canvas, icon, Steel(1), 1);
  Icon(canvas, icon, Ink(look), look == Look::Down ? 1 : 0);
  return Save(canvas, path);
}

// The tray the decals panel's brushes and swatches sit in, over the tool
// column's steel.
bool DecalsPanel(const std::string& path) {
  const int w = kDecalsPanelWidth, h = kDecalsPanelHeight;
  Canvas canvas(w, h, Steel(5));
  canvas.Gradient(0, 0, w, h, Steel(5), Steel(4));
  canvas.Brush(0, 0, w, h, 2.0f, 75);
  // Dark two-pixel strips down the left and right edges separate the tray from the column around
  // it.
  canvas.FillRect(0, 0, 2, h, Steel(2));
  canvas.FillRect(w - 2, 0, w, h, Steel(2));
  PanelWell(canvas, 6, 2, w - 6, 27);
  PanelWell(canvas, 2, 30, w - 2, 113);
  return Save(canvas, path);
}

// lineHeight sets the title bar's height; the caller passes the dialog text font's ascent plus
// descent.
bool PickerFrame(const std::string& path, const Typeface& small, int lineHeight) {
  const int w = kPickerWidth, h = kPickerHeight;
  Canvas canvas(w, h, Steel(9));
  canvas.Brush(0, 0, w, h, 2.0f, 74);
  DialogEdge(canvas);
  DialogTitleBar(canvas, lineHeight);
  PanelWell(canvas, 8, 30, 244, 214);
  PanelWell(canvas, 252, 30, 372, 150);
  // In the grid's recess above its first row, clear of the page buttons.
  DrawTextCentred(canvas, small, "YOUR DECALS", 8, 31, 244, 41, Steel(15));
  // Hazard tape under the buttons.
  HazardTape(canvas, h - 5, h - 3);
  return Save(canvas, path);
}

}  // namespace

bool MakeSprayArt(const std::string& dataFolder, const std::string& fontFolder) {
  // Entry 1 of the blit font specs is the font the dialog text uses, so the picker's title bar is
  // sized from it.
  const BlitFontSpec& dialogFont = BlitFontSpecs()[1];
  const Typeface text(fontFolder + "/" + dialogFont.typeface, dialogFont.pixelSize);
  const Typeface label(fontFolder + "/DejaVuSans-Bold.ttf", 11);
  const Typeface small(fontFolder + "/DejaVuSans-Bold.ttf", 8);
  if (!text.Ok() || !label.Ok() || !small.Ok()) {
    std::fprintf(stderr, "sampledata: cannot open the typefaces in %s\n", fontFolder.c_str());
    return false;
  }
  const std::string gfx = dataFolder + "/GfxDemo/";
  const std::string brushes = gfx + "Pointers/Brushes/";
  // The three spray brushes differ only in radius (3.5, 6.5, 10) and hash seed.
  if (!SprayBrush(brushes + "Small.tga", 3.5f, 81) || !SprayBrush(brushes + "Medium.tga", 6.5f, 82) ||
      !SprayBrush(brushes + "Large.tga", 10.0f, 83) || !PartBrush(brushes + "Part.tga"))
    return false;
  if (!DecalsPanel(gfx + "Overlays/DecalsPanel.tga")) return false;
  // The DECALS button has only up and down pictures.
  for (Look look : {Look::Up, Look::Down}) {
    if (!LabelButton(gfx + "Overlays/Decals" + Suffix(look), label, "DECALS", kDecalsButtonWidth,
                     kDecalsButtonHeight, look))
      return false;
  }
  const std::string dialog = gfx + "Overlays/Dialog/";
  if (!PickerFrame(dialog + "DecalPicker.tga", small, text.Ascent() + text.Descent())) return false;
  // Each entry gives the file name stem, the Icon code and the button size in pixels.
  const struct {
    const char* name;
    int icon;
    int width;
    int height;
  } icons[] = {{"Prev", 4, 60, 30}, {"Next", 5, 60, 30},     {"Mirror", 0, 28, 26},
               {"Flip", 1, 28, 26}, {"TurnLeft", 2, 28, 26}, {"TurnRight", 3, 28, 26}};
  // Each look writes six icon buttons and the Recolour button, named stem plus suffix, such as
  // "PrevDN.tga".
  for (Look look : {Look::Up, Look::Down, Look::Disabled}) {
    for (const auto& each : icons)
      if (!IconButton(dialog + each.name + Suffix(look), each.icon, each.width, each.height, look))
        return false;
    if (!LabelButton(dialog + "Recolour" + Suffix(look), label, "RECOLOUR", 120, 26, look)) return false;
  }
  // The dialogs' OK has no disabled look of its own; the picker's OK is
  // disabled while there is no decal to take.
  const Typeface okLabel(fontFolder + "/DejaVuSans-Bold.ttf", 13);
  // This typeface is opened only here, after the other files are already written, so a failure
  // here leaves them in place and returns false.
  if (!okLabel.Ok() ||
      !LabelButton(dialog + "OkDIS.tga", okLabel, "OK", kButtonWidth, kButtonHeight, Look::Disabled))
    return false;
  return true;
}

}  // namespace sampledata
