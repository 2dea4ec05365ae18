/*
 * Converts the 316-byte directory entries of a pack to and from their fields, and derives the
 * pack's ICE key and its times. In an entry as stored, the first seven words are XORed with the
 * mask and then the whole entry with the scramble table; DecodePackEntry undoes these steps in
 * reverse order.
 */
#include "base/packformat.h"

#include <cstring>

namespace {

std::uint32_t LoadLE(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

void StoreLE(std::uint32_t v, std::uint8_t* p) {
  p[0] = std::uint8_t(v);
  p[1] = std::uint8_t(v >> 8);
  p[2] = std::uint8_t(v >> 16);
  p[3] = std::uint8_t(v >> 24);
}

// The name spans bytes 28 to 287 and the mask spans bytes 288 to 315, which fills the 316 bytes.
constexpr std::size_t NameOffset = 28;
constexpr std::size_t MaskOffset = 288;

// XORs the first seven words with the mask words stored at offset 288.
void ApplyMask(std::uint8_t* bytes) {
  // The seven words take bytes 0 to 27, so the masked run ends exactly where the name begins; the
  // mask bytes themselves are never masked.
  for (std::size_t i = 0; i < PackMaskWords * 4; ++i) bytes[i] ^= bytes[MaskOffset + i];
}

constexpr std::int64_t FileTimeEpochDelta = 11644473600;  // seconds from 1601 to 1970
constexpr std::int64_t TicksPerSecond = 10000000;

}  // namespace

void DecodePackEntry(const std::uint8_t* stored, const TXorTable& table, TPackEntry& entry) {
  std::uint8_t b[PackEntrySize];
  std::memcpy(b, stored, PackEntrySize);
  // The table comes off first, so that the mask words at 288 are plain before they unmask the
  // first seven words.
  table.Apply(b, PackEntrySize);
  ApplyMask(b);
  entry.flags = LoadLE(b + 0);
  entry.dataOffset = LoadLE(b + 4);
  entry.storedSize = LoadLE(b + 8);
  entry.unpackedSize = LoadLE(b + 12);
  entry.nextEntry = LoadLE(b + 16);
  entry.writeTimeLow = LoadLE(b + 20);
  entry.writeTimeHigh = LoadLE(b + 24);
  std::memcpy(entry.name, b + NameOffset, PackNameSize);
  entry.name[PackNameSize - 1] = '\0';
  for (std::size_t i = 0; i < PackMaskWords; ++i) entry.mask[i] = LoadLE(b + MaskOffset + 4 * i);
}

void EncodePackEntry(const TPackEntry& entry, const TXorTable& table, std::uint8_t* stored) {
  std::uint8_t* b = stored;
  StoreLE(entry.flags, b + 0);
  StoreLE(entry.dataOffset, b + 4);
  StoreLE(entry.storedSize, b + 8);
  StoreLE(entry.unpackedSize, b + 12);
  StoreLE(entry.nextEntry, b + 16);
  StoreLE(entry.writeTimeLow, b + 20);
  StoreLE(entry.writeTimeHigh, b + 24);
  // The name is copied as it is, with no terminator forced; decoding cuts it instead.
  std::memcpy(b + NameOffset, entry.name, PackNameSize);
  for (std::size_t i = 0; i < PackMaskWords; ++i) StoreLE(entry.mask[i], b + MaskOffset + 4 * i);
  ApplyMask(b);
  table.Apply(b, PackEntrySize);
}

TXorTable MakePackXorTable(const TPackSettings& settings) {
  return TXorTable(settings.keyText, settings.tableRounds, settings.tableAddend, settings.tableDistance);
}

void MakePackIceKey(const TPackSettings& settings, std::uint8_t key[8]) {
  std::memcpy(key, settings.iceSeed.data(), 8);
  // With the 40 stored bytes, each key byte is XORed with five of them: bytes 0, 8, 16, 24 and 32
  // go to key byte 0.
  for (std::size_t i = 0; i < settings.iceStored.size(); ++i) key[i % 8] ^= settings.iceStored[i];
}

std::uint64_t UnixTimeToFileTime(std::int64_t seconds) {
  std::int64_t s = seconds + FileTimeEpochDelta;
  if (s < 0) return 0;
  return std::uint64_t(s) * TicksPerSecond;
}

std::int64_t FileTimeToUnixTime(std::uint64_t fileTime) {
  // The division drops sub-second ticks; a FILETIME of 0 gives -11644473600.
  return std::int64_t(fileTime / TicksPerSecond) - FileTimeEpochDelta;
}
