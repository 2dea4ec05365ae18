/*
 * Builds, reads, edits and writes DIB blocks kept in byte vectors: a 40-byte little-endian header,
 * then a colour table, then bottom-up pixel rows. Header fields move in and out of the bytes
 * through ParseHeader and StoreHeader, so the block itself is the only state. DibReadFile turns
 * core headers, larger headers, top-down rows and 3-byte table entries into that one layout, and
 * DibWriteFile puts a 14-byte file header in front of it. DibColourCount decides the table length,
 * so changing ClrUsed or Compression through DibSetHeader also moves where the rows are taken to
 * start.
 */
#include "launcher/dibblock.h"

#include <algorithm>
#include <cstring>

#include "platform/files.h"

namespace {

// DibImageRowBytes and ImageBytes refuse sides above this, in addition to the kMaxDibPixels limit
// on the whole picture.
constexpr std::int64_t kMaxSide = 16384;
// With this compression DibColourCount counts three mask entries instead of ClrUsed.
// DibSetColourTable and DibPaletteFromColourTable leave such blocks unchanged.
constexpr std::uint32_t kBiBitfields = 3;
// The ends of BITMAPV4HEADER and BITMAPV5HEADER: their first 40 bytes are
// the plain header, and the rest (masks, colour space) is not needed.
constexpr std::uint32_t kLargestHeader = 124;

// The 16 VGA colours (red, green, blue) a new colour table repeats.
constexpr std::uint8_t kVga[16][3] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                      {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                                      {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                      {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};

// Blocks and BMP files store every field low byte first, whatever the host byte order.
std::uint16_t Le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

std::uint32_t Le32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void Put16(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}

void Put32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

bool HeldDepth(int bits) {
  return bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// Offsets follow the 40-byte header, for example width at 4, bit count at 14 and colours used at
// 32. Only 40 bytes are read, so a larger header version parses as its plain part.
TBitmapInfoHeader ParseHeader(const std::uint8_t* p) {
  TBitmapInfoHeader h;
  h.Size = Le32(p);
  h.Width = static_cast<std::int32_t>(Le32(p + 4));
  h.Height = static_cast<std::int32_t>(Le32(p + 8));
  h.Planes = Le16(p + 12);
  h.BitCount = Le16(p + 14);
  h.Compression = Le32(p + 16);
  h.SizeImage = Le32(p + 20);
  h.XPelsPerMeter = static_cast<std::int32_t>(Le32(p + 24));
  h.YPelsPerMeter = static_cast<std::int32_t>(Le32(p + 28));
  h.ClrUsed = Le32(p + 32);
  h.ClrImportant = Le32(p + 36);
  return h;
}

void StoreHeader(std::uint8_t* p, const TBitmapInfoHeader& h) {
  Put32(p, h.Size);
  Put32(p + 4, static_cast<std::uint32_t>(h.Width));
  Put32(p + 8, static_cast<std::uint32_t>(h.Height));
  Put16(p + 12, h.Planes);
  Put16(p + 14, h.BitCount);
  Put32(p + 16, h.Compression);
  Put32(p + 20, h.SizeImage);
  Put32(p + 24, static_cast<std::uint32_t>(h.XPelsPerMeter));
  Put32(p + 28, static_cast<std::uint32_t>(h.YPelsPerMeter));
  Put32(p + 32, h.ClrUsed);
  Put32(p + 36, h.ClrImportant);
}

// The bytes of w x h pixels, or 0 when the picture is out of range.
std::uint64_t ImageBytes(std::int64_t width, std::int64_t height, int bits) {
  // The sides are checked before the product, so width * height cannot overflow. For example,
  // 16384 x 16384 passes the side checks but has 2^28 pixels, which exceeds 2^24, so it gives 0.
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide || width * height > kMaxDibPixels)
    return 0;
  // An unheld depth makes DibImageRowBytes return 0, so the product is 0 and the picture counts as
  // out of range.
  return std::uint64_t{DibImageRowBytes(width, bits)} * static_cast<std::uint64_t>(height);
}

}  // namespace

TBitmapInfoHeader DibHeader(const std::vector<std::uint8_t>& block) {
  // A block too short for a header reads as a default header with every field 0, so callers see
  // zero width and no colours.
  if (block.size() < kDibHeaderBytes) return {};
  return ParseHeader(block.data());
}

void DibSetHeader(std::vector<std::uint8_t>& block, const TBitmapInfoHeader& header) {
  if (block.size() >= kDibHeaderBytes) StoreHeader(block.data(), header);
}

unsigned DibColourCount(const std::vector<std::uint8_t>& block) {
  const TBitmapInfoHeader h = DibHeader(block);
  if (h.Compression == kBiBitfields) return 3;
  // The table length follows ClrUsed, capped at 256. A 1-bit header that says 0 colours used gives
  // 0 here, not 2.
  return std::min<std::uint32_t>(h.ClrUsed, 256);
}

std::size_t DibBitsOffset(const std::vector<std::uint8_t>& block) {
  // Example: an 8-bit block from DibBlockCreate has ClrUsed 256, so its rows start at 40 + 4 * 256
  // = 1064.
  return kDibHeaderBytes + 4 * std::size_t{DibColourCount(block)};
}

std::uint32_t DibImageRowBytes(std::int64_t width, int bitsPerPixel) {
  if (width <= 0 || width > kMaxSide || !HeldDepth(bitsPerPixel)) return 0;
  // Rows are padded to whole 32-bit words. Example: width 10 at 4 bits gives (40 + 31) / 32 = 2
  // words, which is 8 bytes.
  return static_cast<std::uint32_t>((width * bitsPerPixel + 31) / 32 * 4);
}

std::vector<std::uint8_t> DibBlockCreate(std::int32_t width, std::int32_t height, int bitsPerPixel) {
  const std::uint64_t imageBytes = ImageBytes(width, height, bitsPerPixel);
  if (imageBytes == 0) return {};
  // The block always reserves the full 1024-byte table, whatever the depth. The pixel limit keeps
  // imageBytes well inside 32 bits for SizeImage.
  std::vector<std::uint8_t> block(kDibHeaderBytes + kDibTableBytes + imageBytes, 0);
  TBitmapInfoHeader h;
  h.Size = 40;
  h.Width = width;
  h.Height = height;
  h.Planes = 1;
  h.BitCount = static_cast<std::uint16_t>(bitsPerPixel);
  h.Compression = kBiRgb;
  h.SizeImage = static_cast<std::uint32_t>(imageBytes);
  // Depths above 8 get 0 colours used, so the loop below writes no entries for them.
  h.ClrUsed = ColourTableSize(bitsPerPixel);
  StoreHeader(block.data(), h);
  // Entries are stored blue, green, red. The fourth byte stays 0 from the zero fill. An 8-bit
  // table repeats the 16 colours sixteen times.
  for (unsigned i = 0; i < h.ClrUsed; ++i) {
    std::uint8_t* q = block.data() + kDibHeaderBytes + 4 * i;
    q[0] = kVga[i % 16][2];
    q[1] = kVga[i % 16][1];
    q[2] = kVga[i % 16][0];
  }
  return block;
}

void DibSetColourTable(std::vector<std::uint8_t>& block, const TPalette* palette, bool identity) {
  const TBitmapInfoHeader h = DibHeader(block);
  if (h.Compression == kBiBitfields) return;
  const unsigned n = DibColourCount(block);
  if (n == 0) return;
  std::uint8_t* table = block.data() + kDibHeaderBytes;
  if (identity) {
    // Identity mode writes n 16-bit words into the first 2n bytes. The other half of the 4n-byte
    // table keeps its old bytes.
    for (unsigned i = 0; i < n; ++i) Put16(table + 2 * i, i);
    return;
  }
  for (unsigned i = 0; i < n; ++i) {
    std::uint8_t* q = table + 4 * i;
    std::uint8_t rgb[3] = {0, 0, 0};
    if (palette) {
      // Entries the palette does not reach are written black rather than
      // left holding index words.
      if (i < palette->Entries.size())
        rgb[0] = palette->Entries[i].Red, rgb[1] = palette->Entries[i].Green,
        rgb[2] = palette->Entries[i].Blue;
    } else {
      std::memcpy(rgb, kVga[i % 16], 3);
    }
    // Stored blue first, then green, red and a reserved 0, the reverse of the palette's order.
    q[0] = rgb[2];
    q[1] = rgb[1];
    q[2] = rgb[0];
    q[3] = 0;
  }
}

TPalette DibPaletteFromColourTable(const std::vector<std::uint8_t>& block) {
  TPalette palette;
  const TBitmapInfoHeader h = DibHeader(block);
  if (h.Compression == kBiBitfields) return palette;
  const unsigned n = DibColourCount(block);
  for (unsigned i = 0; i < n; ++i) {
    const std::uint8_t* q = block.data() + kDibHeaderBytes + 4 * i;
    // The stored blue-green-red order is turned back into red, green, blue with flags 0.
    palette.Entries.push_back({q[2], q[1], q[0], 0});
  }
  return palette;
}

std::vector<std::uint8_t> DibReadFile(const std::string& path) {
  plat::InputFile file(path);
  if (!file.IsOpen()) return {};
  // The start is kept so a bare DIB can rewind over the 14 bytes just read, and so the rows offset
  // in a file header can be measured from it.
  const std::int64_t start = file.Tell();

  std::uint8_t fileHeader[14];
  if (file.Read(fileHeader, sizeof fileHeader) != sizeof fileHeader) return {};
  // 0x4D42 is the "BM" signature that DibWriteFile writes as 'B', 'M'.
  const bool hasFileHeader = Le16(fileHeader) == 0x4D42;
  const std::uint32_t bitsOffset = hasFileHeader ? Le32(fileHeader + 10) : 0;
  // Without the signature, those 14 bytes belong to the info header, so the file goes back to the
  // start.
  if (!hasFileHeader && !file.Seek(start, plat::SeekFrom::Start)) return {};
  const std::int64_t headerAt = file.Tell();

  // Zero-filled so that reading a 12-byte core header leaves the unused bytes at 0.
  std::uint8_t raw[40] = {};
  const std::size_t got = file.Read(raw, sizeof raw);
  if (got < 4) return {};
  TBitmapInfoHeader h;
  const std::uint32_t headerSize = Le32(raw);
  bool core = false;
  // A core header has 16-bit width and height and no compression field. Compression therefore
  // stays kBiRgb and ClrUsed stays 0. Size becomes 40 because the block always holds a 40-byte
  // header.
  if (headerSize == 12) {
    core = true;
    h.Size = 40;
    h.Width = Le16(raw + 4);
    h.Height = Le16(raw + 6);
    h.Planes = 1;
    h.BitCount = Le16(raw + 10);
  } else if (got == sizeof raw && headerSize >= 40 && headerSize <= kLargestHeader) {
    h = ParseHeader(raw);
    h.Size = 40;
  } else {
    return {};
  }
  // Skips the rest of any larger header, so the colour table is read from straight after it.
  if (!file.Seek(headerAt + headerSize, plat::SeekFrom::Start)) return {};

  // Only plain rows can be drawn; compressed ones are refused rather than
  // shown as noise.
  if (h.Compression != kBiRgb || !HeldDepth(h.BitCount)) return {};
  const bool topDown = h.Height < 0;
  // Example: a height of -20 means 20 top-down rows. They are flipped to bottom-up below.
  const std::int64_t height = topDown ? -std::int64_t{h.Height} : h.Height;
  const std::uint64_t imageBytes = ImageBytes(h.Width, height, h.BitCount);
  if (imageBytes == 0) return {};

  // A table of more than 256 entries is not a picture we can show; a table
  // before true-colour rows only suggests colours, and is skipped.
  std::uint64_t n = h.ClrUsed;
  // An indexed picture that names no count gets a full table. Example: 4 bits with ClrUsed 0 reads
  // 16 entries.
  if (n == 0 && h.BitCount <= 8) n = std::uint64_t{1} << h.BitCount;
  if (n > 256) return {};
  // Core table entries have 3 bytes (blue, green, red). Each is copied into a 4-byte slot whose
  // fourth byte stays 0.
  const unsigned entryBytes = core ? 3 : 4;
  std::vector<std::uint8_t> table(n * entryBytes);
  // The table is read even before true-colour rows, so a bare DIB's position moves past it; n = 0
  // then drops it.
  if (file.Read(table.data(), table.size()) != table.size()) return {};
  if (h.BitCount > 8) n = 0;

  h.ClrUsed = static_cast<std::uint32_t>(n);
  h.SizeImage = static_cast<std::uint32_t>(imageBytes);
  if (topDown) h.Height = static_cast<std::int32_t>(height);
  // Unlike DibBlockCreate, the block holds only the table actually read, so DibColourCount gives
  // the right offset for the rows.
  std::vector<std::uint8_t> block(kDibHeaderBytes + 4 * n + imageBytes, 0);
  StoreHeader(block.data(), h);
  for (std::uint64_t i = 0; i < n; ++i)
    std::memcpy(block.data() + kDibHeaderBytes + 4 * i, table.data() + entryBytes * i, entryBytes);

  // With a file header, the rows lie at its offset from the start. In a bare DIB they follow the
  // table directly.
  if (hasFileHeader && !file.Seek(start + bitsOffset, plat::SeekFrom::Start)) return {};
  // Rows the file does not reach stay black.
  std::uint8_t* bits = block.data() + kDibHeaderBytes + 4 * n;
  file.Read(bits, imageBytes);
  if (topDown) {
    const std::uint32_t rowBytes = DibImageRowBytes(h.Width, h.BitCount);
    // Swaps row y with row height - 1 - y. The middle row of an odd height stays in place.
    for (std::int64_t y = 0; y < height / 2; ++y)
      std::swap_ranges(bits + y * rowBytes, bits + (y + 1) * rowBytes, bits + (height - 1 - y) * rowBytes);
  }
  return block;
}

bool DibWriteFile(const std::vector<std::uint8_t>& block, const std::string& path) {
  if (block.size() < kDibHeaderBytes) return false;
  const TBitmapInfoHeader h = DibHeader(block);
  const std::size_t tableBytes = 4 * std::size_t{DibColourCount(block)};
  const std::size_t bitsAt = kDibHeaderBytes + tableBytes;
  // Refuses a block too short for its header, its table and SizeImage bytes of rows.
  if (block.size() < bitsAt + h.SizeImage) return false;
  plat::OutputFile file(path, plat::OutputMode::Truncate);
  if (!file.IsOpen()) return false;
  std::uint8_t fileHeader[14] = {'B', 'M'};
  // Example: an 8-bit 10 x 10 block has a 1024-byte table and 10 rows of 12 bytes, so the file
  // size is 120 + 1024 + 54 = 1198 and the rows start at 1078.
  Put32(fileHeader + 2, static_cast<std::uint32_t>(h.SizeImage + tableBytes + 40 + 14));
  Put32(fileHeader + 10, static_cast<std::uint32_t>(14 + 40 + tableBytes));
  file.Write(fileHeader, sizeof fileHeader);
  // Writes header, table and rows as held. Bytes past SizeImage are not written.
  file.Write(block.data(), bitsAt + h.SizeImage);
  return file.Close();
}
