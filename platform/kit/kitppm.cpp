// Portable any-maps: bitmaps (P1 text, P4 binary), grey maps (P2, P5) and
// pixel maps (P3, P6). Samples of any maximum up to 65535 are scaled to 0..255.

#include <cstring>

#include "platform/kit/kitimage.h"
#include "platform/kit/kitreaders.h"

namespace plat {
namespace {

class PnmText {
 public:
  PnmText(const std::uint8_t* data, std::size_t size) : data(data), size(size) {}

  std::size_t Position() const { return position; }
  std::size_t Remaining() const { return size - position; }
  const std::uint8_t* Here() const { return data + position; }

  // Skips white space and '#' comments (to the end of their line).
  void SkipSpace() {
    while (position < size) {
      const std::uint8_t c = data[position];
      if (c == '#') {
        while (position < size && data[position] != '\n' && data[position] != '\r') ++position;
      } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') {
        ++position;
      } else {
        return;
      }
    }
  }

  // A decimal number after optional space; false without digits or above max.
  bool Number(std::uint32_t max, std::uint32_t& value) {
    SkipSpace();
    value = 0;
    const std::size_t start = position;
    while (position < size && data[position] >= '0' && data[position] <= '9') {
      value = value * 10 + (data[position] - '0');
      if (value > max) return false;
      ++position;
    }
    return position > start;
  }

  // One bitmap digit of a P1 file; the digits need not be separated.
  bool Bit(std::uint32_t& value) {
    SkipSpace();
    if (position >= size || (data[position] != '0' && data[position] != '1')) return false;
    value = data[position++] - '0';
    return true;
  }

  // The single white-space byte between the header and binary samples.
  bool EndOfHeader() {
    if (position >= size) return false;
    const std::uint8_t c = data[position++];
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
  }

 private:
  const std::uint8_t* data;
  std::size_t size;
  std::size_t position = 0;
};

std::uint8_t Scale(std::uint32_t sample, std::uint32_t maxval) {
  if (maxval == 255) return std::uint8_t(sample);
  return std::uint8_t((sample * 255 + maxval / 2) / maxval);
}

}  // namespace

bool ReadPpm(const std::uint8_t* data, std::size_t size, TKitImage& out) {
  if (!data || size < 2 || data[0] != 'P' || data[1] < '1' || data[1] > '6') return false;
  const int kind = data[1] - '0';
  const bool bitmap = kind == 1 || kind == 4;
  const bool binary = kind >= 4;
  const int channels = (kind == 3 || kind == 6) ? 3 : 1;

  PnmText text(data + 2, size - 2);
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint32_t maxval = 1;
  if (!text.Number(kKitMaxSide, width) || !text.Number(kKitMaxSide, height)) return false;
  if (!bitmap && !text.Number(65535, maxval)) return false;
  if (width == 0 || height == 0 || maxval == 0) return false;
  if (binary && !text.EndOfHeader()) return false;

  // Bitmaps are one bit per pixel, rows padded to whole bytes in P4; samples
  // above 255 take two bytes, most significant first.
  const std::size_t samples = std::size_t(width) * height * channels;
  const std::size_t sampleBytes = maxval > 255 ? 2 : 1;
  std::size_t needed = 0;
  if (kind == 4)
    needed = std::size_t((width + 7) / 8) * height;
  else if (binary)
    needed = samples * sampleBytes;
  else if (kind == 1)
    needed = samples;
  else
    needed = samples * 2 - 1;  // a digit and a separator per sample
  if (needed > text.Remaining()) return false;

  const int type = channels == 3 ? kPixelBgr24 : kPixelGrey9;
  if (!out.Create(int(width), int(height), type)) return false;

  const std::uint8_t* bytes = text.Here();
  for (std::uint32_t y = 0; y < height; ++y) {
    std::uint8_t* row = out.Row(int(y));
    for (std::uint32_t x = 0; x < width; ++x) {
      if (bitmap) {
        std::uint32_t bit = 0;
        if (kind == 4)
          bit = (bytes[std::size_t(y) * ((width + 7) / 8) + x / 8] >> (7 - x % 8)) & 1;
        else if (!text.Bit(bit))
          return false;
        row[x] = bit ? 0 : 255;  // 1 is black
        continue;
      }
      std::uint8_t pixel[3];
      for (int c = 0; c < channels; ++c) {
        std::uint32_t sample = 0;
        if (binary) {
          const std::size_t at = ((std::size_t(y) * width + x) * channels + c) * sampleBytes;
          sample = sampleBytes == 2 ? (std::uint32_t(bytes[at]) << 8) | bytes[at + 1] : bytes[at];
        } else if (!text.Number(65535, sample)) {
          return false;
        }
        if (sample > maxval) return false;
        pixel[c] = Scale(sample, maxval);
      }
      if (channels == 1) {
        row[x] = pixel[0];
      } else {
        row[x * 3] = pixel[2];
        row[x * 3 + 1] = pixel[1];
        row[x * 3 + 2] = pixel[0];
      }
    }
  }
  return true;
}

}  // namespace plat
