// Buying in the catalog: the question, the money, the part in the bin of
// the car's model, the decals, and what happens without the cash.

#include <gtest/gtest.h>

#include "Src/Catalog/catalog.h"
#include "Src/Catalog/catalog_fixture.h"

namespace {

class CatalogBuyTest : public CatalogTest {
 protected:
  // The base fixture's SetUp runs first; each test then starts signed in with a car and with the
  // message box loaded, so a click on a cell can put up the buy question.
  void SetUp() override {
    CatalogTest::SetUp();
    SignInWithCar();
    LoadMessageBox();
  }
};

// The fixture's cash is $5000, as the cancel test shows, so a $100 Hood leaves 5000 - 100 = 4900.
TEST_F(CatalogBuyTest, BuyingAPartChargesItsPriceAndPutsAPerfectOneInTheBin) {
  OpenFromWorkShop(kToolAirRatchet, 2);
  const int binBefore = BinCount();
  // ClickAndAnswer clicks the cell, then clicks the answer point: yes here.
  ClickAndAnswer(PartCell(0), AnswerPoint(true));
  EXPECT_EQ(mechanic->messageBox.title, "Buy Part");
  EXPECT_EQ(mechanic->messageBox.text, "This Hood will cost you $100.00. Do you want to buy it?");
  EXPECT_FLOAT_EQ(mechanic->cash, 4900.0f);
  ASSERT_EQ(BinCount(), binBefore + 1);
  // The bought part is the last one in the bin.
  const TPart* bought =
      mechanic->currentPartsBank->binParts[mechanic->currentPartsBank->binParts.GetCount() - 1];
  ASSERT_NE(bought, nullptr);
  EXPECT_EQ(bought->partData->name, "Hood");
  EXPECT_EQ(bought->condition, kConditionPerfect);
  // Model 1 is the model of the car the fixture signs in with; the bank-of-the-model test checks
  // the same number.
  EXPECT_EQ(mechanic->currentPartsBank->modelNumber, 1);
  EXPECT_TRUE(mechanic->titles.empty());
  // The question was over the catalog, which is the screen again.
  EXPECT_EQ(EventDispatcher.defaultTarget, Catalog);
  // The bare catalog picture at the gutter shows that the message box has gone.
  EXPECT_EQ(Front(kGutter.x, kGutter.y), CatalogBare);
  EXPECT_TRUE(Logged("..Catalog Set Active."));
  // Each logged line is searched for "Fatal", and a failing line is printed with the expectation.
  for (const std::string& line : LoggedLines()) EXPECT_EQ(line.find("Fatal"), std::string::npos) << line;
}

// Cents are not charged: the price is cut to whole dollars.
TEST_F(CatalogBuyTest, PartPricesAreChargedInWholeDollars) {
  // The lorry is made current with only $100, so the page lists the lorry's parts, starting with
  // "Panel 1".
  mechanic->currentCar = mechanic->AddNewCar(kLorryModel);
  mechanic->cash = 100.0f;
  OpenFromWorkShop(kToolAirRatchet, 2);
  // The question shows the full 20.75, but the charge is 100 - 20 = 80: the cents are dropped.
  Catalog->partList.partTypes[0]->costMax = 20.75f;
  ClickAndAnswer(PartCell(0), AnswerPoint(true));
  EXPECT_EQ(mechanic->messageBox.text, "This Panel 1 will cost you $20.75. Do you want to buy it?");
  EXPECT_FLOAT_EQ(mechanic->cash, 80.0f);
  // Exactly one part means the new lorry's bank was empty before the purchase.
  EXPECT_EQ(BinCount(), 1);
  EXPECT_EQ(mechanic->currentPartsBank->modelNumber, kLorryModel);
}

TEST_F(CatalogBuyTest, CancellingBuysNothing) {
  OpenFromWorkShop(kToolAirRatchet, 1);
  const int binBefore = BinCount();
  // The no answer is used here, so there is no charge, no new part and no title.
  ClickAndAnswer(PartCell(2), AnswerPoint(false));
  EXPECT_EQ(mechanic->messageBox.text, "This Fan will cost you $100.00. Do you want to buy it?");
  EXPECT_FLOAT_EQ(mechanic->cash, 5000.0f);
  EXPECT_EQ(BinCount(), binBefore);
  EXPECT_TRUE(mechanic->titles.empty());
}

TEST_F(CatalogBuyTest, WithoutTheCashThePurchaseIsRefused) {
  // $99.50 is half a dollar short of the $100 price, so the purchase is refused.
  mechanic->cash = 99.5f;
  OpenFromWorkShop(kToolAirRatchet, 2);
  const int binBefore = BinCount();
  ClickAndAnswer(PartCell(0), AnswerPoint(true));
  // Refusing adds the "* Bummer *" title and leaves the cash and the bin as they were.
  EXPECT_EQ(mechanic->titles, (std::vector<std::string>{"* Bummer *"}));
  EXPECT_FLOAT_EQ(mechanic->cash, 99.5f);
  EXPECT_EQ(BinCount(), binBefore);
}

// A bank of another model left current would take the part away from the
// car it was bought for.
TEST_F(CatalogBuyTest, ThePartGoesToTheBankOfTheCarsModel) {
  TAuto* mustang = mechanic->currentCar;
  // AddNewCar makes the lorry's bank current, as the assert shows. Only currentCar is set back, so
  // the lorry's bank is still current when the purchase starts.
  mechanic->AddNewCar(kLorryModel);
  ASSERT_EQ(mechanic->currentPartsBank->modelNumber, kLorryModel);
  mechanic->currentCar = mustang;
  OpenFromWorkShop(kToolAirRatchet, 3);
  ClickAndAnswer(PartCell(0), AnswerPoint(true));
  // The purchase must switch the current bank to model 1, the bank of the car it is bought for.
  ASSERT_EQ(mechanic->currentPartsBank->modelNumber, 1);
  ASSERT_GT(BinCount(), 0);
  EXPECT_EQ(mechanic->currentPartsBank->binParts[mechanic->currentPartsBank->binParts.GetCount() - 1]
                ->partData->name,
            "Exhaust");
}

TEST_F(CatalogBuyTest, AnEmptyCellAsksNothing) {
  OpenFromWorkShop(kToolAirRatchet, 2);
  // Cell 5 on this page holds no part, so a plain Click is used: no question comes up to answer.
  Click(PartCell(5).x, PartCell(5).y);
  EXPECT_EQ(mechanic->messageBox.title, "");
  EXPECT_EQ(EventDispatcher.defaultTarget, Catalog);
}

TEST_F(CatalogBuyTest, BuyingDecalsAddsTheirCopiesToTheMechanic) {
  OpenFromWorkShop(kToolSprayCan, 2);
  ClickAndAnswer(DecalCell(0), AnswerPoint(true));
  EXPECT_EQ(mechanic->messageBox.title, "Buy Decal");
  EXPECT_EQ(mechanic->messageBox.text, "4 \"Flames\" decals cost $12.50. Do you want to buy them?");
  // A $12.50 pack costs whole dollars, so 5000 - 12 = 4988.
  EXPECT_FLOAT_EQ(mechanic->cash, 4988.0f);
  ASSERT_EQ(mechanic->decals.GetCount() > 0, true);
  ASSERT_NE(mechanic->decals[0], nullptr);
  EXPECT_EQ(mechanic->decals[0]->type->name, "Flames");
  EXPECT_EQ(mechanic->decals[0]->copies, 4);

  // The same type again adds to the copies; cancelling adds nothing.
  ClickAndAnswer(DecalCell(0), AnswerPoint(true));
  // The second pack of the same type adds its 4 copies to the first 4; the cash goes 4988 - 12 =
  // 4976.
  EXPECT_EQ(mechanic->decals[0]->copies, 8);
  // Stars is cancelled: its $30.00 is shown but not charged.
  ClickAndAnswer(DecalCell(1), AnswerPoint(false));
  EXPECT_EQ(mechanic->messageBox.text, "10 \"Stars\" decals cost $30.00. Do you want to buy them?");
  EXPECT_FLOAT_EQ(mechanic->cash, 4976.0f);
  EXPECT_EQ(Front(60, 107), CatalogDecals) << "the decal page is back after the question";
}

TEST_F(CatalogBuyTest, DecalsWithoutTheCashAreRefused) {
  // $11 is below the $12 charged for Flames, so the purchase is refused.
  mechanic->cash = 11.0f;
  OpenFromWorkShop(kToolSprayCan, 2);
  ClickAndAnswer(DecalCell(0), AnswerPoint(true));
  EXPECT_EQ(mechanic->titles, (std::vector<std::string>{"* Bummer *"}));
  EXPECT_FLOAT_EQ(mechanic->cash, 11.0f);
  // Any entry in the list must be null; an empty list also passes.
  for (TDecal* decal : mechanic->decals) EXPECT_EQ(decal, nullptr);
}

}  // namespace
