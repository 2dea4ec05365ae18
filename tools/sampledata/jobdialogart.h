#pragma once
// The job engine's pictures in "Data\GfxDemo\Overlays\Job\": the job dialog's
// frame "JobFrame.tga" and the workshop's job tab "JobTab.tga".
//
// The frame is 300 x 300. The game draws the job's phase picture at
// (14, 34), the difficulty in (14, 141)-(89, 166), the fee in
// (14, 199)-(89, 224), the story in (102, 54)-(294, 229) and the hint in
// (12, 232)-(288, 254), light text straight onto the frame, and its buttons
// at (66, 262) and (181, 262); the frame gives each text a dark recess, the
// hint's deep enough for the two lines a long hint takes.
// The tab covers the workshop's three car buttons that a job disables and
// shows the phase picture at (21, 33).

#include <string>

namespace sampledata {

inline constexpr int kJobFrameSide = 300;
inline constexpr int kJobTabWidth = 118;
inline constexpr int kJobTabHeight = 126;

bool MakeJobDialogArt(const std::string& dataFolder, const std::string& fontFolder);

}  // namespace sampledata
