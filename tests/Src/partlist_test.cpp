/*
 * Tests TPartList, a grid of TPartButtons that shows either parts or part types a page at a time.
 * The grid is laid out as a single bin or as a two-page spread, and each fill pages the items onto
 * the buttons. The list tracks redraws for two buffers and highlights the buttons of one type.
 * Each cell draws a cleared ground, a turning 3D thumbnail, a caption band, a condition corner and
 * a hover frame. Press and click callbacks receive the button. The fixture builds fonts from
 * generated pictures and makes the list the screen's only child, with the event dispatcher aimed
 * at the screen so scripted mouse events reach the buttons. Types and parts live in the fixture's
 * vectors, while the list holds only pointers.
 */
#include "Src/partlist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Src/blitfont.h"
#include "Src/condmaterial.h"
#include "Src/font_pictures.h"
#include "Src/part.h"
#include "Src/partdata.h"
#include "Src/pick_fixture.h"
#include "Src/ui_fixture.h"
#include "engine/records.h"

namespace {

// The press and click callbacks note the button they were given.
TButton* LastPressed = nullptr;
// These globals outlive each test, so SetUp resets both before any press or click.
TButton* LastClicked = nullptr;
void NotePress(TButton* button) { LastPressed = button; }
void NoteClick(TButton* button) { LastClicked = button; }

// A closed, lopsided solid: a tetrahedron whose apex leans off the y axis, so
// that any turn about y changes its picture.
std::unique_ptr<TMeshNode> MakeSolid(TMaterial* material) {
  // Three corners lie in the plane y = 1 and the apex at y = -1 sits at x 0.6, z 0.2, off the
  // axis.
  const std::vector<TVector3> corners = {
      {-1.0f, 1.0f, -1.0f}, {1.0f, 1.0f, -0.5f}, {0.0f, 1.0f, 1.0f}, {0.6f, -1.0f, 0.2f}};
  // No texture coordinates are given; all four faces start red, and the type's multimaterial
  // recolours them by polygon order.
  return MakeMeshNode(corners, {},
                      {{0, 1, 2, material}, {0, 3, 1, material}, {1, 3, 2, material}, {2, 3, 0, material}});
}

class PartListTest : public UIScreenTest {
 protected:
  void SetUp() override {
    UIScreenTest::SetUp();
    InitConditionMaterials();
    // The font pictures are written into Data before the fonts load them back through the same
    // files named with backslashes; the black font is the one the caption tests read.
    ASSERT_TRUE(MakeBlitFontPicture(94, 6).SaveBmp("Data/TinyWhite.bmp"));
    ASSERT_TRUE(MakeBlitFontPicture(94, 6, true).SaveBmp("Data/TinyBlack.bmp"));
    TinyWhiteFont = new TBlitFont("Data\\TinyWhite.bmp", FullCharset, 6, false, false, 0.4f);
    TinyBlackFont = new TBlitFont("Data\\TinyBlack.bmp", FullCharset, 6, true, false, 0.4f);
    red = std::make_unique<TMaterial>("Red", TVector3(1.0f, 0.0f, 0.0f), kMaterialTwoSided);
    green = std::make_unique<TMaterial>("Green", TVector3(0.0f, 1.0f, 0.0f), kMaterialTwoSided);
    LastPressed = LastClicked = nullptr;
    screen.rect = TRect(0, 0, 640, 480);
    screen.children.Add(&list);
    EventDispatcher.SetTarget(&screen);
    EventDispatcher.defaultTarget = &screen;
  }
  void TearDown() override {
    // The screen's child pointer is dropped before the list member is destroyed, and the font
    // globals are nulled so no later test reaches freed fonts.
    screen.children.Clear();
    delete TinyWhiteFont;
    delete TinyBlackFont;
    TinyWhiteFont = TinyBlackFont = nullptr;
    UIScreenTest::TearDown();
  }

  // A part type with a solid mesh, red then green by its multimaterial.
  TPartData* AddType(int id, const char* name) {
    auto type = std::make_unique<TPartData>();
    type->id = id;
    type->name = name;
    auto node = MakeSolid(red.get());
    type->meshNode = node.get();
    type->multiMaterial = std::make_unique<TMultiMaterial>();
    type->multiMaterial->materials.Add(red.get());
    type->multiMaterial->materials.Add(green.get());
    // The entries are the polygon indices where a material stops, so polygons 0 and 1 are red and
    // 2 and 3 green.
    type->multiMaterial->switchList = {2, 4, TMultiMaterial::kSwitchListEnd};
    meshes.push_back(std::move(node));
    types.push_back(std::move(type));
    return types.back().get();
  }
  TPart* AddPartOf(TPartData* type, int condition) {
    // The fields are filled directly rather than through Bind, so no car model is looked up.
    auto part = std::make_unique<TPart>();
    part->partData = type;
    part->meshNode = type->meshNode;
    part->condition = condition;
    partsMade.push_back(std::move(part));
    return partsMade.back().get();
  }

  // The workshop's parts bin: 4 x 2 in (5,370)-(385,475), gap 2.
  void LayoutBin() { list.Layout(TRect(5, 370, 385, 475), 4, 2, 2, nullptr, NotePress); }

  // One device frame of the list, as its owners draw it.
  // The frame clock may have switched the low quality on after slow frames
  // of an earlier test; every picture here is drawn in full quality.
  void DrawList() {
    device->SetRenderState(kStateLowQuality, 0);
    list.SetDirty(false);
    device->Frame(0);
    list.Draw();
    device->Frame(1);
    device->Frame(2);
  }
  // Reads the back buffer's pixel values over the rect row by row, so two cells can be compared
  // whole or counted against one value.
  std::vector<int> Cell(const TRect& r) {
    std::vector<int> pixels;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) pixels.push_back(Back(x, y));
    return pixels;
  }
  static int CountNot(const std::vector<int>& pixels, int index) {
    int n = 0;
    for (int p : pixels) n += p != index;
    return n;
  }
  static void MoveTo(int x, int y) {
    // Queues a pointer move at the next scripted time, then runs a frame so the dispatcher
    // delivers it.
    plat::ScriptMouseMove(Next(), x, y);
    Frame();
  }

  TPanel screen;
  TPartList list;
  std::unique_ptr<TMaterial> red, green;
  std::vector<std::unique_ptr<TMeshNode>> meshes;
  std::vector<std::unique_ptr<TPartData>> types;
  std::vector<std::unique_ptr<TPart>> partsMade;
};

TEST_F(PartListTest, AButtonStartsUnplacedWithoutAnItemAndUnturned) {
  TPartButton button(&list);
  // A new button sits in a 1 by 1 rect at the origin, shows nothing, and has an identity rotation.
  EXPECT_EQ(button.rect, TRect(0, 0, 1, 1));
  EXPECT_EQ(button.part, nullptr);
  EXPECT_EQ(button.partData, nullptr);
  EXPECT_EQ(button.highlight, 0);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_FLOAT_EQ(button.rotation[r][c], r == c ? 1.0f : 0.0f);
}

TEST_F(PartListTest, TheBinLayoutMakesFourColumnsOfTwoRowsWithTheirCallbacks) {
  LayoutBin();
  ASSERT_EQ(list.buttons.GetCount(), 8u);
  EXPECT_EQ(list.children.GetCount(), 8u);
  EXPECT_EQ(list.rect, TRect(5, 370, 385, 475));
  // Cells of trunc((380 - 10) / 4) x trunc((105 - 6) / 2).
  const int lefts[4] = {7, 101, 195, 289};
  for (int i = 0; i < 8; ++i) {
    const TPartButton* b = list.buttons[static_cast<unsigned int>(i)];
    EXPECT_EQ(b->rect, TRect(lefts[i % 4], 372 + i / 4 * 51, lefts[i % 4] + 92, 372 + i / 4 * 51 + 49)) << i;
    EXPECT_EQ(b->pressCallback, &NotePress);
    EXPECT_EQ(b->clickCallback, nullptr);
    EXPECT_EQ(b->owner, &list);
    EXPECT_EQ(list.children[static_cast<unsigned int>(i)], b);
  }
}

TEST_F(PartListTest, ASpreadListsTheLeftPageFirstAndDoublesTheRows) {
  const TRect left(40, 60, 300, 440), right(340, 60, 600, 440);
  // Two pages of 2 columns by 5 rows give 20 buttons; the list reports 10 rows, and its rect is
  // the union of both pages.
  list.LayoutSpread(left, right, 2, 5, 15, NoteClick, nullptr);
  ASSERT_EQ(list.buttons.GetCount(), 20u);
  EXPECT_EQ(list.rows, 10);
  EXPECT_EQ(list.columns, 2);
  EXPECT_EQ(list.rect, TRect(40, 60, 600, 440));
  for (unsigned int i = 0; i < 20; ++i) {
    const TRect& r = list.buttons[i]->rect;
    EXPECT_EQ(i < 10 ? left.Contains(r.left, r.top) : right.Contains(r.left, r.top), true) << i;
  }
  // Row by row within a page.
  EXPECT_LT(list.buttons[0]->rect.left, list.buttons[1]->rect.left);
  EXPECT_LT(list.buttons[1]->rect.top, list.buttons[2]->rect.top);
}

TEST_F(PartListTest, PagesAndFlagsFollowTheNumberOfItems) {
  struct Case {
    int items;
    int lastPage;
    int shownOnLastPage;
  };
  // With 8 buttons a page, the last page is (items - 1) / 8 and 0 when empty: 17 items give pages
  // 0 to 2, with 1 shown on the last.
  const Case cases[] = {{0, 0, 0}, {1, 0, 1}, {8, 0, 8}, {9, 1, 1}, {16, 1, 8}, {17, 2, 1}};
  LayoutBin();
  TPartData* type = AddType(1, "Fan");
  for (const Case& c : cases) {
    // The page is reset by hand so that each case starts from the first page.
    list.Clear();
    list.page = 0;
    for (int i = 0; i < c.items; ++i) list.AddPart(AddPartOf(type, 2));
    list.Refill();
    EXPECT_EQ(list.lastPage, c.lastPage) << c.items;
    // On the first page only the next flag can show, and only when there is a later page; on the
    // last page only the previous flag can show.
    EXPECT_EQ(list.GetPageFlags(), c.lastPage > 0 ? kPageFlagNext : 0) << c.items;
    EXPECT_FALSE(list.PrevPage());
    while (list.NextPage()) {
    }
    EXPECT_EQ(list.page, c.lastPage);
    EXPECT_EQ(list.GetPageFlags(), c.lastPage > 0 ? kPageFlagPrevious : 0) << c.items;
    int shown = 0;
    for (TPartButton* b : list.buttons) shown += b->part != nullptr;
    EXPECT_EQ(shown, c.shownOnLastPage) << c.items;
  }
}

TEST_F(PartListTest, TwentyOneTypesOnTwentyButtonsMakeASecondPageOfOne) {
  list.LayoutSpread(TRect(40, 60, 300, 440), TRect(340, 60, 600, 440), 2, 5, 15, NoteClick, nullptr);
  std::vector<TPartData*> made;
  for (int i = 0; i < 21; ++i) made.push_back(AddType(i, "Part"));
  for (TPartData* t : made) list.AddPartType(t);
  // The 21st type alone fills the first button of page 1, the other 19 buttons are emptied, and
  // turning back shows the first type again.
  list.Refill();
  EXPECT_EQ(list.mode, kPartListPartTypes);
  EXPECT_EQ(list.lastPage, 1);
  EXPECT_EQ(list.buttons[19]->partData, made[19]);
  ASSERT_TRUE(list.NextPage());
  EXPECT_EQ(list.GetPageFlags(), kPageFlagPrevious);
  EXPECT_EQ(list.buttons[0]->partData, made[20]);
  for (unsigned int i = 1; i < 20; ++i) EXPECT_EQ(list.buttons[i]->partData, nullptr);
  EXPECT_FALSE(list.NextPage());
  ASSERT_TRUE(list.PrevPage());
  EXPECT_EQ(list.buttons[0]->partData, made[0]);
}

TEST_F(PartListTest, FewerItemsMoveAPageBeyondTheEndBackOnTheNextRefill) {
  LayoutBin();
  TPartData* type = AddType(1, "Fan");
  for (int i = 0; i < 20; ++i) list.AddPart(AddPartOf(type, 2));
  list.Refill();
  ASSERT_TRUE(list.NextPage());
  ASSERT_TRUE(list.NextPage());
  EXPECT_EQ(list.page, 2);
  list.Clear();
  for (int i = 0; i < 10; ++i) list.AddPart(AddPartOf(type, 2));
  // Ten items make page 1 the last, so the page left at 2 is pulled back to 1, where button 1
  // shows the tenth new part, partsMade[29].
  list.Refill();
  EXPECT_EQ(list.page, 1);
  EXPECT_EQ(list.lastPage, 1);
  EXPECT_EQ(list.buttons[1]->part, partsMade[29].get());
  list.Clear();
  list.Refill();
  // An empty list goes back to page 0 and shows no page flags.
  EXPECT_EQ(list.page, 0);
  EXPECT_EQ(list.GetPageFlags(), 0);
}

TEST_F(PartListTest, FillingAListThatWasNeverLaidOutIsFatal) {
  // Refill before any layout stops the process with exit code 4 and a fatal message naming the
  // list's source file; the death test runs it in a child process.
  EXPECT_EXIT(list.Refill(), ::testing::ExitedWithCode(4),
              "FATAL ERROR: .*Src\\\\partlist.*123.*PartList with 0 PartButtons\\.");
}

TEST_F(PartListTest, EveryChangeAsksForTwoDrawsOneForEachBuffer) {
  EXPECT_FALSE(list.IsDirty());
  // SetDirty(true) sets the redraw count to 2, one for each buffer, and each SetDirty(false)
  // lowers it by one but never below 0.
  list.SetDirty(true);
  EXPECT_TRUE(list.IsDirty());
  list.SetDirty(false);
  EXPECT_TRUE(list.IsDirty());
  list.SetDirty(false);
  EXPECT_FALSE(list.IsDirty());
  list.SetDirty(false);
  EXPECT_FALSE(list.IsDirty());
  list.SetDirty(true);
  list.SetDirty(false);
  list.SetDirty(true);
  // true, false, true leaves 2 rather than 3, so a change resets the count instead of adding to
  // it.
  EXPECT_EQ(list.redrawCount, 2);
  LayoutBin();
  list.SetDirty(false);
  list.SetDirty(false);
  list.buttons[3]->HandleEvent(TUIEvent{kEventRefresh});
  // A refresh event handled by a button leaves the count at the 2 SetDirty(true) gives.
  EXPECT_EQ(list.redrawCount, 2);
}

TEST_F(PartListTest, HighlightsMarkTheButtonsShowingPartsOfOneType) {
  LayoutBin();
  TPartData* fan = AddType(3, "Fan");
  TPartData* plugs = AddType(5, "Plugs");
  list.AddPart(AddPartOf(fan, 1));
  list.AddPart(AddPartOf(plugs, 2));
  list.AddPart(AddPartOf(fan, 3));
  list.Refill();
  // Buttons showing parts of type id 3 get 1 and all others 0; highlighting type 5 then replaces
  // those highlights rather than adding to them.
  list.HighlightPartType(3);
  const unsigned char expected[8] = {1, 0, 1, 0, 0, 0, 0, 0};
  for (unsigned int i = 0; i < 8; ++i) EXPECT_EQ(list.buttons[i]->highlight, expected[i]) << i;
  list.HighlightPartType(5);
  EXPECT_EQ(list.buttons[0]->highlight, 0);
  EXPECT_EQ(list.buttons[1]->highlight, 1);
  list.ClearHighlights();
  for (TPartButton* b : list.buttons) EXPECT_EQ(b->highlight, 0);
}

TEST_F(PartListTest, AnEmptyListDrawsOnlyItsClearedCells) {
  LayoutBin();
  list.background = TVector3(0.2f, 0.4f, 0.6f);
  list.Refill();
  FillScreen(kGlove);
  DrawList();
  const std::vector<int> area = Cell(list.rect);
  // The whole list area takes one cleared colour, unlike the glove fill, while the pixels just
  // past the list's top-left and bottom-right corners keep the fill.
  const int cleared = area.front();
  EXPECT_NE(cleared, kGlove);
  EXPECT_EQ(CountNot(area, cleared), 0);
  // Outside the list nothing changed.
  EXPECT_EQ(Back(4, 369), kGlove);
  EXPECT_EQ(Back(386, 476), kGlove);
}

TEST_F(PartListTest, PartTypesDrawInTheirCellsWithTheirNamesAndEmptyCellsStayCleared) {
  list.LayoutSpread(TRect(40, 60, 300, 440), TRect(340, 60, 600, 440), 2, 5, 15, NoteClick, nullptr);
  list.background = TVector3(0.69f, 0.67f, 0.65f);
  TPartData* fan = AddType(3, "Fan");
  TPartData* meshless = AddType(4, "Ghost");
  // A type without a mesh draws nothing in its cell, not even its caption: button 1 stays as
  // cleared as the empty button 5.
  meshless->meshNode = nullptr;
  list.AddPartType(fan);
  list.AddPartType(meshless);
  list.Refill();
  FillScreen(kGlove);
  DrawList();
  // The gap between cells is not part of any viewport.
  const TRect& first = list.buttons[0]->rect;
  EXPECT_EQ(Back(first.left - 1, first.top - 1), kGlove);
  const std::vector<int> empty = Cell(list.buttons[1]->rect);
  const int cleared = empty.front();
  EXPECT_EQ(CountNot(empty, cleared), 0);
  EXPECT_EQ(CountNot(Cell(list.buttons[5]->rect), cleared), 0);
  // The solid fills the middle of its cell; the caption sits at the bottom.
  const TRect middle(first.left, first.top, first.right, first.bottom - 8);
  // Above the bottom 8 rows more than a tenth of the first cell differs from the cleared colour,
  // and the bottom 6 rows hold some caption ink.
  EXPECT_GT(CountNot(Cell(middle), cleared), middle.Width() * middle.Height() / 10);
  const TRect caption(first.left, first.bottom - 6, first.right, first.bottom);
  EXPECT_GT(CountNot(Cell(caption), cleared), 0);
}

// The test font pastes black ink on white; the part is red and green. Each
// name lies on a band of the font's white under its picture, the tile's
// colour nowhere in it, and no glyph reaches into the picture above; the
// part never meets the tile without the line between them.
TEST_F(PartListTest, EachPartTypeIsRingedByItsLineOverItsNameOnABandOfItsOwn) {
  list.LayoutSpread(TRect(40, 60, 300, 440), TRect(340, 60, 600, 440), 2, 5, 15, NoteClick, nullptr);
  list.background = TVector3(0.2f, 0.4f, 0.6f);
  list.captionGround = TVector3(1.0f, 1.0f, 1.0f);
  list.outline = TVector3(1.0f, 1.0f, 0.0f);
  const char* names[] = {"Fan", "A name far too long to fit one line of a cell"};
  for (int i = 0; i < 2; ++i) list.AddPartType(AddType(3 + i, names[i]));
  list.Refill();
  FillScreen(kGlove);
  DrawList();
  // Cube's arguments are the colours scaled by 5: the ground 0.2, 0.4, 0.6 gives 1, 2, 3, the
  // white caption ground 5, 5, 5 and the yellow outline 5, 5, 0.
  const int tile = Cube(1, 2, 3), ink = Cube(0, 0, 0), paper = Cube(5, 5, 5), line = Cube(5, 5, 0);
  const int lineHeight = TinyBlackFont->GetAverageHeight();
  // The short name fits one line and the long one wraps to two, so the band is one or two font
  // line heights tall.
  const int bands[] = {lineHeight, 2 * lineHeight};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(names[i]);
    const TRect& cell = list.buttons[i]->rect;
    const TRect band = list.CaptionBand(cell, list.buttons[i]->partData->name);
    EXPECT_EQ(band, TRect(cell.left, cell.bottom - bands[i], cell.right, cell.bottom));
    int inkInBand = 0, partPixels = 0, lines = 0;
    for (int y = cell.top; y < cell.bottom; ++y)
      for (int x = cell.left; x < cell.right; ++x) {
        const int pixel = Back(x, y);
        // Inside the band only ink and paper may appear; above it neither may, and every pixel
        // that is neither tile nor outline counts as part.
        if (y >= band.top) {
          ASSERT_TRUE(pixel == ink || pixel == paper) << x << "," << y << " in the band: " << pixel;
          inkInBand += pixel == ink;
          continue;
        }
        ASSERT_NE(pixel, ink) << x << "," << y << " a glyph over the picture";
        ASSERT_NE(pixel, paper) << x << "," << y << " the band over the picture";
        lines += pixel == line;
        if (pixel == tile || pixel == line) continue;
        ++partPixels;
        // Neighbours in the band or outside the cell are skipped, so a part pixel fails only if
        // the tile itself touches it in the picture area.
        for (int ny = y - 1; ny <= y + 1; ++ny)
          for (int nx = x - 1; nx <= x + 1; ++nx) {
            if (ny < cell.top || ny >= band.top || nx < cell.left || nx >= cell.right) continue;
            ASSERT_NE(Back(nx, ny), tile) << x << "," << y << " touches the tile";
          }
      }
    EXPECT_GT(inkInBand, 0);
    EXPECT_GT(partPixels, 50);
    EXPECT_GT(lines, 20);
  }
}

TEST_F(PartListTest, ThePerfectThumbnailTakesTheMultimaterialInTurnOthersTheConditionColour) {
  LayoutBin();
  TPartData* fan = AddType(3, "Fan");
  // Viewed straight down the z axis, the first two polygons face the camera
  // edge-on or away; a flat square split in two shows both materials.
  auto square = MakeSquare(1.0f, red.get(), red.get());
  fan->meshNode = square.get();
  // Entries 1 and 2 make the square's first triangle red and the second green for the perfect
  // part.
  fan->multiMaterial->switchList = {1, 2, TMultiMaterial::kSwitchListEnd};
  list.AddPart(AddPartOf(fan, kConditionPerfect));
  list.AddPart(AddPartOf(fan, kConditionBroken));
  list.Refill();
  DrawList();
  std::vector<int> perfect = Cell(list.buttons[0]->rect);
  std::vector<int> broken = Cell(list.buttons[1]->rect);
  std::sort(perfect.begin(), perfect.end());
  std::sort(broken.begin(), broken.end());
  perfect.erase(std::unique(perfect.begin(), perfect.end()), perfect.end());
  broken.erase(std::unique(broken.begin(), broken.end()), broken.end());
  // Red and green halves against the background and caption, and the broken
  // part in one colour that neither half has.
  EXPECT_GE(perfect.size(), 3u);
  // The sorted, de-duplicated colour sets must differ, since the broken part shows the condition
  // colour instead of red and green.
  EXPECT_NE(perfect, broken);
}

TEST_F(PartListTest, TheConditionCornerAndTheHoverFrameAreDrawnInTheConditionColour) {
  LayoutBin();
  TPartData* fan = AddType(3, "Fan");
  list.AddPart(AddPartOf(fan, kConditionBroken));
  list.AddPart(AddPartOf(fan, kConditionWorn));
  list.Refill();
  list.buttons[1]->highlight = 1;
  // The pointer is put far from the list so that only the highlight, not hovering, can frame a
  // button.
  MoveTo(600, 20);
  DrawList();
  const TRect& a = list.buttons[0]->rect;
  const TRect& b = list.buttons[1]->rect;
  const int cleared = Back(a.left + 40, a.top + 2);
  // The corner triangle: 13 wide along the top edge, 10 down the left.
  EXPECT_NE(Back(a.left + 2, a.top + 2), cleared);
  EXPECT_NE(Back(b.left + 2, b.top + 2), Back(a.left + 2, a.top + 2));
  EXPECT_EQ(Back(a.left + 12, a.top + 9), cleared);
  // Only the highlighted button has its frame.
  EXPECT_EQ(Back(a.left + 40, a.bottom), cleared);
  EXPECT_NE(Back(b.left + 40, b.bottom), cleared);
  EXPECT_EQ(Back(b.left + 40, b.bottom), Back(b.left + 2, b.top + 2));
  // The pointer over a button frames it as well.
  list.buttons[1]->highlight = 0;
  MoveTo(a.left + 40, a.top + 20);
  DrawList();
  EXPECT_NE(Back(a.left + 60, a.bottom), cleared);
  EXPECT_EQ(Back(b.left + 40, b.bottom), cleared);
}

TEST_F(PartListTest, ThePartUnderThePointerTurnsOnlyWhileThePointerStaysOverIt) {
  LayoutBin();
  TPartData* fan = AddType(3, "Fan");
  list.AddPart(AddPartOf(fan, kConditionWorn));
  list.AddPart(AddPartOf(fan, kConditionWorn));
  list.Refill();
  const TRect& r = list.buttons[0]->rect;
  DrawList();
  const std::vector<int> before = Cell(r);
  const std::vector<int> other = Cell(list.buttons[1]->rect);

  // Five frames with the pointer over button 0 turn its thumbnail and mark the list dirty; button
  // 1's picture and identity rotation are left as they were.
  MoveTo(r.left + 40, r.top + 20);
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_TRUE(list.pointerInside);
  EXPECT_TRUE(list.IsDirty());
  DrawList();
  const std::vector<int> turned = Cell(r);
  EXPECT_NE(turned, before);
  EXPECT_EQ(Cell(list.buttons[1]->rect), other);
  EXPECT_FLOAT_EQ(list.buttons[1]->rotation[0][0], 1.0f);
  for (int i = 0; i < 5; ++i) Frame();
  DrawList();
  EXPECT_NE(Cell(r), turned);

  // Away from the list the turn stops where it was.
  MoveTo(600, 20);
  const TMatrix4 held = list.buttons[0]->rotation;
  for (int i = 0; i < 5; ++i) Frame();
  // Only the upper 3 by 3 block is compared, the part of the matrix a turn changes.
  for (int row = 0; row < 3; ++row)
    for (int c = 0; c < 3; ++c) EXPECT_FLOAT_EQ(list.buttons[0]->rotation[row][c], held[row][c]);
  // The list never clears its own pointer note: its owner does.
  EXPECT_TRUE(list.pointerInside);
}

TEST_F(PartListTest, AButtonKeepsItsTurnAcrossFills) {
  LayoutBin();
  TPartData* fan = AddType(3, "Fan");
  for (int i = 0; i < 9; ++i) list.AddPart(AddPartOf(fan, kConditionWorn));
  list.Refill();
  const TRect& r = list.buttons[0]->rect;
  MoveTo(r.left + 40, r.top + 20);
  for (int i = 0; i < 5; ++i) Frame();
  MoveTo(600, 20);
  const TMatrix4 turned = list.buttons[0]->rotation;
  EXPECT_NE(turned[0][0], 1.0f);
  ASSERT_TRUE(list.NextPage());
  // The rotation belongs to the button, not the part: after turning the page, button 0 shows the
  // ninth part with the turn it already had.
  EXPECT_EQ(list.buttons[0]->part, partsMade[8].get());
  for (int row = 0; row < 3; ++row)
    for (int c = 0; c < 3; ++c) EXPECT_FLOAT_EQ(list.buttons[0]->rotation[row][c], turned[row][c]);
}

TEST_F(PartListTest, APerfectTypeWithoutAMultimaterialDrawsItsPolygonsOwnMaterials) {
  LayoutBin();
  TPartData* plain = AddType(3, "Fan");
  auto square = MakeSquare(1.0f, red.get(), nullptr);
  plain->meshNode = square.get();
  // With no multimaterial, the perfect part's polygons keep their own materials; the half with no
  // material draws white.
  plain->multiMaterial.reset();
  list.AddPart(AddPartOf(plain, kConditionPerfect));
  list.Refill();
  DrawList();
  const TRect& r = list.buttons[0]->rect;
  // The area starts 14 pixels in, past the 13-wide condition corner, and stops 8 rows up, above
  // the caption.
  std::vector<int> colours = Cell(TRect(r.left + 14, r.top, r.right, r.bottom - 8));
  std::sort(colours.begin(), colours.end());
  colours.erase(std::unique(colours.begin(), colours.end()), colours.end());
  // The red half, the white half and the cleared ground.
  EXPECT_GE(colours.size(), 3u);
}

TEST_F(PartListTest, PressingAPartButtonHandsThePressCallbackThatButton) {
  LayoutBin();
  TPartData* fan = AddType(3, "Fan");
  TPart* part = AddPartOf(fan, kConditionWorn);
  list.AddPart(part);
  list.Refill();
  const TRect& r = list.buttons[0]->rect;
  MoveTo(r.left + 10, r.top + 10);
  // The press callback fires on button down with the pressed button; with no click callback set,
  // releasing calls nothing.
  plat::ScriptButtonDown(Next(), plat::MouseLeft);
  Frame();
  ASSERT_NE(LastPressed, nullptr);
  EXPECT_EQ(static_cast<TPartButton*>(LastPressed)->part, part);
  plat::ScriptButtonUp(Next(), plat::MouseLeft);
  Frame();
  EXPECT_EQ(LastClicked, nullptr);
}

TEST_F(PartListTest, ClickingAPartTypeButtonHandsTheClickCallbackItsType) {
  list.LayoutSpread(TRect(40, 60, 300, 440), TRect(340, 60, 600, 440), 2, 5, 15, NoteClick, nullptr);
  TPartData* fan = AddType(3, "Fan");
  TPartData* plugs = AddType(5, "Plugs");
  list.AddPartType(fan);
  list.AddPartType(plugs);
  list.Refill();
  const TRect& r = list.buttons[1]->rect;
  MoveTo(r.left + 10, r.top + 10);
  plat::ScriptButtonDown(Next(), plat::MouseLeft);
  Frame();
  plat::ScriptButtonUp(Next(), plat::MouseLeft);
  Frame();
  // The spread layout sets only a click callback, which fires after down and up with the button
  // showing the second type.
  ASSERT_NE(LastClicked, nullptr);
  EXPECT_EQ(static_cast<TPartButton*>(LastClicked)->partData, plugs);
  EXPECT_EQ(LastPressed, nullptr);
}

TEST_F(PartListTest, ThePageNumberShowsInItsAreaAfterEachFill) {
  LayoutBin();
  list.ShowPageNumber(TRect(390, 413, 410, 433));
  TPartData* fan = AddType(3, "Fan");
  for (int i = 0; i < 9; ++i) list.AddPart(AddPartOf(fan, kConditionWorn));
  FillScreen(kBackground);
  list.Refill();
  // Refill alone draws the page number, without DrawList, and turning the page changes it; the
  // pixel just outside the area's top-left corner keeps the background.
  const std::vector<int> one = Cell(TRect(390, 413, 410, 433));
  EXPECT_GT(CountNot(one, kBackground), 0);
  ASSERT_TRUE(list.NextPage());
  EXPECT_NE(Cell(TRect(390, 413, 410, 433)), one);
  EXPECT_EQ(Front(389, 412), kBackground);
}

TEST_F(PartListTest, TheCameraSpacePointIsCentredOnTheRectWithYUp) {
  const TVector3 p = RectPointToCameraSpace(TRect(10, 20, 110, 60), 2.0f, 15, 25);
  // The rect's centre is (60, 40): x is 15 - 60 = -45, and y is 40 - 25 = 15, with the sign turned
  // because screen y grows downward.
  EXPECT_FLOAT_EQ(p.x, -45.0f);
  EXPECT_FLOAT_EQ(p.y, 15.0f);
  EXPECT_FLOAT_EQ(p.z, 80.0f);
}

}  // namespace
