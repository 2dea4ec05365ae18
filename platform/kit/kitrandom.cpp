/*
 * Scales draws of the shared 15-bit sequence into 0 .. range - 1 by multiplying and shifting; for
 * example, 16384 * 10 >> 15 = 5.
 */
#include "platform/kit/kitrandom.h"

#include <cstdint>

#include "platform/random.h"

namespace plat {

int KitRandom(int range) {
  if (range < 2) return 0;
  if (range <= RandomMax + 1) {
    return static_cast<int>((std::int64_t{NextRandom()} * range) >> 15);
  }
  std::int64_t wide = (std::int64_t{NextRandom()} << 15) | NextRandom();
  return static_cast<int>((wide * range) >> 30);
}

}  // namespace plat
