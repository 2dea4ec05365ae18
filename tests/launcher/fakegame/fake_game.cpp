// Stands in for the game when the launcher's tests press "Go!": writes the
// folder it runs in and its arguments, one to a line, to the file named by
// FAKE_GAME_RECORD, waits FAKE_GAME_WAIT_MS milliseconds and ends with the
// code in FAKE_GAME_EXIT (a negative code ends it with that signal).
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

int main(int argc, char** argv) {
  if (const char* record = std::getenv("FAKE_GAME_RECORD")) {
    std::ofstream out(std::string(record) + ".part");
    char cwd[4096];
    out << (getcwd(cwd, sizeof cwd) ? cwd : "?") << "\n";
    for (int i = 0; i < argc; ++i) out << argv[i] << "\n";
    out.close();
    std::rename((std::string(record) + ".part").c_str(), record);
  }
  if (const char* wait = std::getenv("FAKE_GAME_WAIT_MS"))
    std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(wait)));
  const int code = std::getenv("FAKE_GAME_EXIT") ? std::atoi(std::getenv("FAKE_GAME_EXIT")) : 0;
  if (code < 0) {
    std::signal(-code, SIG_DFL);
    std::raise(-code);
  }
  return code;
}
