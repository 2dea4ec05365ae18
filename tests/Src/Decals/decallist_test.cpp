#include "Src/Decals/decallist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Src/Decals/decal.h"
#include "Src/Decals/decal_fixture.h"
#include "Src/blitfont.h"
#include "Src/font_pictures.h"
#include "Src/numberfit.h"
#include "Src/textarea.h"
#include "Src/ui_fixture.h"

namespace {

using decaltest::TLoadedDecals;

// A decal picture of one cube colour, framed by a transparent border so the
// pane's background shows between thumbnails.
std::unique_ptr<TKitImage> SolidPicture(int r, int g, int b) {
  auto image = std::make_unique<TKitImage>(16, 16, 24);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      std::uint8_t* p = image->PixelAt(x, y);
      const bool border = x < 2 || y < 2 || x > 13 || y > 13;
      p[0] = border ? 0 : std::uint8_t(b * 51);
      p[1] = border ? 0 : std::uint8_t(g * 51);
      p[2] = border ? 0 : std::uint8_t(r * 51);
    }
  }
  return image;
}

class DecalListTest : public UIScreenTest {
 protected:
  void SetUp() override {
    UIScreenTest::SetUp();
    ASSERT_TRUE(MakeBlitFontPicture(94, 6).SaveBmp("Data/TinyWhite.bmp"));
    TinyWhiteFont = new TBlitFont("Data\\TinyWhite.bmp", FullCharset, 6, false, false, 0.4f);
  }
  void TearDown() override {
    delete TinyWhiteFont;
    TinyWhiteFont = nullptr;
    UIScreenTest::TearDown();
  }

  // A 4 x 4 spread (32 buttons per page) with count types.
  void SpreadOf(int count) {
    for (int i = 0; i < count; ++i) decalTypes.Add(100 + i, 0, SolidPicture(1 + i % 4, 5, 0));
    list.LayoutSpread(TRect(20, 40, 270, 371), TRect(330, 40, 580, 371), nullptr);
    list.SetDecalDataList(&AllDecalData);
  }

  TLoadedDecals decalTypes;
  TDecalList list;
};

TEST_F(DecalListTest, GridIsCentredInItsRectangle) {
  list.LayoutGrid(TRect(10, 20, 260, 351), nullptr);
  EXPECT_EQ(list.columns, 4);
  EXPECT_EQ(list.rows, 4);
  ASSERT_EQ(list.buttons.GetCount(), 16u);
  EXPECT_EQ(list.children.GetCount(), 16u);
  const int x0 = 10 + 8 + 9;
  const int y0 = 20 + 8 + 1;
  for (int i = 0; i < 16; ++i) {
    const TDecalButton* button = list.buttons[static_cast<unsigned int>(i)];
    EXPECT_EQ(button->rect,
              TRect(x0 + 56 * (i % 4), y0 + 80 * (i / 4), x0 + 56 * (i % 4) + 48, y0 + 80 * (i / 4) + 72))
        << i;
    EXPECT_EQ(button->labelArea->rect, TRect(button->rect.left - 4, button->rect.top + 48,
                                             button->rect.right + 4, button->rect.bottom));
  }
}

TEST_F(DecalListTest, SpreadPagesLeftGridFirst) {
  SpreadOf(33);
  ASSERT_EQ(list.buttons.GetCount(), 32u);
  EXPECT_EQ(list.rows, 8);
  EXPECT_EQ(list.rect, TRect(20, 40, 580, 371));
  EXPECT_LT(list.buttons[0]->rect.left, 270);
  EXPECT_GT(list.buttons[16]->rect.left, 330);
  EXPECT_EQ(list.buttons[0]->decalData, AllDecalData[0]);
  EXPECT_EQ(list.buttons[16]->decalData, AllDecalData[16]);
  EXPECT_EQ(list.lastPage, 1);
  EXPECT_EQ(list.GetPageFlags(), 1);
  EXPECT_TRUE(list.NextPage());
  EXPECT_EQ(list.GetPageFlags(), 2);
  EXPECT_EQ(list.buttons[0]->decalData, AllDecalData[32]);
  EXPECT_EQ(list.buttons[1]->decalData, nullptr);
  EXPECT_EQ(list.buttons[1]->thumbnail, nullptr);
  EXPECT_FALSE(list.NextPage());
  EXPECT_TRUE(list.PrevPage());
  EXPECT_FALSE(list.PrevPage());
  EXPECT_EQ(list.buttons[31]->decalData, AllDecalData[31]);
}

TEST_F(DecalListTest, PageCountsAtTheEdges) {
  struct Case {
    int types;
    int lastPage;
    int flags;
  };
  for (const Case& c : {Case{0, 0, 0}, Case{17, 0, 0}, Case{32, 0, 0}, Case{33, 1, 1}, Case{65, 2, 1}}) {
    DeleteAllDecalData();
    TDecalList pane;
    for (int i = 0; i < c.types; ++i) decalTypes.Add(i + 1);
    pane.LayoutSpread(TRect(20, 40, 270, 371), TRect(330, 40, 580, 371), nullptr);
    pane.SetDecalDataList(&AllDecalData);
    EXPECT_EQ(pane.lastPage, c.lastPage) << c.types;
    EXPECT_EQ(pane.GetPageFlags(), c.flags) << c.types;
    if (c.types == 0) {
      for (TDecalButton* button : pane.buttons) EXPECT_EQ(button->decalData, nullptr);
      EXPECT_FALSE(pane.NextPage());
    }
  }
}

TEST_F(DecalListTest, ThumbnailsAreDrawnAndTheNextPageReplacesThem) {
  SpreadOf(33);
  TKitImage* background =
      MakePicture(list.rect.Width(), list.rect.Height(), [](int, int) { return Cube(0, 0, 1); });
  list.background = background;
  list.HandleEvent(TUIEvent(kEventRefresh));
  const TDecalButton* first = list.buttons[0];
  const TDecalButton* second = list.buttons[1];
  // The 16-pixel picture's centre, scaled to 48 pixels.
  EXPECT_EQ(Front(first->rect.left + 24, first->rect.top + 24), Cube(1, 5, 0));
  EXPECT_EQ(Front(second->rect.left + 24, second->rect.top + 24), Cube(2, 5, 0));
  EXPECT_EQ(Front(first->rect.left + 1, first->rect.top + 24), Cube(0, 0, 1));
  ASSERT_TRUE(list.NextPage());
  EXPECT_EQ(Front(first->rect.left + 24, first->rect.top + 24), Cube(1, 5, 0));
  // Only one type on the second page: the second cell shows the background.
  EXPECT_EQ(Front(second->rect.left + 24, second->rect.top + 24), Cube(0, 0, 1));
  delete background;
}

TEST_F(DecalListTest, OwnedDecalsShowTheirCopiesLeft) {
  TDecalData* red = decalTypes.Add(7, 0, SolidPicture(5, 0, 0));
  TPtrArray<TDecal> owned{0, TPtrArray<TDecal>::DeleteItem};
  auto* decal = new TDecal;
  decal->type = red;
  decal->copies = 1;
  owned.Add(decal);
  list.LayoutGrid(TRect(100, 100, 300, 300), nullptr);
  list.SetDecalDataList(&AllDecalData);
  list.SetDecalList(&owned);
  EXPECT_EQ(list.decalTypes, nullptr);
  const TDecalButton* button = list.buttons[0];
  EXPECT_EQ(button->decal, decal);
  EXPECT_EQ(button->decalData, red);
  list.HandleEvent(TUIEvent(kEventRefresh));
  // "1" is glyph 16 of the charset: white ink from the button's corner on,
  // over the thumbnail's transparent border.
  EXPECT_EQ(Front(button->rect.left + 24, button->rect.top + 24), Cube(5, 0, 0));
  bool ink = false;
  for (int x = button->rect.left; x < button->rect.left + 6; ++x)
    ink |= Front(x, button->rect.top + 1) == Cube(5, 5, 5);
  EXPECT_TRUE(ink);
  EXPECT_EQ(list.buttons[1]->decal, nullptr);
}

// However many copies a damaged profile gives, the count stays in the
// thumbnail's corner on one line: against a count of one, every pixel of the
// screen that differs lies in the corner, and a count that does not fit is
// shortened, never cut to its first digits.
TEST_F(DecalListTest, AHugeCountStaysInTheThumbnailsCorner) {
  TDecalData* red = decalTypes.Add(7, 0, SolidPicture(5, 0, 0));
  list.LayoutGrid(TRect(100, 100, 300, 300), nullptr);
  list.SetDecalDataList(&AllDecalData);
  std::vector<int> screens[2];
  for (const int copies : {1, 2147483647}) {
    TPtrArray<TDecal> owned{0, TPtrArray<TDecal>::DeleteItem};
    auto* decal = new TDecal;
    decal->type = red;
    decal->copies = copies;
    owned.Add(decal);
    FillScreen(kBackground);
    list.SetDecalList(&owned);
    list.HandleEvent(TUIEvent(kEventRefresh));
    std::vector<int>& screen = screens[copies == 1 ? 0 : 1];
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) screen.push_back(Front(x, y));
    list.SetDecalList(nullptr);
  }
  const TDecalButton& button = *list.buttons[0];
  const TRect corner(button.rect.left, button.rect.top, button.rect.left + TDecalButton::kCountWidth,
                     button.rect.top + TinyWhiteFont->GetAverageHeight());
  int changed = 0, outside = 0;
  TRect ink(640, 480, 0, 0);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      const std::size_t i = std::size_t(y * 640 + x);
      if (screens[0][i] == screens[1][i]) continue;
      ++changed;
      outside += !corner.Contains(TPoint(x, y));
      ink = TRect(std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x + 1),
                  std::max(ink.bottom, y + 1));
    }
  EXPECT_GT(changed, 0);
  EXPECT_EQ(outside, 0) << "ink from " << ink.left << "," << ink.top << " to " << ink.right << ","
                        << ink.bottom;
  // The corner's 24 pixels hold no ten digits: the count is shown in
  // billions, not cut to its first digits.
  EXPECT_STREQ(FitNumber(TinyWhiteFont, "2147483647", 2147483647.0, "", "", corner.Width()).text.GetText(),
               "2.1B");
}

// A name with a run of blanks inside (a damaged pack) shows more than its
// first word under the thumbnail: the rest of it, or dots where it is cut.
TEST_F(DecalListTest, ANameWithARunOfBlanksShowsMoreThanItsFirstWord) {
  TDecalData* type = decalTypes.Add(7, 0, SolidPicture(5, 0, 0));
  list.LayoutGrid(TRect(100, 100, 300, 300), nullptr);
  list.SetDecalDataList(&AllDecalData);
  const auto screen = [&](const std::string& name) {
    type->name = name.c_str();
    FillScreen(kBackground);
    list.HandleEvent(TUIEvent(kEventRefresh));
    std::vector<int> pixels;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) pixels.push_back(Front(x, y));
    return pixels;
  };
  // The blanks alone fill the label's lines after the first word.
  const std::string blanks(150, ' ');
  const std::vector<int> firstWord = screen("ABCD" + blanks);
  EXPECT_NE(screen("ABCD" + blanks + "ACDB"), firstWord);
  EXPECT_NE(screen("ABCD" + blanks + "ACDB" + blanks + "BDCA"), firstWord);
}

// Decals whose type is not loaded stay with the mechanic but are not
// offered: the pane looks exactly as it does with the known ones alone.
TEST_F(DecalListTest, OwnedDecalsWhoseTypeIsNotLoadedAreNotOffered) {
  TDecalData* red = decalTypes.Add(7, 0, SolidPicture(5, 0, 0));
  TDecalData* blue = decalTypes.Add(8, 0, SolidPicture(0, 0, 5));
  auto owned = [](std::vector<std::pair<TDecalData*, int>> decals) {
    auto list = std::make_unique<TPtrArray<TDecal>>(0, TPtrArray<TDecal>::DeleteItem);
    for (const auto& [type, id] : decals) {
      auto* decal = new TDecal;
      decal->type = type;
      decal->typeId = id;
      decal->copies = 2;
      list->Add(decal);
    }
    return list;
  };
  const auto withUnknown = owned({{nullptr, 77}, {red, 7}, {nullptr, 78}, {blue, 8}});
  const auto knownOnly = owned({{red, 7}, {blue, 8}});
  list.LayoutGrid(TRect(100, 100, 300, 300), nullptr);

  std::vector<int> screens[2];
  int slot = 0;
  for (TPtrArray<TDecal>* decals : {withUnknown.get(), knownOnly.get()}) {
    FillScreen(kBackground);
    list.SetDecalList(decals);
    EXPECT_EQ(list.lastPage, 0);
    EXPECT_EQ(list.buttons[0]->decal, (*decals)[decals == withUnknown.get() ? 1u : 0u]);
    EXPECT_EQ(list.buttons[1]->decal, (*decals)[decals == withUnknown.get() ? 3u : 1u]);
    EXPECT_EQ(list.buttons[2]->decal, nullptr);
    list.HandleEvent(TUIEvent(kEventRefresh));
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) screens[slot].push_back(Front(x, y));
    ++slot;
  }
  EXPECT_TRUE(screens[0] == screens[1]);
  EXPECT_EQ(list.buttons[0]->decalData, red);
}

}  // namespace
