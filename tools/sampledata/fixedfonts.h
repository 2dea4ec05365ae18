#pragma once
// The fixed font pictures of "Data\GfxCmn\Fonts\": "WhiteFont.tga" gives both
// fonts their glyph shapes through its grey levels (the game reads them as
// alpha) and the white font its colour; "BlackFont.tga" is the black font's
// colour, one dark ink over the same size.

#include <string>

namespace sampledata {

inline constexpr const char* kFixedTypeface = "DejaVuSans-Bold.ttf";
inline constexpr int kFixedPixelSize = 13;
inline constexpr int kFixedHeight = 16;
// Grey of the black font's ink.
inline constexpr int kBlackFontInk = 24;

bool MakeFixedFonts(const std::string& dataFolder, const std::string& fontFolder);

}  // namespace sampledata
