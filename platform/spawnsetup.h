#pragma once
// What every program this one starts is given, whichever way it is started.

#include <spawn.h>

#include <string>
#include <vector>

namespace plat {

// The argument vector of posix_spawn: the strings of args, then a null.
std::vector<char*> ArgvOf(const std::vector<std::string>& args);

// Plain signal handling in the child, whatever the toolkit of this program
// has set up for itself; extraFlags are further POSIX_SPAWN_ flags.
void SetPlainSignals(posix_spawnattr_t& attr, short extraFlags = 0);

}  // namespace plat
