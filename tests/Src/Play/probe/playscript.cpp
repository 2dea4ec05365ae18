// The walk through the game a new mechanic makes: signing in, the tutorial
// job done with the air ratchet and the catalog, and leaving.

#include <string>

#include "Src/Auction/auction.h"
#include "Src/CarLot/carlot.h"
#include "Src/Catalog/catalog.h"
#include "Src/Job/jobengine.h"
#include "Src/Play/probe/player.h"
#include "Src/SignIn/signin.h"
#include "Src/WorkShop/workshop.h"
#include "Src/auto.h"
#include "Src/mechanic.h"
#include "Src/meshutil.h"
#include "Src/part.h"
#include "Src/partbutton.h"
#include "Src/partdata.h"
#include "Src/screens.h"
#include "engine/meshnode.h"
#include "platform/scancodes.h"

namespace {

// The sample cars' part types that the first two jobs name.
constexpr int StarterId = 5;
constexpr int FrontLeftTyreId = 64;
constexpr int FrontRightTyreId = 65;

// Steps of the searches over the car view, in pixels.
constexpr int PartStep = 4;
constexpr int BoltStep = 3;

bool JobDialogShown(const char* title) {
  return Showing(JobEngine) && std::string(JobEngine->title.GetText()) == title;
}

TStage JobDialog(const char* title) {
  return {title, [title] { return JobDialogShown(title); }, [] { ClickCentre(JobEngine->okButton); }, {}};
}

// The mechanic's message box shows the message of this title; its first
// button (OK) answers it.
bool MessageShown(const char* title) {
  return CurrentMechanic && Showing(&CurrentMechanic->messageBox) &&
         std::string(CurrentMechanic->messageBox.title.GetText()) == title;
}

TStage Message(const char* title) {
  return {title, [title] { return MessageShown(title); },
          [] { ClickCentre(CurrentMechanic->messageBox.firstButton); }, {}};
}

TAuto* Car() { return CurrentMechanic ? CurrentMechanic->currentCar : nullptr; }

bool JobRunning() { return Showing(WorkShop) && CurrentMechanic && CurrentMechanic->currentJob; }

TPart* InstalledPart(int id) {
  if (!Car()) return nullptr;
  for (TPart* part : Car()->parts)
    if (part && part->partData && part->partData->id == id) return part;
  return nullptr;
}

// The workshop shows the region, its camera at rest.
bool AtRegion(int region) {
  return Showing(WorkShop) && WorkShop->currentRegion == region && WorkShop->carView.CameraArrived();
}

TStage View(int region) {
  return {"view " + std::to_string(region), [] { return Showing(WorkShop); },
          [region] { ClickCentre(WorkShop->viewSelect.buttons[region]); }, {}};
}

// The middle of the points of the car view at which the part is what the
// ratchet would pick; false when it shows nowhere.
bool FindPart(TPart* part, TPoint& at) {
  TCarView& view = WorkShop->carView;
  const TViewport& area = WorkShop->airRatchet.area;
  long sumX = 0, sumY = 0, count = 0;
  for (int y = area.y + PartStep / 2; y < area.y + area.height; y += PartStep)
    for (int x = area.x + PartStep / 2; x < area.x + area.width; x += PartStep)
      if (PartUnderCursor(area, &view.scene, view.camera, TPoint(x, y), Car()->parts) == part) {
        sumX += x;
        sumY += y;
        ++count;
      }
  if (count == 0) return false;
  at = TPoint(static_cast<int>(sumX / count), static_cast<int>(sumY / count));
  // The middle of a ring-shaped part may be a hole: then the nearest point
  // found.
  if (PartUnderCursor(area, &view.scene, view.camera, at, Car()->parts) == part) return true;
  long best = -1;
  TPoint nearest = at;
  for (int y = area.y + PartStep / 2; y < area.y + area.height; y += PartStep)
    for (int x = area.x + PartStep / 2; x < area.x + area.width; x += PartStep)
      if (PartUnderCursor(area, &view.scene, view.camera, TPoint(x, y), Car()->parts) == part) {
        const long d = long(x - at.x) * (x - at.x) + long(y - at.y) * (y - at.y);
        if (best < 0 || d < best) {
          best = d;
          nearest = TPoint(x, y);
        }
      }
  at = nearest;
  return true;
}

// A point at which a click works a bolt of the ratchet's part, searched
// around where each bolt cube shows.
bool FindBolt(TPoint& at) {
  TAirRatchet& ratchet = WorkShop->airRatchet;
  TScreenProjector projector;
  projector.Setup(WorkShop->carView.camera, &ratchet.area);
  constexpr int Reach = 18;
  for (TMeshNode* cube : ratchet.boltCubes) {
    if (!cube || !cube->IsVisible()) continue;
    TVector3 shown;
    projector.Project(shown, cube->position);
    const int cx = static_cast<int>(shown.x), cy = static_cast<int>(shown.y);
    for (int y = cy - Reach; y <= cy + Reach; y += BoltStep)
      for (int x = cx - Reach; x <= cx + Reach; x += BoltStep)
        if (ratchet.ClickedBolt(TPoint(x, y)) >= 0) {
          at = TPoint(x, y);
          return true;
        }
  }
  return false;
}

bool RatchetAtWork() {
  return Showing(&WorkShop->airRatchet.dialog) && WorkShop->carView.CameraArrived();
}

// Turns the car a little with the right button, round it and now and then
// up or down, as a player looks for what the camera does not show.
void Orbit() {
  static int turns = 0;
  ++turns;
  const TPoint middle((WorkShop->carView.rect.left + WorkShop->carView.rect.right) / 2,
                      (WorkShop->carView.rect.top + WorkShop->carView.rect.bottom) / 2);
  MoveTo(middle.x, middle.y);
  PressRight();
  if (turns % 3 == 0)
    MoveTo(middle.x, middle.y + (turns % 6 == 0 ? 30 : -30));
  else
    MoveTo(middle.x + 60, middle.y);
  ReleaseRight();
}

// Points at the part, so that the ratchet picks it, and clicks: the bolts
// come up. A part the camera does not show is looked for first.
TStage StartRemoval(const std::string& name, int partId, int region) {
  return {"remove " + name,
          [partId, region] { return AtRegion(region) && InstalledPart(partId); },
          [partId] {
            TPoint at;
            if (!FindPart(InstalledPart(partId), at)) {
              Orbit();
              return;
            }
            MoveTo(at.x, at.y);
            Pause(200);
            Press();
            Release();
          },
          [partId] { return Showing(&WorkShop->airRatchet.dialog) || (Showing(WorkShop) && !InstalledPart(partId)); }};
}

// Clicks the next bolt the camera shows; with none in sight, looks around
// the car for it.
void WorkBolt() {
  TPoint at;
  if (!FindBolt(at)) {
    Orbit();
    return;
  }
  MoveTo(at.x, at.y);
  Pause(100);
  Press();
  Release();
}

// Works one bolt after the other until the part is off.
TStage UndoBolts(const std::string& name, int partId) {
  return {"unscrew " + name, RatchetAtWork, WorkBolt,
          [partId] { return Showing(WorkShop) && !InstalledPart(partId); }};
}

// The catalog page's button of the part type.
TPartButton* CatalogButton(int partId) {
  for (TPartButton* button : Catalog->partList.buttons)
    if (button->partData && button->partData->id == partId) return button;
  return nullptr;
}

TStage Buy(const std::string& name, int partId) {
  return {"buy " + name, [partId] { return Showing(Catalog) && CatalogButton(partId); },
          [partId] { ClickCentre(*CatalogButton(partId)); }, {}};
}

// The bin's best part of the type: a new one rather than the broken one it
// replaces.
TPartButton* BinButton(int partId) {
  TPartButton* best = nullptr;
  for (TPartButton* button : WorkShop->repairPanel.partsBin.buttons)
    if (button->part && button->part->partData && button->part->partData->id == partId &&
        (!best || button->part->condition > best->part->condition))
      best = button;
  return best;
}

// Drags the bin's part to the point and lets it go.
void DragFromBin(int partId, TPoint end) {
  const TRect& from = BinButton(partId)->rect;
  const TPoint start((from.left + from.right) / 2, (from.top + from.bottom) / 2);
  MoveTo(start.x, start.y);
  Press();
  constexpr int Steps = 8;
  for (int i = 1; i <= Steps; ++i)
    MoveTo(start.x + (end.x - start.x) * i / Steps, start.y + (end.y - start.y) * i / Steps);
  Release();
}

TPoint Middle(const TRect& r) { return TPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2); }

// Drags the part from the parts bin onto the car: the ratchet takes it.
TStage Fit(const std::string& name, int partId) {
  return {"fit " + name, [partId] { return Showing(WorkShop) && BinButton(partId); },
          [partId] { DragFromBin(partId, Middle(WorkShop->carView.rect)); }, {}};
}

// Works one bolt after the other until the part is on.
TStage TightenBolts(const std::string& name, int partId) {
  return {"tighten " + name, RatchetAtWork, WorkBolt,
          [partId] { return !Showing(&WorkShop->airRatchet.dialog) && InstalledPart(partId); }};
}

// The part comes off the car with the air ratchet.
void Remove(std::vector<TStage>& stages, const std::string& name, int partId, int region) {
  stages.push_back(StartRemoval(name, partId, region));
  stages.push_back(UndoBolts(name, partId));
}

// The part goes back on the car with the air ratchet.
void Refit(std::vector<TStage>& stages, const std::string& name, int partId) {
  stages.push_back(Fit(name, partId));
  stages.push_back(TightenBolts(name, partId));
}

// The bin's part onto the repair square, at the price it asks.
void Repair(std::vector<TStage>& stages, const std::string& name, int partId) {
  stages.push_back({"repair " + name, [partId] { return Showing(WorkShop) && BinButton(partId); },
                    [partId] { DragFromBin(partId, Middle(WorkShop->repairPanel.repairSquare)); }, {}});
  stages.push_back(Message("Repair Part"));
  // The repair sound plays to its end before the part is as new.
  stages.push_back({"repaired " + name,
                    [partId] {
                      return Showing(WorkShop) && BinButton(partId) &&
                             BinButton(partId)->part->condition == kConditionPerfect;
                    },
                    [] {}, {}});
}

// A new part from the catalog's page of the workshop's region.
void BuyNew(std::vector<TStage>& stages, const std::string& name, int partId) {
  stages.push_back({"catalog", [] { return Showing(WorkShop); },
                    [] { ClickCentre(WorkShop->carActions.catalogButton); }, {}});
  stages.push_back(Buy(name, partId));
  stages.push_back(Message("Buy Part"));
  stages.push_back({"back", [] { return Showing(Catalog); }, [] { ClickCentre(Catalog->backButton); }, {}});
}

// A job offered automatically and done, to its payment.
void AcceptJob(std::vector<TStage>& stages, const char* name) {
  stages.push_back(JobDialog("Job Request"));
  stages.push_back({name, JobRunning, [] {}, {}});
}

// Bids whenever another bidder leads and the mechanic can pay the asking
// price, until the lot is won.
TStage BidToWin() {
  return {"bidding",
          [] {
            const TBidPanel& panel = Auction->bidPanel;
            return Showing(Auction) && Auction->state == kAuctionBidding && !panel.PlayerLeads() &&
                   CurrentMechanic->CanAfford(panel.askingPrice);
          },
          [] { ClickCentre(Auction->bidButton); }, [] { return MessageShown("Winning Bid!"); }};
}

// A stroke of the spray can across the middle of the car view.
void Spray() {
  const TRect& view = WorkShop->carView.rect;
  const TPoint middle = Middle(view);
  MoveTo(middle.x - 80, middle.y);
  Press();
  for (int dx = -60; dx <= 80; dx += 20) MoveTo(middle.x + dx, middle.y);
  Release();
}

void Quit(std::vector<TStage>& stages) {
  stages.push_back({"quit", [] { return Showing(WorkShop); },
                    [] {
                      KeyDown(plat::ScanAlt);
                      KeyDown(plat::ScanF4);
                    },
                    {}});
}

// A new mechanic's first job, and the next one offered by itself as soon as
// the first is paid; neither can be declined.
std::vector<TStage> NewMechanicPlay() {
  std::vector<TStage> stages = {
      {"sign-in",
       [] { return Showing(SignIn) && SignIn->rows[0].newButton.state == kButtonUp; },
       [] {
         ClickCentre(SignIn->rows[0].newButton);
         Type("Kit");
         Key(plat::ScanEnter);
       },
       {}},
      {"created",
       [] { return Showing(SignIn) && SignIn->rows[0].summary; },
       [] {
         const TMechanicRow& row = SignIn->rows[0];
         Click((row.hoverRect.left + row.hoverRect.right) / 2, (row.hoverRect.top + row.hoverRect.bottom) / 2);
       },
       {}},
      {"workshop", [] { return Showing(WorkShop); }, [] {}, {}},
      // A new mechanic is offered the first job at once, and cannot decline
      // it: Mrs. Hollis's Mustang with a dead starter motor.
      JobDialog("Job Request"),
      {"tutorial job", JobRunning, [] {}, {}},
  };
  // Mrs. Hollis's Mustang clicks when she turns the key: its starter motor is
  // dead.
  stages.push_back(View(1));
  Remove(stages, "starter", StarterId, 1);
  BuyNew(stages, "starter", StarterId);
  Refit(stages, "starter", StarterId);
  // Done: the camera turns around the car, then she pays.
  stages.push_back(JobDialog("Job Complete!"));
  stages.push_back(Message("Congratulations"));
  stages.push_back(Message("The Future"));

  // The next job comes by itself: a cab's bald front tyres and a bent rear
  // wheel. The two tyres are repaired on the repair square; the mechanic
  // leaves before the wheel.
  AcceptJob(stages, "tyres job");
  stages.push_back(View(3));
  Remove(stages, "front left tyre", FrontLeftTyreId, 3);
  Repair(stages, "front left tyre", FrontLeftTyreId);
  Refit(stages, "front left tyre", FrontLeftTyreId);
  Remove(stages, "front right tyre", FrontRightTyreId, 3);
  Repair(stages, "front right tyre", FrontRightTyreId);
  Refit(stages, "front right tyre", FrontRightTyreId);
  Quit(stages);
  return stages;
}

// The developer car start: a Mustang in the workshop, $50000 and no jobs.
std::vector<TStage> TradePlay() {
  std::vector<TStage> stages = {{"workshop", [] { return Showing(WorkShop); }, [] {}, {}}};
  // A car bought at the auction comes into the workshop.
  stages.push_back({"auction", [] { return Showing(WorkShop); },
                    [] { ClickCentre(WorkShop->leavePanel.auctionButton); }, {}});
  stages.push_back(BidToWin());
  stages.push_back(Message("Winning Bid!"));
  // Its body gets a stroke of paint.
  stages.push_back(View(2));
  stages.push_back({"spray can", [] { return AtRegion(2); },
                    [] { ClickCentre(WorkShop->cameraPanel.sprayButton); }, {}});
  stages.push_back({"paint", [] { return AtRegion(2) && WorkShop->IsToolCurrent(kToolSprayCan); }, Spray, {}});
  // A look into the catalog, and back.
  stages.push_back({"catalog", [] { return Showing(WorkShop); },
                    [] { ClickCentre(WorkShop->carActions.catalogButton); }, {}});
  stages.push_back({"back", [] { return Showing(Catalog); }, [] { ClickCentre(Catalog->backButton); }, {}});
  // The car goes back to the auction, and the bidders buy it.
  stages.push_back({"sell", [] { return Showing(WorkShop); },
                    [] { ClickCentre(WorkShop->carActions.auctionButton); }, {}});
  stages.push_back(Message("Auction Car"));
  stages.push_back(Message("Sold!"));
  // A walk to the car lot, and back.
  stages.push_back({"car lot", [] { return Showing(WorkShop); },
                    [] { ClickCentre(WorkShop->leavePanel.carLotButton); }, {}});
  stages.push_back({"back", [] { return Showing(CarLot); }, [] { ClickCentre(CarLot->backButton); }, {}});
  Quit(stages);
  return stages;
}

}  // namespace

std::vector<TStage> MakePlayScript(const std::string& play) {
  return play == "trade" ? TradePlay() : NewMechanicPlay();
}
