// IFF pictures: ILBM (bit planes, 1 to 8 planes palettised or 24 planes of
// true colour, with an optional mask plane) and PBM (one byte per pixel),
// uncompressed or ByteRun1, with the BMHD header and the CMAP palette.

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/kit/kitbytereader.h"
#include "platform/kit/kitimage.h"
#include "platform/kit/kitreaders.h"

namespace plat {
namespace {

// Packs a four-character chunk id big-endian, as the file stores it, with the first character in
// the top byte, so a single U32BE read compares directly against it.
constexpr std::uint32_t Tag(const char (&s)[5]) {
  return (std::uint32_t(std::uint8_t(s[0])) << 24) | (std::uint32_t(std::uint8_t(s[1])) << 16) |
         (std::uint32_t(std::uint8_t(s[2])) << 8) | std::uint8_t(s[3]);
}

// Bits of the CAMG view-mode word. HAM refuses the picture. Half-brite, with 6 planes and a CMAP,
// fills the upper 32 palette entries.
constexpr std::uint32_t kCamgHam = 0x800;
constexpr std::uint32_t kCamgHalfBrite = 0x80;

// The BMHD fields the reader uses. Masking 1 means an extra mask plane in each row, and
// compression must be 0 or 1.
struct Bmhd {
  int width = 0;
  int height = 0;
  int planes = 0;
  int masking = 0;
  int compression = 0;
};

// ByteRun1: a count byte n of 0..127 copies the next n + 1 bytes, -1..-127
// repeats the next byte 1 - n times, -128 does nothing.
bool UnpackByteRun1(KitByteReader& in, std::uint8_t* out, std::size_t count) {
  // Each run is checked against the space left, so an oversized run fails instead of writing past
  // count. A body that ends early fails through in.Ok. For example, n = -3 writes 1 - (-3) = 4
  // copies.
  std::size_t done = 0;
  while (done < count) {
    const auto n = static_cast<std::int8_t>(in.U8());
    if (!in.Ok()) return false;
    if (n >= 0) {
      const std::size_t take = std::size_t(n) + 1;
      if (take > count - done || !in.Bytes(out + done, take)) return false;
      done += take;
    } else if (n != -128) {
      const std::size_t take = std::size_t(1 - n);
      const std::uint8_t value = in.U8();
      if (!in.Ok() || take > count - done) return false;
      std::memset(out + done, value, take);
      done += take;
    }
  }
  return true;
}

}  // namespace

// Walks the chunks up to the FORM's end, keeping BMHD, CMAP and CAMG and stopping at BODY. It then
// unpacks the body into packed rows and turns each row's planes (or bytes, for PBM) into pixels.
bool ReadIff(const std::uint8_t* data, std::size_t size, TKitImage& out) {
  KitByteReader in(data, size);
  if (in.U32BE() != Tag("FORM")) return false;
  const std::uint32_t formSize = in.U32BE();
  const std::uint32_t formType = in.U32BE();
  if (!in.Ok() || (formType != Tag("ILBM") && formType != Tag("PBM "))) return false;
  const bool chunky = formType == Tag("PBM ");
  // formSize counts the bytes after the 8-byte FORM id and size. The end is clamped to the data so
  // a size that overstates the file cannot lead reads beyond it.
  const std::size_t formEnd = std::min<std::size_t>(size, std::size_t(formSize) + 8);

  Bmhd header;
  bool haveHeader = false;
  std::uint8_t palette[768] = {};
  int paletteEntries = 0;
  std::uint32_t viewModes = 0;
  const std::uint8_t* body = nullptr;
  std::size_t bodySize = 0;

  // Only loops while a whole 8-byte chunk header fits before the form's end, so start never
  // exceeds formEnd and the subtraction below cannot wrap.
  while (in.Position() + 8 <= formEnd) {
    const std::uint32_t id = in.U32BE();
    const std::uint32_t length = in.U32BE();
    const std::size_t start = in.Position();
    if (length > formEnd - start) return false;
    KitByteReader chunk(data + start, length);
    if (id == Tag("BMHD")) {
      header.width = chunk.U16BE();
      header.height = chunk.U16BE();
      chunk.Skip(4);  // x, y
      header.planes = chunk.U8();
      header.masking = chunk.U8();
      header.compression = chunk.U8();
      if (!chunk.Ok()) return false;
      haveHeader = true;
    } else if (id == Tag("CMAP")) {
      // Takes at most 256 entries and ignores a trailing partial entry. Entries the chunk does not
      // give stay zero.
      paletteEntries = int(std::min<std::uint32_t>(length / 3, 256));
      chunk.Bytes(palette, std::size_t(paletteEntries) * 3);
    } else if (id == Tag("CAMG")) {
      viewModes = chunk.U32BE();
    } else if (id == Tag("BODY")) {
      body = data + start;
      bodySize = length;
    }
    // Chunks are padded to an even length; the last pad byte may be missing.
    if (body) break;
    in.Skip(std::min<std::size_t>(std::size_t(length) + (length & 1), in.Remaining()));
  }
  if (!haveHeader || !body || header.width == 0 || header.height == 0 || header.compression > 1) return false;
  // Hold-and-modify pictures need the Amiga's display logic to make sense.
  if (viewModes & kCamgHam) return false;

  const int planes = header.planes;
  const bool hasMask = header.masking == 1;
  std::size_t rowBytes = 0;
  int type = kPixelPalette8;
  if (chunky) {
    if (planes != 8 || hasMask) return false;
    // PBM rows are padded to an even byte count, so width 5 takes 6 bytes.
    rowBytes = std::size_t(header.width + 1) & ~std::size_t(1);
  } else {
    if ((planes < 1 || planes > 8) && planes != 24) return false;
    if (planes == 24) type = kPixelBgr24;
    // Every plane's part of a row is whole 16-bit words. For example, width 20 with 4 planes and a
    // mask gives 2 words = 4 bytes per plane, times 5 planes = 20 bytes.
    rowBytes = std::size_t((header.width + 15) / 16) * 2 * std::size_t(planes + (hasMask ? 1 : 0));
  }

  const std::size_t total = rowBytes * header.height;
  // A ByteRun1 pair of two bytes stands for at most 128.
  if (total > (header.compression ? bodySize * 64 : bodySize)) return false;
  // Create applies the kit's size limits before the unpacked buffer below is allocated.
  if (!out.Create(header.width, header.height, type)) return false;

  std::vector<std::uint8_t> unpacked(total);
  KitByteReader bodyIn(body, bodySize);
  if (header.compression ? !UnpackByteRun1(bodyIn, unpacked.data(), total)
                         : !bodyIn.Bytes(unpacked.data(), total))
    return false;

  // Bytes of one plane within a row. The mask plane, when present, follows the last colour plane
  // and is never read.
  const std::size_t planeBytes = std::size_t((header.width + 15) / 16) * 2;
  for (int y = 0; y < header.height; ++y) {
    const std::uint8_t* line = unpacked.data() + std::size_t(y) * rowBytes;
    std::uint8_t* row = out.Row(y);
    if (chunky) {
      std::memcpy(row, line, header.width);
      continue;
    }
    // The leftmost pixel is each byte's top bit, and plane p supplies bit p of the value. For
    // example, x = 10 reads byte 1 at shift 5.
    for (int x = 0; x < header.width; ++x) {
      const std::size_t byte = std::size_t(x) / 8;
      const int shift = 7 - x % 8;
      std::uint32_t value = 0;
      for (int p = 0; p < planes; ++p)
        value |= std::uint32_t((line[p * planeBytes + byte] >> shift) & 1) << p;
      // Planes 0-7 are red, 8-15 green and 16-23 blue. The pixel is stored as B, G, R, so red goes
      // to byte 2.
      if (planes == 24) {
        row[x * 3 + 2] = std::uint8_t(value);
        row[x * 3 + 1] = std::uint8_t(value >> 8);
        row[x * 3] = std::uint8_t(value >> 16);
      } else {
        row[x] = std::uint8_t(value);
      }
    }
  }

  if (type == kPixelPalette8) {
    // Only the grey ramp uses the count. For example, 4 planes give 16 grey levels.
    const int colours = 1 << std::min(planes, 8);
    if (paletteEntries == 0) {
      FillGreyRamp(palette, colours);
    } else if ((viewModes & kCamgHalfBrite) && planes == 6) {
      // Extra half-brite: the upper 32 colours are the lower 32 at half.
      for (int i = 0; i < 32 * 3; ++i) palette[32 * 3 + i] = palette[i] >> 1;
    }
    // The whole 768-byte palette is copied, so entries beyond those read stay zero.
    std::memcpy(out.Palette(), palette, sizeof palette);
  }
  return true;
}

}  // namespace plat
