#pragma once
// The run-length coding of BMP pixel rows (RLE8 and RLE4), shared by the
// kit's BMP reader and the launcher's thumbnails.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat {

// Expands RLE8 (or, with `four`, RLE4) data into one palette index per pixel,
// width x height of them, rows bottom-up as stored. Pixels the data never
// reaches stay 0; data without an end-of-picture mark keeps what was
// decoded. False on data that runs out of the picture or out of the input.
bool ExpandBmpRle(const std::uint8_t* p, std::size_t n, bool four, int width, int height,
                  std::vector<std::uint8_t>& out);

}  // namespace plat
