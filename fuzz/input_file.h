#pragma once
// The fuzz input as a whole file, for readers that take a path.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "fuzz/game_folder.h"

// Replaces the file at path with the input's bytes.
inline void WriteInputFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// The input as the file `name` in the target's own folder; returns its path.
inline std::string InputFile(const char* target, const char* name, const std::uint8_t* data,
                             std::size_t size) {
  const std::string path = (FuzzGameFolder(target) / name).string();
  WriteInputFile(path, data, size);
  return path;
}
