/*
 * Wraps zlib's one-call compress2 and uncompress2 for size_t buffers and refuses sizes that would
 * not fit uLong. Compression sizes its output with compressBound and then shrinks it to what was
 * written. Decompression succeeds only when the stream fills exactly the expected size.
 */
#include "platform/kit/kitzlib.h"

#include <zlib.h>

#include <limits>
#include <new>

namespace plat {

namespace {

// zlib counts in uLong (64 bits here, 32 on some systems).
bool FitsULong(std::size_t n) { return n <= std::numeric_limits<uLong>::max(); }

}  // namespace

bool KitCompress(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& out, int level) {
  out.clear();
  if ((data == nullptr && size > 0) || !FitsULong(size) || level < -1 || level > 9) return false;
  uLong bound = compressBound(static_cast<uLong>(size));
  try {
    // A failed allocation becomes false with out left empty.
    out.resize(bound);
  } catch (const std::bad_alloc&) {
    return false;
  }
  uLongf written = bound;
  static const Bytef kNothing = 0;
  // An empty input still hands zlib a non-null source pointer.
  const Bytef* source = size > 0 ? data : &kNothing;
  if (compress2(out.data(), &written, source, static_cast<uLong>(size), level) != Z_OK) {
    out.clear();
    return false;
  }
  out.resize(written);
  return true;
}

bool KitUncompress(const std::uint8_t* data, std::size_t size, std::uint8_t* out, std::size_t expected) {
  if (data == nullptr || size == 0 || !FitsULong(size) || !FitsULong(expected)) return false;
  if (out == nullptr && expected > 0) return false;
  // A stream that inflates to nothing still needs somewhere to point.
  Bytef spare = 0;
  uLongf written = static_cast<uLongf>(expected);
  uLong consumed = static_cast<uLong>(size);
  int result = uncompress2(expected > 0 ? out : &spare, &written, data, &consumed);
  // A stream longer than expected makes uncompress2 fail for lack of room, and a shorter one gives
  // Z_OK with a smaller written, which the size comparison catches.
  return result == Z_OK && written == expected;
}

}  // namespace plat
