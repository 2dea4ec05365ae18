#pragma once
// Truevision TGA files, written field by field, little-endian, top row first
// (descriptor bit 5), uncompressed.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/sampledata/palette.h"

namespace sampledata {

// An 8-bit colour-mapped picture of game palette indices, saved with the
// palette in reverse order: map entry j holds game colour 255 - j and every
// pixel is stored as 255 - index. The resource manager recognises this and
// turns it into display pixels by inverting each byte.
std::vector<std::uint8_t> EncodeReversedTga(int width, int height, const std::vector<std::uint8_t>& indices,
                                            const Palette& palette);
// An 8-bit grey picture (image type 3).
std::vector<std::uint8_t> EncodeGreyTga(int width, int height, const std::vector<std::uint8_t>& grey);
// A 24-bit true-colour picture from R, G, B triples.
std::vector<std::uint8_t> EncodeRgbTga(int width, int height, const std::vector<Rgb>& pixels);

// Writes a whole file, making its folders; false when it cannot.
bool WriteWholeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace sampledata
