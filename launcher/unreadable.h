#pragma once
// What the launcher shows where a picture cannot be read: the same words in
// the snapshot viewer and on the snapshot's thumbnail.

#include <wx/dc.h>
#include <wx/gdicmn.h>

inline constexpr char kUnreadablePicture[] = "This picture cannot be read.";

// Writes kUnreadablePicture centred in `area`, broken into lines that fit
// its width, in the desktop's text colour.
void DrawUnreadableNotice(wxDC& dc, const wxRect& area);
