// The bidding: the lot's valuation, prices, the player's and the computer
// bidders' bids, the price drop, the timer and the auctioneer's calls.

#include "Src/Auction/bidpanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "Src/Auction/auction_fixture.h"
#include "Src/autodata.h"
#include "Src/partdata.h"
#include "base/random.h"
#include "platform/random.h"

namespace {

// RoundPrice truncates down to a multiple of five rather than rounding to the nearest. For
// example, 129.9 gives 125, 4 gives 0, and 99.9 gives 95. 16385 is itself a multiple of five, so
// it comes back unchanged.
TEST(BidPanelRules, PricesRoundDownToAMultipleOfFive) {
  const std::pair<float, int> cases[] = {{123.0f, 120}, {127.0f, 125},    {125.0f, 125}, {129.9f, 125},
                                         {0.0f, 0},     {4.0f, 0},        {5.0f, 5},     {100.0f, 100},
                                         {99.9f, 95},   {16385.0f, 16385}};
  for (const auto& [value, rounded] : cases) EXPECT_EQ(TBidPanel::RoundPrice(value), rounded) << value;
}

TEST(BidPanelRules, TheTimerFrameRunsFromFullToEmptyAndStaysInTheStrip) {
  const std::pair<float, int> cases[] = {{20.0f, 0},
                                         {19.0f, 0},
                                         {18.6f, 1},
                                         {10.0f, 7},
                                         {1.0f, 14},
                                         {0.5f, 14},
                                         {0.0f, 15},
                                         // Frames past the end of the lot, or before its start, stay in the
                                         // strip's 16 pictures.
                                         {-1.0f, 15},
                                         {-7.0f, 15},
                                         {-3600.0f, 15},
                                         {25.0f, 0},
                                         {400.0f, 0}};
  // The remaining time is streamed into the failure message, so a failing case names its input.
  for (const auto& [remaining, frame] : cases)
    EXPECT_EQ(TBidPanel::TimerFrame(remaining), frame) << remaining;
}

// Builds lots for the auction's bid panel and works out, by the rules alone, the valuation the
// panel is expected to reach.
class BidPanelTest : public AuctionTest {
 protected:
  // The lot built by CarWith is freed here, before the base fixture's own teardown runs.
  void TearDown() override {
    car.reset();
    AuctionTest::TearDown();
  }
  TBidPanel& Panel() { return Auction->bidPanel; }

  // The Mustang with the given parts in the given conditions.
  TAuto* CarWith(const std::vector<std::pair<int, int>>& parts) {
    // Each call replaces and frees the previous lot, so a pointer returned by an earlier CarWith
    // is no longer valid after the next call.
    car = std::make_unique<TAuto>(1);
    for (const auto& [id, condition] : parts) {
      car->parts.Add(new TPart(1, id, condition));
    }
    return car.get();
  }

  // The valuation as the rules state it, with the lot's one draw.
  struct TValuation {
    int total;
    int base;
    int ceiling;
  };
  // Recomputes the valuation step by step with the same int truncations, so the results compare
  // exactly. The total adds each part's value and truncates after every addition. The base scales
  // the total by (1.02 - draw) and by the average quality. Complete regions and custom parts then
  // add bonuses. The ceiling lies a fifth of the way from the base up to the sum of the model's
  // maximum part costs.
  static TValuation Value(const TAuto& lot, float draw) {
    TValuation v{0, 0, 0};
    int n = 0;
    int conditions = 0;
    for (const TPart* part : lot.parts) {
      v.total = int(part->GetValue() + float(v.total));
      conditions += part->condition;
      ++n;
    }
    // The conditions are summed over n parts but divided by n - 1, never less than 1, then by 3.
    // One part in condition 3 gives 3/1/3 = 1. Seven perfect parts give 21/6/3 ≈ 1.17, so the
    // quality can exceed 1.
    const float quality = float(conditions) / float(std::max(n - 1, 1)) / 3.0f;
    v.base = int((1.02f - draw) * quality * float(v.total));
    // For each of regions 1 to 3 that the lot completes, every part of that region adds 15 % of
    // its value to the base.
    for (int region = 1; region <= 3; ++region)
      if (lot.IsRegionComplete(region))
        for (const TPart* part : lot.parts)
          if (part->partData->region == region) v.base = int(float(v.base) + 0.15f * part->GetValue());
    // Each custom part adds a further 25 % of its value to the base.
    for (const TPart* part : lot.parts)
      if (part->partData->custom) v.base = int(float(v.base) + 0.25f * part->GetValue());
    int costs = 0;
    // The cost sum is truncated to int after each addition, as the total is.
    for (const TPartData* type : lot.model->partTypes) costs = int(type->costMax + float(costs));
    // For example, a base of 1000 and costs of 6000 give a ceiling of 1000 + 0.2 * 5000 = 2000.
    v.ceiling = int(float(v.base) + 0.2f * float(costs - v.base));
    // When the base reaches or passes the ceiling, the ceiling is set 100 above the base, so the
    // ceiling always stays above the base.
    if (v.base >= v.ceiling) v.ceiling = v.base + 100;
    return v;
  }

  std::unique_ptr<TAuto> car;
};

// Each case checks the valuation against Value, and that the lot opens at a bid of 100.
TEST_F(BidPanelTest, ALotIsValuedFromItsPartsAndOpensAt100) {
  SignIn(5000.0f);
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> parts;
  };
  const Case cases[] = {
      {"every part perfect", {{1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}, {7, 3}, {8, 3}}},
      {"mixed conditions", {{1, 1}, {2, 0}, {3, 2}, {4, 3}, {5, 1}, {7, 2}}},
      {"racing plugs (custom)", {{1, 3}, {2, 2}, {3, 2}, {6, 3}}},
      {"the hood alone (region 2 complete)", {{4, 2}}},
      {"one broken part", {{1, 0}}},
      {"no part at all", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TAuto* lot = CarWith(c.parts);
    // Seeding with 77 before Value and again before StartLot lets the expected valuation use the
    // same draw that the panel takes.
    plat::SeedRandom(77);
    const TValuation expected = Value(*lot, RandomFloat(0.04f));
    plat::SeedRandom(77);
    GameClock = 123456;
    // A stale player bid and a stale time-up flag are set first, so the test can see that StartLot
    // clears them.
    Panel().playerBid = 500;
    Panel().timeUp = true;
    Panel().StartLot(*lot);
    EXPECT_EQ(Panel().totalValue, expected.total);
    EXPECT_EQ(Panel().baseValue, expected.base);
    EXPECT_EQ(Panel().ceiling, expected.ceiling);
    EXPECT_GT(Panel().ceiling, Panel().baseValue);
    EXPECT_EQ(Panel().currentBid, 100);
    EXPECT_EQ(Panel().playerBid, 0);
    EXPECT_FALSE(Panel().timeUp);
    EXPECT_EQ(Panel().startTime, 123456);
    // The opening asking price is RoundPrice(ceiling / 18 + 100), using integer division. For
    // example, a ceiling of 2000 gives 111 + 100 = 211, which rounds down to 210.
    EXPECT_EQ(Panel().askingPrice, TBidPanel::RoundPrice(float(expected.ceiling / 18 + 100)));
    EXPECT_EQ(Panel().askingPrice % 5, 0);
    for (const TAuctionBidder& bidder : Panel().bidders) {
      // A bidder's range is base * (0.75 + 0.1 * greed) up to ceiling * (0.75 + 0.25 * greed).
      // With greed 0.6, a base of 1000 gives a minimum of 810, and a ceiling of 2000 gives a
      // maximum of 1800.
      EXPECT_EQ(bidder.minimumBid,
                int(float(expected.base) * 0.75f + float(expected.base) * bidder.greed * 0.1f));
      EXPECT_EQ(bidder.maximumBid,
                int(float(expected.ceiling) * 0.75f + float(expected.ceiling) * bidder.greed * 0.25f));
      EXPECT_FALSE(bidder.leading);
    }
  }
}

TEST_F(BidPanelTest, AOnePartLotIsValuedByThatPartsOwnCondition) {
  // The average runs over one part fewer than the lot holds; a lot of one
  // part, or none, takes it over one part instead of dividing by zero.
  SignIn(5000.0f);
  TAuto* lot = CarWith({{7, 3}});
  plat::SeedRandom(5);
  Panel().StartLot(*lot);
  const int value = int(lot->parts[0]->GetValue());
  EXPECT_EQ(Panel().totalValue, value);
  // Quality 1; the exhaust completes region 3, worth 15 % more.
  EXPECT_GE(Panel().baseValue, int(0.98f * float(value)));
  EXPECT_LE(Panel().baseValue, int(1.02f * float(value) + 0.15f * float(value)) + 1);
  // With no parts, the total and the base are both 0, yet the ceiling must still be positive.
  TAuto* empty = CarWith({});
  Panel().StartLot(*empty);
  EXPECT_EQ(Panel().totalValue, 0);
  EXPECT_EQ(Panel().baseValue, 0);
  EXPECT_GT(Panel().ceiling, 0);
}

TEST_F(BidPanelTest, ThePlayerBidsTheAskingPriceWhenTheCashCoversIt) {
  struct Case {
    float cash;
    bool bids;
  };
  // Each case signs in a fresh mechanic with the given cash. Only the mechanic with cash should be
  // able to bid.
  for (const Case c : {Case{5000.0f, true}, Case{0.0f, false}}) {
    TNotingMechanic& mechanic = SignIn(c.cash);
    Panel().StartLot(*CarWith({{1, 3}, {4, 3}}));
    const int asking = Panel().askingPrice;
    const int ceiling = Panel().ceiling;
    Panel().PlayerBid();
    if (c.bids) {
      EXPECT_EQ(Panel().currentBid, asking);
      EXPECT_EQ(Panel().playerBid, asking);
      EXPECT_TRUE(Panel().PlayerLeads());
      // After the player's bid, the next asking price is RoundPrice(ceiling / 18 + the bid just
      // made).
      EXPECT_EQ(Panel().askingPrice, TBidPanel::RoundPrice(float(ceiling / 18 + asking)));
      EXPECT_TRUE(mechanic.messages.empty());
    } else {
      EXPECT_EQ(Panel().currentBid, 100);
      EXPECT_EQ(Panel().playerBid, 0);
      EXPECT_EQ(Panel().askingPrice, asking);
      ASSERT_EQ(mechanic.messages.size(), 1u);
      EXPECT_EQ(mechanic.messages[0].first, "* Bummer *");
      EXPECT_EQ(mechanic.messages[0].second, "You don't have the cash!");
    }
    // No money changes hands before the lot ends.
    EXPECT_EQ(mechanic.cash, c.cash);
  }
}

// Every 2000 ms the asking price falls by 25, but never below the current bid + 25. For example,
// 200 above falls to 175, while 49 above falls only to 25. Bidders with a random factor of 0 are
// expected never to bid, so only the drop moves the price.
TEST_F(BidPanelTest, TheAskingPriceDropsEveryTwoSecondsButStays25AboveTheBid) {
  SignIn(5000.0f);
  struct Case {
    int above;
    int after;
  };
  const Case cases[] = {{200, 175}, {60, 35}, {49, 25}, {40, 25}, {25, 25}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.above);
    GameClock = 50000;
    Panel().StartLot(*CarWith({{1, 3}}));
    for (TAuctionBidder& bidder : Panel().bidders) bidder.randomFactor = 0.0f;
    BidTiming.lastDrop = GameClock;
    BidTiming.lastTurn = GameClock;
    Panel().askingPrice = Panel().currentBid + c.above;
    // At 1999 ms nothing has dropped yet. The extra 1 ms reaches 2000 exactly, and the drop also
    // restarts lastDrop at the current clock.
    GameClock += 1999;
    Panel().Update();
    EXPECT_EQ(Panel().askingPrice, Panel().currentBid + c.above) << "not yet";
    GameClock += 1;
    Panel().Update();
    EXPECT_EQ(Panel().askingPrice, Panel().currentBid + c.after);
    EXPECT_EQ(BidTiming.lastDrop, GameClock);
  }
}

// lastDrop lies far in the future, so no price drop interferes with the bidding turns.
TEST_F(BidPanelTest, OfTheBiddersWhoWantToBidTheLeastGreedyBidsAndHoldsTheBid) {
  SignIn(5000.0f);
  GameClock = 80000;
  Panel().StartLot(*CarWith({{1, 3}, {2, 3}, {3, 3}, {4, 3}}));
  BidTiming.lastDrop = GameClock + 100000;
  BidTiming.lastTurn = GameClock;
  const float greed[AuctionBidderCount] = {0.9f, 0.6f, 0.7f, 0.8f, 0.55f, 0.95f};
  // Bidders 0, 1 and 2 always want to bid, the others never.
  const float chance[AuctionBidderCount] = {1000.0f, 1000.0f, 1000.0f, 0.0f, 0.0f, 0.0f};
  for (int i = 0; i < AuctionBidderCount; ++i) {
    Panel().bidders[i].greed = greed[i];
    Panel().bidders[i].randomFactor = chance[i];
  }
  // The seed fixes the random draws that Update takes for the bidders.
  plat::SeedRandom(21);
  struct Turn {
    int after;
    int leader;  // -1: nobody bid this turn
  };
  // Every 750 ms a turn: bidder 1 (greed 0.6) first; holding the bid it
  // sits out the next turn, which bidder 2 (0.7) takes, and so on.
  const Turn turns[] = {{749, -1}, {1, 1}, {100, -1}, {650, 2}, {750, 1}, {750, 2}};
  int bid = Panel().currentBid;
  for (const Turn& turn : turns) {
    SCOPED_TRACE(turn.after);
    const int asking = Panel().askingPrice;
    GameClock += turn.after;
    Panel().Update();
    if (turn.leader < 0) {
      EXPECT_EQ(Panel().currentBid, bid);
      continue;
    }
    // The winning computer bid equals the asking price shown just before the turn.
    EXPECT_EQ(Panel().currentBid, asking);
    bid = Panel().currentBid;
    for (int i = 0; i < AuctionBidderCount; ++i) EXPECT_EQ(Panel().bidders[i].leading, i == turn.leader) << i;
    EXPECT_FALSE(Panel().PlayerLeads());
  }
}

TEST_F(BidPanelTest, ThePlayerOutbidByABidderNoLongerLeads) {
  SignIn(5000.0f);
  Panel().StartLot(*CarWith({{1, 3}, {4, 3}}));
  Panel().PlayerBid();
  ASSERT_TRUE(Panel().PlayerLeads());
  // AcceptBid takes a computer bid above the player's, which ends the player's lead.
  Panel().AcceptBid();
  EXPECT_FALSE(Panel().PlayerLeads());
  EXPECT_GT(Panel().currentBid, Panel().playerBid);
}

TEST_F(BidPanelTest, BidCallsAreTheNineSoundsShuffledAndPlayedInTurn) {
  // The null pointer is dropped before the count, so all nine sounds must be loaded and distinct.
  std::set<TVSound*> loaded(std::begin(Panel().bidSounds), std::end(Panel().bidSounds));
  loaded.erase(nullptr);
  ASSERT_EQ(loaded.size(), 9u);
  for (std::uint32_t seed : {1u, 2u, 3u}) {
    plat::SeedRandom(seed);
    Panel().ShuffleSounds();
    // Whatever the seed, the shuffle must hold the same nine sounds, each exactly once.
    ASSERT_EQ(Panel().shuffledSounds.size(), 9u);
    EXPECT_EQ(std::set<TVSound*>(Panel().shuffledSounds.begin(), Panel().shuffledSounds.end()), loaded);
  }
  plat::SeedRandom(1);
  Panel().ShuffleSounds();
  const std::vector<TVSound*> first = Panel().shuffledSounds;
  plat::SeedRandom(2);
  Panel().ShuffleSounds();
  EXPECT_NE(Panel().shuffledSounds, first) << "another draw, another order";
  Panel().lastSoundIndex = 0;
  // PlayBidSound advances lastSoundIndex by one and wraps from 8 back to 0.
  for (int expected : {1, 2, 3, 4, 5, 6, 7, 8, 0, 1}) {
    Panel().PlayBidSound();
    EXPECT_EQ(Panel().lastSoundIndex, expected);
  }
}

// The timer draws one 23-pixel frame for the time passed since StartLot. The probe pixel sits 11
// pixels into that frame, and the frame must be the same in the front and back buffers.
TEST_F(BidPanelTest, TheTimerShowsItsFramesAndStaysOnTheLastPastTheEnd) {
  SignIn(5000.0f);
  GameClock = 10000;
  Panel().StartLot(*CarWith({{1, 3}}));
  const int x = Panel().timerPoint.x + 11;
  const int y = Panel().timerPoint.y + 11;
  // Seconds into the lot and the frame shown.
  const std::pair<int, int> steps[] = {{0, 0},      {1000, 0},   {1500, 1},   {10000, 7},
                                       {19999, 14}, {20000, 15}, {27000, 15}, {60000, 15}};
  for (const auto& [ms, frame] : steps) {
    SCOPED_TRACE(ms);
    GameClock = 10000 + ms;
    Panel().UpdateTimer();
    EXPECT_EQ(BidTiming.lastTimerFrame, frame);
    EXPECT_EQ(Front(x, y), TimerColour(frame));
    EXPECT_EQ(Back(x, y), TimerColour(frame));
    EXPECT_EQ(Front(Panel().timerPoint.x + 23, y), kBackground) << "one frame of 23 pixels";
    EXPECT_EQ(Panel().timeUp, ms >= 20000);
  }
}

TEST_F(BidPanelTest, ThePricesAreWrittenInTheirAreasAndTheLeadIsMarked) {
  SignIn(5000.0f);
  Panel().StartLot(*CarWith({{1, 3}, {4, 3}}));
  // inked counts the pixels in an area that differ from the background.
  auto inked = [this](const TRect& area) {
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x) count += Front(x, y) != kBackground;
    return count;
  };
  const TRect current = Panel().currentBidArea.rect;
  // The left 16 pixels of the current-bid area, where the lead mark is drawn.
  const TRect markArea(current.left, current.top, current.left + 16, current.bottom);
  EXPECT_GT(inked(current), 0);
  EXPECT_GT(inked(Panel().askingArea.rect), 0);
  EXPECT_GT(inked(Panel().playerBidArea.rect), 0) << "the player's bid reads $ 0";
  EXPECT_EQ(inked(markArea), 0) << "right-aligned prices leave the left free";
  Panel().PlayerBid();
  EXPECT_GT(inked(markArea), 0) << ">> marks the player's lead";
  Panel().AcceptBid();
  EXPECT_EQ(inked(markArea), 0) << "the mark goes with the lead";
}

}  // namespace
