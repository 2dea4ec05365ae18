#pragma once
// The kit's random numbers. They come from the process-wide 15-bit sequence
// (platform/random.h), the same one the game's rand() draws from, so seeding
// that sequence makes the kit's draws repeatable too.

namespace plat {

// A number in 0 .. range - 1, spread evenly by scaling rather than by a
// remainder; 0 when range is below 2. Ranges above 32768 take two draws.
int KitRandom(int range);

}  // namespace plat
