/*
 * Runs the workshop's tool panel. OnRefresh rebuilds the panel's children from scratch, using the
 * current region and whether a job is running. It picks the air ratchet or keeps the spray can.
 * Between refreshes, the file's button callbacks switch tools and add or remove the decals panel
 * in that same children list. Load cuts the background that OnRefresh pastes to both screen
 * buffers, and it wires the ratchet and spray buttons into one radio group.
 */
#include "Src/WorkShop/camerapanel.h"

#include "Src/WorkShop/workshop.h"
#include "Src/mechanic.h"
#include "Src/pastefuncs.h"
#include "Src/resourcer.h"
#include "Src/screens.h"
#include "Src/sounddevice.h"

namespace {

bool HasCar() { return CurrentMechanic && CurrentMechanic->currentCar; }

// A linear scan by pointer identity; it lets OnSprayPressed add the decals panel at most once.
bool HasChild(const TContainer& container, const TUIElement* child) {
  for (const TUIElement* each : container.children)
    if (each == child) return true;
  return false;
}

// Takes the child out and closes the gap, keeping the others' order.
void RemoveChild(TContainer& container, const TUIElement* child) {
  TPtrArray<TUIElement>& list = container.children;
  // Every copy of child is dropped, not only the first: removing a from [a, b, a, c] leaves [b,
  // c], with kept ending at 2.
  unsigned int kept = 0;
  for (unsigned int i = 0; i < list.GetCount(); ++i)
    if (list[i] != child) list[kept++] = list[i];
  list.SetSize(kept);
}

void OnRatchetPressed(TButton*) {
  if (!HasCar()) return;
  WorkShop->MakeToolCurrent(kToolAirRatchet);
  // The decals panel is a child only in region 2 with no job running (see OnRefresh), so elsewhere
  // there is nothing to take out.
  if (WorkShop->currentRegion != 2) return;
  TCameraPanel& panel = WorkShop->cameraPanel;
  panel.decalsPanel.Disable();
  SendRefresh(&panel.decalsPanel);
  RemoveChild(panel, &panel.decalsPanel);
}

void OnSprayPressed(TButton*) {
  if (!HasCar()) return;
  WorkShop->MakeToolCurrent(kToolSprayCan);
  // Painting starts from a fresh grid, as OnRefresh does when the spray stays current.
  WorkShop->sprayCan.InvalidatePaintGrid();
  TCameraPanel& panel = WorkShop->cameraPanel;
  panel.decalsPanel.Enable();
  SendRefresh(&panel.decalsPanel);
  // The guard keeps a second press from listing the panel twice.
  if (!HasChild(panel, &panel.decalsPanel)) panel.children.Add(&panel.decalsPanel);
}

void OnEnginePressed(TButton*) {
  if (HasCar()) WorkShop->cameraPanel.engineRun.Start();
}

void OnEngineReleased(TButton*) {
  if (!HasCar()) return;
  // The engine run starts on every press; only at release is a missing mixer reported, and the run
  // is ended with End instead of Stop.
  if (SoundDevice.Mixer()) {
    WorkShop->cameraPanel.engineRun.Stop();
    return;
  }
  WorkShop->cameraPanel.engineRun.End();
  CurrentMechanic->ShowMessage(
      "* ERROR *",
      "Starting the engine requires working sound drivers, which have not been detected. Check your sound "
      "settings.");
}

}  // namespace

TCameraPanel::TCameraPanel() { rect = TRect(385, 81, 508, 361); }

TCameraPanel::~TCameraPanel() { delete background; }

void TCameraPanel::Load() {
  ratchetButton.LoadCropped(TRect(401, 97, 490, 161), "WorkShopUP.tga", "WorkShopDN.tga", "WorkShop.tga");
  sprayButton.LoadCropped(TRect(401, 165, 490, 229), "WorkShopUP.tga", "WorkShopDN.tga", "WorkShop.tga");
  engineButton.LoadCropped(TRect(401, 290, 490, 354), "WorkShopUP.tga", "WorkShopDN.tga", "WorkShop.tga");
  // Ratchet and spray share one press sound; the old reference is released before the slot is
  // overwritten.
  for (TImageButton* button : {&ratchetButton, &sprayButton}) {
    Resourcer.Unref(button->pressSound);
    button->pressSound = Resourcer.LoadSound("misc\\condition2.wav", true, true);
  }
  ratchetButton.SetRadioGroup(this, 1, OnRatchetPressed);
  sprayButton.SetRadioGroup(this, 1, OnSprayPressed);
  Resourcer.Unref(engineButton.pressSound);
  // The engine button plays no press sound; its press and release drive the engine run instead.
  engineButton.pressSound = nullptr;
  engineButton.pressCallback = OnEnginePressed;
  engineButton.releaseCallback = OnEngineReleased;
  TKitImage* picture = Resourcer.LoadBitmap("WorkShop.tga", true);
  // The panel's own slice of the workshop picture, deleted by the destructor; the full picture's
  // reference is dropped right after.
  background = new TKitImage(picture->Crop(rect));
  Resourcer.Unref(picture);
  engineRun.Load();
  decalsPanel.Load();
}

void TCameraPanel::OnRefresh() {
  PasteBitmapToScreen(kFrontBuffer, rect.TopLeft(), background);
  PasteBitmapToScreen(kBackBuffer, rect.TopLeft(), background);
  // Read before the children are cleared, because this refresh may make the ratchet current below.
  const bool sprayWasCurrent = WorkShop->IsToolCurrent(kToolSprayCan);
  children.Clear();
  toolChosen = false;
  // A decal the pointer no longer shows would block the spray and be
  // stamped unseen.
  WorkShop->sprayCan.DropDecal();
  if (!HasCar()) return;
  const int region = WorkShop->currentRegion;
  const bool jobRunning = CurrentMechanic->currentJob != nullptr;
  // Region 0 gives ratchet and engine. Region 3, or any region with a job running, gives the
  // ratchet alone, forced current. Only region 2 with no job reaches the spray branch.
  if (jobRunning || region != 2) {
    children.Add(&ratchetButton);
    if (region <= 1) children.Add(&engineButton);
    WorkShop->MakeToolCurrent(kToolAirRatchet);
    ratchetButton.state = kButtonDown;
    toolChosen = true;
    return;
  }
  children.Add(&sprayButton);
  children.Add(&ratchetButton);
  if (sprayWasCurrent) {
    // The car or its shown meshes may have changed since the last stroke.
    WorkShop->sprayCan.InvalidatePaintGrid();
    children.Add(&decalsPanel);
    sprayButton.state = kButtonDown;
    ratchetButton.state = kButtonUp;
    return;
  }
  // Region 2 entered with another tool current starts on the ratchet; toolChosen records that this
  // refresh picked it.
  WorkShop->MakeToolCurrent(kToolAirRatchet);
  ratchetButton.state = kButtonDown;
  toolChosen = true;
  sprayButton.state = kButtonUp;
}
