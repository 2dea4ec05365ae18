#pragma once
// Writes ".dat" packs: the pack tool and the tests make packs with it. Every
// entry is scrambled with the table; it may also be compressed with zlib and
// enciphered with ICE, as its flags ask.

#include <cstdint>
#include <string>
#include <vector>

#include "base/packformat.h"

class TPackWriter {
 public:
  explicit TPackWriter(const TPackSettings& settings = PackSettings());

  // Adds an entry; its name is relative to the pack, with '\' or '/' between
  // folders (stored with '/'). flags: PackEnciphered and/or PackCompressed.
  // fileTime is a Win32 FILETIME. False, with the reason in *why, for an
  // empty name, a name of 260 characters or more, a name holding a zero byte,
  // unknown flags, or data too large for a pack.
  bool Add(const std::string& name, std::vector<std::uint8_t> bytes, std::uint32_t flags,
           std::uint64_t fileTime = 0, std::string* why = nullptr);

  std::size_t GetCount() const { return entries.size(); }

  // The whole pack: header, the directory in the order the entries were
  // added, then their data. False, with the reason in *why, when the pack
  // would not fit 32-bit offsets or compression fails.
  bool Build(std::vector<std::uint8_t>& pack, std::string* why = nullptr) const;

  // Builds the pack and writes it to a path of the file layer, replacing any
  // file there in one step.
  bool Write(const std::string& path, std::string* why = nullptr) const;

 private:
  struct TInput {
    std::string name;
    std::vector<std::uint8_t> bytes;
    std::uint32_t flags;
    std::uint64_t fileTime;
  };

  TPackSettings settings;
  std::vector<TInput> entries;
};
