#pragma once
// Whole-buffer zlib compression, with every size checked.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat {

// Deflates a buffer into zlib format (level -1 is zlib's default, else
// 0..9). False, out empty, when zlib refuses.
bool KitCompress(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& out, int level = -1);

// Inflates a whole zlib stream into exactly `expected` bytes at out. False
// when the data is corrupt or cut short, or inflates to any other size;
// what was written to out is then meaningless.
bool KitUncompress(const std::uint8_t* data, std::size_t size, std::uint8_t* out, std::size_t expected);

}  // namespace plat
