// Sun raster: 1-bit and 8-bit pictures (with or without a colour map) and
// 24-bit or 32-bit true colour, raw or byte-encoded (type 2 run-length).

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/kit/kitbytereader.h"
#include "platform/kit/kitimage.h"
#include "platform/kit/kitreaders.h"

namespace plat {
namespace {

constexpr std::uint32_t kMagic = 0x59a66a95;
constexpr std::uint32_t kTypeEncoded = 2;
constexpr std::uint32_t kTypeRgb = 3;  // true colour in R, G, B order
constexpr std::uint32_t kMapNone = 0;
constexpr std::uint32_t kMapRgb = 1;

// Byte encoding: 0x80 0 is one 0x80; 0x80 n v is n + 1 bytes of v; any
// other byte stands for itself.
bool DecodeRuns(KitByteReader& in, std::uint8_t* out, std::size_t count) {
  std::size_t done = 0;
  while (done < count) {
    const std::uint8_t b = in.U8();
    std::size_t n = 1;
    std::uint8_t value = b;
    if (b == 0x80) {
      const std::uint8_t repeat = in.U8();
      if (repeat != 0) {
        n = std::size_t(repeat) + 1;
        value = in.U8();
      }
    }
    if (!in.Ok()) return false;
    n = std::min(n, count - done);
    std::memset(out + done, value, n);
    done += n;
  }
  return true;
}

}  // namespace

bool ReadRas(const std::uint8_t* data, std::size_t size, TKitImage& out) {
  KitByteReader in(data, size);
  const std::uint32_t magic = in.U32BE();
  const std::uint32_t width = in.U32BE();
  const std::uint32_t height = in.U32BE();
  const std::uint32_t depth = in.U32BE();
  in.U32BE();  // length of the pixel data, not reliable in older files
  const std::uint32_t type = in.U32BE();
  const std::uint32_t mapType = in.U32BE();
  const std::uint32_t mapLength = in.U32BE();
  if (!in.Ok() || magic != kMagic || type > kTypeRgb) return false;
  if (width == 0 || height == 0 || width > std::uint32_t(kKitMaxSide) || height > std::uint32_t(kKitMaxSide))
    return false;
  if (depth != 1 && depth != 8 && depth != 24 && depth != 32) return false;
  if (mapType != kMapNone && mapType != kMapRgb) return false;
  if (mapLength > in.Remaining()) return false;

  // The colour map holds all reds, then all greens, then all blues.
  std::uint8_t palette[768] = {};
  const std::uint32_t mapEntries = mapType == kMapRgb ? mapLength / 3 : 0;
  for (std::uint32_t c = 0; c < 3; ++c)
    for (std::uint32_t i = 0; i < mapEntries; ++i) {
      const std::uint8_t v = in.Here()[c * mapEntries + i];
      if (i < 256) palette[i * 3 + c] = v;
    }
  in.Skip(mapLength);

  int outType = kPixelPalette8;
  if (depth == 1) {
    if (mapEntries == 0) {
      // Without a map, 0 is white and 1 is black.
      std::memset(palette, 255, 3);
    }
  } else if (depth == 8) {
    if (mapEntries == 0) outType = kPixelGrey9;
  } else {
    outType = kPixelBgr24;
  }

  // Rows are padded to a multiple of 16 bits.
  const std::size_t rowBytes = ((std::size_t(width) * depth + 15) / 16) * 2;
  const std::size_t total = rowBytes * height;
  // An encoded triple stands for at most 256 bytes.
  if (total > (type == kTypeEncoded ? in.Remaining() / 3 * 256 + 2 : in.Remaining())) return false;
  if (!out.Create(int(width), int(height), outType)) return false;

  std::vector<std::uint8_t> body(total);
  if (type == kTypeEncoded ? !DecodeRuns(in, body.data(), total) : !in.Bytes(body.data(), total))
    return false;

  const int bytes = int(depth) / 8;
  for (std::uint32_t y = 0; y < height; ++y) {
    const std::uint8_t* line = body.data() + std::size_t(y) * rowBytes;
    std::uint8_t* row = out.Row(int(y));
    for (std::uint32_t x = 0; x < width; ++x) {
      if (depth == 1) {
        row[x] = (line[x / 8] >> (7 - x % 8)) & 1;
      } else if (depth == 8) {
        row[x] = line[x];
      } else {
        // 32-bit pixels carry a pad byte in front of the colour.
        const std::uint8_t* p = line + std::size_t(x) * bytes + (depth == 32 ? 1 : 0);
        const bool rgb = type == kTypeRgb;
        row[x * 3] = rgb ? p[2] : p[0];
        row[x * 3 + 1] = p[1];
        row[x * 3 + 2] = rgb ? p[0] : p[2];
      }
    }
  }
  if (outType == kPixelPalette8) std::memcpy(out.Palette(), palette, sizeof palette);
  return true;
}

}  // namespace plat
