#pragma once
// RIFF/WAVE files of 8-bit mono PCM, written field by field, little-endian.

#include <cstdint>
#include <vector>

namespace sampledata {

// A "RIFF" "WAVE" file with a 16-byte "fmt " chunk and a "data" chunk of the
// unsigned 8-bit samples; an odd data size gets its pad byte.
std::vector<std::uint8_t> EncodeWave8(int samplesPerSec, const std::vector<std::uint8_t>& samples);

}  // namespace sampledata
