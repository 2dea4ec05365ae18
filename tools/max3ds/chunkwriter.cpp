/*
 * Serialises little-endian fields into one byte buffer and nests chunks: Begin pushes the chunk's
 * start offset and writes a zero length, and End pops that offset and patches the length in place,
 * so chunks close innermost first.
 */
#include "tools/max3ds/chunkwriter.h"

#include <cstring>

namespace max3ds {

void TChunkWriter::Begin(uint16_t id) {
  open.push_back(bytes.size());
  U16(id);
  U32(0);
}

void TChunkWriter::End() {
  if (open.empty()) return;
  const std::size_t start = open.back();
  open.pop_back();
  // The length counts the header too: a chunk holding one U16 ends 8 bytes after its start, so 8
  // goes into the four bytes at start + 2.
  const auto length = static_cast<uint32_t>(bytes.size() - start);
  for (int i = 0; i < 4; ++i)
    bytes[start + 2 + static_cast<std::size_t>(i)] = static_cast<uint8_t>(length >> (8 * i));
}

void TChunkWriter::U16(uint16_t value) {
  U8(static_cast<uint8_t>(value));
  U8(static_cast<uint8_t>(value >> 8));
}

void TChunkWriter::U32(uint32_t value) {
  for (int i = 0; i < 4; ++i) U8(static_cast<uint8_t>(value >> (8 * i)));
}

void TChunkWriter::Float(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  U32(bits);
}

void TChunkWriter::Name(const std::string& text) {
  for (char c : text) U8(static_cast<uint8_t>(c));
  U8(0);
}

}  // namespace max3ds
