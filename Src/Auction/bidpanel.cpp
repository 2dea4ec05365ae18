/*
 * Runs one lot's bidding. StartLot values the car from its parts, gives each bidder limits from
 * that base value and a ceiling, and opens at 100 with the timer started. Each Update redraws the
 * timer picture and lowers the asking price every 2000 ms. Every 750 ms it also lets the least
 * greedy of the bidders who want to bid take the asking price. Redraw refreshes every bidder's
 * interest before painting the three prices, so each price change feeds back into who bids next.
 */
#include "Src/Auction/bidpanel.h"

#include <cmath>
#include <utility>

#include "Src/auto.h"
#include "Src/autodata.h"
#include "Src/blitfont.h"
#include "Src/eventdispatcher.h"
#include "Src/frameclock.h"
#include "Src/mechanic.h"
#include "Src/numberfit.h"
#include "Src/part.h"
#include "Src/partdata.h"
#include "Src/pastefuncs.h"
#include "Src/resourcer.h"
#include "Src/vsound.h"
#include "base/random.h"

// StartLot never resets it: a new lot's first price drop and bidder turn follow from the previous
// lot's times.
TBidTiming BidTiming;

namespace {

// 20-second lot over 10, giving 2000 ms between asking-price drops.
constexpr std::int32_t kPriceDropMs = TBidPanel::LotDuration * 1000 / 10;
constexpr std::int32_t kBidderTurnMs = 750;
constexpr int kPriceDrop = 25;

constexpr const char* kBidSoundNames[AuctionBidSoundCount] = {
    "auction\\bid1.wav", "auction\\bid4.wav", "auction\\bid6.wav", "auction\\bid7.wav", "auction\\bid8.wav",
    "auction\\bid9.wav", "auction\\bida.wav", "auction\\bidd.wav", "auction\\bide.wav"};

// Hides the pointer for a paste unless it is hidden already.
class TPointerHidden {
 public:
  // Remembers whether it hid the pointer, so the destructor only shows a pointer it hid.
  TPointerHidden() : hide(!EventDispatcher.pointer.hidden) {
    if (hide) EventDispatcher.pointer.Hide();
  }
  ~TPointerHidden() {
    if (hide) EventDispatcher.pointer.Show();
  }
  TPointerHidden(const TPointerHidden&) = delete;
  TPointerHidden& operator=(const TPointerHidden&) = delete;

 private:
  bool hide;
};

TString Dollars(int value) {
  TString text;
  // The shown value is rounded to a multiple of 5: 123 shows as "$ 120".
  text.Format("$ %i", TBidPanel::RoundPrice(float(value)));
  return text;
}

}  // namespace

TBidPanel::TBidPanel() : bidders(AuctionBidderCount) {}

TBidPanel::~TBidPanel() {
  Resourcer.Unref(timerStrip);
  for (TVSound* sound : bidSounds) Resourcer.Unref(sound);
}

void TBidPanel::Load() {
  timerStrip = Resourcer.LoadBitmap("Overlays\\Timer.tga", true);
  for (int i = 0; i < AuctionBidSoundCount; ++i)
    bidSounds[i] = Resourcer.LoadSound(kBidSoundNames[i], true, true);
}

// Tenths of ten decide the 5: 1238 gives x 123.8, whole 123, fraction 0.8, so 1235.
int TBidPanel::RoundPrice(float value) {
  const float x = value * 0.1f;
  const int whole = int(x);
  return whole * 10 + (x - float(whole) >= 0.5f ? 5 : 0);
}

void TBidPanel::StartLot(const TAuto& car) {
  totalValue = 0;
  int partCount = 0;
  int conditionSum = 0;
  for (const TPart* part : car.parts) {
    if (!part) continue;
    // Summed as a float and truncated to int after each part.
    totalValue = int(part->GetValue() + float(totalValue));
    conditionSum += part->condition;
    ++partCount;
  }
  // The average over one part fewer than there are is the game's own
  // measure; with fewer than two parts it is taken over one.
  const int divisor = partCount > 1 ? partCount - 1 : 1;
  // Condition sum over one fewer than the part count, then over 3: three parts at condition 3 give
  // 9 / 2 / 3 = 1.5.
  const float quality = float(conditionSum) / float(divisor) / 3.0f;
  // The total value is scaled by quality and by 1.02 less a random amount drawn by
  // RandomFloat(0.04).
  baseValue = int((1.02f - RandomFloat(0.04f)) * quality * float(totalValue));
  // Each complete region from 1 to 3 adds 15% of its parts' value.
  for (int region = 1; region <= 3; ++region) {
    if (!car.IsRegionComplete(region)) continue;
    for (const TPart* part : car.parts)
      if (part && part->partData && part->partData->region == region)
        baseValue = int(float(baseValue) + 0.15f * part->GetValue());
  }
  // Each custom part adds a further 25% of its value.
  for (const TPart* part : car.parts)
    if (part && part->partData && part->partData->custom)
      baseValue = int(float(baseValue) + 0.25f * part->GetValue());

  int costs = 0;
  if (car.model)
    for (const TPartData* type : car.model->partTypes)
      if (type) costs = int(type->costMax + float(costs));
  // A fifth of the way from base to the model's summed maximum part costs: base 1000 and costs
  // 6000 give 2000.
  ceiling = int(float(baseValue) + 0.2f * float(costs - baseValue));
  // When costs are not above base, the ceiling is forced 100 above it so the bidders keep a range.
  if (baseValue >= ceiling) ceiling = baseValue + 100;

  currentBid = AuctionOpeningBid;
  playerBid = 0;
  timeUp = false;
  startTime = GameClock;
  for (TAuctionBidder& bidder : bidders) bidder.NewLot(baseValue, ceiling);
  UpdateAsking();
  Redraw();
  // Reset before the shuffle; PlayBidSound advances before playing, so the first call plays the
  // second shuffled sound.
  lastSoundIndex = 0;
  ShuffleSounds();
}

// Current bid plus an eighteenth of the ceiling, rounded: ceiling 2000 and bid 100 give
// RoundPrice(211) = 210.
void TBidPanel::UpdateAsking() { askingPrice = RoundPrice(float(ceiling / 18 + currentBid)); }

void TBidPanel::PlayerBid() {
  if (!CurrentMechanic) return;
  // An unaffordable bid changes nothing.
  if (!CurrentMechanic->CanAfford(askingPrice)) {
    CurrentMechanic->ShowNoCashMessage();
    return;
  }
  currentBid = askingPrice;
  // PlayerLeads compares these two, so any later computer bid ends the lead.
  playerBid = currentBid;
  UpdateAsking();
  Redraw();
}

void TBidPanel::AcceptBid() {
  currentBid = askingPrice;
  UpdateAsking();
  Redraw();
}

void TBidPanel::Update() {
  UpdateTimer();
  const std::int32_t now = GameClock;
  if (now - BidTiming.lastDrop >= kPriceDropMs) {
    BidTiming.lastDrop = now;
    // A drop never brings the asking price below 25 over the current bid.
    askingPrice -= kPriceDrop;
    if (askingPrice <= currentBid + kPriceDrop) askingPrice = currentBid + kPriceDrop;
    Redraw();
  }
  if (now - BidTiming.lastTurn < kBidderTurnMs) return;
  BidTiming.lastTurn = now;
  float leastGreed = 99.0f;
  bool anyWants = false;
  for (TAuctionBidder& bidder : bidders) {
    // WantsToBid is false for a bidder still leading, so the last winner sits out this turn.
    if (!bidder.WantsToBid()) continue;
    bidder.leading = true;
    anyWants = true;
    if (bidder.greed < leastGreed) leastGreed = bidder.greed;
  }
  if (!anyWants) return;
  for (TAuctionBidder& bidder : bidders) {
    if (!bidder.leading) continue;
    // A bidder still holding the last bid is let go too: its greed differs.
    if (std::fabs(bidder.greed - leastGreed) >= 0.0001f) {
      bidder.leading = false;
      continue;
    }
    // Each bidder tied at the least greed takes the asking price in turn, each raising it further.
    PlayBidSound();
    AcceptBid();
    Redraw();
  }
}

int TBidPanel::TimerFrame(float remaining) {
  // 20 s left gives frame 0, 10 s gives 7 (from 7.5), 0 s gives 15.
  const int frame = int(15.0f - remaining / float(LotDuration) * 15.0f);
  // Past the end of the lot, or before its start, the timer stays on its
  // last or first picture.
  if (frame < 0) return 0;
  if (frame > AuctionTimerFrames - 1) return AuctionTimerFrames - 1;
  return frame;
}

void TBidPanel::UpdateTimer() {
  secondsRemaining = float(LotDuration) - float(GameClock - startTime) / 1000.0f;
  // timeUp is only ever set here; StartLot clears it.
  if (secondsRemaining <= 0.0f) timeUp = true;
  const int frame = TimerFrame(secondsRemaining);
  // Pasted only when the frame changes, to both front and back buffers.
  if (frame == BidTiming.lastTimerFrame) return;
  BidTiming.lastTimerFrame = frame;
  if (!timerStrip) return;
  const TRect source(AuctionTimerSize * frame, 0, AuctionTimerSize * (frame + 1), AuctionTimerSize);
  const TPointerHidden hidden;
  PasteToScreen(kFrontBuffer, timerPoint, timerStrip, source);
  PasteToScreen(kBackBuffer, timerPoint, timerStrip, source);
}

void TBidPanel::ShuffleSounds() {
  shuffledSounds.clear();
  std::vector<TVSound*> left(std::begin(bidSounds), std::end(bidSounds));
  while (!left.empty()) {
    const int count = int(left.size());
    int pick = int(RandomFloat(float(count)));
    // Clamps a draw equal to count to the last index.
    if (pick >= count) pick = count - 1;
    shuffledSounds.push_back(left[pick]);
    left.erase(left.begin() + pick);
  }
}

void TBidPanel::PlayBidSound() {
  if (shuffledSounds.empty()) return;
  ++lastSoundIndex;
  // Wraps back to the first sound at the end of the list.
  if (lastSoundIndex >= int(shuffledSounds.size())) lastSoundIndex = 0;
  if (TVSound* sound = shuffledSounds[lastSoundIndex]) sound->Play();
}

void TBidPanel::Redraw() {
  // Interests follow each new asking price even when the fonts are missing and nothing is drawn.
  for (TAuctionBidder& bidder : bidders) bidder.UpdateInterest(askingPrice);
  // Without the game's fonts there is no screen to draw on.
  if (!CashFont || !StandardFont) return;
  const TPointerHidden hidden;
  for (const auto& [area, price] :
       {std::pair{&currentBidArea, currentBid}, std::pair{&askingArea, askingPrice},
        std::pair{&playerBidArea, playerBid}}) {
    const TFittedText fitted =
        FitNumber(CashFont, Dollars(price), RoundPrice(float(price)), "$ ", "", area->rect.Width());
    area->SetText(fitted.font, fitted.text, kAlignRight, kAlignMiddle, true);
  }
  // The ">>" marker beside the current bid marks the player's lead.
  if (PlayerLeads())
    StandardFont->DrawText(">>", currentBidArea.rect, kAlignLeft, kAlignMiddle, kGlyphKeyed, kDrawBoth);
}
