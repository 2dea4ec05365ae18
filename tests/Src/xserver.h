#pragma once
// An X server of the test's own: Xvfb on a display number it picks itself
// among the free ones (so that test programs running side by side never
// share one), started and ended by the test.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

extern char** environ;

class TXServer {
 public:
  // Waits for the server to say its display (it does once it takes
  // connections); Display() stays empty when it could not start. The
  // options are the server's further words (such as "-auth" and a file).
  explicit TXServer(const std::vector<std::string>& options = {}) {
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], DisplayFd);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const std::string fd = std::to_string(DisplayFd);
    std::vector<std::string> words = {"Xvfb", "-displayfd",  fd,          "-screen",
                                      "0",    "1024x768x24", "-nolisten", "tcp"};
    words.insert(words.end(), options.begin(), options.end());
    std::vector<char*> arguments;
    for (std::string& word : words) arguments.push_back(word.data());
    arguments.push_back(nullptr);
    pid_t started = -1;
    const int error = posix_spawnp(&started, "Xvfb", &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (error == 0) pid = started;
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (pid > 0 && std::chrono::steady_clock::now() < deadline) {
      pollfd readable{pipeEnds[0], POLLIN, 0};
      if (poll(&readable, 1, 100) < 0) break;
      char c = 0;
      if (readable.revents == 0) continue;
      if (read(pipeEnds[0], &c, 1) != 1) break;
      if (c == '\n') {
        display = ":" + number;
        break;
      }
      number += c;
    }
    close(pipeEnds[0]);
  }
  ~TXServer() { End(); }
  TXServer(const TXServer&) = delete;
  TXServer& operator=(const TXServer&) = delete;

  const std::string& Display() const { return display; }
  int Pid() const { return pid; }

  // Kills the server (its clients see their connections break) and collects
  // it.
  void End() {
    if (pid <= 0) return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
  }

 private:
  static constexpr int DisplayFd = 3;
  int pid = -1;
  std::string display;
};
