#pragma once
// What a library writes to the error output itself, taken instead of
// reaching the terminal: Xlib says there, and nowhere else, why an X server
// refused a connection.

#include <string>
#include <type_traits>

namespace plat {

// Runs call(context) with the error output going to a file in memory and
// returns what was written to it meanwhile (by any thread). Empty when the
// error output could not be taken; the call runs all the same.
std::string CaptureErrorOutput(void (*call)(void* context), void* context);

template <class F>
std::string CaptureErrorOutput(F&& call) {
  using Call = std::remove_reference_t<F>;
  return CaptureErrorOutput([](void* context) { (*static_cast<Call*>(context))(); },
                            const_cast<void*>(static_cast<const void*>(&call)));
}

}  // namespace plat
