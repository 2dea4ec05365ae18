// The auction's sounds: the crowd loops while the auction is shown and
// stops when the player leaves; each computer bid is called by the next of
// the nine shuffled bid sounds.

#include <gtest/gtest.h>

#include <string>

#include "Src/Auction/auction_fixture.h"
#include "Src/virtual_sound.h"
#include "platform/random.h"

namespace {

constexpr std::int16_t kCrowdValue = 700;
constexpr std::size_t kFrames = 400;
// Bid sound i is a run of 1000 + i.
const char* const kBidFiles[AuctionBidSoundCount] = {"bid1", "bid4", "bid6", "bid7", "bid8",
                                                     "bid9", "bida", "bidd", "bide"};

class AuctionSoundTest : public AuctionTest {
 protected:
  void SetUp() override {
    AuctionTest::SetUp();
    TVirtualSound::WriteMarker("Data/Sound8/misc/chatter.wav", kFrames, kCrowdValue);
    TVirtualSound::WriteMarker("Data/Sound8/button/button10.wav", kFrames, 1);
    for (int i = 0; i < AuctionBidSoundCount; ++i)
      TVirtualSound::WriteMarker(std::string("Data/Sound8/auction/") + kBidFiles[i] + ".wav", kFrames,
                                 std::int16_t(1000 + i));
    // The workshop's fixture has no sound: the auction is made again with
    // it, its silent sounds gone first.
    delete Auction;
    Resourcer.DetachUnused();
    sound = std::make_unique<TVirtualSound>();
    Auction = new TAuction;
    Auction->Load();
  }
  void TearDown() override {
    delete Auction;
    Auction = nullptr;
    Resourcer.DetachUnused();
    sound.reset();
    AuctionTest::TearDown();
  }

  std::unique_ptr<TVirtualSound> sound;
};

TEST_F(AuctionSoundTest, TheCrowdLoopsWhileTheAuctionIsShownAndStopsOnLeaving) {
  SignIn(5000.0f);
  Auction->selling = 0;
  Auction->SetActive();
  EXPECT_EQ(sound->CountSamples(kFrames, kCrowdValue), kFrames);
  EXPECT_EQ(sound->CountSamples(kFrames, kCrowdValue), kFrames) << "round again";
  Auction->Leave();
  EXPECT_EQ(sound->CountSamples(kFrames, kCrowdValue), 0u);
}

TEST_F(AuctionSoundTest, EachComputerBidIsCalledByTheNextShuffledSound) {
  SignIn(5000.0f);
  Auction->selling = 0;
  Auction->SetActive();
  Auction->Leave();
  TBidPanel& panel = Auction->bidPanel;
  plat::SeedRandom(8);
  panel.ShuffleSounds();
  panel.lastSoundIndex = 0;
  for (TAuctionBidder& bidder : panel.bidders) bidder.randomFactor = 0.0f;
  panel.bidders[0].randomFactor = 1000.0f;
  BidTiming.lastTurn = GameClock - 1000;
  BidTiming.lastDrop = GameClock;
  const int bid = panel.currentBid;
  panel.Update();
  ASSERT_GT(panel.currentBid, bid);
  int called = -1;
  for (int i = 0; i < AuctionBidSoundCount; ++i)
    if (panel.bidSounds[i] == panel.shuffledSounds[1]) called = i;
  ASSERT_GE(called, 0);
  EXPECT_EQ(sound->CountSamples(kFrames, std::int16_t(1000 + called)), kFrames);
}

}  // namespace
