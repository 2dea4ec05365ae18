#pragma once
// The workshop's tools: the car view hands them its mouse events, and
// exactly one of them is the workshop's current tool.

#include "Src/picking.h"
#include "base/rect.h"
#include "base/tstring.h"

class TKitImage;

class TTool {
 public:
  TTool() = default;
  virtual ~TTool();
  TTool(const TTool&) = delete;
  TTool& operator=(const TTool&) = delete;

  // The pointer picture drawn in tool mode, and the car view's rectangle as
  // the picking viewport.
  void LoadPointer(const char* picturePath);
  // The workshop's current tool becomes this one, with its pointer picture.
  void MakeCurrent();

  // Positions are screen coordinates.
  virtual void OnFrame(TPoint point);
  virtual void OnLeftDown(TPoint point);
  virtual void OnLeftUp(TPoint point);
  virtual void OnLeftHeld(TPoint point);
  virtual void OnRightDown(TPoint point);

  // Shared; null until LoadPointer.
  TKitImage* pointerPicture = nullptr;
  TPoint origin;
  TString displayName;
  TViewport area;
};
