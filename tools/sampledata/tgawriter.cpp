/*
 * Builds TGA files in memory and saves them. Each encoder writes the 18-byte header through
 * Header, then its colour map and pixels through a little-endian ByteWriter, and WriteWholeFile
 * puts the bytes on disk. No encoder checks that the pixel vector holds width × height entries.
 */
#include "tools/sampledata/tgawriter.h"

#include <filesystem>
#include <fstream>

namespace sampledata {
namespace {

class ByteWriter {
 public:
  void U8(int v) { bytes.push_back(static_cast<std::uint8_t>(v)); }
  // Low byte first; only the lowest 16 bits of the value are kept.
  void U16(int v) {
    U8(v & 0xff);
    U8((v >> 8) & 0xff);
  }
  std::vector<std::uint8_t> bytes;
};

// The 18-byte header.
void Header(ByteWriter& w, int colourMapType, int imageType, int mapLength, int mapBits, int width,
            int height, int depth) {
  w.U8(0);  // no image id
  w.U8(colourMapType);
  w.U8(imageType);
  w.U16(0);  // first map entry
  w.U16(mapLength);
  w.U8(mapBits);
  w.U16(0);  // x origin
  w.U16(0);  // y origin
  w.U16(width);
  w.U16(height);
  w.U8(depth);
  w.U8(0x20);  // top row first
}

}  // namespace

std::vector<std::uint8_t> EncodeReversedTga(int width, int height, const std::vector<std::uint8_t>& indices,
                                            const Palette& palette) {
  ByteWriter w;
  // Type 1 is colour-mapped, with 256 map entries of 24 bits each.
  Header(w, 1, 1, 256, 24, width, height, 8);
  for (int j = 0; j < 256; ++j) {
    const Rgb c = palette[255 - j];
    // Map entries, like true-colour pixels, are stored blue, green, red.
    w.U8(c.b);
    w.U8(c.g);
    w.U8(c.r);
  }
  for (std::uint8_t index : indices) w.U8(255 - index);
  return std::move(w.bytes);
}

std::vector<std::uint8_t> EncodeGreyTga(int width, int height, const std::vector<std::uint8_t>& grey) {
  ByteWriter w;
  Header(w, 0, 3, 0, 0, width, height, 8);
  for (std::uint8_t v : grey) w.U8(v);
  return std::move(w.bytes);
}

std::vector<std::uint8_t> EncodeRgbTga(int width, int height, const std::vector<Rgb>& pixels) {
  ByteWriter w;
  Header(w, 0, 2, 0, 0, width, height, 24);
  for (const Rgb& c : pixels) {
    w.U8(c.b);
    w.U8(c.g);
    w.U8(c.r);
  }
  return std::move(w.bytes);
}

bool WriteWholeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::error_code ec;
  // An error making the folders is ignored here; a failed open or write shows in the returned
  // stream state.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return out.good();
}

}  // namespace sampledata
