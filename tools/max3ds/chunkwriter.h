#pragma once
// Writes the 3D Studio chunk format: a chunk is a 16-bit id and a 32-bit
// length that counts its 6-byte header, its data and its sub-chunks; all
// numbers little-endian, written field by field.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace max3ds {

class TChunkWriter {
 public:
  // Opens a chunk; its length is filled in by the matching End.
  void Begin(uint16_t id);
  void End();

  void U8(uint8_t value) { bytes.push_back(value); }
  void U16(uint16_t value);
  void U32(uint32_t value);
  void Float(float value);
  // The text and its terminating zero.
  void Name(const std::string& text);

  // Every chunk must be ended before the bytes are taken.
  const std::vector<uint8_t>& Bytes() const { return bytes; }
  bool Complete() const { return open.empty(); }

 private:
  std::vector<uint8_t> bytes;
  std::vector<std::size_t> open;
};

}  // namespace max3ds
