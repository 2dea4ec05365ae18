#pragma once
// The auction's pictures and stage: in "Data\GfxDemo\" the background
// "Auction.tga" (also every button's disabled look) with the full-screen
// "AuctionUP.tga" and "AuctionDN.tga" the buttons are cut from, and the
// timer strip "Overlays\Timer.tga" (16 frames of 23 x 23, full to run out);
// in "Data\Scenes\" the stage "Auction.3ds" (a camera, the floor "Floor"
// whose position is where cars stop, the hidden "BoundBox" that marks the
// visible stage, a lamp) and the sky "Clouds.jpg".

#include <string>

#include "tools/max3ds/writer3ds.h"

namespace sampledata {

// The 3D pane, right and bottom exclusive.
inline constexpr int kBidPaneLeft = 12;
inline constexpr int kBidPaneTop = 95;
inline constexpr int kBidPaneRight = 512;
inline constexpr int kBidPaneBottom = 285;
inline constexpr int kTimerLeft = 266;
inline constexpr int kTimerTop = 294;
inline constexpr int kTimerFrame = 23;
inline constexpr int kTimerFrames = 16;
inline constexpr int kCloudsSize = 256;

// The stage as the engine's reader will hold it, in the cars' centimetres,
// up being +y.
max3ds::TSceneDesc AuctionScene();

bool MakeAuctionArt(const std::string& dataFolder, const std::string& fontFolder);

}  // namespace sampledata
