/*
 * Keeps one recorded command line, joined from arguments or taken whole, in a function-local
 * string.
 */
#include "platform/commandline.h"

namespace plat {
namespace {

std::string& CommandLineText() {
  static std::string text;
  return text;
}

}  // namespace

void RecordCommandLine(int argc, const char* const* argv) {
  std::string text;
  // A null entry ends the text even before argc, so argv {"game", null} gives "game".
  for (int i = 0; i < argc && argv[i]; ++i) {
    if (i > 0) text += ' ';
    text += argv[i];
  }
  CommandLineText() = std::move(text);
}

void RecordCommandLine(const std::string& text) { CommandLineText() = text; }

const char* GetCommandLine() { return CommandLineText().c_str(); }

}  // namespace plat
