#pragma once
// Writing to a pipe whose reader has gone (the error output piped into a
// program that has ended) would end the process by SIGPIPE, before it could
// say why it ends where it keeps its own record.

namespace plat {

// From now on such a write only fails. The programs this one starts get the
// usual handling back (platform/spawnsetup.h).
void IgnoreClosedPipes();

}  // namespace plat
