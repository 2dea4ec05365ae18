/*
 * Base of the workshop tools: it keeps one pointer picture referenced from the resourcer,
 * releasing it when replaced or destroyed, and a viewport copied from the car view's rect at load.
 * MakeCurrent hands the tool and its picture to the workshop and pointer; the default handlers do
 * nothing.
 */
#include "Src/WorkShop/tool.h"

#include "Src/WorkShop/workshop.h"
#include "Src/eventdispatcher.h"
#include "Src/resourcer.h"
#include "Src/screens.h"

TTool::~TTool() {
  if (pointerPicture) Resourcer.Unref(pointerPicture);
}

void TTool::LoadPointer(const char* picturePath) {
  if (pointerPicture) Resourcer.Unref(pointerPicture);
  pointerPicture = Resourcer.LoadBitmap(picturePath, true);
  const TRect& view = WorkShop->carView.rect;
  // A copy of the view's rect taken at load; a later move of the view is not followed.
  area = TViewport{view.left, view.top, view.Width(), view.Height()};
}

void TTool::MakeCurrent() {
  WorkShop->currentTool = this;
  EventDispatcher.pointer.tool = pointerPicture;
}

void TTool::OnFrame(TPoint) {}
void TTool::OnLeftDown(TPoint) {}
void TTool::OnLeftUp(TPoint) {}
void TTool::OnLeftHeld(TPoint) {}
void TTool::OnRightDown(TPoint) {}
