#pragma once
// Whole picture files read into memory for the JPEG and PNG libraries.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Larger files are refused: no snapshot comes near this.
inline constexpr std::size_t kMaxImageFileBytes = 64u << 20;

// The bytes of a regular file; false when it cannot be read or is larger
// than kMaxImageFileBytes.
bool ReadImageFileBytes(const std::string& path, std::vector<std::uint8_t>& bytes);

// Writes the bytes as the whole file; false when that fails.
bool WriteImageFileBytes(const std::string& path, const std::uint8_t* data, std::size_t size);
