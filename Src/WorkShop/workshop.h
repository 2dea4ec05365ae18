#pragma once
// The workshop: the screen on which the mechanic's current car is taken
// apart and built up again. It composes the car view and the panels around
// it; the host draws the car view's frames and keeps the workshop drawn
// while a modal panel or dialog owns the input.

#include <cstdint>

#include "Src/WorkShop/airratchet.h"
#include "Src/WorkShop/camerapanel.h"
#include "Src/WorkShop/caractions.h"
#include "Src/WorkShop/carview.h"
#include "Src/WorkShop/leavepanel.h"
#include "Src/WorkShop/repairpanel.h"
#include "Src/WorkShop/spraycan.h"
#include "Src/WorkShop/tool.h"
#include "Src/WorkShop/viewselect.h"
#include "Src/autoworkshop.h"
#include "Src/container.h"

class TKitImage;

// The tools the camera panel chooses between.
enum : int {
  kToolAirRatchet = 0,
  kToolSprayCan = 1,
};

class TWorkShop : public TPanel, public TAutoWorkshop {
 public:
  // Makes the workshop the dispatcher's keyboard, event and default target.
  TWorkShop();
  ~TWorkShop() override;

  // One-time set-up: the background and every panel's pictures and sounds.
  void Load();
  void SetActive();
  void OnKeyDown(int scanCode) override;
  // The per-frame step.
  void OnRefresh() override;

  // TTool::MakeCurrent on the air ratchet or the spray can.
  void MakeToolCurrent(int tool);
  bool IsToolCurrent(int tool) const;

  int GetCurrentRegion() const override { return currentRegion; }
  void ForgetRatchetParts() override { airRatchet.ForgetParts(); }

  TCarView carView;
  TRepairPanel repairPanel;
  TViewSelectPanel viewSelect;
  TCarActionsPanel carActions;
  TLeavePanel leavePanel;
  TCameraPanel cameraPanel;
  int currentRegion = 0;
  // Shared "WorkShop.tga".
  TKitImage* background = nullptr;
  // Set only by TTool::MakeCurrent; always one of the two tools below.
  TTool* currentTool = nullptr;
  TSprayCan sprayCan;
  TAirRatchet airRatchet;
};

// The static panel that draws the workshop's frames, also while another
// element is the dispatcher's default target.
class TWorkShopHost : public TPanel {
 public:
  TWorkShopHost();
  void OnFrame(TPoint point) override;
  void OnRefresh() override;
  void RedrawWorkShop();

  std::int32_t lastSecondTick = 0;
};

extern TWorkShopHost WorkShopHost;
