#pragma once
// One of the auction's computer bidders: how greedy it is for its life, and
// how far it will go on the lot at hand.

class TAuctionBidder {
 public:
  // Draws the greed, 0.5 to 1.
  TAuctionBidder();

  // Limits for a lot of base value a and ceiling b; a fresh random factor.
  void NewLot(int base, int ceiling);
  // 1 up to the minimum bid, falling to 0 at the maximum.
  void UpdateInterest(int askingPrice);
  // Never while it holds the last computer bid.
  bool WantsToBid() const;

  float greed = 0.0f;
  int minimumBid = 0;
  int maximumBid = 0;
  float randomFactor = 0.0f;
  float interest = 0.0f;
  bool leading = false;
};
