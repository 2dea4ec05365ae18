#pragma once
// The sign-in screen's pictures: the full-screen "Data\GfxDemo\SignIn.tga"
// and, in "Data\GfxDemo\Overlays\SignIn\", the Credits, Exit, New, Delete,
// OK and Cancel buttons (up, down; New and Delete also disabled) and the
// dialog frame of its name entry and questions.
//
// The screen holds ten rows at y = 162 + 24 i: each is a paper strip in the
// sign-in font's ground colour, (130, y)-(629, y + 20), framed by two pixels
// of steel (the game paints that frame to highlight a row), with the Delete
// button's place at (11, y) and the New button's at (86, y). The Credits
// button goes at (449, 53), Exit at (468, 85). The dialog frame is placed at
// (206, 122): its paper panel holds the title and the text, the name
// dialog's field (37, 116)-(201, 134) lies on it, its buttons go at
// (10, 145) and (139, 145), a message's one button at (75, 145).

#include <string>

#include "tools/sampledata/canvas.h"
#include "tools/sampledata/typeface.h"

namespace sampledata {

inline constexpr int kSignInRowTop = 162;
inline constexpr int kSignInRowSpacing = 24;
inline constexpr int kSignInRowHeight = 20;
inline constexpr int kSignInFrameWidth = 240;
inline constexpr int kSignInFrameHeight = 180;

// A plate button in the look of the dialogs: amber face, the label in dark
// ink; pressed it is darker and the label moves by a pixel; disabled it is
// flat steel with a dim label.
Canvas PlateButton(int width, int height, const Typeface& face, const char* label, int state);

bool MakeSignInArt(const std::string& dataFolder, const std::string& fontFolder);

}  // namespace sampledata
