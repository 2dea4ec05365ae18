#pragma once
// The folder of the running launcher: the game and the help files are
// installed beside it, wherever the player starts it from.

#include <string>

// The folder that holds this program's executable (without a closing '/');
// empty when it cannot be found.
std::string ProgramFolder();
