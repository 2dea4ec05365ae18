/*
 * Builds what each started program is given: its argument vector, an environment in which
 * variables this program changed for itself are back at their earlier values, and plain signal
 * settings. SetOwnEnvironment records a name's earlier value once, in a process-wide list;
 * ChildEnvironment later walks environ, skips every recorded name and appends the recorded earlier
 * values, leaving out names that had none.
 */
#include "platform/spawnsetup.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <utility>

extern char** environ;

namespace plat {

namespace {

// Each variable this program set for itself, with the value it had before.
std::vector<std::pair<std::string, std::optional<std::string>>>& OwnVariables() {
  static std::vector<std::pair<std::string, std::optional<std::string>>> own;
  return own;
}

bool IsOwn(const std::string& name) {
  return std::any_of(OwnVariables().begin(), OwnVariables().end(),
                     [&name](const auto& own) { return own.first == name; });
}

}  // namespace

std::vector<std::string> ChildEnvironment() {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry; ++entry) {
    const std::string text = *entry;
    // The name is the text before the first '='; for an entry without '=', find gives npos and the
    // whole text counts as the name.
    if (!IsOwn(text.substr(0, text.find('=')))) environment.push_back(text);
  }
  for (const auto& [name, before] : OwnVariables())
    if (before) environment.push_back(name + "=" + *before);
  return environment;
}

void SetOwnEnvironment(const std::string& name, const std::string& value) {
  // Only the first call for a name records its earlier value, so with X=1 set to 2 and then 3,
  // started programs still get X=1.
  if (!IsOwn(name)) {
    const char* before = std::getenv(name.c_str());
    OwnVariables().emplace_back(name, before ? std::optional<std::string>(before) : std::nullopt);
  }
  setenv(name.c_str(), value.c_str(), 1);
}

std::vector<char*> ArgvOf(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  // The pointers point into the strings of args, so args must outlive the vector and stay
  // unchanged; posix_spawn takes non-const char pointers, hence the cast.
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  return argv;
}

void SetPlainSignals(posix_spawnattr_t& attr, short extraFlags) {
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  // SIGPIPE and SIGCHLD go back to their default action in the child, and the empty mask unblocks
  // every signal there.
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGCHLD);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | extraFlags);
}

}  // namespace plat
