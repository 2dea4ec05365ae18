#include "Src/cmdline.h"

#include <cctype>

#include "base/debugger.h"
#include "base/tstring.h"
#include "platform/commandline.h"

int StartCarID = -1;
int StartSkill = 0;
int SoundQuality = 3;
bool ShowFPS = false;
int StartJobID = -1;
int VideoMode = 2;
bool AllowScreenshots = false;
bool PrintableSnaps = false;

namespace {

// Words run up to the next white space; quotes mean nothing, so a quoted
// path with spaces gives several words that match no option.
TString NextWord(TString& rest) { return rest.Tokenize(0, ""); }

// A value is always the very next word; one that is not a number leaves the
// option as it was. A number begins with a digit, or with '-' and a digit, so
// that an option word taken as a value ("-CarID -ShowFPS") sets nothing.
// Out-of-range numbers stop at the ends of the int range.
void ReadNumber(TString& rest, int& option) {
  TString word = NextWord(rest);
  word.Trim();
  if (word[0] == '-' && !std::isdigit(static_cast<unsigned char>(word[1]))) return;
  int value;
  if (word.ToInt(value)) option = value;
}

}  // namespace

bool ParseCommandLine() { return ParseCommandLine(plat::GetCommandLine()); }

bool ParseCommandLine(const char* commandLine) {
  TString rest(commandLine);
  bool mustBeHere = false;
  while (!rest.IsEmpty()) {
    const TString word = NextWord(rest);
    if (word == "-CarID") {
      ReadNumber(rest, StartCarID);
    } else if (word == "-Skill") {
      ReadNumber(rest, StartSkill);
    } else if (word == "-NoSound") {
      SoundQuality = 0;
    } else if (word == "-ShowFPS") {
      ShowFPS = true;
    } else if (word == "-JobID") {
      ReadNumber(rest, StartJobID);
    } else if (word == "-Software") {
      VideoMode = 0;
    } else if (word == "-Vid") {
      const TString mode = NextWord(rest);
      if (mode == "soft") {
        VideoMode = 0;
      } else if (mode == "d3d") {
        VideoMode = 1;
      } else if (mode == "auto") {
        VideoMode = 2;
      }
    } else if (word == "-SoundHi") {
      SoundQuality = 2;
    } else if (word == "-SoundLow") {
      SoundQuality = 1;
    } else {
      if (word == "-MustBeHere") mustBeHere = true;
      if (word == "-AllowScreenshots") AllowScreenshots = true;
      if (word == "-PrintableSnaps") PrintableSnaps = true;
    }
  }
  if (!mustBeHere) {
    InfoLog->Begin("Src\\cmdline", 86).Append("Missing \"-MustBeHere\" command line parameter.").End();
    return false;
  }
  return true;
}
