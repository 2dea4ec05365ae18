// GIF (87a and 89a): the first picture of the file, on its logical screen,
// with our own LZW decoder. Transparency and animation are not kept: the
// result is a plain palettised picture.

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/kit/kitbytereader.h"
#include "platform/kit/kitimage.h"
#include "platform/kit/kitreaders.h"

namespace plat {
namespace {

constexpr int kMaxCodes = 4096;

// Concatenates a chain of data sub-blocks (ended by a zero-length block).
bool ReadSubBlocks(KitByteReader& in, std::vector<std::uint8_t>* out) {
  for (;;) {
    const std::uint8_t n = in.U8();
    if (!in.Ok()) return false;
    if (n == 0) return true;
    if (out) {
      const std::size_t at = out->size();
      out->resize(at + n);
      if (!in.Bytes(out->data() + at, n)) return false;
    } else if (!in.Skip(n)) {
      return false;
    }
  }
}

void ReadColorTable(KitByteReader& in, int entries, std::uint8_t* palette) {
  in.Bytes(palette, std::size_t(entries) * 3);
}

// Decodes the LZW stream into exactly count indices; false when the stream
// holds a code that is not yet defined or ends before the picture does.
bool DecodeLzw(const std::vector<std::uint8_t>& stream, int minCodeSize, std::uint8_t* out,
               std::size_t count) {
  const int clear = 1 << minCodeSize;
  const int end = clear + 1;
  std::vector<std::uint16_t> prefix(kMaxCodes);
  std::vector<std::uint8_t> suffix(kMaxCodes);
  std::vector<std::uint8_t> first(kMaxCodes);
  std::vector<std::uint16_t> length(kMaxCodes);
  std::vector<std::uint8_t> string(kMaxCodes);
  for (int i = 0; i < clear; ++i) {
    suffix[i] = first[i] = std::uint8_t(i);
    length[i] = 1;
  }

  int codeSize = minCodeSize + 1;
  int next = clear + 2;
  int previous = -1;
  std::size_t done = 0;
  std::uint32_t bits = 0;
  int bitCount = 0;
  std::size_t position = 0;

  while (done < count) {
    while (bitCount < codeSize) {
      if (position >= stream.size()) return false;
      bits |= std::uint32_t(stream[position++]) << bitCount;
      bitCount += 8;
    }
    const int code = int(bits & ((1u << codeSize) - 1));
    bits >>= codeSize;
    bitCount -= codeSize;

    if (code == clear) {
      codeSize = minCodeSize + 1;
      next = clear + 2;
      previous = -1;
      continue;
    }
    if (code == end) return false;
    if (previous < 0) {
      if (code >= clear) return false;
      out[done++] = std::uint8_t(code);
      previous = code;
      continue;
    }
    if (code > next || (code == next && next >= kMaxCodes)) return false;

    // The new table entry is the previous string plus the first character
    // of the current one (of itself, when the code is the one being made).
    const std::uint8_t head = code < next ? first[code] : first[previous];
    if (next < kMaxCodes) {
      prefix[next] = std::uint16_t(previous);
      suffix[next] = head;
      first[next] = first[previous];
      length[next] = std::uint16_t(length[previous] + 1);
      ++next;
      if (next == (1 << codeSize) && codeSize < 12) ++codeSize;
    }

    int n = length[code];
    int c = code;
    for (int i = n - 1; i >= 0; --i) {
      string[i] = suffix[c];
      c = prefix[c];
    }
    const std::size_t take = std::min<std::size_t>(std::size_t(n), count - done);
    std::memcpy(out + done, string.data(), take);
    done += take;
    previous = code;
  }
  return true;
}

}  // namespace

bool ReadGif(const std::uint8_t* data, std::size_t size, TKitImage& out) {
  KitByteReader in(data, size);
  std::uint8_t signature[6];
  in.Bytes(signature, 6);
  if (!in.Ok() || (std::memcmp(signature, "GIF87a", 6) != 0 && std::memcmp(signature, "GIF89a", 6) != 0))
    return false;
  const int screenWidth = in.U16LE();
  const int screenHeight = in.U16LE();
  const int screenFlags = in.U8();
  const int background = in.U8();
  in.U8();  // pixel aspect ratio

  std::uint8_t palette[768] = {};
  bool hasPalette = false;
  if (screenFlags & 0x80) {
    ReadColorTable(in, 2 << (screenFlags & 7), palette);
    hasPalette = true;
  }

  for (;;) {
    const std::uint8_t block = in.U8();
    if (!in.Ok() || block == 0x3b) return false;  // no picture in the file
    if (block == 0x21) {
      in.U8();  // label
      if (!ReadSubBlocks(in, nullptr)) return false;
      continue;
    }
    if (block == 0x2c) break;
    return false;
  }

  const int left = in.U16LE();
  const int top = in.U16LE();
  const int width = in.U16LE();
  const int height = in.U16LE();
  const int flags = in.U8();
  if (flags & 0x80) {
    std::memset(palette, 0, sizeof palette);
    ReadColorTable(in, 2 << (flags & 7), palette);
    hasPalette = true;
  }
  const int minCodeSize = in.U8();
  if (!in.Ok() || width == 0 || height == 0 || minCodeSize < 2 || minCodeSize > 8) return false;
  // Files without any colour table are shown in grey, as decoders commonly do.
  if (!hasPalette) FillGreyRamp(palette, 256);

  std::vector<std::uint8_t> stream;
  if (!ReadSubBlocks(in, &stream)) return false;

  // Each code adds at most one pixel to the longest string made so far, so
  // a stream of n codes yields at most n * min(n, 4096) pixels.
  const std::size_t count = std::size_t(width) * height;
  const std::uint64_t codes = std::uint64_t(stream.size()) * 8 / (minCodeSize + 1);
  if (std::int64_t(count) > kKitMaxPixels || count > codes * std::min<std::uint64_t>(codes, kMaxCodes))
    return false;
  std::vector<std::uint8_t> frame(count);
  if (!DecodeLzw(stream, minCodeSize, frame.data(), count)) return false;

  // The picture is the logical screen with the frame at its place; a frame
  // that does not fit on its screen is taken alone.
  const bool fits = left + width <= screenWidth && top + height <= screenHeight;
  const int outWidth = fits ? screenWidth : width;
  const int outHeight = fits ? screenHeight : height;
  if (!out.Create(outWidth, outHeight, kPixelPalette8)) return false;
  std::memcpy(out.Palette(), palette, sizeof palette);
  if (fits) std::memset(out.Pixels(), background, std::size_t(outWidth) * outHeight);
  const int x0 = fits ? left : 0;
  const int y0 = fits ? top : 0;

  // Interlaced rows come in four passes: every 8th row from 0, every 8th
  // from 4, every 4th from 2, every 2nd from 1.
  static const int kPassStart[4] = {0, 4, 2, 1};
  static const int kPassStep[4] = {8, 8, 4, 2};
  int row = 0;
  for (int pass = 0; pass < ((flags & 0x40) ? 4 : 1); ++pass) {
    const int start = (flags & 0x40) ? kPassStart[pass] : 0;
    const int step = (flags & 0x40) ? kPassStep[pass] : 1;
    for (int y = start; y < height; y += step)
      std::memcpy(out.PixelAt(x0, y0 + y), frame.data() + std::size_t(row++) * width, width);
  }
  return true;
}

}  // namespace plat
