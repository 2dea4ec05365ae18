#pragma once
// Lines written from inside a signal handler, where nothing may allocate or
// take a lock (the allocator's or the C streams' lock may be held by the
// code the signal interrupted): plain write() on a descriptor opened before.

#include <cstddef>

namespace plat {

// Opens the file for appending such lines (created when missing); -1 when it
// cannot be opened.
int OpenForHandlerLines(const char* path);

// Writes the text and a newline to the file, or to the error output when
// file is -1; goes on after an interruption, gives up on an error.
void WriteHandlerLine(int file, const char* text, std::size_t length);

}  // namespace plat
