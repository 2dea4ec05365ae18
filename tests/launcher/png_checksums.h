#pragma once
// A PNG with one of its checksums spoiled at a time: the header chunk's CRC,
// the data chunk's CRC, and the Adler-32 that ends the compressed data (with
// the data chunk's CRC made right again, so only the Adler-32 is wrong).

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace pngtest {

struct TChecksumDamage {
  const char* name;
  std::string bytes;
};

inline std::uint32_t BigEndian32(const std::string& s, std::size_t at) {
  return std::uint32_t(std::uint8_t(s[at])) << 24 | std::uint32_t(std::uint8_t(s[at + 1])) << 16 |
         std::uint32_t(std::uint8_t(s[at + 2])) << 8 | std::uint32_t(std::uint8_t(s[at + 3]));
}

// `png` holds its compressed data in one "IDAT" chunk.
inline std::vector<TChecksumDamage> ChecksumDamages(const std::string& png) {
  std::size_t idat = 8;
  while (idat + 8 <= png.size() && png.compare(idat + 4, 4, "IDAT") != 0) idat += 12 + BigEndian32(png, idat);
  const std::size_t length = BigEndian32(png, idat);
  const std::size_t crcAt = idat + 8 + length;

  std::string header = png;
  header[29] ^= 0x55;
  std::string data = png;
  data[crcAt + 1] ^= 0x55;
  std::string adler = png;
  adler[crcAt - 1] ^= 0x55;
  const auto crc = std::uint32_t(
      crc32(0, reinterpret_cast<const Bytef*>(adler.data() + idat + 4), static_cast<uInt>(length + 4)));
  for (int i = 0; i < 4; ++i) adler[crcAt + std::size_t(i)] = static_cast<char>(crc >> (24 - 8 * i));
  return {{"header CRC", header}, {"data CRC", data}, {"Adler-32", adler}};
}

}  // namespace pngtest
