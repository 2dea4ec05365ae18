/*
 * Holds one DIB in TDibSection: the header and colour table in BitmapInfo, the rows in Pixels, a
 * palette in Pal and the last stretched bitmap in Drawn. Pictures come in through
 * CreateFromBitmap, which turns a wxImage into bottom-up 24-bit BGR rows, or through
 * CreateFromInfo, which ReadBmpFile feeds after reading a BMP file and expanding RLE rows. Each
 * entry starts with Reset and sets HasDib only on success. Output goes through PixelAt, which
 * turns any held depth into a colour, then StretchedImage, which samples the nearest pixels into a
 * wxImage, then Draw, which keeps that result until the size changes or SetColourTable clears it.
 */
#include "launcher/dibsection.h"

#include <wx/bitmap.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "launcher/resources.h"
#include "platform/files.h"
#include "platform/kit/kitrle.h"

namespace {

// Larger pictures are refused rather than allocated: no launcher picture or
// snapshot comes near this.
constexpr std::int32_t kMaxSide = 16384;
// Caps the pixel bytes read from a file or copied from a caller at 256 MiB, before anything is
// allocated.
constexpr std::size_t kMaxBitsBytes = 256u << 20;

std::uint16_t Le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

std::uint32_t Le32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

constexpr std::uint32_t kBiRle8 = 1;
constexpr std::uint32_t kBiRle4 = 2;

// Replaces run-length coded rows by the plain rows they stand for, and says
// so in the header; false for data that does not fit the header.
bool ExpandRleRows(TBitmapInfoHeader& h, std::vector<std::uint8_t>& bits) {
  const bool four = h.Compression == kBiRle4;
  // Coded rows are always stored bottom-up.
  if (h.BitCount != (four ? 4 : 8) || h.Width <= 0 || h.Width > kMaxSide || h.Height <= 0 ||
      h.Height > kMaxSide || std::int64_t{h.Width} * h.Height > kMaxDibPixels)
    return false;
  std::vector<std::uint8_t> indexes;
  // The expansion gives one index byte per pixel, width * height in all, which is then packed into
  // padded rows.
  if (!plat::ExpandBmpRle(bits.data(), bits.size(), four, h.Width, h.Height, indexes)) return false;
  const std::size_t rowBytes = DibRowBytes(h.Width, h.BitCount);
  // Zero-filled so 4-bit nibbles can be ORed in and the row padding stays 0.
  std::vector<std::uint8_t> rows(rowBytes * static_cast<std::size_t>(h.Height), 0);
  for (std::size_t y = 0; y < static_cast<std::size_t>(h.Height); ++y)
    for (std::size_t x = 0; x < static_cast<std::size_t>(h.Width); ++x) {
      const std::uint8_t index = indexes[y * static_cast<std::size_t>(h.Width) + x];
      if (four)
        rows[y * rowBytes + x / 2] |= static_cast<std::uint8_t>(x % 2 ? index : index << 4);
      else
        rows[y * rowBytes + x] = index;
    }
  bits = std::move(rows);
  // Marking the rows as plain lets CreateFromInfo accept them.
  h.Compression = kBiRgb;
  return true;
}

// 2 bits is left out because neither ColourTableSize nor PixelAt handles it.
bool SupportedDepth(int bits) {
  return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

std::size_t NeededBytes(const TBitmapInfoHeader& h) {
  // The absolute height covers top-down pictures, whose Height is negative.
  return static_cast<std::size_t>(DibRowBytes(h.Width, h.BitCount)) *
         static_cast<std::size_t>(std::abs(h.Height));
}

}  // namespace

unsigned ColourTableSize(int bitsPerPixel) {
  switch (bitsPerPixel) {
    case 1:
      return 2;
    case 4:
      return 16;
    case 8:
      return 256;
    default:
      return 0;
  }
}

std::uint32_t DibRowBytes(std::int32_t width, int bitsPerPixel) {
  std::uint64_t bits = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(bitsPerPixel);
  // Bits are rounded up to a multiple of 32. Example: width 10 at 24 bits is 240 bits, rounded to
  // 256, which is 32 bytes.
  return static_cast<std::uint32_t>(((bits + 31) & ~std::uint64_t{31}) / 8);
}

void CreateHalftonePalette(TPalette& palette, int n) {
  // An out-of-range n gives the full 256. CreateFromBitmap passes a colour count of 0, so it gets
  // all of them.
  if (n < 1 || n > 256) n = 256;
  static const std::uint8_t kFixed[16][3] = {
      {0, 0, 0},     {255, 255, 255}, {0, 0, 255},     {0, 255, 0},    {0, 255, 255}, {255, 0, 0},
      {255, 0, 255}, {255, 255, 0},   {0, 0, 128},     {0, 128, 0},    {0, 128, 128}, {128, 0, 0},
      {128, 0, 128}, {128, 128, 0},   {128, 128, 128}, {192, 192, 192}};
  std::vector<TPaletteEntry> entries;
  entries.reserve(static_cast<size_t>(n));
  // add stops at n, so the order below decides which colours stay. Example: n = 20 keeps the 16
  // fixed colours and the first four cube colours.
  auto add = [&](int r, int g, int b) {
    if (static_cast<int>(entries.size()) < n)
      entries.push_back(
          {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b), 0});
  };
  for (const auto& c : kFixed) add(c[0], c[1], c[2]);
  // A 6 x 6 x 6 cube in steps of 51 (0, 51, ... 255), with red changing fastest.
  for (int b = 0; b < 6; ++b)
    for (int g = 0; g < 6; ++g)
      for (int r = 0; r < 6; ++r) add(r * 51, g * 51, b * 51);
  // 24 greys from 0 to 255 (0, 11, 22, ...), bringing the total to 16 + 216 + 24 = 256.
  for (int k = 0; k < 24; ++k) add(255 * k / 23, 255 * k / 23, 255 * k / 23);
  palette.Version = 0x300;
  palette.Entries = std::move(entries);
}

void TDibSection::Reset() {
  HasDib = false;
  // Clears the cached drawing together with the picture. Pal is not cleared here, so an earlier
  // palette stays until something replaces it.
  Drawn = wxBitmap();
  Pixels.clear();
  BitmapInfo = TBitmapInfo{};
  Colours = 0;
  Usage = 0;
}

bool TDibSection::LoadResource(int id) {
  wxImage bitmap = LoadBitmapResource(id);
  if (!bitmap.IsOk()) return false;
  return CreateFromBitmap(bitmap, nullptr);
}

bool TDibSection::CreateFromBitmap(const wxImage& bitmap, const TPalette* palette) {
  Reset();
  // Reset comes first, so a refused image leaves the section empty.
  if (!bitmap.IsOk() || bitmap.GetWidth() > kMaxSide || bitmap.GetHeight() > kMaxSide ||
      std::int64_t{bitmap.GetWidth()} * bitmap.GetHeight() > kMaxDibPixels)
    return false;

  // Resource pictures come as 24-bit colour, so the DIB has no colour table.
  TBitmapInfoHeader& h = BitmapInfo.Header;
  h.Size = 40;
  h.Width = bitmap.GetWidth();
  h.Height = bitmap.GetHeight();
  h.Planes = 1;
  h.BitCount = 24;
  h.Compression = kBiRgb;
  // Example: 10 x 10 gives 32-byte rows and 320 bytes of image.
  h.SizeImage = DibRowBytes(h.Width, 24) * static_cast<std::uint32_t>(h.Height);
  Colours = ColourTableSize(24);
  Usage = kDibRgbColors;

  // HasDib is still false here, so SetPaletteEntries only stores the palette in Pal and touches no
  // table. Without a palette, the colour count of 0 gives the full 256-entry halftone palette.
  if (palette)
    SetPaletteFrom(*palette);
  else
    CreateHalftonePalette(Pal, static_cast<int>(Colours));

  // Zero-filled, so the padding bytes at the end of each row stay 0.
  Pixels.assign(h.SizeImage, 0);
  const unsigned char* rgb = bitmap.GetData();
  const std::uint32_t rowBytes = DibRowBytes(h.Width, 24);
  for (int y = 0; y < h.Height; ++y) {
    // wxImage rows run top-down in RGB order. Row y = 0 goes to the last stored row, and each
    // pixel is written blue, green, red.
    std::uint8_t* row = Pixels.data() + static_cast<size_t>(h.Height - 1 - y) * rowBytes;
    for (int x = 0; x < h.Width; ++x) {
      const unsigned char* p = rgb + (static_cast<size_t>(y) * h.Width + x) * 3;
      row[x * 3 + 0] = p[2];
      row[x * 3 + 1] = p[1];
      row[x * 3 + 2] = p[0];
    }
  }
  HasDib = true;
  return true;
}

bool TDibSection::CreateFromInfo(const TBitmapInfo* info, const std::uint8_t* bits, std::size_t bitsSize) {
  Reset();
  if (!info || !bits) return false;
  const TBitmapInfoHeader& src = info->Header;
  // Only uncompressed rows can be held; a picture of another kind is refused
  // rather than shown as noise.
  if (!SupportedDepth(src.BitCount) || src.Compression != kBiRgb || src.Width <= 0 || src.Width > kMaxSide ||
      src.Height == 0 || src.Height < -kMaxSide || src.Height > kMaxSide ||
      std::int64_t{src.Width} * std::abs(std::int64_t{src.Height}) > kMaxDibPixels)
    return false;
  const std::size_t needed = NeededBytes(src);
  if (needed > kMaxBitsBytes) return false;

  // The header is kept as given, including a negative height for top-down rows, which PixelAt
  // honours.
  BitmapInfo.Header = src;
  Colours = ColourTableSize(src.BitCount);
  // Copies as many entries as the depth's table holds, whatever ClrUsed says.
  std::copy(info->Colors, info->Colors + Colours, BitmapInfo.Colors);
  Usage = kDibRgbColors;

  // Never copy more than the picture holds, whatever the header claims; rows
  // the data does not reach stay black.
  std::size_t stated = src.SizeImage ? src.SizeImage : needed;
  Pixels.assign(needed, 0);
  // Example: a header needing 1200 bytes, with SizeImage 2000 and 800 bytes supplied, copies 800
  // bytes; the rest stays black.
  std::memcpy(Pixels.data(), bits, std::min({stated, needed, bitsSize}));
  HasDib = true;
  // Replaces Pal with the new colour table, or with the halftone palette when there is none.
  BuildPalette();
  return true;
}

bool TDibSection::ReadBmpFile(const std::string& path) {
  Reset();
  // Regular files only, opened without waiting: the snapshot folders are
  // the player's, and a pipe there must not hang the launcher.
  plat::InputFile file(path);
  if (!file.IsOpen()) return false;
  // The file's real size, used to check the header's stated size before anything is allocated.
  const std::int64_t realSize = file.Size();

  std::uint8_t fileHeader[14];
  if (file.Read(fileHeader, sizeof fileHeader) != sizeof fileHeader) return false;
  // Anything without the "BM" signature is refused; this reader needs the file header.
  if (Le16(fileHeader) != 0x4D42) return false;
  const std::uint32_t fileSize = Le32(fileHeader + 2);
  const std::uint32_t bitsOffset = Le32(fileHeader + 10);

  std::uint8_t infoHeader[40];
  if (file.Read(infoHeader, sizeof infoHeader) != sizeof infoHeader) return false;
  auto info = std::make_unique<TBitmapInfo>();
  TBitmapInfoHeader& h = info->Header;
  h.Size = Le32(infoHeader);
  // Only the plain 40-byte header is accepted here.
  if (h.Size != 40) return false;
  h.Width = static_cast<std::int32_t>(Le32(infoHeader + 4));
  h.Height = static_cast<std::int32_t>(Le32(infoHeader + 8));
  h.Planes = Le16(infoHeader + 12);
  h.BitCount = Le16(infoHeader + 14);
  h.Compression = Le32(infoHeader + 16);
  h.SizeImage = Le32(infoHeader + 20);
  h.XPelsPerMeter = static_cast<std::int32_t>(Le32(infoHeader + 24));
  h.YPelsPerMeter = static_cast<std::int32_t>(Le32(infoHeader + 28));
  h.ClrUsed = Le32(infoHeader + 32);
  h.ClrImportant = Le32(infoHeader + 36);

  // The table is read straight after the header, sized by depth rather than ClrUsed. Its bytes
  // come in the same blue, green, red, reserved order as TRgbQuad.
  const unsigned tableSize = ColourTableSize(h.BitCount);
  for (unsigned i = 0; i < tableSize; ++i) {
    std::uint8_t q[4];
    if (file.Read(q, 4) != 4) return false;
    info->Colors[i] = {q[0], q[1], q[2], q[3]};
  }

  // The pixel rows run from the bits offset to the end the header states.
  // That end is checked against the file as it is before anything is
  // allocated: a header may claim any size.
  if (fileSize <= bitsOffset || fileSize > realSize) return false;
  // The check above keeps fileSize above bitsOffset, so this length cannot wrap.
  const std::size_t bitsLength = fileSize - bitsOffset;
  if (bitsLength > kMaxBitsBytes) return false;
  // The rows start at the stated offset, wherever the table read ended.
  if (!file.Seek(bitsOffset, plat::SeekFrom::Start)) return false;
  std::vector<std::uint8_t> bits(bitsLength);
  if (file.Read(bits.data(), bitsLength) != bitsLength) return false;

  // RLE rows are expanded. Any other compression goes on unchanged, and CreateFromInfo refuses it.
  if ((h.Compression == kBiRle8 || h.Compression == kBiRle4) && !ExpandRleRows(h, bits)) return false;
  // SizeImage becomes the bytes actually held, so CreateFromInfo copies what was read, cut to what
  // the header needs.
  h.SizeImage = static_cast<std::uint32_t>(bits.size());
  return CreateFromInfo(info.get(), bits.data(), bits.size());
}

bool TDibSection::BuildPalette() {
  // Cleared first, so with no picture the palette is left empty.
  Pal.Entries.clear();
  if (!HasDib) return false;
  if (Colours == 0) {
    // Pictures without a colour table get the full halftone palette.
    CreateHalftonePalette(Pal, 256);
    return true;
  }
  Pal.Version = 0x300;
  Pal.Entries.resize(Colours);
  for (unsigned i = 0; i < Colours; ++i) {
    const TRgbQuad& q = BitmapInfo.Colors[i];
    // The table's blue-green-red entries become red-green-blue palette entries with flags 0.
    Pal.Entries[i] = {q.Red, q.Green, q.Blue, 0};
  }
  return true;
}

bool TDibSection::SetPaletteFrom(const TPalette& palette) {
  // Refuses a bad palette without changing anything, whereas SetPaletteEntries rebuilds Pal from
  // the picture.
  if (palette.Entries.empty() || palette.Entries.size() > 256) return false;
  return SetPaletteEntries(palette);
}

bool TDibSection::SetPaletteEntries(const TPalette& palette) {
  const size_t n = palette.Entries.size();
  if (n < 1 || n > 256) {
    // Pal is rebuilt from the current picture, or left empty when there is none.
    BuildPalette();
    return false;
  }
  Pal = palette;
  // Pal is replaced even when there is no table to update, so a 24-bit picture keeps the caller's
  // palette.
  if (!HasDib || Colours == 0) return true;
  std::vector<TRgbQuad> table(n);
  for (size_t i = 0; i < n; ++i) {
    const TPaletteEntry& e = palette.Entries[i];
    // Palette entries are red-green-blue, while table entries are stored blue-green-red.
    table[i] = {e.Blue, e.Green, e.Red, 0};
  }
  return SetColourTable(static_cast<unsigned>(n), table.data());
}

bool TDibSection::SetColourTable(unsigned n, const TRgbQuad* entries) {
  if (!HasDib || Colours == 0 || n == 0 || n > 256 || !entries) return false;
  // Copies the smaller of the two counts. A 4-bit picture given 256 entries takes 16; a shorter
  // list leaves the later entries as they were.
  std::copy(entries, entries + std::min(n, Colours), BitmapInfo.Colors);
  // Clears the cache so the next Draw expands the picture again with the new colours.
  Drawn = wxBitmap();
  return true;
}

wxImage TDibSection::ToImage() const {
  if (!HasDib) return wxImage();
  // At its own size both steps are exactly 1 << 16, so every pixel maps one to one.
  return StretchedImage(BitmapInfo.Header.Width, std::abs(BitmapInfo.Header.Height));
}

TRgbQuad TDibSection::PixelAt(int x, int y) const {
  const TBitmapInfoHeader& h = BitmapInfo.Header;
  // A positive height means bottom-up rows, so the top row is stored last. Example: with Height
  // 20, y = 0 reads stored row 19. A top-down picture is read as stored.
  const int stored = h.Height > 0 ? std::abs(h.Height) - 1 - y : y;
  const std::uint8_t* row = Pixels.data() + static_cast<size_t>(stored) * DibRowBytes(h.Width, h.BitCount);
  unsigned index = 0;
  switch (h.BitCount) {
    case 1:
      // The most significant bit is the leftmost pixel. Example: x = 9 is bit 6 of byte 1.
      index = (row[x / 8] >> (7 - x % 8)) & 1;
      break;
    case 4:
      index = (row[x / 2] >> (x % 2 ? 0 : 4)) & 15;
      break;
    case 8:
      index = row[x];
      break;
    case 16: {
      // 5-5-5 colour with blue in the low bits, each channel scaled from 0..31 to 0..255. Example:
      // 0x7C00 is pure red at 255. The top bit is ignored.
      const unsigned v = Le16(row + x * 2);
      return {static_cast<std::uint8_t>((v & 31) * 255 / 31),
              static_cast<std::uint8_t>(((v >> 5) & 31) * 255 / 31),
              static_cast<std::uint8_t>(((v >> 10) & 31) * 255 / 31), 0};
    }
    case 24:
      return {row[x * 3], row[x * 3 + 1], row[x * 3 + 2], 0};
    default:  // 32
      // The fourth byte of each 32-bit pixel is ignored.
      return {row[x * 4], row[x * 4 + 1], row[x * 4 + 2], 0};
  }
  // An index past the table, or any index when there is no table, gives black.
  return index < Colours ? BitmapInfo.Colors[index] : TRgbQuad{};
}

wxImage TDibSection::StretchedImage(int w, int h) const {
  // The pixel limit also bounds how large a stretched image may be.
  if (!HasDib || w <= 0 || h <= 0 || std::int64_t{w} * h > kMaxDibPixels) return wxImage();
  const unsigned long width = static_cast<unsigned long>(BitmapInfo.Header.Width);
  const unsigned long height = static_cast<unsigned long>(std::abs(BitmapInfo.Header.Height));
  wxImage image(w, h, false);
  unsigned char* out = image.GetData();
  // Nearest pixel in 16.16 fixed point, as StretchDIBits with COLORONCOLOR
  // and wx's own nearest-pixel scaling pick them.
  const unsigned long xStep = (width << 16) / static_cast<unsigned long>(w);
  const unsigned long yStep = (height << 16) / static_cast<unsigned long>(h);
  // Sampling runs from the top; PixelAt handles bottom-up storage.
  unsigned long sy = 0;
  for (int y = 0; y < h; ++y, sy += yStep) {
    unsigned long sx = 0;
    for (int x = 0; x < w; ++x, sx += xStep) {
      const TRgbQuad q = PixelAt(static_cast<int>(sx >> 16), static_cast<int>(sy >> 16));
      *out++ = q.Red;
      *out++ = q.Green;
      *out++ = q.Blue;
    }
  }
  return image;
}

// The palette matters only on palette devices, and no display this runs on
// is one; so it is kept for callers but not selected into the device.
int TDibSection::Draw(wxDC& dc, int x, int y, int w, int h, bool /*forceBackground*/) const {
  if (!HasDib || w <= 0 || h <= 0) return 0;
  // The cache depends only on the size. Moving the picture reuses it, and colour changes clear it
  // through SetColourTable.
  if (!Drawn.IsOk() || Drawn.GetWidth() != w || Drawn.GetHeight() != h) {
    const wxImage image = StretchedImage(w, h);
    if (!image.IsOk()) return 0;
    Drawn = wxBitmap(image);
  }
  dc.DrawBitmap(Drawn, x, y, false);
  // Returns the source picture's row count, not h.
  return std::abs(BitmapInfo.Header.Height);
}
