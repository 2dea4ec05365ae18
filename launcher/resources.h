#pragma once
// The launcher's pictures, glyphs and icon. They are painted by code when
// asked for, so the program needs no files beside it to look right.

#include <wx/iconbndl.h>
#include <wx/image.h>

inline constexpr char kAppTitle[] = "Quillfen";

enum : int {
  kIdAppIcon = 128,
  kIdPictureArtwork = 150,  // 240 x 285, left of the buttons
  kIdGlyphGo = 152,
  kIdGlyphInternet = 155,
  kIdGlyphHelp = 157,
  kIdGlyphQuit = 158,
  kIdPictureLogo = 159,    // 50 x 48, lower right
  kIdPictureBanner = 160,  // 133 x 48, below the buttons
  kIdGlyphDelete = 164,
  kIdGlyphPrint = 165,
  kIdGlyphNext = 166,
  kIdGlyphSend = 167,
  kIdGlyphSnapshots = 168,
  kIdGlyphDownload = 169,
};

// The bitmap of that id in 24-bit colour; an invalid image for an unknown id.
wxImage LoadBitmapResource(int id);

// The application icon at 16, 32 and 48 pixels.
wxIconBundle LoadAppIcon();
