#pragma once
// The junkyard's pictures and room. In "Data\GfxDemo\": the background
// "JunkYard.tga", also the up and disabled look of its buttons (back to the
// car lot and the two walk buttons), and the full-screen "JunkYardDN.tga"
// the pressed buttons are cut from. In "Data\Scenes\": the room
// "JunkYard.3ds", a parts shed with three racks of three shelves "Shelf01" to
// "Shelf09" (the middle level across the racks from left to right, then the
// bottom, then the top), the floor "Floor",
// the walk line "play_01" to "play_02", "CamFocus" and a camera; and the
// shed's textures.

#include <string>

#include "tools/max3ds/writer3ds.h"

namespace sampledata {

inline constexpr int kYardShelves = 9;
// Height of the walk line above the floor: the junkyard's eye height.
inline constexpr float kYardEyeHeight = 150.0f;

// The room as the engine's reader will hold it: y up from the floor at 0, in
// centimetres.
max3ds::TSceneDesc JunkYardScene();

bool MakeJunkYardArt(const std::string& dataFolder, const std::string& fontFolder);

}  // namespace sampledata
