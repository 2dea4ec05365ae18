#pragma once
// The program's random source, standing in for the C library's rand() of the
// original system: 15-bit values 0..32767 from one process-wide generator, so
// that the game and the driver plug-in it loads draw from the same sequence.
//
// The generator is the linear congruential one of the classic Microsoft C
// runtime: state = state * 214013 + 2531011 (mod 2^32), and each draw is
// (state >> 16) & 0x7FFF. A given seed always gives the same sequence. The
// state before any seeding is 1, as if SeedRandom(1) had been called.

#include <cstdint>

namespace plat {

// Restarts the sequence from a seed (srand).
void SeedRandom(std::uint32_t seed);

// The next value of the sequence, 0..32767 (rand).
int NextRandom();

// The largest value NextRandom can give.
inline constexpr int RandomMax = 32767;

}  // namespace plat
