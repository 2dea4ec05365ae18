#pragma once
// The spray can's pictures in "Data\GfxDemo\": the brush pointers
// "Pointers\Brushes\Small.tga", "Medium.tga", "Large.tga" and "Part.tga"
// (22 x 22; the spray can sprays through their dark pixels, so only the
// speckle is darker than steel), the decals panel's tray
// "Overlays\DecalsPanel.tga" and its "Overlays\DecalsUP.tga" and
// "DecalsDN.tga", and the decal picker in "Overlays\Dialog\": its frame
// "DecalPicker.tga" with the recesses of the decal grid (8, 30)-(244, 214)
// and of the preview (252, 30)-(372, 150) in the tiny font's ground, and its
// buttons (up, down and disabled): Prev, Next, Mirror, Flip, TurnLeft,
// TurnRight and Recolour.

#include <string>

namespace sampledata {

inline constexpr int kBrushSide = 22;
inline constexpr int kDecalsButtonWidth = 81;
inline constexpr int kDecalsButtonHeight = 21;
inline constexpr int kDecalsPanelWidth = 119;
inline constexpr int kDecalsPanelHeight = 135;
inline constexpr int kPickerWidth = 380;
inline constexpr int kPickerHeight = 257;

bool MakeSprayArt(const std::string& dataFolder, const std::string& fontFolder);

}  // namespace sampledata
