#pragma once
// The game's one random-number function.

// A draw in [0, x]: the platform's 15-bit generator (0..32767) divided by
// 32767 and scaled, in single precision, so x itself can come out.
float RandomFloat(float x);
