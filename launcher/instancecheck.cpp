#include "launcher/instancecheck.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

constexpr char kApplicationName[] = "Quillfen";

std::string LockPath(const std::string& folder) { return folder + "/" + InstanceBlockName() + ".lock"; }

std::string SocketPathIn(const std::string& folder) { return folder + "/" + InstanceBlockName() + ".sock"; }

bool FillAddress(const std::string& path, sockaddr_un& addr) {
  std::memset(&addr, 0, sizeof addr);
  addr.sun_family = AF_UNIX;
  if (path.size() >= sizeof addr.sun_path) return false;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  return true;
}

}  // namespace

std::string InstanceFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && runtime[0] == '/') return runtime;

  // /tmp is shared by every user: the folder must be ours and closed to
  // everyone else, or another user could take the lock or the socket.
  std::string folder = "/tmp/quillfen-" + std::to_string(getuid());
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return {};
  struct stat st;
  if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() ||
      (st.st_mode & 077) != 0)
    return {};
  return folder;
}

std::string InstanceBlockName() { return std::string("CInstanceChecker_MMF_") + kApplicationName; }

TInstanceBlock::~TInstanceBlock() { Release(); }

void TInstanceBlock::Release() {
  if (ListenFd >= 0) {
    close(ListenFd);
    unlink(SocketPath.c_str());
    ListenFd = -1;
  }
  if (LockFd >= 0) {
    close(LockFd);
    LockFd = -1;
  }
  SocketPath.clear();
}

bool TInstanceBlock::TakeActivation() {
  if (ListenFd < 0) return false;
  bool asked = false;
  for (;;) {
    int peer = accept4(ListenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (peer < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      break;
    }
    ucred cred{};
    socklen_t len = sizeof cred;
    if (getsockopt(peer, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == getuid()) asked = true;
    close(peer);
  }
  return asked;
}

TInstanceChecker::TInstanceChecker(TInstanceBlock& holder, std::string folder)
    : Holder(holder), Folder(std::move(folder)) {}

bool TInstanceChecker::PreviousInstanceRunning() {
  if (Holder.LockFd >= 0) return false;
  if (Folder.empty()) return false;

  int lock = open(LockPath(Folder).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (lock < 0) return false;
  int rc;
  do {
    rc = flock(lock, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    bool taken = errno == EWOULDBLOCK;
    close(lock);
    return taken;
  }
  Holder.LockFd = lock;

  // Holding the lock, any socket file left here belongs to a launcher that
  // has died, and may be replaced.
  std::string path = SocketPathIn(Folder);
  sockaddr_un addr;
  if (!FillAddress(path, addr)) return false;
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  unlink(path.c_str());
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 8) != 0) {
    close(fd);
    return false;
  }
  Holder.ListenFd = fd;
  Holder.SocketPath = path;
  return false;
}

void TInstanceChecker::ActivatePreviousInstance() {
  sockaddr_un addr;
  if (Folder.empty() || !FillAddress(SocketPathIn(Folder), addr)) return;
  // Non-blocking: a first launcher that is hung, and so has a full queue of
  // knocks, must not hang this one too; this one ends all the same.
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return;
  // The connection itself is the request; the first launcher checks who
  // made it and needs nothing more.
  connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  close(fd);
}
