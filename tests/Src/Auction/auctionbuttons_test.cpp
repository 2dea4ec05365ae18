// The workshop's two ways to the auction: the car actions' "Auction" sells
// the workshop car after the "Auction Car" question, the leave panel's
// "Auction" buys unless the lot is full; both closed during a job.

#include <gtest/gtest.h>

#include "Src/Auction/auction_fixture.h"
#include "Src/Job/job.h"
#include "platform/scriptedinput.h"

namespace {

constexpr int kDialogOkUp = Cube(0, 5, 0);
constexpr int kDialogOkDown = Cube(0, 3, 0);

// The car actions' button (522,235)-(640,265), the leave panel's
// (522,416)-(640,446), and the message box's OK and Cancel.
const TPoint kSellButton{580, 250};
const TPoint kBuyButton{580, 430};
const TPoint kDialogOk{230, 275};
const TPoint kDialogCancel{350, 275};

class AuctionButtonsTest : public AuctionTest {
 protected:
  void SetUp() override {
    AuctionTest::SetUp();
    WriteCubeTga("Data/GfxDemo/Overlays/Dialog/OkUP.tga", 50, 20, [](int, int) { return kDialogOkUp; });
    WriteCubeTga("Data/GfxDemo/Overlays/Dialog/OkDN.tga", 50, 20, [](int, int) { return kDialogOkDown; });
    // A modal dialog pumps frames of its own: time goes on in each.
    plat::SetPumpHook([] { plat::AdvanceClock(20); });
  }
  void TearDown() override {
    plat::SetPumpHook(nullptr);
    AuctionTest::TearDown();
  }

  // The workshop shown for the signed-in mechanic, its message box ready.
  void EnterWorkShop() {
    seller->messageBox.Load();
    WorkShop->SetActive();
  }
  // A click on the button that opens the question, answered by a click on
  // the dialog's button a little later.
  static void ClickAndAnswer(TPoint button, TPoint answer) {
    plat::ScriptMouseMove(Next(), button.x, button.y);
    Frame();
    plat::ScriptButtonDown(Next(), plat::MouseLeft);
    Frame();
    const std::uint32_t at = plat::NowMs() + 300;
    plat::ScriptButtonUp(Next(), plat::MouseLeft);
    plat::ScriptMouseMove(at, answer.x, answer.y);
    plat::ScriptButtonDown(at + 40, plat::MouseLeft);
    plat::ScriptButtonUp(at + 120, plat::MouseLeft);
    Frame();
  }
  bool AuctionActive() const { return EventDispatcher.defaultTarget == Auction; }
};

TEST_F(AuctionButtonsTest, TheButtonsOpenWithACarAndCloseDuringAJob) {
  struct Case {
    bool car;
    bool job;
    int sell;
    int buy;
  };
  const Case cases[] = {{true, false, kButtonUp, kButtonUp},
                        {false, false, kButtonDisabled, kButtonUp},
                        {true, true, kButtonDisabled, kButtonDisabled},
                        {false, true, kButtonDisabled, kButtonDisabled}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.car << c.job);
    if (c.car)
      SignInWithFullCar(5000.0f);
    else
      SignIn(5000.0f);
    TJob job;
    if (c.job) seller->currentJob = &job;
    WorkShop->carActions.UpdateStates();
    WorkShop->leavePanel.UpdateStates();
    EXPECT_EQ(WorkShop->carActions.auctionButton.state, c.sell);
    EXPECT_EQ(WorkShop->leavePanel.auctionButton.state, c.buy);
    seller->currentJob = nullptr;
  }
}

TEST_F(AuctionButtonsTest, SellingAsksFirstAndOKPutsTheCarOnTheBlock) {
  TAuto* car = SignInWithFullCar(5000.0f);
  EnterWorkShop();
  EXPECT_EQ(Front(kSellButton.x, kSellButton.y), WorkShopUp);
  Auction->selling = 0;
  ClickAndAnswer(kSellButton, kDialogOk);
  EXPECT_TRUE(AuctionActive());
  EXPECT_EQ(Auction->selling, 1);
  EXPECT_EQ(Auction->carOnSale, car);
  EXPECT_EQ(seller->currentCar, car) << "the car stays the mechanic's until it is sold";
}

TEST_F(AuctionButtonsTest, CancelKeepsTheCarInTheWorkshop) {
  TAuto* car = SignInWithFullCar(5000.0f);
  EnterWorkShop();
  ClickAndAnswer(kSellButton, kDialogCancel);
  EXPECT_EQ(EventDispatcher.defaultTarget, WorkShop);
  EXPECT_FALSE(Logged("Setting Auction Active.."));
  EXPECT_EQ(Auction->carOnSale, nullptr);
  EXPECT_EQ(seller->currentCar, car);
}

TEST_F(AuctionButtonsTest, BuyingOpensTheAuctionUnlessTheLotIsFull) {
  for (int cars : {0, 11, 12}) {
    SCOPED_TRACE(cars);
    LoggedLines().clear();
    SignIn(5000.0f);
    for (int i = 0; i < cars; ++i) seller->AddNewCar(1);
    EnterWorkShop();
    Auction->selling = 1;
    Click(kBuyButton.x, kBuyButton.y);
    if (cars < 12) {
      EXPECT_TRUE(AuctionActive());
      EXPECT_EQ(Auction->selling, 0);
      ASSERT_NE(Auction->carOnSale, nullptr);
      EXPECT_TRUE(seller->messages.empty());
      Auction->Leave();
    } else {
      EXPECT_EQ(EventDispatcher.defaultTarget, WorkShop);
      EXPECT_FALSE(Logged("Setting Auction Active.."));
      ASSERT_EQ(seller->messages.size(), 1u);
      EXPECT_EQ(seller->messages[0].first, "* Car Lot Full *");
      EXPECT_EQ(seller->messages[0].second, "Your Car Lot is full. Auction some of your cars to make room.");
    }
  }
}

}  // namespace
