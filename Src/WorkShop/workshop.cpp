/*
 * Builds the workshop screen and runs it. The constructor wires in the panels and takes the
 * dispatcher's targets, and Load fetches every picture and sound once. SetActive uploads textures,
 * moves the current car's models into the car view's scenes and picks an allowed region before the
 * first refresh. Each refresh calls TWorkShop::OnRefresh, which redraws through WorkShopHost and,
 * at most once per second of game clock, advances the job engine. RedrawWorkShop draws only when
 * the car view or the parts bin is dirty, and ends a press when the pointer leaves the car view.
 */
#include "Src/WorkShop/workshop.h"

#include "Src/Job/jobengine.h"
#include "Src/auto.h"
#include "Src/autodata.h"
#include "Src/eventdispatcher.h"
#include "Src/fixfont.h"
#include "Src/frameclock.h"
#include "Src/globauto.h"
#include "Src/jukebox.h"
#include "Src/mechanic.h"
#include "Src/pastefuncs.h"
#include "Src/resourcer.h"
#include "Src/screens.h"
#include "Src/videosys.h"
#include "base/debugger.h"
#include "engine/renderdevice.h"
#include "engine/scenenode.h"
#include "platform/keyboard.h"

TWorkShopHost WorkShopHost;

namespace {

constexpr int kScanDelete = 0x53;
constexpr int kScanPageDown = 0x51;
constexpr std::int32_t kFirstSecondStepMs = 2000;
constexpr std::int32_t kSecondStepMs = 1000;
// The activation's refresh reaches the workshop before its panels: the
// second step, which may open a job offer over the screen, waits for the
// next frame so that it finds them drawn.
bool Activating = false;

TDebugger& Info(int line) { return InfoLog->Begin("Src\\WorkShop\\workshop", line); }

// Uploads the white and black fonts' textures, skipping a font or texture list that is missing.
void UploadFontTextures(TRenderDevice* device) {
  for (TFixedFont* font : {WhiteFont, BlackFont})
    if (font && font->GetTextureList()) font->GetTextureList()->UploadAll(device);
}

// The car models lend their objects to whichever view shows them.
void DetachAllModels() {
  for (TAutoData* model : AllAutoData) {
    if (!model || !model->loaded) continue;
    if (model->mainNode) model->mainNode->Detach();
    if (model->specNode) model->specNode->Detach();
  }
}

}  // namespace

TWorkShop::TWorkShop() {
  rect = TRect(0, 0, 640, 480);
  currentRegion = 0;
  for (TUIElement* child : std::initializer_list<TUIElement*>{&repairPanel, &carView, &viewSelect,
                                                              &carActions, &leavePanel, &cameraPanel})
    children.Add(child);
  EventDispatcher.keyboardTarget = this;
  EventDispatcher.SetTarget(this);
  EventDispatcher.defaultTarget = this;
  AutoWorkshop = this;
}

TWorkShop::~TWorkShop() {
  if (AutoWorkshop == this) AutoWorkshop = nullptr;
  if (background) Resourcer.Unref(background);
}

void TWorkShop::Load() {
  background = Resourcer.LoadBitmap("WorkShop.tga", true);
  carView.Load();
  repairPanel.Load();
  viewSelect.Load();
  carActions.Load();
  leavePanel.Load();
  cameraPanel.Load();
  airRatchet.Load();
  sprayCan.Load();
}

void TWorkShop::MakeToolCurrent(int tool) {
  if (tool == kToolSprayCan) {
    sprayCan.MakeCurrent();
  } else {
    airRatchet.MakeCurrent();
  }
}

bool TWorkShop::IsToolCurrent(int tool) const {
  // Any tool number other than kToolSprayCan means the air ratchet, as in MakeToolCurrent.
  const TTool* asked = tool == kToolSprayCan ? static_cast<const TTool*>(&sprayCan) : &airRatchet;
  return currentTool == asked;
}

void TWorkShop::SetActive() {
  Info(__LINE__).Append("Setting WorkShop Active..").End();
  if (JukeBox) JukeBox->StopTrack();
  TRenderDevice* device = VideoSystem->GetDevice();
  // The device's textures are released first; then the car view's, the fonts' and the air
  // ratchet's textures are uploaded for this screen.
  if (device->textureManager) device->textureManager->ReleaseAll();
  carView.textures.UploadAll(device);
  UploadFontTextures(device);
  airRatchet.textures.UploadAll(device);

  ShowScreen(this, background, true);

  // Every model's nodes are detached so that only the current car's end up in the car view's
  // scenes; with no car, the parts bin is cleared and refilled instead.
  DetachAllModels();
  TAuto* car = CurrentMechanic ? CurrentMechanic->currentCar : nullptr;
  if (car) {
    TAutoData* model = car->model;
    if (model->mainNode) {
      model->mainNode->Attach(&carView.scene);
      model->mainNode->position.Set(0.0f, 0.0f, 0.0f);
    }
    if (model->specNode) {
      model->specNode->Attach(&carView.specScene);
      model->specNode->position.Set(0.0f, 0.0f, 0.0f);
    }
    car->ApplyPaint();
    carView.sceneChanged = true;
  } else {
    repairPanel.partsBin.Clear();
    repairPanel.partsBin.Refill();
  }
  // A running job may forbid the region of the last visit, the whole car
  // among them: the job starts in the first region it allows.
  if (!IsRegionAllowed(currentRegion)) currentRegion = FirstAllowedView();
  SelectView(currentRegion, false);
  carActions.UpdateStates();
  leavePanel.UpdateStates();

  Activating = true;
  SendRefresh(this);
  Activating = false;
  Info(__LINE__).Append("..WorkShop Set Active.").End();
}

void TWorkShop::OnKeyDown(int scanCode) {
  carView.OnArrowKey(scanCode);
  carView.SetDirty(true);
}

void TWorkShop::OnRefresh() {
  if (CurrentMechanic) CurrentMechanic->UpdateWorkTime();
  WorkShopHost.RedrawWorkShop();
  // The job step is skipped while activating, without a mechanic, or for the mechanic whose id
  // equals FirstDeveloperMechanicId.
  if (Activating || !CurrentMechanic || CurrentMechanic->id == FirstDeveloperMechanicId) return;
  // Example: with lastSecondTick at 2500, the next step waits until GameClock passes 3500; nothing
  // runs until GameClock passes 2000.
  if (GameClock <= kFirstSecondStepMs || GameClock - WorkShopHost.lastSecondTick <= kSecondStepMs) return;
  WorkShopHost.lastSecondTick = GameClock;
  // Holding both kScanDelete and kScanPageDown at a step repairs everything in the current region
  // and marks the car view for a redraw.
  if (plat::IsKeyDown(kScanDelete) && plat::IsKeyDown(kScanPageDown)) {
    CurrentMechanic->RepairAll(currentRegion);
    carView.SetDirty(true);
  }
  if (JobEngine) JobEngine->Update();
}

TWorkShopHost::TWorkShopHost() { rect = TRect(0, 0, 640, 480); }

// Each frame becomes a refresh event sent through the host itself.
void TWorkShopHost::OnFrame(TPoint) { HandleEvent(TUIEvent(kEventRefresh)); }

void TWorkShopHost::OnRefresh() {
  if (CurrentMechanic) CurrentMechanic->UpdateWorkTime();
  RedrawWorkShop();
}

void TWorkShopHost::RedrawWorkShop() {
  if (!WorkShop) return;
  TCarView& view = WorkShop->carView;
  TPartList& bin = WorkShop->repairPanel.partsBin;
  TMousePointer& pointer = EventDispatcher.pointer;
  // The bin is redrawn before the car view, and the pointer is drawn into the back buffer between
  // frames 1 and 2, with its background saved before and restored afterwards.
  if (view.IsDirty() || bin.IsDirty()) {
    TRenderDevice* device = VideoSystem->GetDevice();
    view.SetDirty(false);
    device->Frame(0);
    if (bin.IsDirty()) {
      bin.SetDirty(false);
      WorkShop->repairPanel.DrawPartsBin();
      pointer.Update(true);
    }
    view.Draw();
    pointer.Update(true);
    device->Frame(1);
    pointer.SaveBackground(kBackBuffer);
    pointer.Draw(kBackBuffer);
    device->Frame(2);
    pointer.RestoreBackground(kBackBuffer, pointer.position);
  }
  pointer.Update(true);
  // When the pointer leaves the car view, the view gets a last frame and a left-up at the
  // pointer's position so that the tool lets go; the cursor is then reset.
  if (view.pointerInside && !view.rect.Contains(pointer.position)) {
    view.SetDirty(true);
    view.OnFrame(pointer.position);
    view.OnLeftUp(pointer.position);
    view.pointerInside = false;
    pointer.ResetCursor();
    // The tool may have drawn itself out here while it let go.
    pointer.ShowPictureChange();
  }
  // Leaving the parts bin only marks it for a redraw.
  if (bin.pointerInside && !bin.rect.Contains(pointer.position)) {
    bin.pointerInside = 0;
    bin.SetDirty(true);
  }
}
