#pragma once
// The workshop's pictures in "Data\GfxDemo\": the background "WorkShop.tga",
// which is also every button's disabled look, and the full-screen
// "WorkShopUP.tga" and "WorkShopDN.tga" from which the buttons' up and down
// pictures are cut at their rectangles; and the car view's overlays in
// "Overlays\": the key help "UseKeys.tga" and the assembly badges
// "AssemR.tga", "AssemY.tga" and "AssemG.tga", drawn light on black because
// the view adds them onto the 3D picture.

#include <array>
#include <string>

namespace sampledata {

// The car view's area (right and bottom exclusive), where the 3D car shows.
inline constexpr int kCarViewLeft = 5;
inline constexpr int kCarViewTop = 85;
inline constexpr int kCarViewRight = 385;
inline constexpr int kCarViewBottom = 342;
inline constexpr int kUseKeysWidth = 132;
inline constexpr int kUseKeysHeight = 40;
inline constexpr int kAssemblySize = 56;

// The view buttons' labels, view 0 (the whole car) to 3; texts that send the
// player to a view name it by its button.
inline constexpr std::array<const char*, 4> kViewLabels = {"WHOLE CAR", "ENGINE", "BODY", "CHASSIS & INTERIOR"};

bool MakeWorkShopArt(const std::string& dataFolder, const std::string& fontFolder);

}  // namespace sampledata
