#pragma once
// The standard dialog of "Data\GfxDemo\Overlays\Dialog\": its frame and its
// OK, Cancel and Restart buttons, each up and pressed.
//
// The frame is 240 x 180. The game places its title in (20, 10)-(230, 10 + h)
// and its text in (10, 20 + h)-(230, 130), h being the dialog font's line
// height, and its buttons at (11, 132), (71, 132) and (128, 132); the frame
// gives the title a dark bar and the text a paper panel in exactly the
// dialog font's ground colour, and leaves flat steel under the buttons.

#include <string>

namespace sampledata {

inline constexpr int kFrameWidth = 240;
inline constexpr int kFrameHeight = 180;
inline constexpr int kButtonWidth = 100;
inline constexpr int kButtonHeight = 30;

bool MakeDialogArt(const std::string& dataFolder, const std::string& fontFolder);

}  // namespace sampledata
