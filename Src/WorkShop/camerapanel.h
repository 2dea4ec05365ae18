#pragma once
// The panel right of the car view: the tool buttons, the engine button, the
// spray can's decals panel and the engine run. Which of them show, and which tool is current, is decided
// again on every refresh by the current region.

#include "Src/WorkShop/decalspanel.h"
#include "Src/WorkShop/enginerun.h"
#include "Src/container.h"
#include "Src/imagebutton.h"
#include "platform/kit/kitimage.h"

class TCameraPanel : public TPanel {
 public:
  TCameraPanel();
  ~TCameraPanel() override;
  void Load();
  void OnRefresh() override;

  TImageButton ratchetButton;
  TImageButton sprayButton;
  TImageButton engineButton;
  // Cut from the workshop background; owned.
  TKitImage* background = nullptr;
  bool toolChosen = false;
  TEngineRunPanel engineRun;
  TDecalsPanel decalsPanel;
};
