#pragma once
// The program's command line as one text: the program's path followed by its
// arguments, joined with single spaces, as the game reads and splits it.
// Recorded once by the program's entry; tests record their own.

#include <string>

namespace plat {

void RecordCommandLine(int argc, const char* const* argv);
void RecordCommandLine(const std::string& text);

// The recorded text; empty until something was recorded.
const char* GetCommandLine();

}  // namespace plat
