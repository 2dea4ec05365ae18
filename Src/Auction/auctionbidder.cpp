/*
 * Gives each computer bidder limits for a lot based on its greed, then turns the asking price into
 * an interest from 1 down to 0 that, with a random factor, drives its wish to bid. For example,
 * with greed g, base 1000 and ceiling 2000, the minimum is 750 + 100g and the maximum is 1500 +
 * 500g.
 */
#include "Src/Auction/auctionbidder.h"

#include "base/random.h"

TAuctionBidder::TAuctionBidder() : greed(RandomFloat(0.5f) + 0.5f) {}

void TAuctionBidder::NewLot(int base, int ceiling) {
  const float a = float(base);
  const float b = float(ceiling);
  minimumBid = int(a * 0.75f + a * greed * 0.1f);
  maximumBid = int(b * 0.75f + b * greed * 0.25f);
  leading = false;
  randomFactor = RandomFloat(1.0f);
}

void TAuctionBidder::UpdateInterest(int askingPrice) {
  interest = 1.0f;
  // At or below the minimum bid, interest stays at its full 1.
  if (minimumBid < askingPrice) {
    const int range = maximumBid - minimumBid;
    // Limits that meet leave no room for interest above the minimum.
    interest = range > 0 ? 1.0f - float(askingPrice - minimumBid) / float(range) : 0.0f;
  }
  if (interest < 0.0f) interest = 0.0f;
  if (interest > 1.0f) interest = 1.0f;
}

bool TAuctionBidder::WantsToBid() const { return !leading && RandomFloat(interest + randomFactor) > 1.0f; }
