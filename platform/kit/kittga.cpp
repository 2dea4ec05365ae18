// Truevision TGA: colour-mapped (1), true-colour (2) and grey (3) pictures,
// uncompressed or run-length encoded (9, 10, 11), from any corner.

#include <cstring>
#include <vector>

#include "platform/kit/kitbytereader.h"
#include "platform/kit/kitimage.h"
#include "platform/kit/kitreaders.h"

namespace plat {
namespace {

// The fields of the fixed 18-byte header in file order; the x and y origins are read but not kept.
struct TgaHeader {
  int idLength = 0;
  int colorMapType = 0;
  int imageType = 0;
  int mapFirst = 0;
  int mapLength = 0;
  int mapEntryBits = 0;
  int width = 0;
  int height = 0;
  int depth = 0;
  int descriptor = 0;
};

// One colour-map entry of 15, 16, 24 or 32 bits as R, G, B.
void ReadMapEntry(KitByteReader& in, int bits, std::uint8_t* rgb) {
  // Packed entries put red at bit 10, green at bit 5 and blue at bit 0, and WidenKitChannel widens
  // each 5-bit value.
  if (bits == 15 || bits == 16) {
    unsigned v = in.U16LE();
    rgb[0] = WidenKitChannel(v >> 10, 5);
    rgb[1] = WidenKitChannel(v >> 5, 5);
    rgb[2] = WidenKitChannel(v, 5);
    return;
  }
  // Wider entries are stored blue first, and a 32-bit entry's fourth byte is read and thrown away.
  rgb[2] = in.U8();
  rgb[1] = in.U8();
  rgb[0] = in.U8();
  if (bits == 32) in.U8();
}

// Decodes count pixels of bpp bytes, stored as they are in the file, into
// out; packets may run across rows.
bool ReadRle(KitByteReader& in, std::uint8_t* out, std::size_t count, int bpp) {
  std::size_t done = 0;
  while (done < count) {
    std::uint8_t head = in.U8();
    // The low seven bits count pixels less one, so a packet covers 1 to 128 of them; head 0x85 is
    // a run of 6 copies.
    std::size_t n = (head & 0x7f) + 1u;
    // A packet that would write past count fails instead of running off the end of out.
    if (!in.Ok() || n > count - done) return false;
    std::uint8_t* dst = out + done * bpp;
    // Bit 7 set means one pixel repeated n times; clear means n raw pixels copied straight into
    // dst.
    if (head & 0x80) {
      std::uint8_t pixel[4];
      if (!in.Bytes(pixel, bpp)) return false;
      for (std::size_t i = 0; i < n; ++i) std::memcpy(dst + i * bpp, pixel, bpp);
    } else if (!in.Bytes(dst, n * bpp)) {
      return false;
    }
    done += n;
  }
  return true;
}

}  // namespace

// Reads the header and picks the pixel type and bytes per pixel from the image type and depth. It
// then skips the ID, reads any colour map, then the pixels, and finally turns the picture so that
// rows run top-down and left to right.
bool ReadTga(const std::uint8_t* data, std::size_t size, TKitImage& out) {
  KitByteReader in(data, size);
  TgaHeader h;
  h.idLength = in.U8();
  h.colorMapType = in.U8();
  h.imageType = in.U8();
  h.mapFirst = in.U16LE();
  h.mapLength = in.U16LE();
  h.mapEntryBits = in.U8();
  in.U16LE();  // x origin
  in.U16LE();  // y origin
  h.width = in.U16LE();
  h.height = in.U16LE();
  h.depth = in.U8();
  h.descriptor = in.U8();
  // Only colour-map types 0 and 1 pass, and a picture of zero size is refused before anything is
  // allocated.
  if (!in.Ok() || h.width == 0 || h.height == 0 || h.colorMapType > 1) return false;

  // Types 9, 10 and 11 are the run-length forms of 1, 2 and 3; 10 gives kind 2 with rle set, and
  // 12 or more ends in the default case.
  const bool rle = h.imageType >= 9;
  const int kind = rle ? h.imageType - 8 : h.imageType;
  int type = 0;
  int bpp = 0;
  switch (kind) {
    case 1:
      if (h.colorMapType != 1 || h.depth != 8) return false;
      type = kPixelPalette8;
      bpp = 1;
      break;
    case 2:
      if (h.depth == 15 || h.depth == 16) {
        // At 15 or 16 bits, an attribute count of 1 in the descriptor's low nibble selects the
        // form with one alpha bit.
        type = (h.descriptor & 0x0f) == 1 ? kPixelArgb1555 : kPixelRgb555;
        bpp = 2;
      } else if (h.depth == 24) {
        type = kPixelBgr24;
        bpp = 3;
      } else if (h.depth == 32) {
        type = kPixelBgra32;
        bpp = 4;
      } else {
        return false;
      }
      break;
    case 3:
      if (h.depth != 8) return false;
      type = kPixelGrey9;
      bpp = 1;
      break;
    default:
      return false;
  }

  in.Skip(h.idLength);
  // Room for 256 RGB entries. Map entries past index 255 are read but dropped, and entries the map
  // never sets stay zero.
  std::uint8_t palette[768] = {};
  if (h.colorMapType == 1) {
    const int entryBits = h.mapEntryBits;
    if (entryBits != 15 && entryBits != 16 && entryBits != 24 && entryBits != 32) return false;
    for (int i = 0; i < h.mapLength; ++i) {
      std::uint8_t rgb[3];
      ReadMapEntry(in, entryBits, rgb);
      // mapFirst shifts where entries land: with mapFirst 16, the first entry read goes to index
      // 16.
      const int index = h.mapFirst + i;
      if (index < 256) std::memcpy(palette + index * 3, rgb, 3);
    }
  }
  if (!in.Ok()) return false;

  const std::size_t count = std::size_t(h.width) * h.height;
  // A run packet of at least two bytes stands for at most 128 pixels.
  const std::size_t most = rle ? in.Remaining() * 64 : in.Remaining() / bpp;
  // This refuses a header that claims more pixels than the rest of the input could hold, before
  // anything is allocated. For RLE, 200 bytes left allows at most 12800 pixels.
  if (count > most) return false;
  if (!out.Create(h.width, h.height, type)) return false;

  std::uint8_t* pixels = out.Pixels();
  if (rle) {
    if (!ReadRle(in, pixels, count, bpp)) return false;
  } else {
    // The check above ensures count*bpp bytes remain, so this read needs no result check.
    in.Bytes(pixels, count * bpp);
  }
  if (type == kPixelRgb555)
    for (std::size_t i = 0; i < count; ++i) pixels[i * 2 + 1] &= 0x7f;
  if (type == kPixelPalette8) std::memcpy(out.Palette(), palette, sizeof palette);

  // Descriptor bit 5 set: the first row is the top; clear: the bottom.
  // Bit 4 set: the first pixel of a row is the right-most.
  const std::size_t rowBytes = std::size_t(h.width) * bpp;
  // Bottom-up pictures are flipped in place by swapping rows from the outside in; the middle row
  // of an odd height stays put.
  if (!(h.descriptor & 0x20)) {
    std::vector<std::uint8_t> swap(rowBytes);
    for (int top = 0, bottom = h.height - 1; top < bottom; ++top, --bottom) {
      std::memcpy(swap.data(), out.Row(top), rowBytes);
      std::memcpy(out.Row(top), out.Row(bottom), rowBytes);
      std::memcpy(out.Row(bottom), swap.data(), rowBytes);
    }
  }
  // Right-to-left rows are mirrored in place, swapping bpp bytes at a time.
  if (h.descriptor & 0x10) {
    std::uint8_t pixel[4];
    for (int y = 0; y < h.height; ++y) {
      std::uint8_t* row = out.Row(y);
      for (int left = 0, right = h.width - 1; left < right; ++left, --right) {
        std::memcpy(pixel, row + left * bpp, bpp);
        std::memcpy(row + left * bpp, row + right * bpp, bpp);
        std::memcpy(row + right * bpp, pixel, bpp);
      }
    }
  }
  return true;
}

}  // namespace plat
