#pragma once
// The view selector: one radio button per view, the whole car (0) and the
// car's three regions.

#include "Src/container.h"
#include "Src/imagebutton.h"

constexpr int WorkShopViewCount = 4;

class TViewSelectPanel : public TPanel {
 public:
  TViewSelectPanel();
  // The buttons' pictures and press sounds.
  void Load();
  // The current region's button down, the others up; during a job the
  // buttons of the regions it forbids disabled (never view 0's).
  void UpdateStates();

  TImageButton buttons[WorkShopViewCount];
};

// Chooses the workshop's region, shows it on the view buttons (with or
// without a car) and shows the car for it; false when a job refuses the
// whole-car view or there is no car to show.
bool SelectView(int view, bool fromButton);

// Whether the running job, if any, lets the player work in the region.
bool IsRegionAllowed(int region);

// The view a job starts in: 0 unless the job forbids it, else the first
// region it allows.
int FirstAllowedView();
