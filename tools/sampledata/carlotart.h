#pragma once
// The car lot's pictures. In "Data\GfxDemo\": the background "CarLot.tga",
// which is also the up and disabled look of its buttons (the way back to
// the workshop, on to the junkyard, and the two walk buttons), the
// full-screen "CarLotDN.tga" the pressed buttons are cut from, and the
// arrow under the selected car "Overlays\CarArrow.tga", light on black
// because the lot adds it onto the 3D picture. In "Data\Scenes\": the
// outdoor lot's textures, which the room "CarLot.3ds" names.

#include <string>

namespace sampledata {

// The lot's 3D view, right and bottom exclusive.
inline constexpr int kLotPaneLeft = 83;
inline constexpr int kLotPaneTop = 97;
inline constexpr int kLotPaneRight = 548;
inline constexpr int kLotPaneBottom = 385;

// The lot's textures, in the order the room uses them.
inline constexpr const char* kLotAsphalt = "LotAsph.tga";
inline constexpr const char* kLotBay = "LotBay.tga";
inline constexpr const char* kLotFence = "LotFence.tga";
inline constexpr const char* kLotTrees = "LotTrees.tga";
inline constexpr const char* kLotSign = "LotSign.tga";
inline constexpr const char* kLotGrass = "LotGrass.tga";

bool MakeCarLotArt(const std::string& dataFolder, const std::string& fontFolder);

}  // namespace sampledata
