#pragma once
// Where the paper is on a printer's device context.

#include <wx/dc.h>
#include <wx/gdicmn.h>

// The paper's top left corner in `dc`'s device units: (0, 0) but where the
// toolkit's printer context has its origin elsewhere. (wxGTK leaves it at
// a margin's distance from the corner in landscape, the margin being the
// paper's right one where it takes off its left one.)
wxPoint PaperCornerOnDC(wxDC& dc);
