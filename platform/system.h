#pragma once
// Facts about the machine the program runs on.

namespace plat {

// Name of the platform layer, for the diagnostics.
const char* PlatformName();

}  // namespace plat
