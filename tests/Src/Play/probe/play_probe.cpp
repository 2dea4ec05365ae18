// The whole game played through its own entry by a scripted player, on the
// virtual clock: play_probe new|trade <game words...>
// The player runs on every pump of the game's event queue (platform pump
// hook). It waits for each stage's screen or dialog, writes the stage's name
// and the mechanic's cash to "Play.txt", then scripts the stage's clicks and
// keys. A stage that does not come within its patience is written as
// "stuck <stage>" and the game is asked to quit.

#include <cstdio>
#include <string>

#include "Src/Play/probe/player.h"
#include "Src/winmain.h"
#include "platform/clock.h"
#include "platform/commandline.h"
#include "platform/scriptedinput.h"

int main(int argc, char** argv) {
  if (argc < 2) return 64;
  ChoosePlay(argv[1]);
  std::string commandLine = "Pellmoor";
  for (int i = 2; i < argc; ++i) commandLine += std::string(" ") + argv[i];
  plat::RecordCommandLine(commandLine);

  std::remove(PlayRecordFile);
  plat::UseVirtualClock(100000);
  // Every read of the clock moves it on, so that frames take game time.
  plat::SetVirtualClockStep(4);
  plat::SetPumpHook(PlayOnPump);
  const int exitCode = WinMain(nullptr, nullptr, nullptr, 1);
  RecordPlay("exit " + std::to_string(exitCode));
  return exitCode;
}
