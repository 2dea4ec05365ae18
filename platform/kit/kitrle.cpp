/*
 * Decodes BMP run-length data into a flat buffer of palette indices by reading two-byte records. A
 * nonzero first byte is a repeated run. A zero first byte starts an escape: end of line, end of
 * picture, a position jump, or a literal run. The lambda put writes one pixel at the cursor and
 * refuses once the cursor is outside the picture, so any overflow becomes a false result.
 */
#include "platform/kit/kitrle.h"

#include <algorithm>

namespace plat {

bool ExpandBmpRle(const std::uint8_t* p, std::size_t n, bool four, int width, int height,
                  std::vector<std::uint8_t>& out) {
  // Zeroing first is what leaves pixels the data skips at index 0.
  out.assign(static_cast<std::size_t>(width) * height, 0);
  int x = 0;
  int y = 0;
  std::size_t i = 0;
  auto put = [&](std::uint8_t v) {
    if (x >= width || y >= height) return false;
    out[static_cast<std::size_t>(y) * width + x++] = v;
    return true;
  };
  while (i + 1 < n) {
    std::uint8_t count = p[i];
    std::uint8_t value = p[i + 1];
    i += 2;
    if (count > 0) {
      for (int k = 0; k < count; ++k) {
        // In RLE4 the two nibbles of value alternate, high first: a run of 5 with 0x3A gives 3, A,
        // 3, A, 3.
        std::uint8_t v = four ? ((k & 1) ? (value & 15) : (value >> 4)) : value;
        if (!put(v)) return false;
      }
    } else if (value == 0) {
      x = 0;
      ++y;
    } else if (value == 1) {
      return true;
    } else if (value == 2) {
      if (i + 1 >= n) return false;
      x += p[i];
      y += p[i + 1];
      i += 2;
      if (x > width || y > height) return false;
    } else {
      std::size_t bytes = four ? (value + 1u) / 2 : value;
      // Literal runs are padded to an even byte count, so 5 four-bit pixels take 3 bytes and the
      // reader steps over 4.
      std::size_t padded = (bytes + 1) & ~std::size_t{1};
      if (i + bytes > n) return false;
      for (int k = 0; k < value; ++k) {
        std::uint8_t b = p[i + (four ? k / 2 : k)];
        std::uint8_t v = four ? ((k & 1) ? (b & 15) : (b >> 4)) : b;
        if (!put(v)) return false;
      }
      // The padding byte may be missing at the very end of the input, and min keeps i from passing
      // n.
      i += std::min(padded, n - i);
    }
  }
  // Data without an end-of-picture mark: keep what was decoded.
  return true;
}

}  // namespace plat
