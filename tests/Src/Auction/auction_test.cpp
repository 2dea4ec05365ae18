// The auction screen: activation in buying and selling mode, the car
// driving in, the bidding's buttons, the four outcomes with their messages,
// money, car list and saved profile, and the random cars.

#include "Src/Auction/auction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "Src/Auction/auction_fixture.h"
#include "Src/autodata.h"
#include "Src/carmodel_fixture.h"
#include "Src/damaged_data_files.h"
#include "Src/globauto.h"
#include "Src/skills.h"
#include "engine/scenenode.h"
#include "platform/random.h"

namespace {

// Profiles are written as Data/Mechanics/<id>.mek, so the file's presence tells whether SetActive
// saved one.
bool ProfileExists(int id) {
  return std::filesystem::exists("Data/Mechanics/" + std::to_string(id) + ".mek");
}

// The back button at (332,48)-(499,81), the bid button (516,330)-(633,382)
// and the next-car button (516,403)-(633,434), each looked at inside.
const TPoint kBack{400, 60};
const TPoint kBid{570, 350};
const TPoint kNext{570, 420};

class AuctionScreenTest : public AuctionTest {
 protected:
  // A drawn up button shows the AuctionUp picture; a disabled one leaves the AuctionBare
  // background showing, which is how the tests read each button's state.
  int ShownAt(TPoint point) const { return Front(point.x, point.y); }
  static bool WorkShopActive() { return EventDispatcher.defaultTarget == WorkShop; }

 public:
  // Copies the 640x480 front buffer row by row, so pixel (x, y) is at y * 640 + x. It is public so
  // a mechanic class defined inside a test can call it through an AuctionScreenTest reference.
  std::vector<int> FrontPixels() const {
    // Every Lock is matched by the Unlock below once the rows are copied.
    TKitImage* image = device->Lock(kFrontBuffer);
    std::vector<int> pixels;
    for (int y = 0; y < 480; ++y) pixels.insert(pixels.end(), image->Row(y), image->Row(y) + 640);
    device->Unlock();
    return pixels;
  }
};

// Buying makes a random car that no mechanic owns yet, starts it driving in, opens the lot at 100
// and saves the profile of the signed-in mechanic.
TEST_F(AuctionScreenTest, BuyingShowsTheScreenARandomCarAndSavesTheProfile) {
  TNotingMechanic& mechanic = SignIn(5000.0f);
  Auction->selling = 0;
  Auction->SetActive();
  EXPECT_TRUE(Logged("Setting Auction Active.."));
  EXPECT_TRUE(Logged("..Auction Set Active."));
  EXPECT_EQ(EventDispatcher.defaultTarget, Auction);
  EXPECT_EQ(EventDispatcher.keyboardTarget, Auction);
  EXPECT_EQ(Front(200, 20), AuctionBare);
  EXPECT_EQ(Back(200, 20), AuctionBare);
  EXPECT_EQ(ShownAt(kBack), AuctionUp);
  EXPECT_EQ(ShownAt(kBid), AuctionUp);
  EXPECT_EQ(ShownAt(kNext), AuctionUp);
  ASSERT_NE(Auction->carOnSale, nullptr);
  EXPECT_EQ(mechanic.CarCount(), 0) << "the car on sale is nobody's yet";
  EXPECT_EQ(Auction->state, kAuctionMoving);
  EXPECT_EQ(Auction->bidPane.car, Auction->carOnSale);
  EXPECT_EQ(Auction->bidPanel.currentBid, 100);
  EXPECT_TRUE(ProfileExists(1));
  ASSERT_NE(Auction->crowdSound, nullptr);
}

// In selling mode the mechanic's current car is the lot, and the back and next buttons are left
// undrawn.
TEST_F(AuctionScreenTest, SellingPutsTheWorkshopCarOnTheBlockWithTheWayBackClosed) {
  TAuto* car = SignInWithFullCar(5000.0f);
  Auction->selling = 1;
  Auction->SetActive();
  EXPECT_EQ(Auction->selling, 1);
  EXPECT_EQ(Auction->carOnSale, car);
  EXPECT_EQ(ShownAt(kBack), AuctionBare);
  EXPECT_EQ(ShownAt(kNext), AuctionBare);
  EXPECT_EQ(ShownAt(kBid), AuctionUp);
  // The next-car button does nothing in selling mode, even while bidding.
  DriveToBidding();
  // The button is forced up so Clicked is not refused by a disabled state: the refusal seen here
  // comes from selling mode itself.
  Auction->nextCarButton.state = kButtonUp;
  Auction->nextCarButton.Clicked();
  EXPECT_EQ(Auction->state, kAuctionBidding);
}

// Selling with no current car falls back to buying: selling is reset to 0, a random car is made
// and the back button is enabled.
TEST_F(AuctionScreenTest, SellingWithoutACarBuysInstead) {
  SignIn(5000.0f);
  Auction->selling = 1;
  Auction->SetActive();
  EXPECT_EQ(Auction->selling, 0);
  ASSERT_NE(Auction->carOnSale, nullptr);
  EXPECT_EQ(ShownAt(kBack), AuctionUp);
}

// Developer ids never get a profile file, even in buying mode, which saves one for any other
// mechanic.
TEST_F(AuctionScreenTest, NoProfileIsWrittenForADeveloper) {
  SignIn(5000.0f, FirstDeveloperMechanicId);
  Auction->selling = 0;
  Auction->SetActive();
  EXPECT_FALSE(ProfileExists(FirstDeveloperMechanicId));
}

TEST_F(AuctionScreenTest, TheCarDrivesInStopsJustRightOfTheRestPointAndTheLotRestarts) {
  SignIn(5000.0f);
  Auction->selling = 0;
  Auction->SetActive();
  SilenceBidders();
  TSceneNode* node = Auction->carOnSale->model->mainNode;
  const float rest = Auction->bidPane.restPoint.x;
  // Starts above any position, so the first frame's check passes.
  float last = 1e30f;
  int frames = 0;
  while (Auction->state == kAuctionMoving && frames < 200) {
    Frame();
    ++frames;
    EXPECT_LT(node->position.x, last) << "always on its way left";
    last = node->position.x;
  }
  ASSERT_EQ(Auction->state, kAuctionBidding);
  // The car stops between 0 and 10 units right of the rest point, after more than 10 frames, never
  // moving right on the way.
  EXPECT_GT(node->position.x - rest, 0.0f);
  EXPECT_LT(node->position.x - rest, 10.0f);
  EXPECT_GT(frames, 10);
  // For a bought lot the start time is reset to the clock at the frame of arrival, so the drive-in
  // does not eat into the bidding time.
  EXPECT_EQ(Auction->bidPanel.startTime, GameClock) << "buying restarts the lot when the car arrives";
}

// While the player leads, back and next are disabled and a real scripted click on back is ignored;
// an accepted bid from elsewhere then enables them again.
TEST_F(AuctionScreenTest, LeadingClosesTheWayOutAndBeingOutbidOpensIt) {
  SignIn(5000.0f);
  Auction->selling = 0;
  Auction->SetActive();
  DriveToBidding();
  SilenceBidders();
  Auction->bidButton.Clicked();
  Frame();
  EXPECT_TRUE(Auction->bidPanel.PlayerLeads());
  EXPECT_EQ(ShownAt(kBack), AuctionBare);
  EXPECT_EQ(ShownAt(kNext), AuctionBare);
  // The back button refuses while it is disabled.
  plat::ScriptMouseMove(Next(), kBack.x, kBack.y);
  Frame();
  plat::ScriptButtonDown(Next(), plat::MouseLeft);
  Frame();
  plat::ScriptButtonUp(Next(), plat::MouseLeft);
  Frame();
  EXPECT_EQ(EventDispatcher.defaultTarget, Auction);
  plat::ScriptMouseMove(Next(), 100, 400);
  Frame();
  // This accepted bid is the outbidding; after one frame both buttons are drawn up again.
  Auction->bidPanel.AcceptBid();
  Frame();
  EXPECT_EQ(ShownAt(kBack), AuctionUp);
  EXPECT_EQ(ShownAt(kNext), AuctionUp);
}

// Leaving frees the car on sale without giving it to the mechanic: both pointers to it are cleared
// and the car count stays 0.
TEST_F(AuctionScreenTest, TheBackButtonLeavesForTheWorkshopAndTheCarOnSaleGoes) {
  SignIn(5000.0f);
  Auction->selling = 0;
  Auction->SetActive();
  ASSERT_NE(Auction->carOnSale, nullptr);
  Click(kBack.x, kBack.y);
  EXPECT_TRUE(WorkShopActive());
  EXPECT_EQ(Auction->carOnSale, nullptr);
  EXPECT_EQ(Auction->bidPane.car, nullptr);
  EXPECT_EQ(CurrentMechanic->CarCount(), 0);
  EXPECT_TRUE(Logged("..WorkShop Set Active."));
}

TEST_F(AuctionScreenTest, NextCarSendsTheCarAwayAndBringsANewOne) {
  SignIn(5000.0f);
  Auction->selling = 0;
  Auction->SetActive();
  SilenceBidders();
  // Outside the bidding state NextCar is ignored and newCar stays false.
  Auction->NextCar();
  EXPECT_FALSE(Auction->newCar) << "only while bidding";
  DriveToBidding();
  const TAuto* first = Auction->carOnSale;
  TSceneNode* node = first->model->mainNode;
  // Where this car leaves the stage; the next car, of other parts, has its own.
  const float awayEnd = Auction->bidPane.driveAwayEndX;
  Click(kNext.x, kNext.y);
  EXPECT_EQ(Auction->state, kAuctionMoving);
  // The next car may be made where the first one was freed, so the swap is
  // told by the flag, not by the car's address.
  float last = node->position.x;
  int frames = 0;
  while (Auction->newCar && frames < 200) {
    Frame();
    ++frames;
    if (Auction->newCar) {
      EXPECT_LT(node->position.x, last) << "it drives away to the left";
      last = node->position.x;
    }
  }
  ASSERT_LT(frames, 200) << "the next car never came";
  ASSERT_NE(Auction->carOnSale, nullptr);
  EXPECT_EQ(Auction->bidPane.car, Auction->carOnSale);
  // The last position before the swap lies within 200 units of the drive-away end, so the old car
  // left nearly the whole way before the new one came.
  EXPECT_LT(last, awayEnd + 200.0f);
  DriveToBidding();
}

// The outcomes when the clock runs out, in both modes, with and without the
// player's lead.
TEST_F(AuctionScreenTest, TheOutcomesOfALot) {
  struct Case {
    const char* name;
    bool selling;
    bool playerBids;
    // An empty title marks the one outcome that shows no message.
    const char* title;  // empty: no message
  };
  const Case cases[] = {
      {"buying, nobody bids: the next car", false, false, ""},
      {"buying, the player leads: won", false, true, "Winning Bid!"},
      {"selling, nobody bids: sold for 100", true, false, "Sold!"},
      {"selling, the player leads: cancelled", true, true, "Sale Cancelled"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const float cash = 5000.0f;
    // The comma expression signs in without a car and yields nullptr for the buying cases.
    TAuto* own = c.selling ? SignInWithFullCar(cash) : (SignIn(cash), nullptr);
    if (own) {
      // 700 purchase plus 50 repairs is a cost of 750, so a sale at 100 is the loss of 650 in the
      // "Sold!" text below.
      own->purchaseCost = 700.0f;
      own->repairCost = 50.0f;
    }
    Auction->selling = c.selling;
    Auction->SetActive();
    DriveToBidding();
    SilenceBidders();
    TAuto* lot = Auction->carOnSale;
    if (c.playerBids) Auction->bidButton.Clicked();
    // Read after the player's optional bid with the bidders silenced, so this is the lot's final
    // price.
    const int bid = Auction->bidPanel.currentBid;
    RunOutTheClock();
    TNotingMechanic& mechanic = *seller;
    // Buying with no bid just brings the next car: state goes back to moving with newCar set, and
    // cash and cars are untouched; Leave clears the lot before the next case.
    if (c.title[0] == 0) {
      EXPECT_TRUE(mechanic.messages.empty());
      EXPECT_EQ(Auction->state, kAuctionMoving);
      EXPECT_TRUE(Auction->newCar);
      EXPECT_EQ(mechanic.cash, cash);
      EXPECT_EQ(mechanic.CarCount(), 0);
      Auction->Leave();
      continue;
    }
    // A won car that happens to be perfect is met by "Car Complete" in the
    // workshop.
    ASSERT_GE(mechanic.messages.size(), 1u);
    // Only selling promises a single message; a won car may also bring "Car Complete" from the
    // workshop.
    if (c.selling) {
      EXPECT_EQ(mechanic.messages.size(), 1u);
    }
    EXPECT_EQ(mechanic.messages[0].first, c.title);
    EXPECT_TRUE(WorkShopActive());
    EXPECT_EQ(Auction->carOnSale, nullptr);
    if (!c.selling) {
      EXPECT_EQ(mechanic.messages[0].second, "You've won the bid for this car!");
      // The player pays the rounded bid, while purchaseCost keeps the bid itself.
      EXPECT_EQ(mechanic.cash, cash - float(TBidPanel::RoundPrice(float(bid))));
      EXPECT_EQ(mechanic.currentCar, lot);
      EXPECT_EQ(mechanic.CarCount(), 1);
      EXPECT_EQ(lot->purchaseCost, float(bid));
    } else if (!c.playerBids) {
      EXPECT_EQ(bid, 100);
      EXPECT_EQ(mechanic.messages[0].second,
                "Congratulations. Somebody just shelled out $100 for your car. You lost $650.00.");
      EXPECT_EQ(mechanic.cash, cash + 100.0f);
      EXPECT_EQ(mechanic.currentCar, nullptr);
      EXPECT_EQ(mechanic.CarCount(), 0);
    } else {
      // The fee is 5% of the bid, rounded: a bid of 1000 gives 50, as the debt test below shows.
      const int fee = TBidPanel::RoundPrice(float(bid) * 0.05f);
      TString text;
      text.Format("You've overridden the auction. You were charged a service fee of $%i.", fee);
      EXPECT_EQ(mechanic.messages[0].second, text.GetText());
      EXPECT_EQ(mechanic.cash, cash - float(fee));
      EXPECT_EQ(mechanic.currentCar, own);
      EXPECT_EQ(mechanic.CarCount(), 1);
    }
  }
}

// With 10 in cash, a cancelled sale at a bid of 1000 costs a fee of 50, leaving -40: the fee is
// not limited by the cash at hand, and the car stays with the mechanic.
TEST_F(AuctionScreenTest, TheServiceFeeIsTakenEvenIntoDebt) {
  TAuto* own = SignInWithFullCar(10.0f);
  Auction->selling = 1;
  Auction->SetActive();
  // The lot and both bids are set directly, so CancelSale runs without any bidding frames.
  Auction->carOnSale = own;
  Auction->bidPanel.currentBid = 1000;
  Auction->bidPanel.playerBid = 1000;
  Auction->CancelSale();
  EXPECT_EQ(seller->cash, 10.0f - 50.0f);
  EXPECT_EQ(seller->currentCar, own);
}

// The remark has exclusive bounds: above 5000 "Man alive!", above 1000 "Wow!", from 1000 down to
// -1000 none, below -1000 "Ouch!", below -5000 "Pick another hobby."
TEST_F(AuctionScreenTest, TheSalesRemarkFollowsTheProfit) {
  struct Case {
    float profit;
    const char* tail;
  };
  const Case cases[] = {
      {5001.0f, " You made a profit of $5001.00. Man alive!"},
      {5000.0f, " You made a profit of $5000.00. Wow!"},
      {1001.0f, " You made a profit of $1001.00. Wow!"},
      {1000.0f, " You made a profit of $1000.00."},
      {0.0f, " You made a profit of $0.00."},
      {-1000.0f, " You lost $1000.00."},
      {-1001.0f, " You lost $1001.00. Ouch!"},
      {-5000.0f, " You lost $5000.00. Ouch!"},
      {-5001.0f, " You lost $5001.00. Pick another hobby."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.profit);
    TAuto* own = SignInWithFullCar(0.0f);
    Auction->selling = 1;
    Auction->SetActive();
    // A bid of 8000 on a car that cost 8000 - profit, in purchase and repairs.
    Auction->bidPanel.currentBid = 8000;
    // The cost is split in halves so that purchase plus repairs is 8000 - profit; for a profit of
    // 1001, each half is 3499.5, a total of 6999.
    own->purchaseCost = (8000.0f - c.profit) / 2.0f;
    own->repairCost = (8000.0f - c.profit) / 2.0f;
    Auction->SellCar();
    ASSERT_EQ(seller->messages.size(), 1u);
    EXPECT_EQ(seller->messages[0].first, "Sold!");
    EXPECT_EQ(seller->messages[0].second,
              std::string("Congratulations. Somebody just shelled out $8000 for your car.") + c.tail);
    // Cash starts at 0, so it ends at exactly the 8000 bid.
    EXPECT_EQ(seller->cash, 8000.0f);
    EXPECT_EQ(seller->currentCar, nullptr);
  }
}

TEST_F(AuctionScreenTest, AWonCarIsInTheProfileSavedAtTheNextVisit) {
  TNotingMechanic& mechanic = SignIn(5000.0f);
  Auction->selling = 0;
  Auction->SetActive();
  DriveToBidding();
  SilenceBidders();
  Auction->bidButton.Clicked();
  const int price = TBidPanel::RoundPrice(float(Auction->bidPanel.currentBid));
  const int model = Auction->carOnSale->model->modelNumber;
  // Winning adds the car only in memory; the profile holding it is written by the SetActive below.
  RunOutTheClock();
  ASSERT_TRUE(WorkShopActive());
  Auction->selling = 0;
  Auction->SetActive();
  // A fresh mechanic with id 1 whose Load reads back the file the second visit wrote.
  TMechanic saved(TString(), 1, 0.0f, 0);
  ASSERT_TRUE(saved.Load());
  EXPECT_EQ(saved.cash, 5000.0f - float(price));
  ASSERT_EQ(saved.CarCount(), 1);
  EXPECT_EQ(saved.cars[0]->model->modelNumber, model);
  EXPECT_EQ(saved.cars[0]->purchaseCost, float(price));
  EXPECT_EQ(mechanic.CarCount(), 1);
}

TEST_F(AuctionScreenTest, RandomCarsComeOfModelsTheSkillAllows) {
  // The Cab needs skill level 2.
  WriteCarModel("Data/Cars/cab.car", CabSpec());
  // The data is rebuilt so the newly written cab.car is read, and the fixture's model is taken
  // again from the new data.
  DeleteAllAutoData();
  InitAllAutoData();
  model = FindAutoData(1, true);
  MakeMeshesSolid();
  struct Case {
    int id;
    int skill;
    bool cabPossible;
  };
  // A developer at skill 0 may still get the Cab, as a level 2 player may; an ordinary level 0
  // player gets only Mustangs.
  for (const Case c : {Case{1, 0, false}, Case{1, 2, true}, Case{FirstDeveloperMechanicId, 0, true}}) {
    SCOPED_TRACE(c.skill);
    SignIn(5000.0f, c.id).skillLevel = GetSkillLevel(c.skill);
    // The same seed in each case, so the 40 draws differ only by what the skill allows.
    plat::SeedRandom(4);
    std::set<int> models;
    for (int i = 0; i < 40; ++i) {
      // The caller owns each random car here; unique_ptr frees it after its model is noted.
      std::unique_ptr<TAuto> car(Auction->NewRandomCar());
      models.insert(car->model->modelNumber);
    }
    EXPECT_TRUE(models.count(1));
    EXPECT_EQ(models.count(2) > 0, c.cabPossible);
  }
}

// Without a model a car can be made of, the auction says so and leaves for
// the workshop: when a car drives away with none to follow it (as when
// every model's full load failed meanwhile), and on arrival when no car file
// can be read.
TEST_F(AuctionScreenTest, WithNoCarToOfferTheAuctionSaysSoAndLeaves) {
  TNotingMechanic& mechanic = SignIn(5000.0f);
  Auction->selling = 0;
  Auction->SetActive();
  SilenceBidders();
  DriveToBidding();
  // Making every model unusable during bidding means the car sent away by next has no follower.
  for (TAutoData* each : AllAutoData) each->usable = false;
  Click(kNext.x, kNext.y);
  ASSERT_EQ(Auction->state, kAuctionMoving);
  for (int i = 0; i < 400 && !WorkShopActive(); ++i) Frame();
  EXPECT_TRUE(WorkShopActive());
  EXPECT_EQ(Auction->carOnSale, nullptr);
  EXPECT_EQ(mechanic.CarCount(), 0);
  ASSERT_EQ(mechanic.messages.size(), 1u);
  EXPECT_EQ(mechanic.messages[0].first, "No Cars");
  EXPECT_EQ(mechanic.messages[0].second,
            "There are no cars for sale: the game's car files could not be read.");

  // Second half: every kind of damage is applied to both car files and the data is reloaded, so
  // arrival itself finds no car and leaves with one "No Cars" message.
  const TDataFileUnderTest files[] = {TDataFileUnderTest("Data/Cars/mustang.car"),
                                      TDataFileUnderTest("Data/Cars/cab.car")};
  for (const TDataFileDamage& damage : DataFileDamages) {
    SCOPED_TRACE(damage.what);
    for (const TDataFileUnderTest& file : files) file.Damage(damage);
    DeleteAllAutoData();
    InitAllAutoData();
    // Cleared so each damage is judged by its own message alone.
    mechanic.messages.clear();
    Auction->selling = 0;
    Auction->SetActive();
    EXPECT_TRUE(WorkShopActive());
    EXPECT_EQ(Auction->carOnSale, nullptr);
    ASSERT_EQ(mechanic.messages.size(), 1u);
    EXPECT_EQ(mechanic.messages[0].first, "No Cars");
  }
}

// The message box opens over the auction's empty stage, drawn as a visit
// with cars draws it before the first car drives in: never over textures
// the device has not been given.
TEST_F(AuctionScreenTest, WithoutCarFilesTheMessageOpensOverTheEmptyStage) {
  // Captures the front buffer at the moment its message is shown, before passing the message on to
  // be noted.
  class TScreenNotingMechanic : public TNotingMechanic {
   public:
    explicit TScreenNotingMechanic(const AuctionScreenTest& aTest) : TNotingMechanic(1, 5000.0f), test(aTest) {}
    void ShowMessage(const TString& title, const TString& text) override {
      screen = test.FrontPixels();
      TNotingMechanic::ShowMessage(title, text);
    }
    const AuctionScreenTest& test;
    std::vector<int> screen;
  };
  auto owned = std::make_unique<TScreenNotingMechanic>(*this);
  TScreenNotingMechanic& mechanic = *owned;
  mechanic.autoJobRequest = false;
  // The fixture owns the mechanic so TearDown frees it; CurrentMechanic points at the same object.
  seller = std::move(owned);
  CurrentMechanic = &mechanic;
  const TDataFileUnderTest files[] = {TDataFileUnderTest("Data/Cars/mustang.car"),
                                     TDataFileUnderTest("Data/Cars/cab.car")};
  for (const TDataFileUnderTest& file : files) file.Damage(DataFileDamages[0]);
  DeleteAllAutoData();
  InitAllAutoData();
  Auction->selling = 0;
  Auction->SetActive();
  ASSERT_EQ(mechanic.messages.size(), 1u);
  // Kept before the files are mended, since the next SetActive changes the screen.
  const std::vector<int> withoutCars = mechanic.screen;
  ASSERT_EQ(withoutCars.size(), 640u * 480u);

  for (const TDataFileUnderTest& file : files) file.Mend();
  DeleteAllAutoData();
  InitAllAutoData();
  // With the files mended and the data reloaded, the same visit now has a car, and its first
  // screen is the comparison.
  Auction->SetActive();
  ASSERT_NE(Auction->carOnSale, nullptr);
  const std::vector<int> withCars = FrontPixels();
  // Only the prices of the lot differ.
  const TBidPanel& panel = Auction->bidPanel;
  // The three price areas are left out: they show the lot's prices, which differ between the two
  // screens.
  const TRect prices[] = {panel.currentBidArea.rect, panel.askingArea.rect, panel.playerBidArea.rect};
  int differences = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      const int i = y * 640 + x;
      if (withoutCars[i] == withCars[i] ||
          std::any_of(std::begin(prices), std::end(prices), [x, y](const TRect& r) { return r.Contains(x, y); }))
        continue;
      ADD_FAILURE() << "(" << x << ", " << y << ") " << withoutCars[i] << " for " << withCars[i];
      // Stops after 20 failing pixels to keep the report short.
      if (++differences == 20) return;
    }
  }
  // Pixel (30, 100) shows the one-colour sky, so the stage was drawn with its texture behind the
  // message.
  EXPECT_EQ(withoutCars[100 * 640 + 30], SkyColour);
}

}  // namespace
