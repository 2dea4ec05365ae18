/*
 * Runs the auction screen. SetActive picks the lot: the workshop's current car when selling is 1,
 * otherwise a random car. It puts that car on the bid pane's stage. Each refresh then either steps
 * the car's drive-in (kAuctionMoving) or steps the bidding (kAuctionBidding). When the bid panel's
 * timer runs out, who leads decides what happens: a leading player cancels a sale or wins the car,
 * and a leading computer buys the sold car or sends the next one in. CancelSale, SellCar and
 * WinCar each end in Leave once past their checks, which disposes of an unowned car and
 * reactivates the workshop.
 */
#include "Src/Auction/auction.h"

#include "Src/WorkShop/workshop.h"
#include "Src/auto.h"
#include "Src/autodata.h"
#include "Src/eventdispatcher.h"
#include "Src/globauto.h"
#include "Src/mechanic.h"
#include "Src/resourcer.h"
#include "Src/screens.h"
#include "Src/skills.h"
#include "Src/vsound.h"
#include "base/debugger.h"

namespace {

// Upper bound on draws in DrawModel; past it the last model drawn is used even if it is above the
// mechanic's skill.
constexpr int kModelDraws = 1000;
// Share of the current bid charged when the player outbids everyone for their own car: a 2000 bid
// costs RoundPrice(100) = 100.
constexpr float kServiceFee = 0.05f;

TDebugger& Info(int line) { return InfoLog->Begin("Src\\Auction\\auction", line); }

void OnBack(TButton*) { Auction->Leave(); }
void OnBid(TButton*) { Auction->bidPanel.PlayerBid(); }
void OnNextCar(TButton*) {
  // Only in buying mode; NextCar itself further requires the bidding state.
  if (!Auction->selling) Auction->NextCar();
}

void LoadButton(TImageButton& button, const TRect& area) {
  button.LoadCropped(area, "AuctionUP.tga", "AuctionDN.tga", "Auction.tga");
}

// Null without a mechanic, so comparisons with carOnSale then treat every car as unowned.
TAuto* CurrentCar() { return CurrentMechanic ? CurrentMechanic->currentCar : nullptr; }

// A model the mechanic's skill allows, a developer taking the first draw;
// after kModelDraws draws the last one. Null when no model can be used.
const TAutoData* DrawModel() {
  const bool developer = CurrentMechanic && CurrentMechanic->id >= FirstDeveloperMechanicId;
  const int skill = CurrentMechanic && CurrentMechanic->skillLevel ? CurrentMechanic->skillLevel->index : 0;
  const TAutoData* model = nullptr;
  for (int draw = 0; draw < kModelDraws; ++draw) {
    model = FindAutoData(GetRandomModelNumber(), false);
    // A failed lookup ends the search at once instead of drawing again.
    if (!model) return nullptr;
    // Developers skip the skill check, so their first draw is kept.
    if (developer || skill >= model->minSkill) break;
  }
  return model;
}

void ShowMessage(const char* title, const TString& text) {
  if (CurrentMechanic) CurrentMechanic->ShowMessage(title, text);
}

}  // namespace

TAuction::TAuction() : backButton(OnBack), bidButton(OnBid), nextCarButton(OnNextCar) {
  rect = TRect(0, 0, 640, 480);
  for (TUIElement* child :
       std::initializer_list<TUIElement*>{&backButton, &bidPane, &bidButton, &nextCarButton})
    children.Add(child);
}

TAuction::~TAuction() {
  // Runs while bidPane still exists, so the car's model leaves the stage before the scene goes.
  DisposeCar();
  Resourcer.Unref(background);
  Resourcer.Unref(crowdSound);
}

void TAuction::Load() {
  background = Resourcer.LoadBitmap("Auction.tga", true);
  LoadButton(backButton, TRect(332, 48, 499, 81));
  LoadButton(bidButton, TRect(516, 330, 633, 382));
  LoadButton(nextCarButton, TRect(516, 403, 633, 434));
  bidPane.LoadScene();
  bidPanel.Load();
  crowdSound = Resourcer.LoadSound("misc\\chatter.wav", true, true);
  if (crowdSound) crowdSound->SetLooping(true);
}

void TAuction::SetActive() {
  Info(__LINE__).Append("Setting Auction Active..").End();
  if (CurrentMechanic) CurrentMechanic->AutoSave();
  if (crowdSound) crowdSound->Play();
  ShowScreen(this, background, true);

  // Selling needs both the flag and a current car; otherwise selling is reset to 0 so that
  // UpdateBidding takes the buying outcomes.
  if (selling == 1 && CurrentCar()) {
    carOnSale = CurrentCar();
    // Back and next-car stay disabled for the whole sale; UpdateBidding keeps them disabled.
    backButton.state = kButtonDisabled;
    nextCarButton.state = kButtonDisabled;
  } else {
    selling = 0;
    carOnSale = NewRandomCar();
    backButton.state = kButtonUp;
    nextCarButton.state = kButtonUp;
  }
  // Every lot starts by driving in; UpdateDriving switches to bidding once the car stops.
  state = kAuctionMoving;
  newCar = false;
  bidPane.ShowCar(carOnSale);
  // In selling mode this is the only StartLot call for the lot; buying lots are started again on
  // arrival.
  if (carOnSale) bidPanel.StartLot(*carOnSale);

  SendRefresh(this);
  bidPane.Draw();
  Info(__LINE__).Append("..Auction Set Active.").End();
  // Runs after the empty stage is drawn, so the message and the return to the workshop come last.
  if (!carOnSale) LeaveWithoutCars();
}

void TAuction::OnRefresh() {
  if (state == kAuctionBidding)
    UpdateBidding();
  else
    UpdateDriving();
  // An outcome leaves for the workshop, which draws its own frames.
  if (EventDispatcher.defaultTarget != this) return;
  if (bidPane.IsDirty()) {
    bidPane.SetDirty(false);
    bidPane.Draw();
  }
}

void TAuction::UpdateDriving() {
  bidPane.DriveIn();
  if (bidPane.moving) return;
  // NextCar set newCar and the old car has driven off, so it is replaced here and the new one
  // drives in on later frames, still in the moving state.
  if (newCar) {
    DisposeCar();
    carOnSale = NewRandomCar();
    if (!carOnSale) {
      LeaveWithoutCars();
      return;
    }
    bidPane.ShowCar(carOnSale);
    newCar = false;
    return;
  }
  // Restarts a bought lot's valuation and timer when the car stops, so its 20 seconds count from
  // arrival.
  if (!selling && carOnSale) bidPanel.StartLot(*carOnSale);
  state = kAuctionBidding;
}

void TAuction::UpdateBidding() {
  bidPanel.Update();
  if (bidPanel.timeUp) {
    const bool playerLeads = bidPanel.PlayerLeads();
    // A leading player is selling to themselves or winning; a leading computer is buying the
    // player's car or letting the current lot go.
    if (selling)
      playerLeads ? CancelSale() : SellCar();
    else
      playerLeads ? WinCar() : NextCar();
    return;
  }
  // Leaving or skipping is blocked while the player holds the top bid, and for any sale.
  if (bidPanel.PlayerLeads() || selling) {
    backButton.SetState(kButtonDisabled);
    nextCarButton.SetState(kButtonDisabled);
    return;
  }
  // Only disabled buttons are set back up.
  for (TImageButton* button : {&backButton, &nextCarButton})
    if (button->state == kButtonDisabled) button->SetState(kButtonUp);
}

void TAuction::NextCar() {
  // Ignored while a car is driving, so a click during the drive cannot queue a second replacement.
  if (state != kAuctionBidding) return;
  state = kAuctionMoving;
  newCar = true;
}

void TAuction::CancelSale() {
  // Only for the mechanic's own car; otherwise the screen stays as it is.
  if (!carOnSale || carOnSale != CurrentCar()) return;
  const int fee = TBidPanel::RoundPrice(float(bidPanel.currentBid) * kServiceFee);
  CurrentMechanic->cash -= float(fee);
  TString text;
  text.Format("You've overridden the auction. You were charged a service fee of $%i.", fee);
  ShowMessage("Sale Cancelled", text);
  Leave();
}

void TAuction::SellCar() {
  TAuto* car = carOnSale;
  if (!car || car != CurrentCar()) return;
  TString text;
  text.Format("Congratulations. Somebody just shelled out $%i for your car.", bidPanel.currentBid);
  // Profit subtracts both what the car cost and what was spent on it: a 3000 bid on a car bought
  // for 1500 with 400 of repairs gives 1100, which earns " Wow!".
  const float profit = float(bidPanel.currentBid) - car->repairCost - car->purchaseCost;
  TString amount;
  if (profit >= 0.0f) {
    amount.Format(" You made a profit of $%4.2f.", double(profit));
    text += amount;
    if (profit > 5000.0f)
      text += " Man alive!";
    else if (profit > 1000.0f)
      text += " Wow!";
  } else {
    amount.Format(" You lost $%4.2f.", double(-profit));
    text += amount;
    if (profit < -5000.0f)
      text += " Pick another hobby.";
    else if (profit < -1000.0f)
      text += " Ouch!";
  }
  CurrentMechanic->SellCurrentCar(TBidPanel::RoundPrice(float(bidPanel.currentBid)));
  DisposeCar();
  ShowMessage("Sold!", text);
  Leave();
}

void TAuction::WinCar() {
  if (!carOnSale || !CurrentMechanic) return;
  // Leave's DisposeCar afterwards deletes carOnSale only if it is not the mechanic's current car.
  CurrentMechanic->BuyCar(carOnSale, TBidPanel::RoundPrice(float(bidPanel.currentBid)));
  ShowMessage("Winning Bid!", "You've won the bid for this car!");
  Leave();
}

void TAuction::LeaveWithoutCars() {
  ShowMessage("No Cars", "There are no cars for sale: the game's car files could not be read.");
  Leave();
}

void TAuction::Leave() {
  DisposeCar();
  if (crowdSound) crowdSound->Stop();
  if (WorkShop) WorkShop->SetActive();
}

void TAuction::DisposeCar() {
  bidPane.RemoveCar();
  // The mechanic's current car is never deleted here, so a car shown in selling mode survives.
  if (carOnSale && carOnSale != CurrentCar()) delete carOnSale;
  carOnSale = nullptr;
}

TAuto* TAuction::NewRandomCar() {
  const TAutoData* model = DrawModel();
  // A model whose full load fails is unusable from then on, and no longer
  // drawn.
  while (model && !FindAutoData(model->modelNumber, true)) model = DrawModel();
  if (!model) return nullptr;
  auto* car = new TAuto(model->modelNumber);
  // Wear is always drawn from skill level 1, whatever the mechanic's own level.
  const TSkillLevel* level = GetSkillLevel(1);
  const float condition = level->RandomCondition();
  const float spread = level->RandomConditionSpread();
  const float fraction = level->RandomPartFraction();
  car->PopulateRandom(condition, spread, fraction);
  return car;
}
