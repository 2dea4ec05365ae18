#pragma once
// WAVE files made byte by byte for the sound tests and the reader's seed
// corpus: chunks, a RIFF "WAVE" around them, and PCM files of given samples.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace wavetest {

using Bytes = std::vector<std::uint8_t>;

inline void Put16(Bytes& b, std::uint32_t v) {
  b.push_back(std::uint8_t(v));
  b.push_back(std::uint8_t(v >> 8));
}

inline void Put32(Bytes& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

inline void PutId(Bytes& b, const char* id) {
  for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(id[i]));
}

// A chunk with the payload's size (or a given one), padded to an even length.
inline Bytes Chunk(const char* id, const Bytes& payload, std::int64_t declaredSize = -1) {
  Bytes b;
  PutId(b, id);
  Put32(b, declaredSize < 0 ? std::uint32_t(payload.size()) : std::uint32_t(declaredSize));
  b.insert(b.end(), payload.begin(), payload.end());
  if (payload.size() % 2) b.push_back(0);
  return b;
}

// "RIFF" size "WAVE" and the chunks; the size covers them unless given.
inline Bytes Riff(std::initializer_list<Bytes> chunks, std::int64_t declaredSize = -1,
                  const char* form = "WAVE") {
  Bytes body;
  PutId(body, form);
  for (const Bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
  Bytes b;
  PutId(b, "RIFF");
  Put32(b, declaredSize < 0 ? std::uint32_t(body.size()) : std::uint32_t(declaredSize));
  b.insert(b.end(), body.begin(), body.end());
  return b;
}

struct Format {
  std::uint16_t tag = 1;
  std::uint16_t channels = 1;
  std::uint32_t rate = 44100;
  std::uint16_t bits = 16;
  // 0: worked out from the others.
  std::uint32_t avgBytes = 0;
  std::uint16_t align = 0;
};

// The 16 bytes of a PCM format.
inline Bytes FormatPayload(const Format& f) {
  const std::uint16_t align = f.align ? f.align : std::uint16_t(f.channels * f.bits / 8);
  Bytes b;
  Put16(b, f.tag);
  Put16(b, f.channels);
  Put32(b, f.rate);
  Put32(b, f.avgBytes ? f.avgBytes : f.rate * align);
  Put16(b, align);
  Put16(b, f.bits);
  return b;
}

inline Bytes FormatChunk(const Format& f) { return Chunk("fmt ", FormatPayload(f)); }

// A whole file of the format and the sample bytes.
inline Bytes Wave(const Format& f, const Bytes& data) { return Riff({FormatChunk(f), Chunk("data", data)}); }

// 16-bit little-endian bytes of the samples.
inline Bytes Samples16(const std::vector<std::int16_t>& samples) {
  Bytes b;
  for (std::int16_t s : samples) Put16(b, std::uint16_t(s));
  return b;
}

// n frames of a recognisable 16-bit ramp, one sample per channel.
inline std::vector<std::int16_t> Ramp(std::size_t samples, int start = 1) {
  std::vector<std::int16_t> s(samples);
  for (std::size_t i = 0; i < samples; ++i) s[i] = std::int16_t((int(i) * 7 + start) % 30000);
  return s;
}

inline std::string AsString(const Bytes& b) { return std::string(b.begin(), b.end()); }

}  // namespace wavetest
