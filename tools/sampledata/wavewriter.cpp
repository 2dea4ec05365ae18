/*
 * Assembles an 8-bit mono WAVE file in memory through a little-endian ByteWriter.
 */
#include "tools/sampledata/wavewriter.h"

#include <string_view>

namespace sampledata {
namespace {

struct ByteWriter {
  std::vector<std::uint8_t> bytes;
  void U8(std::uint8_t v) { bytes.push_back(v); }
  void U16(std::uint16_t v) {
    U8(v & 0xff);
    U8(v >> 8);
  }
  void U32(std::uint32_t v) {
    U16(v & 0xffff);
    U16(v >> 16);
  }
  void Id(std::string_view id) {
    for (char c : id) U8(static_cast<std::uint8_t>(c));
  }
};

}  // namespace

std::vector<std::uint8_t> EncodeWave8(int samplesPerSec, const std::vector<std::uint8_t>& samples) {
  const auto dataSize = static_cast<std::uint32_t>(samples.size());
  const std::uint32_t pad = dataSize & 1;
  ByteWriter w;
  w.Id("RIFF");
  // The RIFF size counts "WAVE", the fmt chunk with its header, and the data chunk with its pad.
  // For example, 1001 samples give 4 + 24 + 1010 = 1038.
  w.U32(4 + (8 + 16) + (8 + dataSize + pad));
  w.Id("WAVE");
  w.Id("fmt ");
  w.U32(16);
  w.U16(1);  // PCM
  w.U16(1);  // mono
  w.U32(static_cast<std::uint32_t>(samplesPerSec));
  // Each frame is one byte, so bytes per second equal the rate.
  w.U32(static_cast<std::uint32_t>(samplesPerSec));  // bytes per second
  w.U16(1);                                          // block align
  w.U16(8);                                          // bits per sample
  w.Id("data");
  w.U32(dataSize);
  w.bytes.insert(w.bytes.end(), samples.begin(), samples.end());
  // 0x80 is silence in unsigned 8-bit, and the pad is left out of the data size.
  if (pad) w.U8(0x80);
  return std::move(w.bytes);
}

}  // namespace sampledata
