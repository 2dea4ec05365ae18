// The catalog played headlessly from the workshop: the page that fits the
// tool, the part pages and their thumbnails, paging, the decal page and the
// way back.

#include "Src/Catalog/catalog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "Src/Catalog/catalog_fixture.h"
#include "Src/Job/job.h"

namespace {

class CatalogScreenTest : public CatalogTest {
 protected:
  // The colours part cell i shows in the front buffer.
  std::set<int> FrontColoursOfCell(int i) const {
    // Samples a 100 by 46 pixel box around the centre that PartCell gives. For cell 0 (page 0,
    // column 0, row 0) the centre is (58+15+51, 105+15+24) = (124, 144), so the box spans x
    // 74..173 and y 121..166, inside button 0's rect of (73, 120, 175, 168).
    const TPoint c = PartCell(i);
    std::set<int> colours;
    for (int y = c.y - 23; y < c.y + 23; ++y)
      for (int x = c.x - 50; x < c.x + 50; ++x) colours.insert(Front(x, y));
    return colours;
  }
  // Up, down or bare, as each control shows in the front buffer, with the
  // pointer moved off them.
  void ExpectControls(int page, int prev, int next) {
    // The pointer is parked at (320, 470), off every control, so that no hover picture changes
    // what the tabs and page buttons show. One frame then draws that state.
    plat::ScriptMouseMove(Next(), 320, 470);
    Frame();
    // Listed in the same order as kTabPoints: the three part regions' pages first, then the decal
    // page.
    const int pages[] = {1, 2, 3, TCatalog::kDecalPage};
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(Front(kTabPoints[i].x, kTabPoints[i].y), pages[i] == page ? CatalogDown : CatalogUp)
          << "tab " << i;
    EXPECT_EQ(Front(kBackPoint.x, kBackPoint.y), CatalogUp);
    EXPECT_EQ(Front(kPrevPoint.x, kPrevPoint.y), prev);
    EXPECT_EQ(Front(kNextPoint.x, kNextPoint.y), next);
  }
};

// The five children are checked in order. Button 10 begins the right page at x 346 = 58 + 273 +
// 15, one page width right of button 0.
TEST_F(CatalogScreenTest, SetUpLaysOutTheSpreadsAndTheChildren) {
  ASSERT_EQ(Catalog->children.GetCount(), 5u);
  EXPECT_EQ(Catalog->children[0], &Catalog->partList);
  EXPECT_EQ(Catalog->children[1], &Catalog->tabs);
  EXPECT_EQ(Catalog->children[2], &Catalog->backButton);
  EXPECT_EQ(Catalog->children[3], &Catalog->nextButton);
  EXPECT_EQ(Catalog->children[4], &Catalog->prevButton);
  EXPECT_EQ(Catalog->page, 1);
  EXPECT_EQ(Catalog->partList.buttons.GetCount(), 20u);
  EXPECT_EQ(Catalog->partList.rect, TRect(58, 105, 581, 436));
  EXPECT_EQ(Catalog->partList.buttons[0]->rect, TRect(73, 120, 175, 168));
  EXPECT_EQ(Catalog->partList.buttons[10]->rect, TRect(346, 120, 448, 168));
  EXPECT_EQ(Catalog->decalList.rect, TRect(58, 105, 581, 436));
  ASSERT_NE(Catalog->decalList.background, nullptr);
  // The decal background has the grid rect's own size: 581 - 58 = 523 wide and 436 - 105 = 331
  // high.
  EXPECT_EQ(Catalog->decalList.background->Width(), 523);
  EXPECT_EQ(Catalog->decalList.background->Height(), 331);
  EXPECT_EQ(Catalog->nextButton.pressSound, nullptr);
  EXPECT_NE(Catalog->nextButton.clickSound, nullptr);
}

// The ratchet opens its region's page (the whole car the body's), the
// spray can the decals; the back button returns to the workshop.
TEST_F(CatalogScreenTest, OpensFromTheWorkShopOnThePageOfTheToolAndGoesBack) {
  SignInWithCar();
  // Per the comment above, region 0 (the whole car) opens the body page 2. The spray can leads to
  // the decal page whatever region is current.
  const struct {
    int tool, region, page;
  } cases[] = {{kToolAirRatchet, 0, 2},
               {kToolAirRatchet, 1, 1},
               {kToolAirRatchet, 3, 3},
               {kToolSprayCan, 2, TCatalog::kDecalPage},
               {kToolAirRatchet, 2, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    // Cleared for each case, so that the Logged checks see only this opening's lines.
    LoggedLines().clear();
    OpenFromWorkShop(c.tool, c.region);
    EXPECT_TRUE(Logged("Setting Catalog Active.."));
    EXPECT_TRUE(Logged("..Catalog Set Active."));
    EXPECT_EQ(EventDispatcher.defaultTarget, Catalog);
    EXPECT_EQ(EventDispatcher.keyboardTarget, Catalog);
    EXPECT_EQ(EventDispatcher.target, Catalog);
    EXPECT_EQ(Catalog->page, c.page);
    // Right after opening, previousPage equals the page just opened.
    EXPECT_EQ(Catalog->previousPage, c.page);
    EXPECT_EQ(IsChild(&Catalog->decalList), c.page == TCatalog::kDecalPage);
    EXPECT_EQ(IsChild(&Catalog->partList), c.page != TCatalog::kDecalPage);
    ExpectControls(c.page, CatalogBare, CatalogBare);

    LoggedLines().clear();
    Click(kBackPoint.x, kBackPoint.y);
    EXPECT_TRUE(Logged("..WorkShop Set Active."));
    EXPECT_EQ(EventDispatcher.defaultTarget, WorkShop);
    // The workshop's own colour at (200, 20) shows that the workshop repainted the screen.
    EXPECT_EQ(Front(200, 20), WorkShopBare);
  }
}

// The workshop's Catalog button needs a car, and a catalog to lead to.
TEST_F(CatalogScreenTest, TheWorkShopsCatalogButtonNeedsACarAndTheCatalog) {
  SignInWithoutCar();
  WorkShop->SetActive();
  EXPECT_EQ(WorkShop->carActions.catalogButton.state, kButtonDisabled);
  SignInWithCar();
  WorkShop->SetActive();
  EXPECT_EQ(WorkShop->carActions.catalogButton.state, kButtonUp);
  // The global catalog is set to null only for the check and then put back, so that TearDown still
  // deletes it.
  TCatalog* catalog = Catalog;
  Catalog = nullptr;
  WorkShop->SetActive();
  EXPECT_EQ(WorkShop->carActions.catalogButton.state, kButtonDisabled);
  Catalog = catalog;
}

TEST_F(CatalogScreenTest, OpeningSavesTheProfileButNotDuringAJob) {
  SignInWithCar(4);
  OpenFromWorkShop(kToolAirRatchet, 1);
  // Signed in as mechanic 4, so opening writes that mechanic's profile file. The file is removed
  // afterwards, so that its absence after SetActive during a job is meaningful.
  EXPECT_TRUE(std::filesystem::exists("Data/Mechanics/4.mek"));
  std::filesystem::remove("Data/Mechanics/4.mek");
  TJob job;
  mechanic->currentJob = &job;
  Catalog->SetActive();
  EXPECT_FALSE(std::filesystem::exists("Data/Mechanics/4.mek"));
}

TEST_F(CatalogScreenTest, APartPageShowsTheRegionsTypesAsTurningThumbnails) {
  SignInWithCar();
  OpenFromWorkShop(kToolAirRatchet, 1);
  EXPECT_EQ(PartTypeNames(), (std::vector<std::string>{"Engine block", "Starter", "Fan", "Spark plugs",
                                                       "Racing plugs", "Air filter"}));
  // Two frames give one draw into each buffer. After that the grid is no longer dirty.
  Frame();
  Frame();
  EXPECT_FALSE(Catalog->partList.IsDirty()) << "one draw into each buffer";

  // An empty cell is cleared to the thumbnail ground; a filled one shows
  // its part besides; between the cells and pages the background stays.
  const std::set<int> empty = FrontColoursOfCell(19);
  ASSERT_EQ(empty.size(), 1u);
  const int ground = *empty.begin();
  EXPECT_NE(ground, CatalogBare);
  for (int i = 0; i < 6; ++i) {
    const std::set<int> cell = FrontColoursOfCell(i);
    EXPECT_TRUE(cell.count(ground)) << i;
    EXPECT_GT(cell.size(), 1u) << "cell " << i << " shows a part";
  }
  EXPECT_EQ(Front(kGutter.x, kGutter.y), CatalogBare);
  EXPECT_EQ(Back(kGutter.x, kGutter.y), CatalogBare);
  EXPECT_EQ(Front(66, 300), CatalogBare) << "the margin left of the cells";
  ExpectControls(1, CatalogBare, CatalogBare);

  // The pointer over a thumbnail turns it: the grid is drawn again.
  const TPoint over = PartCell(1);
  // The pointer lands inside cell 1, 40 to the right of its centre and 20 above it.
  plat::ScriptMouseMove(Next(), over.x + 40, over.y - 20);
  Frame();
  EXPECT_TRUE(Catalog->partList.IsDirty());
  for (int i = 0; i < 5; ++i) Frame();
  // The first matrix element drops below 1 once the thumbnail has turned about y. Cell 0, which
  // was never hovered, stays at exactly 1.
  EXPECT_LT(Catalog->partList.buttons[1]->rotation[0][0], 0.99f) << "turned about y";
  EXPECT_FLOAT_EQ(Catalog->partList.buttons[0]->rotation[0][0], 1.0f);
}

// With custom parts forbidden, "Racing plugs" drops out of the region-1 list seen in the previous
// test.
TEST_F(CatalogScreenTest, AJobThatForbidsCustomPartsHidesThem) {
  SignInWithCar();
  TJob job;
  job.allowCustomParts = false;
  mechanic->currentJob = &job;
  WorkShop->currentRegion = 1;
  WorkShop->MakeToolCurrent(kToolAirRatchet);
  Catalog->SetActive();
  EXPECT_EQ(PartTypeNames(),
            (std::vector<std::string>{"Engine block", "Starter", "Fan", "Spark plugs", "Air filter"}));
}

TEST_F(CatalogScreenTest, PagesTurnThroughMoreTypesThanASpreadHolds) {
  SignInWithCar();
  // The new lorry becomes the current car with its own parts bank, so region 2 (the body page)
  // lists its 23 panels.
  mechanic->currentCar = mechanic->AddNewCar(kLorryModel);
  mechanic->SelectPartsBank(mechanic->currentCar);
  OpenFromWorkShop(kToolAirRatchet, 2);
  ASSERT_EQ(PartTypeNames().size(), std::size_t(kLorryBodyParts));
  EXPECT_EQ(ShownPartTypeNames().front(), "Panel 1");
  EXPECT_EQ(ShownPartTypeNames().size(), 20u);
  // On the first of two part pages the previous button is bare and the next button is up.
  ExpectControls(2, CatalogBare, CatalogUp);

  // The spread holds 20 types, so page 1 shows panels 21 to 23. Cells 0 to 2 are filled and cell 3
  // onward is only cleared.
  Click(kNextPoint.x, kNextPoint.y);
  Frame();
  Frame();
  EXPECT_EQ(Catalog->partList.page, 1);
  EXPECT_EQ(ShownPartTypeNames(), (std::vector<std::string>{"Panel 21", "Panel 22", "Panel 23"}));
  ExpectControls(2, CatalogUp, CatalogBare);
  EXPECT_GT(FrontColoursOfCell(2).size(), 1u);
  EXPECT_EQ(FrontColoursOfCell(3).size(), 1u) << "the cells past the last type are only cleared";

  // The last page stays when there is none further.
  Click(kNextPoint.x, kNextPoint.y);
  EXPECT_EQ(Catalog->partList.page, 1);
  Click(kPrevPoint.x, kPrevPoint.y);
  EXPECT_EQ(Catalog->partList.page, 0);
  ExpectControls(2, CatalogBare, CatalogUp);

  // A region without part types: an empty spread, neither page button.
  Click(kTabPoints[0].x, kTabPoints[0].y);
  EXPECT_EQ(Catalog->page, 1);
  EXPECT_TRUE(ShownPartTypeNames().empty());
  Frame();
  Frame();
  ExpectControls(1, CatalogBare, CatalogBare);
  // Cells 0, 10 and 19, the first of each page and the last of the spread, each show one colour.
  for (int i : {0, 10, 19}) EXPECT_EQ(FrontColoursOfCell(i).size(), 1u) << i;
}

TEST_F(CatalogScreenTest, TheDecalPageShowsTheDecalTypesAndTheWayBackRepaintsAll) {
  SignInWithCar();
  OpenFromWorkShop(kToolSprayCan, 2);
  ASSERT_EQ(Catalog->page, TCatalog::kDecalPage);
  // The part grid never drew while the decal page was shown.
  EXPECT_EQ(Catalog->partList.redrawCount, 0);
  // (60, 107) is just inside the top-left corner of the grid rect, where only the decal background
  // shows.
  EXPECT_EQ(Front(60, 107), CatalogDecals) << "the grid's own background";
  EXPECT_EQ(Front(kGutter.x, kGutter.y), CatalogDecals);
  // DecalCell(0) is (75 + 24, 114 + 24) = (99, 138). The fixture's pack holds two decal types, so
  // the third cell stays background.
  const TPoint first = DecalCell(0);
  EXPECT_NE(Front(first.x, first.y), CatalogDecals) << "the first type's thumbnail";
  const TPoint second = DecalCell(1);
  EXPECT_NE(Front(second.x, second.y), CatalogDecals);
  const TPoint third = DecalCell(2);
  EXPECT_EQ(Front(third.x, third.y), CatalogDecals) << "no third type";
  ExpectControls(TCatalog::kDecalPage, CatalogBare, CatalogBare);
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(Front(60, 107), CatalogDecals) << "nothing draws over the decals";

  // The first tab: the part page on a whole fresh screen.
  Click(kTabPoints[0].x, kTabPoints[0].y);
  EXPECT_EQ(Catalog->page, 1);
  EXPECT_TRUE(IsChild(&Catalog->partList));
  EXPECT_FALSE(IsChild(&Catalog->decalList));
  EXPECT_EQ(Front(kGutter.x, kGutter.y), CatalogBare);
  EXPECT_EQ(Back(kGutter.x, kGutter.y), CatalogBare);
  EXPECT_EQ(Front(60, 107), CatalogBare);
  Frame();
  Frame();
  // After one draw into each buffer, cell 0 shows a part again.
  EXPECT_GT(FrontColoursOfCell(0).size(), 1u);
  ExpectControls(1, CatalogBare, CatalogBare);

  // And the decal tab leads there again.
  Click(kTabPoints[3].x, kTabPoints[3].y);
  EXPECT_EQ(Catalog->page, TCatalog::kDecalPage);
  EXPECT_EQ(Front(kGutter.x, kGutter.y), CatalogDecals);
}

// Decal types loaded after the catalog's set-up still fill its decal page.
TEST_F(CatalogScreenTest, TheDecalPageShowsTypesLoadedAfterSetUp) {
  // The order is reversed here: the catalog is built while no decal data exists, and the types are
  // loaded afterwards. Opening the catalog must then fill the buttons, and button 2 stays empty
  // because there are only two types.
  delete Catalog;
  DeleteAllDecalData();
  Catalog = new TCatalog;
  Catalog->Load();
  LoadAllDecalData();
  SignInWithCar();
  OpenFromWorkShop(kToolSprayCan, 2);
  ASSERT_EQ(Catalog->page, TCatalog::kDecalPage);
  ASSERT_NE(Catalog->decalList.buttons[1]->decalData, nullptr);
  EXPECT_EQ(Catalog->decalList.buttons[1]->decalData->name, "Stars");
  EXPECT_EQ(Catalog->decalList.buttons[2]->decalData, nullptr);
  const TPoint second = DecalCell(1);
  EXPECT_NE(Front(second.x, second.y), CatalogDecals);
}

}  // namespace
