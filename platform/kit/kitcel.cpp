// Autodesk Animator CEL: a 32-byte header (magic 0x9119), a 256-colour
// palette of 6-bit components and the uncompressed 8-bit pixels, top row first.

#include <cstring>

#include "platform/kit/kitbytereader.h"
#include "platform/kit/kitimage.h"
#include "platform/kit/kitreaders.h"

namespace plat {

bool ReadCel(const std::uint8_t* data, std::size_t size, TKitImage& out) {
  KitByteReader in(data, size);
  const int magic = in.U16LE();
  const int width = in.U16LE();
  const int height = in.U16LE();
  in.U16LE();  // x position
  in.U16LE();  // y position
  const int depth = in.U8();
  const int compression = in.U8();
  in.U32LE();  // data size, recomputed from the picture's size
  in.Seek(32);
  if (!in.Ok() || magic != 0x9119 || depth != 8 || compression != 0 || width == 0 || height == 0)
    return false;

  std::uint8_t palette[768];
  if (!in.Bytes(palette, sizeof palette)) return false;
  for (std::uint8_t& c : palette) {
    if (c > 63) return false;
    c = WidenKitChannel(c, 6);
  }

  const std::size_t count = std::size_t(width) * height;
  if (count > in.Remaining()) return false;
  if (!out.Create(width, height, kPixelPalette8)) return false;
  in.Bytes(out.Pixels(), count);
  std::memcpy(out.Palette(), palette, sizeof palette);
  return true;
}

}  // namespace plat
