/*
 * Collects entries through Add and turns them into one pack file. Build first makes every entry's
 * stored data: zlib-compressed if its flags ask, always scrambled with the settings' table, then
 * ICE-enciphered if asked. It then writes the header, one directory entry per input in the order
 * added, and the stored data in that same order. Write calls ReplaceFile only after Build has
 * succeeded.
 */
#include "base/packwriter.h"

#include <zlib.h>

#include <cstring>

#include "platform/files.h"

namespace {

// Every offset and size in a directory entry is 32 bits wide, so neither one entry nor the whole
// pack may go past this.
constexpr std::uint64_t MaxPackSize = 0xFFFFFFFFu;

void Fail(std::string* why, const std::string& reason) {
  if (why) *why = reason;
}

// Entry masks only have to differ from entry to entry; a small mixing
// function of the seed and the entry index makes them repeatable, so that the
// same files always give the same pack.
std::uint32_t MixMask(std::uint32_t seed, std::uint32_t index, std::uint32_t word) {
  // Folds seed, index and word into one value, each scaled by its own odd constant, then
  // alternates shift-xor and multiply steps to mix the high bits into the low ones.
  std::uint32_t x = seed ^ (index * 0x9E3779B9u) ^ (word * 0x85EBCA6Bu);
  x ^= x >> 16;
  x *= 0x7FEB352Du;
  x ^= x >> 15;
  x *= 0x846CA68Bu;
  x ^= x >> 16;
  return x;
}

}  // namespace

TPackWriter::TPackWriter(const TPackSettings& s) : settings(s) {}

bool TPackWriter::Add(const std::string& name, std::vector<std::uint8_t> bytes, std::uint32_t flags,
                      std::uint64_t fileTime, std::string* why) {
  // The limit leaves one byte of PackNameSize for the terminating zero that Build copies along
  // with the name.
  if (name.empty() || name.size() >= PackNameSize) {
    Fail(why, "entry name must have 1 to " + std::to_string(PackNameSize - 1) + " characters: " + name);
    return false;
  }
  if (name.find('\0') != std::string::npos) {
    Fail(why, "entry name holds a zero byte");
    return false;
  }
  if (flags & ~(PackEnciphered | PackCompressed)) {
    Fail(why, "unknown entry flags");
    return false;
  }
  if (bytes.size() > MaxPackSize) {
    Fail(why, "entry too large for a pack: " + name);
    return false;
  }
  TInput input{name, std::move(bytes), flags, fileTime};
  // Backslashes become '/', so "maps\town.dat" is stored as "maps/town.dat".
  for (char& c : input.name)
    if (c == '\\') c = '/';
  entries.push_back(std::move(input));
  return true;
}

bool TPackWriter::Build(std::vector<std::uint8_t>& pack, std::string* why) const {
  if (settings.banner.find('\0') != std::string::npos) {
    Fail(why, "the pack banner holds a zero byte");
    return false;
  }
  TXorTable table = MakePackXorTable(settings);
  if (!table.IsBuilt()) {
    Fail(why, "the pack key text is empty");
    return false;
  }
  // The key is made from the settings into a local buffer and handed to the ICE key, then the
  // buffer is wiped so the key bytes do not stay on the stack.
  TIceKey ice(0);
  std::uint8_t key[8];
  MakePackIceKey(settings, key);
  ice.Set(key);
  std::memset(key, 0, sizeof key);

  // Stored data of every entry: compressed, scrambled, then enciphered.
  std::vector<std::vector<std::uint8_t>> stored(entries.size());
  // All stored data is made before anything is written, because the directory needs every stored
  // size and the total must be checked against MaxPackSize.
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const TInput& input = entries[i];
    std::vector<std::uint8_t>& out = stored[i];
    if (input.flags & PackCompressed) {
      uLongf size = compressBound(uLong(input.bytes.size()));
      out.resize(size);
      if (compress2(out.data(), &size, input.bytes.data(), uLong(input.bytes.size()), Z_BEST_COMPRESSION) != Z_OK) {
        Fail(why, "cannot compress " + input.name);
        return false;
      }
      out.resize(size);
    } else {
      out = input.bytes;
    }
    table.Apply(out.data(), out.size());
    if (input.flags & PackEnciphered) {
      // Only whole blocks are enciphered; a tail shorter than TIceKey::BlockSize stays only
      // scrambled.
      for (std::size_t b = 0; b + TIceKey::BlockSize <= out.size(); b += TIceKey::BlockSize)
        ice.Encrypt(out.data() + b, out.data() + b);
    }
  }

  // The header is the banner, its zero byte, eight masked signature bytes and the eight mask
  // bytes, so a 4-character banner gives 4 + 1 + 8 + 8 = 21.
  const std::uint64_t headerSize = settings.banner.size() + 17;
  const std::uint64_t directorySize = std::uint64_t(entries.size()) * PackEntrySize;
  std::uint64_t total = headerSize + directorySize;
  for (const auto& s : stored) total += s.size();
  if (total > MaxPackSize) {
    Fail(why, "the pack would be larger than 4 GB");
    return false;
  }

  pack.assign(settings.banner.begin(), settings.banner.end());
  pack.push_back(0);
  // The signature is stored XORed with the mask, and the mask follows it, so XORing the two 8-byte
  // groups gives PackSignature back.
  for (int i = 0; i < 8; ++i) pack.push_back(std::uint8_t(PackSignature[i] ^ settings.signatureMask[i]));
  pack.insert(pack.end(), settings.signatureMask.begin(), settings.signatureMask.end());

  std::uint64_t dataOffset = headerSize + directorySize;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const TInput& input = entries[i];
    TPackEntry entry;
    entry.flags = input.flags;
    entry.dataOffset = std::uint32_t(dataOffset);
    entry.storedSize = std::uint32_t(stored[i].size());
    entry.unpackedSize = std::uint32_t(input.bytes.size());
    // The last entry points at the end of the file, which ends the chain.
    entry.nextEntry = std::uint32_t(i + 1 < entries.size() ? headerSize + (i + 1) * PackEntrySize : total);
    entry.writeTimeLow = std::uint32_t(input.fileTime);
    entry.writeTimeHigh = std::uint32_t(input.fileTime >> 32);
    // Copies the terminating zero too; Add kept the name short enough for it.
    std::memcpy(entry.name, input.name.c_str(), input.name.size() + 1);
    for (std::size_t w = 0; w < PackMaskWords; ++w)
      entry.mask[w] = MixMask(settings.entryMaskSeed, std::uint32_t(i), std::uint32_t(w));
    std::uint8_t bytes[PackEntrySize];
    EncodePackEntry(entry, table, bytes);
    pack.insert(pack.end(), bytes, bytes + PackEntrySize);
    dataOffset += stored[i].size();
  }
  for (const auto& s : stored) pack.insert(pack.end(), s.begin(), s.end());
  return true;
}

bool TPackWriter::Write(const std::string& path, std::string* why) const {
  std::vector<std::uint8_t> pack;
  if (!Build(pack, why)) return false;
  return plat::ReplaceFile(path, pack.data(), pack.size(), why);
}
