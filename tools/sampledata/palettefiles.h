#pragma once
// "Data\Pal.bmp", the game palette as an 8-bit picture of its 256 colours in
// a 16 x 16 grid of swatches, and "Data\GfxCmn\PaintColors.tga", the paint
// colours of the cars along its first row.

#include <string>

namespace sampledata {

inline constexpr int kSwatch = 8;
inline constexpr int kPaintRows = 4;

bool MakePaletteFiles(const std::string& dataFolder);

}  // namespace sampledata
