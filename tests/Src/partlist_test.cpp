#include "Src/partlist.h"

#include <gtest/gtest.h>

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
TButton* LastClicked = nullptr;
void NotePress(TButton* button) { LastPressed = button; }
void NoteClick(TButton* button) { LastClicked = button; }

// A closed, lopsided solid: a tetrahedron whose apex leans off the y axis, so
// that any turn about y changes its picture.
std::unique_ptr<TMeshNode> MakeSolid(TMaterial* material) {
  const std::vector<TVector3> corners = {
      {-1.0f, 1.0f, -1.0f}, {1.0f, 1.0f, -0.5f}, {0.0f, 1.0f, 1.0f}, {0.6f, -1.0f, 0.2f}};
  return MakeMeshNode(corners, {},
                      {{0, 1, 2, material}, {0, 3, 1, material}, {1, 3, 2, material}, {2, 3, 0, material}});
}

class PartListTest : public UIScreenTest {
 protected:
  void SetUp() override {
    UIScreenTest::SetUp();
    InitConditionMaterials();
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
    type->multiMaterial->switchList = {2, 4, TMultiMaterial::kSwitchListEnd};
    meshes.push_back(std::move(node));
    types.push_back(std::move(type));
    return types.back().get();
  }
  TPart* AddPartOf(TPartData* type, int condition) {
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
  void DrawList() {
    list.SetDirty(false);
    device->Frame(0);
    list.Draw();
    device->Frame(1);
    device->Frame(2);
  }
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
  const Case cases[] = {{0, 0, 0}, {1, 0, 1}, {8, 0, 8}, {9, 1, 1}, {16, 1, 8}, {17, 2, 1}};
  LayoutBin();
  TPartData* type = AddType(1, "Fan");
  for (const Case& c : cases) {
    list.Clear();
    list.page = 0;
    for (int i = 0; i < c.items; ++i) list.AddPart(AddPartOf(type, 2));
    list.Refill();
    EXPECT_EQ(list.lastPage, c.lastPage) << c.items;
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
  list.Refill();
  EXPECT_EQ(list.page, 1);
  EXPECT_EQ(list.lastPage, 1);
  EXPECT_EQ(list.buttons[1]->part, partsMade[21].get());
  list.Clear();
  list.Refill();
  EXPECT_EQ(list.page, 0);
  EXPECT_EQ(list.GetPageFlags(), 0);
}

TEST_F(PartListTest, FillingAListThatWasNeverLaidOutIsFatal) {
  EXPECT_EXIT(list.Refill(), ::testing::ExitedWithCode(4),
              "FATAL ERROR: .*Src\\\\partlist.*123.*PartList with 0 PartButtons\\.");
}

TEST_F(PartListTest, EveryChangeAsksForTwoDrawsOneForEachBuffer) {
  EXPECT_FALSE(list.IsDirty());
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
  EXPECT_EQ(list.redrawCount, 2);
  LayoutBin();
  list.SetDirty(false);
  list.SetDirty(false);
  list.buttons[3]->HandleEvent(TUIEvent{kEventRefresh});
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
  list.HighlightPartType(3);
  const unsigned char expected[8] = {1, 0, 1, 0, 0, 0, 0, 0};
  for (unsigned int i = 0; i < 8; ++i) EXPECT_EQ(list.buttons[i]->highlight, expected[i]) << i;
  list.HighlightPartType(5);
  EXPECT_EQ(list.buttons[0]->highlight, 0);
  EXPECT_EQ(list.buttons[1]->highlight, 1);
  list.ClearHighlights();
  for (TPartButton* b : list.buttons) EXPECT_EQ(b->highlight, 0);
}

TEST_F(PartListTest, TheCameraSpacePointIsCentredOnTheRectWithYUp) {
  const TVector3 p = RectPointToCameraSpace(TRect(10, 20, 110, 60), 2.0f, 15, 25);
  EXPECT_FLOAT_EQ(p.x, -45.0f);
  EXPECT_FLOAT_EQ(p.y, 15.0f);
  EXPECT_FLOAT_EQ(p.z, 80.0f);
}

}  // namespace
