#pragma once
// Bounds-checked reading of a file held in memory, for the picture readers.
// A read past the end yields zeros and marks the reader failed, so a reader
// can parse a whole header and test Ok() once instead of after every field.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace plat {

class KitByteReader {
 public:
  KitByteReader(const std::uint8_t* data, std::size_t size) : data(data), size(data ? size : 0) {}

  bool Ok() const { return !failed; }
  void Fail() { failed = true; }
  std::size_t Size() const { return size; }
  std::size_t Position() const { return position; }
  std::size_t Remaining() const { return size - position; }
  // The bytes from the read position on; null when none are left.
  const std::uint8_t* Here() const { return position < size ? data + position : nullptr; }

  bool Seek(std::size_t offset) {
    if (offset > size) return Failed();
    position = offset;
    return true;
  }
  bool Skip(std::size_t n) {
    if (n > Remaining()) return Failed();
    position += n;
    return true;
  }
  bool Bytes(std::uint8_t* out, std::size_t n) {
    if (n > Remaining()) {
      std::memset(out, 0, n);
      return Failed();
    }
    if (n) std::memcpy(out, data + position, n);
    position += n;
    return true;
  }

  std::uint8_t U8() {
    if (position >= size) {
      failed = true;
      return 0;
    }
    return data[position++];
  }
  std::uint16_t U16LE() {
    std::uint16_t lo = U8();
    return static_cast<std::uint16_t>(lo | (U8() << 8));
  }
  std::uint16_t U16BE() {
    std::uint16_t hi = U8();
    return static_cast<std::uint16_t>((hi << 8) | U8());
  }
  std::uint32_t U32LE() {
    std::uint32_t lo = U16LE();
    return lo | (std::uint32_t{U16LE()} << 16);
  }
  std::uint32_t U32BE() {
    std::uint32_t hi = U16BE();
    return (hi << 16) | U16BE();
  }

 private:
  bool Failed() {
    failed = true;
    return false;
  }

  const std::uint8_t* data;
  std::size_t size;
  std::size_t position = 0;
  bool failed = false;
};

// A palette channel of n bits widened to 8 by repeating its bits, the kit's
// rule for every narrow channel.
constexpr std::uint8_t WidenKitChannel(unsigned value, int bits) {
  unsigned v = value & ((1u << bits) - 1);
  unsigned wide = 0;
  for (int filled = 0; filled < 8; filled += bits) wide = (wide << bits) | v;
  return static_cast<std::uint8_t>(wide >> ((8 + bits - 1) / bits * bits - 8));
}

// Fills the first `levels` entries of a 768-byte palette with a ramp from
// black to white; for pictures that carry no colour table of their own.
inline void FillGreyRamp(std::uint8_t* palette, int levels) {
  for (int i = 0; i < levels && i < 256; ++i) {
    auto v = static_cast<std::uint8_t>(levels > 1 ? i * 255 / (levels - 1) : 0);
    palette[i * 3] = palette[i * 3 + 1] = palette[i * 3 + 2] = v;
  }
}

}  // namespace plat
