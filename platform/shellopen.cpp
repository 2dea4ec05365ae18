/*
 * Turns the path into an absolute one, checks that the file exists, and runs xdg-open on it
 * detached, treating any launch outcome other than a failure as success.
 */
#include "platform/shellopen.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/spawn.h"

namespace plat {

namespace {

// The path must not be empty. The getcwd buffer doubles on ERANGE up to about 1 MiB, and a cwd of
// "/" gives "/a", not "//a".
std::string Absolute(const std::string& path) {
  if (path[0] == '/') return path;
  std::string cwd(4096, '\0');
  while (getcwd(cwd.data(), cwd.size()) == nullptr) {
    if (errno != ERANGE || cwd.size() > (1u << 20)) return {};
    cwd.resize(cwd.size() * 2);
  }
  cwd.resize(cwd.find('\0'));
  return cwd == "/" ? "/" + path : cwd + "/" + path;
}

}  // namespace

bool ShellOpenFile(const std::string& path, std::chrono::milliseconds wait) {
  if (path.empty()) return false;
  std::string file = Absolute(path);
  struct stat st;
  if (file.empty() || stat(file.c_str(), &st) != 0) return false;
  std::string opener = FindProgramOnPath("xdg-open");
  if (opener.empty()) return false;
  return LaunchDetached({opener, file}, wait) != LaunchOutcome::Failed;
}

}  // namespace plat
