// The game program's process entry; everything else lives in the game
// library, which the tests link as well.

#include "Src/winmain.h"
#include "platform/commandline.h"

int main(int argc, char** argv) {
  plat::RecordCommandLine(argc, argv);
  return WinMain(nullptr, nullptr, nullptr, 1);
}
