#pragma once
// The air ratchet's overlay in "Data\GfxDemo\Overlays\": "BoltArrow.tga",
// the arrow that points at each bolt still to be worked, drawn light on
// black because the car view adds it onto the 3D picture.

#include <string>

namespace sampledata {

inline constexpr int kBoltArrowSize = 32;
// The outer radius of the ring round the bolt, in the picture's pixels.
inline constexpr float kBoltRingRadius = 7.5f;

bool MakeToolArt(const std::string& dataFolder);

}  // namespace sampledata
