#pragma once
// The ".dat" pack format shared by the archive stream and the pack writer.
//
// A pack starts with any run of non-zero bytes, then a zero byte, the masked
// signature (8 bytes, each XORed with the byte 8 positions later), the mask
// (8 bytes), and the first directory entry. The directory is a chain of
// 316-byte entries; entry data lies at the offsets the entries give. All
// integers are 32-bit little-endian.

#include <cstddef>
#include <cstdint>

#include "base/icekey.h"
#include "base/packsettings.h"
#include "base/xortable.h"

inline constexpr char PackSignature[8] = {'c', 'L', 'i', 'b', '!', '3', '1', '7'};
inline constexpr std::size_t PackEntrySize = 316;
inline constexpr std::size_t PackNameSize = 260;
inline constexpr std::size_t PackMaskWords = 7;
inline constexpr std::uint32_t PackEnciphered = 1;  // flags bit 0
inline constexpr std::uint32_t PackCompressed = 2;  // flags bit 1
// An entry a pack may hold for itself; listings leave it out.
inline constexpr const char* PackHeaderEntryName = "the lstream header";

// One directory entry, unscrambled.
struct TPackEntry {
  std::uint32_t flags = 0;
  std::uint32_t dataOffset = 0;
  std::uint32_t storedSize = 0;
  std::uint32_t unpackedSize = 0;
  std::uint32_t nextEntry = 0;
  std::uint32_t writeTimeLow = 0;   // Win32 FILETIME, low word
  std::uint32_t writeTimeHigh = 0;  // and high word
  char name[PackNameSize] = {};     // '/' as separator, NUL-terminated
  std::uint32_t mask[PackMaskWords] = {};
};

// Undoes the scrambling of an entry as stored (table, then mask) and reads its
// fields. A name that fills its field without a terminator is cut to 259
// characters.
void DecodePackEntry(const std::uint8_t* stored, const TXorTable& table, TPackEntry& entry);

// Writes an entry as stored: fields little-endian, the first seven words XORed
// with the mask, then all bytes XORed with the table.
void EncodePackEntry(const TPackEntry& entry, const TXorTable& table, std::uint8_t* stored);

// The scramble table of the settings.
TXorTable MakePackXorTable(const TPackSettings& settings);

// The 8-byte ICE key of the packs: the seed XORed, in a cycle of 8, with the
// 40 stored bytes.
void MakePackIceKey(const TPackSettings& settings, std::uint8_t key[8]);

// Win32 FILETIME (100 ns ticks since 1601) to and from seconds since 1970.
std::uint64_t UnixTimeToFileTime(std::int64_t seconds);
std::int64_t FileTimeToUnixTime(std::uint64_t fileTime);
