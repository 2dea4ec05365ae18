// ZSoft PCX: 8-bit pictures with the 256-colour palette at the end of the
// file, and 24-bit pictures stored as three 8-bit planes per row.

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/kit/kitbytereader.h"
#include "platform/kit/kitimage.h"
#include "platform/kit/kitreaders.h"

namespace plat {
namespace {

constexpr std::size_t kHeaderSize = 128;
constexpr std::size_t kPaletteSize = 769;  // marker byte 12 and 256 x R, G, B

// The run-length scheme: a byte with the top two bits set repeats the next
// byte by its low six bits. A run may go on into the next line.
struct Runs {
  std::uint8_t value = 0;
  std::size_t left = 0;
};

// Decodes until out is full; what is left of the last run stays in runs.
bool DecodeRuns(KitByteReader& in, Runs& runs, std::uint8_t* out, std::size_t count) {
  std::size_t done = 0;
  while (done < count) {
    if (runs.left == 0) {
      std::uint8_t b = in.U8();
      std::size_t n = 1;
      if ((b & 0xc0) == 0xc0) {
        n = b & 0x3f;
        b = in.U8();
      }
      if (!in.Ok()) return false;
      runs = {b, n};
      continue;
    }
    const std::size_t n = std::min(runs.left, count - done);
    std::memset(out + done, runs.value, n);
    done += n;
    runs.left -= n;
  }
  return true;
}

}  // namespace

bool ReadPcx(const std::uint8_t* data, std::size_t size, TKitImage& out) {
  KitByteReader in(data, size);
  const int manufacturer = in.U8();
  in.U8();  // version
  const int encoding = in.U8();
  const int bitsPerPixel = in.U8();
  const int xMin = in.U16LE();
  const int yMin = in.U16LE();
  const int xMax = in.U16LE();
  const int yMax = in.U16LE();
  in.Seek(65);
  const int planes = in.U8();
  const int bytesPerLine = in.U16LE();
  if (!in.Ok() || size < kHeaderSize || manufacturer != 0x0a || encoding > 1 || bitsPerPixel != 8)
    return false;
  if (xMax < xMin || yMax < yMin || (planes != 1 && planes != 3)) return false;
  const int width = xMax - xMin + 1;
  const int height = yMax - yMin + 1;
  if (bytesPerLine < width) return false;

  // An 8-bit picture keeps its palette in the last 769 bytes, after the
  // pixels; a file without it is incomplete.
  std::size_t end = size;
  if (planes == 1) {
    if (size < kHeaderSize + kPaletteSize || data[size - kPaletteSize] != 0x0c) return false;
    end = size - kPaletteSize;
  }

  const std::size_t lineBytes = std::size_t(bytesPerLine) * planes;
  const std::size_t total = lineBytes * height;
  const std::size_t available = end - kHeaderSize;
  // A run of two bytes stands for at most 63.
  if (total > (encoding ? available / 2 * 63 + 63 : available)) return false;
  if (!out.Create(width, height, planes == 1 ? kPixelPalette8 : kPixelBgr24)) return false;

  // One line at a time: the line length comes from the header alone and
  // may be far wider than the picture.
  std::vector<std::uint8_t> buffer(lineBytes);
  const std::uint8_t* line = buffer.data();
  KitByteReader pixels(data + kHeaderSize, available);
  Runs runs;
  for (int y = 0; y < height; ++y) {
    if (encoding ? !DecodeRuns(pixels, runs, buffer.data(), lineBytes) : !pixels.Bytes(buffer.data(), lineBytes))
      return false;
    std::uint8_t* row = out.Row(y);
    if (planes == 1) {
      std::memcpy(row, line, width);
      continue;
    }
    for (int x = 0; x < width; ++x) {
      row[x * 3 + 2] = line[x];
      row[x * 3 + 1] = line[bytesPerLine + x];
      row[x * 3] = line[2 * bytesPerLine + x];
    }
  }
  if (planes == 1) std::memcpy(out.Palette(), data + end + 1, 768);
  return true;
}

}  // namespace plat
