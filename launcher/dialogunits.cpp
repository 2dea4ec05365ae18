/*
 * Converts sizes given in half dialog units to pixels.
 */
#include "launcher/dialogunits.h"

wxSize HalfDialogUnitsToPixels(const wxSize& mapped1000, int w, int h) {
  // For example, at 1500 pixels per 1000 units and w = 10, the width is 7.5, truncated to 7.
  return wxSize(static_cast<int>(mapped1000.x * w * 0.0005), static_cast<int>(mapped1000.y * h * 0.0005));
}

wxSize HalfDialogUnitsToPixels(const wxWindow* dialog, int w, int h) {
  return HalfDialogUnitsToPixels(dialog->ConvertDialogToPixels(wxSize(1000, 1000)), w, h);
}
