#pragma once
// The start-up pictures of "Data\GfxDemo\Splash\": the full-screen splash
// "Loading1.tga", the load bar picture "Loading2.tga" and the logo
// "Vantrel.tga" the video system shows while it measures the screen.
//
// The load bar reveals the part of "Loading2.tga" inside its rectangle from
// left to right over the splash, so both pictures are the same garage scene
// and differ only there: an unlit gauge on the splash, the lit one on the bar.

#include <string>

namespace sampledata {

inline constexpr int kSplashWidth = 640;
inline constexpr int kSplashHeight = 480;
// The load bar's rectangle (right and bottom exclusive).
inline constexpr int kLoadBarLeft = 71;
inline constexpr int kLoadBarTop = 303;
inline constexpr int kLoadBarRight = 268;
inline constexpr int kLoadBarBottom = 425;
inline constexpr int kLogoWidth = 256;
inline constexpr int kLogoHeight = 96;

bool MakeSplashArt(const std::string& dataFolder, const std::string& fontFolder);

}  // namespace sampledata
