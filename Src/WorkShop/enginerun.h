#pragma once
// While the engine turns over, this panel owns the input and the frame: the
// car shakes and the workshop is still drawn through its host.

#include <cstdint>

#include "Src/container.h"

class TEngineRunPanel : public TPanel {
 public:
  TEngineRunPanel();
  // Its children: the host, the car view, the camera panel, the view
  // selector and the Condition button.
  void Load();
  void Start();
  // The button is released: a short press stops the engine at once.
  void Stop();
  void End();
  void OnRefresh() override;

  TUIElement* savedDefaultTarget = nullptr;
  std::int32_t releaseWindowMs = 500;
  std::int32_t startTime = 0;
  bool running = false;
};

// Game clock of the last engine step.
extern std::int32_t LastEngineStep;
