#pragma once
// The load bar: a bar picture revealed from left to right in a fixed rect of
// the front buffer as loading steps are counted.

#include "base/rect.h"

class TKitImage;

class TLoadBar {
 public:
  explicit TLoadBar(const TRect& aRect) : rect(aRect) {}
  TLoadBar(const TLoadBar&) = delete;
  TLoadBar& operator=(const TLoadBar&) = delete;
  ~TLoadBar();

  // The bar picture is the part of the picture (shared, graphics folder) that
  // lies at the rect.
  void Init(int steps, const char* pictureName);
  // Counts a step and shows it while the count is below the last step; the
  // window is kept alive, as loading pumps no messages of its own.
  void Step();
  // Pastes the filled part of the bar into the front buffer.
  void Draw();
  // A blank bar inside a black one-pixel frame drawn along the rect.
  void InitFrame(int steps);

  TRect rect;
  int count = 0;
  int lastStep = 0;
  TKitImage* bar = nullptr;
};
