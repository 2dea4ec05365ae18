#pragma once
// The implementation under TImage: a DIB block with its palette, pixel
// access, and drawing into a wx device context, optionally with one
// transparent palette index.

#include <wx/dc.h>
#include <wx/image.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "launcher/dibsection.h"

// Colour types in the PNG sense: bit 0 palette indexes, bit 1 colour.
inline constexpr int kColourGrey = 0;
inline constexpr int kColourTrue = 2;
inline constexpr int kColourPalette = 3;

class CImageImpl {
 public:
  CImageImpl() = default;
  CImageImpl(const CImageImpl&) = delete;
  CImageImpl& operator=(const CImageImpl&) = delete;
  virtual ~CImageImpl() = default;

  virtual bool IsInside(int x, int y) const;
  // Type -1: grey below 9 bits per pixel, true colour from 9 on. Returns the
  // row bytes, 0 when the picture cannot be held.
  virtual int Create(int width, int height, int bitsPerPixel, int colourType);
  // The whole byte holding pixel (x, y), y = 0 the bottom line; -1 outside
  // or above 8 bits per pixel.
  virtual int GetIndex(int x, int y) const;
  virtual bool GetRGB(int x, int y, std::uint8_t* r, std::uint8_t* g, std::uint8_t* b) const;
  virtual bool SetIndex(int x, int y, int index);
  virtual bool SetRGB(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b);
  // An empty path means the stored one. The base reads and writes nothing.
  virtual bool Read(const std::string& path);
  virtual bool Write(const std::string& path);

  // Green defaults to red and blue to green, so one array gives greys.
  bool SetPalette(int n, const std::uint8_t* red, const std::uint8_t* green, const std::uint8_t* blue);
  // `rgb` holds n red, green, blue triples.
  bool SetPaletteRGB(int n, const std::uint8_t* rgb);
  // Takes the palette as its own; a null or empty one is refused.
  bool SetPaletteObject(std::unique_ptr<TPalette> palette);

  // Source rectangles are in DIB coordinates (sy counted from the bottom
  // line); -1 for a size means the whole picture. Without a picture false;
  // without a device context true and nothing drawn.
  bool Draw(wxDC* dc, int x, int y, int w, int h, int sx, int sy) const;
  bool StretchDraw(wxDC* dc, int x, int y, int w, int h, int sx, int sy, int sw, int sh) const;
  // What StretchDraw puts on the device: the source rectangle stretched to
  // w x h by nearest pixel, in 24-bit colour, with an alpha channel (0 or
  // 255) when the picture has a transparent index. Invalid when there is
  // nothing to draw.
  wxImage StretchedImage(int w, int h, int sx, int sy, int sw, int sh) const;

  int RowBytes() const { return RowBytesValue; }
  int Width() const { return WidthValue; }
  int Height() const { return HeightValue; }
  int BitsPerPixel() const { return Bpp; }
  int ColourType() const { return Type; }
  std::uint8_t* Bits() { return BitsPtr; }
  const std::uint8_t* Bits() const { return BitsPtr; }
  bool HasDib() const { return !Dib.empty(); }
  const std::vector<std::uint8_t>& DibBlock() const { return Dib; }
  const TPalette* Palette() const { return Pal.get(); }
  int TransparentIndex() const { return Transparent; }
  void SetTransparentIndex(int index) { Transparent = index; }

  // The palette index nearest to a colour (first of equals); 0 without a
  // palette.
  int PaletteIndexOfRGB(std::uint8_t r, std::uint8_t g, std::uint8_t b) const;
  // The colour of the pixel the picture shows at (x, y): its palette entry,
  // else its colour-table entry, else its own colour.
  void PixelColour(int x, int y, std::uint8_t* r, std::uint8_t* g, std::uint8_t* b) const;
  // The palette index (or colour-table index) of pixel (x, y) for pictures
  // of at most 8 bits per pixel, one pixel however many share a byte.
  int PixelIndex(int x, int y) const;

 protected:
  // Replaces the picture with a block read or made elsewhere; takes its
  // size and depth from the header.
  void AdoptBlock(std::vector<std::uint8_t> block);
  void FreePicture();

  std::uint8_t* BitsPtr = nullptr;
  int WidthValue = 0;
  int HeightValue = 0;
  int Bpp = 0;
  int Type = 0;
  int RowBytesValue = 0;
  std::vector<std::uint8_t> Dib;
  int Transparent = -1;
  std::unique_ptr<TPalette> Pal;
};

class CImageFile : public CImageImpl {
 public:
  explicit CImageFile(std::string path) : Path(std::move(path)) {}
  const std::string& FilePath() const { return Path; }

 protected:
  // The path to use: the stored one for an empty path, else `path`, stored.
  const std::string& TakePath(const std::string& path);

  std::string Path;
};
