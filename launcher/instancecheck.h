#pragma once
// Only one launcher runs at a time. The first one holds an exclusive lock on
// a file in the user's runtime folder for as long as it runs (the system
// drops the lock when the process ends, however it ends) and listens on a
// local socket beside it; a launcher started later finds the lock taken,
// connects to the socket to ask the first one to come to the front, and
// ends without showing its own dialog.

#include <string>

// The user's runtime folder: $XDG_RUNTIME_DIR, else /tmp/quillfen-<uid>
// (made private to the user); empty when no safe folder can be had.
std::string InstanceFolder();

// The name of the lock and socket files, without their endings.
std::string InstanceBlockName();

// What the first launcher holds for as long as it runs.
class TInstanceBlock {
 public:
  TInstanceBlock() = default;
  TInstanceBlock(const TInstanceBlock&) = delete;
  TInstanceBlock& operator=(const TInstanceBlock&) = delete;
  ~TInstanceBlock();

  // The socket on which later launchers knock; -1 when none is published.
  int ListenSocket() const { return ListenFd; }

  // Takes every knock that is waiting; true when at least one came from a
  // launcher of this user (knocks from other users are refused).
  bool TakeActivation();

  // Gives the block up: closes the socket and removes its file, and drops
  // the lock, so that another launcher can become the first.
  void Release();

 private:
  friend class TInstanceChecker;

  int LockFd = -1;
  int ListenFd = -1;
  std::string SocketPath;
};

// A short-lived object of the dialog set-up.
class TInstanceChecker {
 public:
  explicit TInstanceChecker(TInstanceBlock& holder, std::string folder = InstanceFolder());

  // True when another launcher holds the block. Otherwise this launcher
  // takes it into `holder` and publishes its socket (when that fails, it
  // goes on as the first launcher without one) and the result is false.
  bool PreviousInstanceRunning();

  // Asks the launcher found by PreviousInstanceRunning to come to the front.
  // When it cannot be reached, nothing happens.
  void ActivatePreviousInstance();

 private:
  TInstanceBlock& Holder;
  std::string Folder;
};
