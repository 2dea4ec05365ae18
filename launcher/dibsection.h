#pragma once
// A device-independent bitmap as Windows lays it out (header, colour table,
// bottom-up rows padded to 4 bytes) with a palette, read from the launcher's
// bitmap resources or from BMP files and stretched into any wx device
// context.

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/image.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct TRgbQuad {
  std::uint8_t Blue = 0, Green = 0, Red = 0, Reserved = 0;
};

struct TPaletteEntry {
  std::uint8_t Red = 0, Green = 0, Blue = 0, Flags = 0;
};

struct TPalette {
  std::uint16_t Version = 0x300;
  std::vector<TPaletteEntry> Entries;  // empty: no palette
};

// The 40-byte header of a BMP file and of a DIB.
struct TBitmapInfoHeader {
  std::uint32_t Size = 0;
  std::int32_t Width = 0;
  std::int32_t Height = 0;  // above 0: rows stored bottom-up
  std::uint16_t Planes = 0;
  std::uint16_t BitCount = 0;
  std::uint32_t Compression = 0;
  std::uint32_t SizeImage = 0;
  std::int32_t XPelsPerMeter = 0;
  std::int32_t YPelsPerMeter = 0;
  std::uint32_t ClrUsed = 0;
  std::uint32_t ClrImportant = 0;
};

struct TBitmapInfo {
  TBitmapInfoHeader Header;
  TRgbQuad Colors[256];
};

inline constexpr std::uint32_t kBiRgb = 0;
inline constexpr unsigned kDibRgbColors = 0;

// Colour-table entries of a DIB: 2, 16 or 256 for 1, 4 or 8 bits per pixel,
// 0 for any other depth.
unsigned ColourTableSize(int bitsPerPixel);

// Bytes of one DIB row, padded to a multiple of 4.
std::uint32_t DibRowBytes(std::int32_t width, int bitsPerPixel);

// Replaces `palette` with n entries (256 when n is outside 1..256) of the
// halftone palette: 16 fixed colours, the 6x6x6 colour cube, 24 greys.
void CreateHalftonePalette(TPalette& palette, int n);

// The most pixels a picture may have (4096 x 4096): a 24-bit expansion of
// it stays below 50 MB. Snapshots and launcher pictures are far smaller.
inline constexpr std::int64_t kMaxDibPixels = std::int64_t{1} << 24;

class TDibSection {
 public:
  void Reset();

  bool LoadResource(int id);
  // `palette` may be null, for a halftone palette of the colour count.
  bool CreateFromBitmap(const wxImage& bitmap, const TPalette* palette);
  // `bits` holds `bitsSize` bytes of pixel rows.
  bool CreateFromInfo(const TBitmapInfo* info, const std::uint8_t* bits, std::size_t bitsSize);
  bool ReadBmpFile(const std::string& path);

  bool BuildPalette();
  bool SetPaletteFrom(const TPalette& palette);
  bool SetPaletteEntries(const TPalette& palette);
  bool SetColourTable(unsigned n, const TRgbQuad* entries);

  // Stretches the whole picture into (x, y, w, h), dropping or repeating
  // pixels (no blending); returns the number of rows drawn, 0 for nothing.
  // The stretched picture is kept for the next draw of the same size, so a
  // window that repaints does not expand the picture again.
  int Draw(wxDC& dc, int x, int y, int w, int h, bool forceBackground) const;

  // The whole picture stretched to w x h in 24-bit colour, as Draw shows
  // it; invalid when empty, or when w x h is nothing or more than a picture
  // may hold. Only the pixels asked for are expanded.
  wxImage StretchedImage(int w, int h) const;

  bool IsEmpty() const { return !HasDib; }
  const TPalette& Palette() const { return Pal; }
  const TBitmapInfo& Info() const { return BitmapInfo; }
  unsigned ColourCount() const { return Colours; }
  unsigned ColourUsage() const { return Usage; }
  const std::vector<std::uint8_t>& Bits() const { return Pixels; }

  // The picture in 24-bit colour, as a screen shows it; invalid when empty.
  wxImage ToImage() const;

 private:
  // The colour of one pixel, (0, 0) at the top left.
  TRgbQuad PixelAt(int x, int y) const;

  bool HasDib = false;
  std::vector<std::uint8_t> Pixels;
  TBitmapInfo BitmapInfo;
  unsigned Usage = kDibRgbColors;
  unsigned Colours = 0;
  TPalette Pal;
  // What Draw drew last; emptied by every change of pixels or colours.
  mutable wxBitmap Drawn;
};
