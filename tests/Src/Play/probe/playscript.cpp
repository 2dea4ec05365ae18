// The walk through the game a new mechanic makes: signing in, the tutorial
// job done with the air ratchet and the catalog, and leaving.

#include <string>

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

// The sample cars' part types that the jobs name.
constexpr int StarterId = 5;
constexpr int FrontBumperId = 38;
constexpr int LeftFenderId = 39;
constexpr int LeftHeadlightId = 42;
constexpr int RearLeftWheelId = 62;
constexpr int FrontLeftTyreId = 64;
constexpr int FrontRightTyreId = 65;
constexpr int RearLeftTyreId = 66;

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

// Points at the part, so that the ratchet picks it, and clicks: the bolts
// come up.
TStage StartRemoval(const std::string& name, int partId, int region) {
  return {"remove " + name,
          [partId, region] {
            TPoint at;
            return AtRegion(region) && InstalledPart(partId) && FindPart(InstalledPart(partId), at);
          },
          [partId] {
            TPoint at;
            FindPart(InstalledPart(partId), at);
            MoveTo(at.x, at.y);
            Pause(200);
            Press();
            Release();
          },
          {}};
}

// Clicks the next bolt the camera shows; with none in sight, turns the car
// a little with the right button, as a player looks around it.
void WorkBolt() {
  TPoint at;
  if (FindBolt(at)) {
    MoveTo(at.x, at.y);
    Pause(100);
    Press();
    Release();
    return;
  }
  const TPoint middle((WorkShop->carView.rect.left + WorkShop->carView.rect.right) / 2,
                      (WorkShop->carView.rect.top + WorkShop->carView.rect.bottom) / 2);
  MoveTo(middle.x, middle.y);
  PressRight();
  MoveTo(middle.x + 60, middle.y);
  ReleaseRight();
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

}  // namespace

std::vector<TStage> MakePlayScript() {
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
  // wheel; the mechanic leaves with it in the workshop.
  AcceptJob(stages, "tyres job");
  stages.push_back({"quit", [] { return true; },
                    [] {
                      KeyDown(plat::ScanAlt);
                      KeyDown(plat::ScanF4);
                    },
                    {}});
  return stages;
}
