#pragma once
// Snapshots of the sample mechanic for the launcher's snapshot browser:
// 640 x 480 JPEG pictures of the sample cars, each with a 160 x 120 8-bit
// BMP thumbnail of the same name, in "SnapShots\Shots_<name>\".

#include <string>

namespace sampledata {

inline constexpr const char* kSnapshotMechanic = "Sam Sprocket";

bool MakeSnapshots(const std::string& dataFolder);

}  // namespace sampledata
