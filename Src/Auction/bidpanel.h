#pragma once
// The auction's bidding: six computer bidders and the player raising the
// price of one lot against a 20-second timer, the three prices on screen,
// the timer picture and the auctioneer's calls.

#include <cstdint>
#include <vector>

#include "Src/Auction/auctionbidder.h"
#include "Src/textarea.h"
#include "base/rect.h"

class TAuto;
class TKitImage;
class TVSound;

constexpr int AuctionBidderCount = 6;
constexpr int AuctionBidSoundCount = 9;
constexpr int AuctionOpeningBid = 100;
constexpr int AuctionTimerFrames = 16;
constexpr int AuctionTimerSize = 23;

// When the asking price last dropped, when the bidders last had a turn, and
// the timer picture on screen: one set for the whole program.
struct TBidTiming {
  std::int32_t lastDrop = 0;
  std::int32_t lastTurn = 0;
  int lastTimerFrame = -1;
};
extern TBidTiming BidTiming;

class TBidPanel {
 public:
  TBidPanel();
  ~TBidPanel();
  TBidPanel(const TBidPanel&) = delete;
  TBidPanel& operator=(const TBidPanel&) = delete;

  // The timer strip and the nine bid sounds.
  void Load();

  // Values the car, gives the bidders their limits and opens the bidding
  // at 100; the timer starts now.
  void StartLot(const TAuto& car);
  // Timer, price drop and the bidders' turn.
  void Update();
  void UpdateTimer();
  // The asking price, if the mechanic can afford it.
  void PlayerBid();
  // A computer bidder takes the asking price.
  void AcceptBid();
  void UpdateAsking();
  void Redraw();
  void ShuffleSounds();
  void PlayBidSound();
  bool PlayerLeads() const { return playerBid == currentBid; }

  // Down to a multiple of 5: 123 gives 120, 127 gives 125.
  static int RoundPrice(float value);
  // The timer picture for the seconds left, 0 (full) to 15 (run out).
  static int TimerFrame(float secondsRemaining);

  std::vector<TAuctionBidder> bidders;
  int currentBid = AuctionOpeningBid;
  int askingPrice = 0;
  int playerBid = 0;
  TTextArea currentBidArea{519, 125, 623, 153};
  TTextArea askingArea{519, 205, 623, 233};
  TTextArea playerBidArea{519, 283, 623, 311};
  TPoint timerPoint{266, 294};
  // Shared "Overlays\Timer.tga": 16 frames of 23 x 23 side by side.
  TKitImage* timerStrip = nullptr;
  // Shared, in load order; the shuffled list holds the same sounds.
  TVSound* bidSounds[AuctionBidSoundCount] = {};
  std::vector<TVSound*> shuffledSounds;
  int lastSoundIndex = 0;
  float secondsRemaining = 0.0f;
  std::int32_t startTime = 0;
  static constexpr int LotDuration = 20;
  int totalValue = 0;
  int baseValue = 0;
  int ceiling = 0;
  bool timeUp = false;
};
