#pragma once
// Glyphs and pictures are shown at half dialog units of their pixel size, so
// that they grow and shrink with the dialog's font.

#include <wx/gdicmn.h>
#include <wx/window.h>

// A picture of w x h pixels on a dialog whose 1000 x 1000 dialog units come
// to `mapped1000` pixels.
wxSize HalfDialogUnitsToPixels(const wxSize& mapped1000, int w, int h);

// The same on the dialog `dialog` (a window that measures dialog units by
// its font).
wxSize HalfDialogUnitsToPixels(const wxWindow* dialog, int w, int h);
