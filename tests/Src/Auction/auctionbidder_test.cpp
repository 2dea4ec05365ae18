// The computer bidders: their limits for a lot, their interest at an asking
// price and their wish to bid.

#include "Src/Auction/auctionbidder.h"

#include <gtest/gtest.h>

#include "platform/random.h"

namespace {

TEST(AuctionBidder, GreedIsDrawnBetweenAHalfAndOne) {
  plat::SeedRandom(3);
  for (int i = 0; i < 200; ++i) {
    const TAuctionBidder bidder;
    EXPECT_GE(bidder.greed, 0.5f);
    EXPECT_LE(bidder.greed, 1.0f);
  }
}

TEST(AuctionBidder, LimitsForALotFollowTheGreed) {
  struct Case {
    float greed;
    int base;
    int ceiling;
    int minimum;
    int maximum;
  };
  const Case cases[] = {
      {0.5f, 1000, 2000, 800, 1750},  // 750 + 50, 1500 + 250
      {1.0f, 1000, 2000, 850, 2000},  // 750 + 100, 1500 + 500
      {0.75f, 0, 100, 0, 93},         // 75 + 18.75
      {0.6f, 333, 777, 269, 699},     // 249.75 + 19.98, 582.75 + 116.55
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.greed);
    TAuctionBidder bidder;
    bidder.greed = c.greed;
    bidder.leading = true;
    plat::SeedRandom(9);
    bidder.NewLot(c.base, c.ceiling);
    EXPECT_EQ(bidder.minimumBid, c.minimum);
    EXPECT_EQ(bidder.maximumBid, c.maximum);
    EXPECT_FALSE(bidder.leading) << "a new lot starts with nobody leading";
    EXPECT_GE(bidder.randomFactor, 0.0f);
    EXPECT_LE(bidder.randomFactor, 1.0f);
  }
}

TEST(AuctionBidder, InterestFallsFromTheMinimumToTheMaximum) {
  struct Case {
    int minimum;
    int maximum;
    int asking;
    float interest;
  };
  const Case cases[] = {
      {100, 300, 50, 1.0f},    // below the minimum
      {100, 300, 100, 1.0f},   // at it
      {100, 300, 150, 0.75f},  //
      {100, 300, 200, 0.5f},   //
      {100, 300, 300, 0.0f},   // at the maximum
      {100, 300, 900, 0.0f},   // beyond it, clamped
      {200, 200, 250, 0.0f},   // limits that meet
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asking);
    TAuctionBidder bidder;
    bidder.minimumBid = c.minimum;
    bidder.maximumBid = c.maximum;
    bidder.UpdateInterest(c.asking);
    EXPECT_FLOAT_EQ(bidder.interest, c.interest);
  }
}

TEST(AuctionBidder, WantsToBidOnlyWhenInterestAndChanceTopOne) {
  plat::SeedRandom(5);
  TAuctionBidder bidder;
  // Interest and chance of at most 1 together never top 1.
  bidder.interest = 0.4f;
  bidder.randomFactor = 0.6f;
  for (int i = 0; i < 300; ++i) EXPECT_FALSE(bidder.WantsToBid());
  // With both at 1, about half of the draws do.
  bidder.interest = 1.0f;
  bidder.randomFactor = 1.0f;
  int wants = 0;
  for (int i = 0; i < 400; ++i) wants += bidder.WantsToBid();
  EXPECT_GT(wants, 120);
  EXPECT_LT(wants, 280);
  // The bidder holding the last computer bid never wants to bid over itself.
  bidder.leading = true;
  bidder.randomFactor = 1000.0f;
  for (int i = 0; i < 100; ++i) EXPECT_FALSE(bidder.WantsToBid());
}

}  // namespace
