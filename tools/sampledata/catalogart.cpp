#include "tools/sampledata/catalogart.h"

#include <cstdio>
#include <vector>

#include "tools/sampledata/canvas.h"
#include "tools/sampledata/lettering.h"
#include "tools/sampledata/palette.h"
#include "tools/sampledata/screenframe.h"
#include "tools/sampledata/typeface.h"

namespace sampledata {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// The two pages of the open book (right and bottom exclusive) and the cover
// around them.
struct Box {
  int left, top, right, bottom;
};
constexpr Box kLeftPage{58, 105, 308, 436};
constexpr Box kRightPage{331, 105, 581, 436};
constexpr Box kCover{36, 86, 604, 458};

// The part grid: 2 x 5 cells a page, 15 pixels apart, as the game lays
// them out. The cells are the white the game clears its thumbnails to, so
// an empty cell and the ground of a thumbnail look the same.
constexpr int kPartColumns = 2;
constexpr int kPartRows = 5;
constexpr int kPartGap = 15;
constexpr Rgb kThumbnailGround{255, 255, 255};

// The decal grid: 48 x 72 slots (a 48-pixel picture over its label) on a
// 56 x 80 step, centred on each page.
constexpr int kDecalWidth = 48;
constexpr int kDecalHeight = 72;
constexpr int kDecalThumb = 48;
constexpr int kDecalStepX = 56;
constexpr int kDecalStepY = 80;

Colour Paper(int k) { return ToColour(GamePalette()[kPaperFirst + k]); }

enum class Kind { Plain, Tab, LeftTab, Prev, Next };

struct Control {
  Box box;
  const char* label;
  Kind kind;
};

constexpr Control kBack{{332, 48, 499, 81}, "BACK TO WORKSHOP", Kind::Plain};
constexpr Control kPrev{{42, 436, 123, 449}, "PREVIOUS", Kind::Prev};
constexpr Control kNext{{512, 436, 597, 449}, "NEXT", Kind::Next};
// The region tabs on the right edge, then the decal tab on the left.
const std::vector<Control>& Tabs() {
  static const std::vector<Control> tabs = {{{575, 121, 624, 230}, "ENGINE", Kind::Tab},
                                            {{580, 239, 628, 314}, "BODY", Kind::Tab},
                                            {{584, 322, 634, 425}, "CHASSIS", Kind::Tab},
                                            {{14, 122, 64, 232}, "DECALS", Kind::LeftTab}};
  return tabs;
}

// The cells the game's part grid lays out on one page.
std::vector<Box> PartCells(const Box& page) {
  const int width = page.right - page.left;
  const int height = page.bottom - page.top;
  const int cellWidth = int(float(width - kPartGap * (kPartColumns + 1)) / kPartColumns);
  const int cellHeight = int(float(height - kPartGap * (kPartRows + 1)) / kPartRows);
  std::vector<Box> cells;
  int x = page.left + kPartGap;
  int y = page.top + kPartGap;
  for (int i = 0; i < kPartColumns * kPartRows; ++i) {
    cells.push_back({x, y, x + cellWidth, y + cellHeight});
    if (x + kPartGap + cellWidth - page.left < width - kPartGap - cellWidth) {
      x += kPartGap + cellWidth;
    } else {
      x = page.left + kPartGap;
      y += kPartGap + cellHeight;
    }
  }
  return cells;
}

// The slots the game's decal grid lays out on one page.
std::vector<Box> DecalSlots(const Box& page) {
  const int width = page.right - page.left;
  const int height = page.bottom - page.top;
  const int columns = width / kDecalStepX;
  const int rows = height / kDecalStepY;
  const int x0 = int(page.left + width * 0.5f - columns * 0.5f * kDecalStepX - 4);
  const int y0 = int(page.top + height * 0.5f - rows * 0.5f * kDecalStepY - 4);
  std::vector<Box> slots;
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < columns; ++column) {
      const int x = x0 + 8 + column * kDecalStepX;
      const int y = y0 + 8 + row * kDecalStepY;
      slots.push_back({x, y, x + kDecalWidth, y + kDecalHeight});
    }
  return slots;
}

// A paper page, a little darker towards the spine.
void Page(Canvas& canvas, const Box& page, bool spineOnRight) {
  const int l = page.left, t = page.top, r = page.right, b = page.bottom;
  for (int x = l; x < r; ++x) {
    const float toSpine = spineOnRight ? float(x - l) / float(r - l) : float(r - 1 - x) / float(r - l);
    const float shade = toSpine > 0.85f ? (toSpine - 0.85f) / 0.15f : 0.0f;
    const Colour c = Lerp(ToColour(kPaper), Paper(1), shade);
    canvas.FillRect(x, t, x + 1, b, c);
  }
  canvas.Brush(l, t, r, b, 1.5f, 91);
}

void PartPage(Canvas& canvas, const Box& page) {
  for (const Box& cell : PartCells(page)) {
    canvas.FillRect(cell.left - 2, cell.top - 2, cell.right + 2, cell.bottom + 2, Paper(0));
    canvas.FillRect(cell.left, cell.top, cell.right, cell.bottom, ToColour(kThumbnailGround));
    canvas.Bevel(cell.left - 1, cell.top - 1, cell.right + 1, cell.bottom + 1, Paper(2), ToColour(kPaper), 1,
                 true);
  }
}

// Dark sticker slots: the decal's picture above, its name below.
void DecalPage(Canvas& canvas, const Box& page) {
  for (const Box& slot : DecalSlots(page)) {
    canvas.FillRect(slot.left - 2, slot.top - 2, slot.right + 2, slot.bottom + 2, Paper(1));
    canvas.Gradient(slot.left, slot.top, slot.right, slot.top + kDecalThumb, Steel(2), Steel(4));
    canvas.FillRect(slot.left, slot.top + kDecalThumb, slot.right, slot.bottom, ToColour(kPanel));
    canvas.FillRect(slot.left, slot.top + kDecalThumb, slot.right, slot.top + kDecalThumb + 1, Amber(6));
  }
}

// Rings through the spine between the pages.
void Binding(Canvas& canvas) {
  const int l = kLeftPage.right, r = kRightPage.left;
  canvas.Gradient(l, kCover.top + 4, r, kCover.bottom - 4, Steel(2), Steel(1));
  const float cx = (l + r) / 2.0f;
  for (int k = 0; k < 7; ++k) {
    const float cy = 126.0f + k * 48.0f;
    canvas.FillShape(CapsuleShape(cx - 16, cy, cx + 16, cy, 3.2f), l - 8, int(cy) - 6, r + 8, int(cy) + 6,
                     Steel(18));
    canvas.FillShape(CapsuleShape(cx - 15, cy - 1, cx + 15, cy - 1, 1.2f), l - 8, int(cy) - 6, r + 8,
                     int(cy) + 6, Steel(23));
  }
}

// An index tab: rounded on its outer side, flush with the page inside.
void Tab(Canvas& canvas, const Typeface& face, const Control& tab, Look look) {
  const Box& b = tab.box;
  const bool left = tab.kind == Kind::LeftTab;
  const float l = float(b.left), t = float(b.top), r = float(b.right), bt = float(b.bottom);
  const Shape shape = left ? Union({RoundRectShape(l, t, r, bt, 7), RectShape(r - 10, t, r, bt)})
                           : Union({RoundRectShape(l, t, r, bt, 7), RectShape(l, t, l + 10, bt)});
  const bool down = look == Look::Down;
  const Colour top = down ? Amber(12) : Steel(13);
  const Colour bottom = down ? Amber(9) : Steel(7);
  canvas.FillShape(shape, b.left, b.top, b.right, b.bottom,
                   [&](int, int y) { return Lerp(top, bottom, float(y - b.top) / float(b.bottom - b.top)); });
  const Colour edge = down ? Amber(4) : Steel(2);
  canvas.FillRect(b.left, b.top, b.right, b.top + 1, down ? Amber(14) : Steel(20));
  canvas.FillRect(b.left, b.bottom - 1, b.right, b.bottom, edge);
  const Colour ink = down ? ToColour(kPaperInk) : ToColour(kPanelInk);
  if (!down)
    DrawTextCentred(canvas, face, tab.label, b.left + 1, b.top + 1, b.right + 1, b.bottom + 1, Steel(1));
  DrawTextCentred(canvas, face, tab.label, b.left, b.top, b.right, b.bottom, ink);
}

// A button of the desk: the back button, and the two page buttons on the
// cover's lower edge with their arrows.
void Button(Canvas& canvas, const Typeface& face, const Control& button, Look look) {
  const Box& bx = button.box;
  const int l = bx.left, t = bx.top, r = bx.right, b = bx.bottom;
  if (look == Look::Bare) {
    canvas.Gradient(l, t, r, b, Steel(4), Steel(3));
  } else if (look == Look::Up) {
    canvas.Gradient(l, t, r, b, Steel(13), Steel(7));
    canvas.Brush(l, t, r, b, 2.0f, 93);
    canvas.Bevel(l, t, r, b, Steel(20), Steel(1), button.kind == Kind::Plain ? 2 : 1, false);
  } else {
    canvas.Gradient(l, t, r, b, Steel(3), Steel(6));
    canvas.Bevel(l, t, r, b, Steel(0), Steel(12), button.kind == Kind::Plain ? 2 : 1, true);
  }
  const Colour ink = look == Look::Bare ? Steel(8) : (look == Look::Up ? ToColour(kPanelInk) : Amber(13));
  const int shift = look == Look::Down ? 1 : 0;
  const float my = (t + b) / 2.0f + shift;
  int textLeft = l, textRight = r;
  if (button.kind == Kind::Prev) {
    const float x = l + 8.0f + shift;
    canvas.FillShape(PolygonShape({x - 4, my, x + 3, my - 4, x + 3, my + 4}), l, t, r, b, ink);
    textLeft = l + 12;
  } else if (button.kind == Kind::Next) {
    const float x = r - 8.0f + shift;
    canvas.FillShape(PolygonShape({x + 4, my, x - 3, my - 4, x - 3, my + 4}), l, t, r, b, ink);
    textRight = r - 12;
  }
  ButtonLabel(canvas, face, button.label, textLeft, t, textRight, b, look, ink);
}

enum class Pages { Parts, Decals };

void Desk(Canvas& canvas, const Typeface& small, const Typeface& title, Pages pages) {
  ScreenTop(canvas, small, title, "CATALOG", 90);
  // What the book is for, beside the way back.
  Recess(canvas, 14, 50, 318, 79);
  DrawTextCentred(canvas, small, "NEW PARTS AND DECALS FOR YOUR CAR", 14, 50, 318, 79, Steel(18));
  // The book: its cover, the two pages and the binding.
  canvas.FillShape(
      RoundRectShape(float(kCover.left), float(kCover.top), float(kCover.right), float(kCover.bottom), 8),
      kCover.left, kCover.top, kCover.right, kCover.bottom,
      [](int, int y) { return Lerp(Steel(7), Steel(3), float(y - kCover.top) / 372.0f); });
  canvas.Bevel(kCover.left + 2, kCover.top + 2, kCover.right - 2, kCover.bottom - 2, Steel(14), Steel(1), 1,
               false);
  DrawTextCentred(canvas, small, "PELLMOOR PARTS & DECALS", kLeftPage.left, kCover.top, kLeftPage.right,
                  kLeftPage.top, Amber(12));
  DrawTextCentred(canvas, small, "CLICK AN ITEM TO BUY IT", kRightPage.left, kCover.top, kRightPage.right,
                  kRightPage.top, Steel(18));
  Page(canvas, kLeftPage, true);
  Page(canvas, kRightPage, false);
  canvas.Bevel(kLeftPage.left - 1, kLeftPage.top - 1, kLeftPage.right, kLeftPage.bottom + 1, Steel(1),
               Steel(12), 1, true);
  canvas.Bevel(kRightPage.left, kRightPage.top - 1, kRightPage.right + 1, kRightPage.bottom + 1, Steel(1),
               Steel(12), 1, true);
  Binding(canvas);
  if (pages == Pages::Parts) {
    PartPage(canvas, kLeftPage);
    PartPage(canvas, kRightPage);
  } else {
    DecalPage(canvas, kLeftPage);
    DecalPage(canvas, kRightPage);
  }
}

struct Faces {
  const Typeface& label;
  const Typeface& small;
  const Typeface& title;
};

// The desk with every control in one look. The bare picture shows the
// page buttons greyed out; its tabs never show, as a tab is always up or
// down.
bool Screen(const Faces& faces, Look look, const std::string& path) {
  Canvas canvas(kWidth, kHeight, Steel(5));
  Desk(canvas, faces.small, faces.title, Pages::Parts);
  for (const Control& tab : Tabs()) Tab(canvas, faces.small, tab, look == Look::Down ? Look::Down : Look::Up);
  Button(canvas, faces.label, kBack, look == Look::Down ? Look::Down : Look::Up);
  Button(canvas, faces.small, kPrev, look);
  Button(canvas, faces.small, kNext, look);
  return SaveIndexed(canvas, path);
}

// The book open at its decals, with the tabs as that page shows them where
// they reach over the pages.
bool DecalScreen(const Faces& faces, const std::string& path) {
  Canvas canvas(kWidth, kHeight, Steel(5));
  Desk(canvas, faces.small, faces.title, Pages::Decals);
  for (const Control& tab : Tabs())
    Tab(canvas, faces.small, tab, tab.kind == Kind::LeftTab ? Look::Down : Look::Up);
  Button(canvas, faces.label, kBack, Look::Up);
  Button(canvas, faces.small, kPrev, Look::Bare);
  Button(canvas, faces.small, kNext, Look::Bare);
  return SaveIndexed(canvas, path);
}

}  // namespace

bool MakeCatalogArt(const std::string& dataFolder, const std::string& fontFolder) {
  const Typeface label(fontFolder + "/DejaVuSans-Bold.ttf", 11);
  const Typeface small(fontFolder + "/DejaVuSans-Bold.ttf", 9);
  const Typeface title(fontFolder + "/DejaVuSans-Bold.ttf", 22);
  if (!label.Ok() || !small.Ok() || !title.Ok()) {
    std::fprintf(stderr, "sampledata: cannot open the typefaces in %s\n", fontFolder.c_str());
    return false;
  }
  const Faces faces{label, small, title};
  const std::string gfx = dataFolder + "/GfxDemo/";
  return Screen(faces, Look::Bare, gfx + "Catalog.tga") && Screen(faces, Look::Up, gfx + "CatalogUP.tga") &&
         Screen(faces, Look::Down, gfx + "CatalogDN.tga") && DecalScreen(faces, gfx + "CatalogDC.tga");
}

}  // namespace sampledata
