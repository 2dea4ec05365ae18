/*
 * Holds one device-independent bitmap block in memory, with an optional palette, and reads, writes
 * and draws its pixels. Create and AdoptBlock replace the block and cache its width, height,
 * depth, row size and bits pointer from the header. Every pixel accessor then addresses rows
 * through BitsPtr and RowBytesValue, with y = 0 as the bottom line. Colours come from the palette
 * when one is set, else from the block's colour table, else from the pixel bytes in blue, green,
 * red order. StretchedImage turns a source rectangle into a wxImage by nearest pixel, and
 * StretchDraw and Draw put that image on a device context.
 */
#include "launcher/imageimpl.h"

#include <wx/bitmap.h>

#include "launcher/dibblock.h"
#include "launcher/messagebox.h"

bool CImageImpl::IsInside(int x, int y) const {
  return x >= 0 && x < WidthValue && y >= 0 && y < HeightValue;
}

// Width, height, depth and row size are left as they were, so a caller replacing the picture must
// set them again, as AdoptBlock and the failure path of Create do.
void CImageImpl::FreePicture() {
  Dib.clear();
  Dib.shrink_to_fit();
  BitsPtr = nullptr;
  Pal.reset();
  // The transparent index belongs to the picture it was read with.
  Transparent = -1;
}

// Every cached value is recomputed from the header, and BitsPtr points into this vector's own
// storage, so it is valid only while Dib is not cleared or reallocated.
void CImageImpl::AdoptBlock(std::vector<std::uint8_t> block) {
  FreePicture();
  Dib = std::move(block);
  const TBitmapInfoHeader h = DibHeader(Dib);
  WidthValue = h.Width;
  HeightValue = h.Height;
  Bpp = h.BitCount;
  RowBytesValue = static_cast<int>(DibImageRowBytes(WidthValue, Bpp));
  BitsPtr = Dib.data() + DibBitsOffset(Dib);
}

// Type is chosen before the block exists: with colourType -1, 8 bits per pixel gives grey (0) and
// 24 gives true colour (2). If no block can be made, there is no picture, the sizes are zero and 0
// is returned.
int CImageImpl::Create(int width, int height, int bitsPerPixel, int colourType) {
  WidthValue = width;
  HeightValue = height;
  Bpp = bitsPerPixel;
  Type = colourType != -1 ? colourType : (bitsPerPixel < 9 ? kColourGrey : kColourTrue);
  FreePicture();
  std::vector<std::uint8_t> block = DibBlockCreate(width, height, bitsPerPixel);
  if (block.empty()) {
    WidthValue = HeightValue = RowBytesValue = 0;
    return 0;
  }
  const int type = Type;
  AdoptBlock(std::move(block));
  Type = type;
  return RowBytesValue;
}

// The offset is x * Bpp / 8 bytes, so at 4 bits per pixel x = 3 reads byte 1 whole, both of its
// pixels together; PixelIndex picks out a single pixel.
int CImageImpl::GetIndex(int x, int y) const {
  if (!IsInside(x, y) || !BitsPtr || Bpp > 8) return -1;
  return BitsPtr[static_cast<std::size_t>(y) * RowBytesValue + static_cast<std::size_t>(x) * Bpp / 8];
}

bool CImageImpl::SetIndex(int x, int y, int index) {
  if (!IsInside(x, y) || !BitsPtr || Bpp > 8) return false;
  BitsPtr[static_cast<std::size_t>(y) * RowBytesValue + static_cast<std::size_t>(x) * Bpp / 8] =
      static_cast<std::uint8_t>(index);
  return true;
}

bool CImageImpl::GetRGB(int x, int y, std::uint8_t* r, std::uint8_t* g, std::uint8_t* b) const {
  if (!IsInside(x, y) || !BitsPtr) return false;
  // With a palette, the index comes through GetIndex; an index past the palette's end gives false
  // and leaves the outputs untouched.
  if (Pal) {
    const int index = GetIndex(x, y);
    if (index < 0 || index > 255 || static_cast<std::size_t>(index) >= Pal->Entries.size()) return false;
    const TPaletteEntry& e = Pal->Entries[static_cast<std::size_t>(index)];
    *r = e.Red, *g = e.Green, *b = e.Blue;
    return true;
  }
  // A picture of fewer bits has no three bytes per pixel to read: its
  // colour is that of its colour table.
  PixelColour(x, y, r, g, b);
  return true;
}

bool CImageImpl::SetRGB(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  if (!IsInside(x, y) || !BitsPtr) return false;
  // Bit 0 of Type marks palette pictures, so the colour is stored as the nearest palette index.
  // Direct colour needs at least 24 bits and is written blue, green, red, as in the block.
  if (Type & 1) {
    if (!Pal) return false;
    return SetIndex(x, y, PaletteIndexOfRGB(r, g, b));
  }
  if (Bpp < 24) return false;
  std::uint8_t* p =
      BitsPtr + static_cast<std::size_t>(y) * RowBytesValue + static_cast<std::size_t>(x) * (Bpp / 8);
  p[0] = b, p[1] = g, p[2] = r;
  return true;
}

bool CImageImpl::Read(const std::string&) { return false; }

bool CImageImpl::Write(const std::string&) { return false; }

bool CImageImpl::SetPalette(int n, const std::uint8_t* red, const std::uint8_t* green,
                            const std::uint8_t* blue) {
  // Only the first n entries of each array are read. Setting a palette turns on the palette bits
  // of Type, so grey (0) or true colour (2) becomes 3.
  if (n < 1 || n > 256 || !red) return false;
  if (!green) green = red;
  if (!blue) blue = green;
  auto palette = std::make_unique<TPalette>();
  for (int i = 0; i < n; ++i) palette->Entries.push_back({red[i], green[i], blue[i], 0});
  Pal = std::move(palette);
  Type |= kColourPalette;
  DibSetColourTable(Dib, nullptr, true);
  return true;
}

bool CImageImpl::SetPaletteRGB(int n, const std::uint8_t* rgb) {
  if (n < 1 || n > 256 || !rgb) return false;
  // An existing palette only raises a message box; the new one still replaces it through
  // SetPalette.
  if (Pal) LauncherMessageBox("CImageImpl::imagePalette already exists!", "Quillfen", wxOK, nullptr);
  std::vector<std::uint8_t> r(static_cast<std::size_t>(n)), g(r.size()), b(r.size());
  for (int i = 0; i < n; ++i) {
    r[static_cast<std::size_t>(i)] = rgb[3 * i];
    g[static_cast<std::size_t>(i)] = rgb[3 * i + 1];
    b[static_cast<std::size_t>(i)] = rgb[3 * i + 2];
  }
  return SetPalette(n, r.data(), g.data(), b.data());
}

bool CImageImpl::SetPaletteObject(std::unique_ptr<TPalette> palette) {
  if (!palette || palette->Entries.empty() || palette->Entries.size() > 256) return false;
  Pal = std::move(palette);
  Type |= kColourPalette;
  DibSetColourTable(Dib, nullptr, true);
  return true;
}

// The distance is the sum of squared differences in red, green and blue, and the strict less-than
// keeps the first of equal entries. For (100,100,100) against black and white the distances are
// 30000 and 72075, so index 0 wins.
int CImageImpl::PaletteIndexOfRGB(std::uint8_t r, std::uint8_t g, std::uint8_t b) const {
  if (!Pal) return 0;
  int best = 0;
  long bestDistance = -1;
  for (std::size_t i = 0; i < Pal->Entries.size(); ++i) {
    const TPaletteEntry& e = Pal->Entries[i];
    const long dr = long{e.Red} - r, dg = long{e.Green} - g, db = long{e.Blue} - b;
    const long distance = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || distance < bestDistance) {
      best = static_cast<int>(i);
      bestDistance = distance;
    }
  }
  return best;
}

int CImageImpl::PixelIndex(int x, int y) const {
  if (!IsInside(x, y) || !BitsPtr || Bpp > 8) return -1;
  const std::uint8_t* row = BitsPtr + static_cast<std::size_t>(y) * RowBytesValue;
  const std::size_t bit = static_cast<std::size_t>(x) * Bpp;
  // Pixels are packed from the most significant bit. At 4 bits, x = 3 gives bit 12: byte 1, shift
  // 8 - 4 - 4 = 0, the low nibble. At 1 bit, x = 0 gives shift 7, the top bit.
  const int shift = 8 - Bpp - static_cast<int>(bit % 8);
  return (row[bit / 8] >> shift) & ((1 << Bpp) - 1);
}

void CImageImpl::PixelColour(int x, int y, std::uint8_t* r, std::uint8_t* g, std::uint8_t* b) const {
  *r = *g = *b = 0;
  if (!IsInside(x, y) || !BitsPtr) return;
  const std::uint8_t* row = BitsPtr + static_cast<std::size_t>(y) * RowBytesValue;
  // An index past the palette or the colour table leaves the black set above. Colour-table entries
  // follow the header at four bytes each, blue first.
  if (Bpp <= 8) {
    const auto index = static_cast<unsigned>(PixelIndex(x, y));
    if (Pal) {
      if (index < Pal->Entries.size()) {
        const TPaletteEntry& e = Pal->Entries[index];
        *r = e.Red, *g = e.Green, *b = e.Blue;
      }
    } else if (index < DibColourCount(Dib)) {
      const std::uint8_t* q = Dib.data() + kDibHeaderBytes + 4 * index;
      *r = q[2], *g = q[1], *b = q[0];
    }
    return;
  }
  // Sixteen-bit pixels are read little-endian, five bits per channel with red highest, and scaled
  // from 0..31 to 0..255: 31 gives 255 and 16 gives 131.
  if (Bpp == 16) {
    const unsigned v = row[2 * x] | row[2 * x + 1] << 8;
    *r = static_cast<std::uint8_t>(((v >> 10) & 31) * 255 / 31);
    *g = static_cast<std::uint8_t>(((v >> 5) & 31) * 255 / 31);
    *b = static_cast<std::uint8_t>((v & 31) * 255 / 31);
    return;
  }
  const std::uint8_t* p = row + static_cast<std::size_t>(x) * (Bpp / 8);
  *b = p[0], *g = p[1], *r = p[2];
}

wxImage CImageImpl::StretchedImage(int w, int h, int sx, int sy, int sw, int sh) const {
  if (!BitsPtr) return wxImage();
  if (w == -1) w = WidthValue;
  if (h == -1) h = HeightValue;
  if (sw == -1) sw = WidthValue - sx;
  if (sh == -1) sh = HeightValue - sy;
  // After the -1 defaults are filled in, an empty size or a destination larger than kMaxDibPixels
  // gives an invalid image.
  if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0 || std::int64_t{w} * h > kMaxDibPixels) return wxImage();

  wxImage image(w, h, false);
  unsigned char* out = image.GetData();
  // Only pictures of up to 8 bits have palette indexes that can match the transparent one.
  const bool transparent = Transparent >= 0 && Bpp <= 8;
  bool anyHidden = false;
  // Alpha starts fully opaque and is attached only if some pixel is hidden, so otherwise the image
  // has no alpha channel.
  std::vector<unsigned char> alpha(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 255);
  // Nearest pixel in 16.16 fixed point, as StretchDIBits with COLORONCOLOR
  // picks them; the top destination line shows the top of the source.
  const std::uint64_t xStep = (std::uint64_t(sw) << 16) / static_cast<std::uint64_t>(w);
  const std::uint64_t yStep = (std::uint64_t(sh) << 16) / static_cast<std::uint64_t>(h);
  std::uint64_t fy = 0;
  for (int dy = 0; dy < h; ++dy, fy += yStep) {
    // DIB rows run from the bottom, so dy = 0 maps to source row sy + sh - 1, the top of the
    // rectangle.
    const std::int64_t y = std::int64_t{sy} + sh - 1 - static_cast<std::int64_t>(fy >> 16);
    std::uint64_t fx = 0;
    for (int dx = 0; dx < w; ++dx, fx += xStep, out += 3) {
      const std::int64_t x = std::int64_t{sx} + static_cast<std::int64_t>(fx >> 16);
      const std::size_t at =
          static_cast<std::size_t>(dy) * static_cast<std::size_t>(w) + static_cast<std::size_t>(dx);
      // Outside the picture, or the transparent index: the device keeps
      // what it had.
      if (x < 0 || y < 0 || x >= WidthValue || y >= HeightValue ||
          (transparent && PixelIndex(static_cast<int>(x), static_cast<int>(y)) == Transparent)) {
        out[0] = out[1] = out[2] = 0;
        alpha[at] = 0;
        anyHidden = true;
        continue;
      }
      PixelColour(static_cast<int>(x), static_cast<int>(y), &out[0], &out[1], &out[2]);
    }
  }
  if (anyHidden) {
    image.SetAlpha();
    std::copy(alpha.begin(), alpha.end(), image.GetAlpha());
  }
  return image;
}

bool CImageImpl::StretchDraw(wxDC* dc, int x, int y, int w, int h, int sx, int sy, int sw, int sh) const {
  if (!BitsPtr) return false;
  if (!dc) return true;
  const wxImage image = StretchedImage(w, h, sx, sy, sw, sh);
  if (!image.IsOk()) return false;
  dc->DrawBitmap(wxBitmap(image), x, y, image.HasAlpha());
  return true;
}

bool CImageImpl::Draw(wxDC* dc, int x, int y, int w, int h, int sx, int sy) const {
  if (w == -1) w = WidthValue;
  if (h == -1) h = HeightValue;
  // The source size equals the destination size, so the picture is drawn unscaled.
  return StretchDraw(dc, x, y, w, h, sx, sy, w, h);
}

const std::string& CImageFile::TakePath(const std::string& path) {
  if (!path.empty()) Path = path;
  return Path;
}
