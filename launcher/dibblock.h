#pragma once
// The image library's device-independent bitmap: one block holding the
// 40-byte header, room for a 256-entry colour table, then the bottom-up rows.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "launcher/dibsection.h"

inline constexpr std::size_t kDibHeaderBytes = 40;
inline constexpr std::size_t kDibTableBytes = 256 * 4;

// Header fields as the block holds them.
TBitmapInfoHeader DibHeader(const std::vector<std::uint8_t>& block);
void DibSetHeader(std::vector<std::uint8_t>& block, const TBitmapInfoHeader& header);

// Colour-table entries the block holds: the header's colours used (at most
// 256), 3 for BI_BITFIELDS masks, else 0.
unsigned DibColourCount(const std::vector<std::uint8_t>& block);

// Offset of the rows inside the block.
std::size_t DibBitsOffset(const std::vector<std::uint8_t>& block);

// Bytes of one row, ((bits x width + 31) / 32) x 4; 0 when the width or
// depth is out of range or the result would not fit.
std::uint32_t DibImageRowBytes(std::int64_t width, int bitsPerPixel);

// A new zeroed block for w x h pixels; colours used is 2, 16 or 256 for 1,
// 4 or 8 bits per pixel, and the table repeats the 16 VGA colours. Empty
// when the size is out of range (see kMaxDibPixels).
std::vector<std::uint8_t> DibBlockCreate(std::int32_t width, std::int32_t height, int bitsPerPixel);

// With identity, the table's first 16-bit words become 0, 1, 2 ...;
// otherwise the table gets the palette's colours (blue, green, red, 0), the
// default palette's when `palette` is null. A block without a table is left.
void DibSetColourTable(std::vector<std::uint8_t>& block, const TPalette* palette, bool identity);

// The palette the colour table holds (flags 0); empty without a table.
TPalette DibPaletteFromColourTable(const std::vector<std::uint8_t>& block);

// Reads a BMP file, or a bare DIB without its 14-byte file header, into a
// block; empty when the file cannot be read or is not a picture we hold.
std::vector<std::uint8_t> DibReadFile(const std::string& path);

// Writes the block as a BMP file; false when the file cannot be written.
bool DibWriteFile(const std::vector<std::uint8_t>& block, const std::string& path);
