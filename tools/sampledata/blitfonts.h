#pragma once
// The seven blit font pictures of "Data\GfxCmn\Fonts\".

#include <string>
#include <vector>

#include "tools/sampledata/palette.h"

namespace sampledata {

struct BlitFontSpec {
  const char* file;      // under GfxCmn/Fonts/
  const char* charset;   // the characters left to right
  const char* typeface;  // DejaVu file the glyphs are drawn from
  int pixelSize;
  bool darkInk;  // dark text on a light ground
  bool keyed;    // pasted keyed: the ground is the transparent colour
  float threshold;
  Rgb ground;  // the ground of an opaque font
  Rgb ink;
};

// The fonts in the order the game loads them.
const std::vector<BlitFontSpec>& BlitFontSpecs();

// The height of a font's picture, which is the game's line height for it;
// 0 when there is no such font or its typeface cannot be opened.
int BlitFontHeight(const std::string& file, const std::string& fontFolder);

// Writes every blit font picture below the data folder; false (with a
// message on stderr) when a typeface is missing or a picture would not slice
// into its charset.
bool MakeBlitFonts(const std::string& dataFolder, const std::string& fontFolder);

}  // namespace sampledata
