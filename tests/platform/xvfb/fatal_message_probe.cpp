// A program that cannot go on, as the game is at a fatal line: with
// "window" it first opens its display window; it shows the fatal message
// and ends with 4.

#include <cstring>

#include "platform/display.h"
#include "platform/fatalmessage.h"

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "window") == 0 && !plat::SetDisplayMode(640, 480, 8)) return 1;
  plat::ShowFatalMessage("Couldn't find Auto with ModelNumber == 7");
  return 4;
}
