#pragma once
// What every program this one starts is given, whichever way it is started.

#include <spawn.h>

#include <string>
#include <vector>

namespace plat {

// The argument vector of posix_spawn: the strings of args, then a null.
std::vector<char*> ArgvOf(const std::vector<std::string>& args);

// This program's environment as the programs it starts get it: each
// variable set with SetOwnEnvironment is as it was before that.
std::vector<std::string> ChildEnvironment();

// Sets an environment variable for this program alone: the programs it
// starts get the value it had before (or none). Call it before any thread
// starts, as setenv.
void SetOwnEnvironment(const std::string& name, const std::string& value);

// Plain signal handling in the child, whatever the toolkit of this program
// has set up for itself; extraFlags are further POSIX_SPAWN_ flags.
void SetPlainSignals(posix_spawnattr_t& attr, short extraFlags = 0);

}  // namespace plat
