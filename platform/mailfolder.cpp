#include "platform/mailfolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace plat {

namespace {

constexpr char kPrefix[] = "Quillfen-mail-";

std::string MailBase() {
  const char* tmp = std::getenv("TMPDIR");
  return tmp && tmp[0] == '/' ? tmp : "/tmp";
}

// The names in the open folder `fd`, without "." and "..".
std::vector<std::string> Names(int fd) {
  std::vector<std::string> names;
  const int own = dup(fd);
  if (own < 0) return names;
  DIR* dir = fdopendir(own);
  if (!dir) {
    close(own);
    return names;
  }
  while (const dirent* entry = readdir(dir))
    if (strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0) names.push_back(entry->d_name);
  closedir(dir);
  return names;
}

// A mail folder holds only the copies, never a folder of its own.
void RemoveFilesIn(int fd) {
  for (const std::string& name : Names(fd)) unlinkat(fd, name.c_str(), 0);
}

}  // namespace

MailFolder MakeMailFolder() {
  const std::string pattern = MailBase() + "/" + kPrefix + "XXXXXX";
  for (int attempt = 0; attempt < 5; ++attempt) {
    std::string path = pattern;
    if (!mkdtemp(path.data())) return {};
    // Another launcher's sweep can take the new folder before it is locked;
    // then it is gone (or going) and another is made.
    const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st;
    if (flock(fd, LOCK_EX) == 0 && fstat(fd, &st) == 0 && st.st_nlink > 0) return {path, fd};
    close(fd);
  }
  return {};
}

void RemoveMailFolder(MailFolder& folder) {
  if (folder.lock >= 0) {
    RemoveFilesIn(folder.lock);
    rmdir(folder.path.c_str());
    close(folder.lock);
  }
  folder = {};
}

void KeepMailFolder(MailFolder& folder) {
  static std::vector<int> held;
  if (folder.lock >= 0) held.push_back(folder.lock);
  folder = {};
}

void LeaveMailFolder(MailFolder& folder) {
  if (folder.lock >= 0) close(folder.lock);
  folder = {};
}

void RemoveStaleMailFolders() {
  const std::string base = MailBase();
  const int baseFd = open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (baseFd < 0) return;
  const uid_t me = getuid();
  for (const std::string& name : Names(baseFd)) {
    if (name.compare(0, sizeof kPrefix - 1, kPrefix) != 0) continue;
    // Only this user's own folders, never a link to somewhere else.
    const int fd = openat(baseFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st;
    if (fstat(fd, &st) == 0 && st.st_uid == me && flock(fd, LOCK_EX | LOCK_NB) == 0) {
      RemoveFilesIn(fd);
      unlinkat(baseFd, name.c_str(), AT_REMOVEDIR);
    }
    close(fd);
  }
  close(baseFd);
}

}  // namespace plat
