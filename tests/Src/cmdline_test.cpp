/*
 * Checks how ParseCommandLine turns a command-line text into the game's start globals. Each table
 * row gives a line and the expected value of every global. The parameterised test resets those
 * globals, parses, compares all of them, and checks that the log is empty when -MustBeHere is
 * present and holds exactly one complaint otherwise. A second test records an argv through the
 * platform layer and parses with no argument, so the same parser reads the process's own words.
 * Every test resets the globals again at its end, so later tests start from the defaults.
 */
#include "Src/cmdline.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "Src/log_capture.h"
#include "platform/commandline.h"

namespace {

// Puts every start global back to the values TStartOptions assumes by default. The two must stay
// in step, or a row that omits a field would be compared against a value the parse never set.
void ResetStartOptions() {
  StartCarID = -1;
  StartSkill = 0;
  SoundQuality = 3;
  ShowFPS = false;
  StartJobID = -1;
  VideoMode = 2;
  AllowScreenshots = false;
  PrintableSnaps = false;
}

// mustBeHere has no default, so every row must name it. The other fields default to what
// ResetStartOptions sets, so a row lists only what its words change.
struct TStartOptions {
  bool mustBeHere;
  int carId = -1;
  int skill = 0;
  int soundQuality = 3;
  bool showFps = false;
  int jobId = -1;
  int videoMode = 2;
  bool allowScreenshots = false;
  bool printableSnaps = false;
};

struct TCommandLineCase {
  const char* name;
  const char* commandLine;
  TStartOptions expected;
};

class CommandLineWords : public testing::TestWithParam<TCommandLineCase> {};

TEST_P(CommandLineWords, SetTheStartOptions) {
  const TCommandLineCase& c = GetParam();
  TLogCapture log;
  ResetStartOptions();
  // The result only says whether -MustBeHere was found. The globals are compared even for failing
  // rows, since the other words are still applied; PathWordsMatchNothing expects videoMode 0 from
  // its -Vid soft although the flag is missing.
  EXPECT_EQ(ParseCommandLine(c.commandLine), c.expected.mustBeHere);
  EXPECT_EQ(StartCarID, c.expected.carId);
  EXPECT_EQ(StartSkill, c.expected.skill);
  EXPECT_EQ(SoundQuality, c.expected.soundQuality);
  EXPECT_EQ(ShowFPS, c.expected.showFps);
  EXPECT_EQ(StartJobID, c.expected.jobId);
  EXPECT_EQ(VideoMode, c.expected.videoMode);
  EXPECT_EQ(AllowScreenshots, c.expected.allowScreenshots);
  EXPECT_EQ(PrintableSnaps, c.expected.printableSnaps);
  // Only a missing -MustBeHere is logged. Rows with unknown words, unknown -Vid values or
  // unreadable numbers still expect an empty log.
  if (c.expected.mustBeHere) {
    EXPECT_TRUE(TLogCapture::Lines().empty());
  } else {
    EXPECT_EQ(TLogCapture::Lines(),
              std::vector<std::string>{"Missing \"-MustBeHere\" command line parameter."});
  }
  // Left at the defaults so that tests outside this suite see the same globals.
  ResetStartOptions();
}

// clang-format off
const TCommandLineCase CommandLineCases[] = {
  {"LauncherSoft", "/opt/game/Pellmoor -Vid soft -MustBeHere", {.mustBeHere = true, .videoMode = 0}},
  {"LauncherD3d", "/opt/game/Pellmoor -Vid d3d -MustBeHere", {.mustBeHere = true, .videoMode = 1}},
  {"LauncherAuto", "/opt/game/Pellmoor -Vid auto -MustBeHere", {.mustBeHere = true, .videoMode = 2}},
  {"OnlyTheProgram", "/opt/game/Pellmoor", {.mustBeHere = false}},
  {"EmptyText", "", {.mustBeHere = false}},
  {"OnlyBlanks", "   \t ", {.mustBeHere = false}},
  {"LowerCaseWords", "Pellmoor -mustbehere -vid SOFT", {.mustBeHere = true, .videoMode = 0}},
  {"UpperCaseWords", "Pellmoor -MUSTBEHERE -VID Auto", {.mustBeHere = true, .videoMode = 2}},
  {"SoftwareThenAuto", "Pellmoor -Software -Vid Auto -MustBeHere", {.mustBeHere = true, .videoMode = 2}},
  {"VidUnknownWordKeepsDefault", "Pellmoor -Vid fast -MustBeHere", {.mustBeHere = true, .videoMode = 2}},
  {"VidUnknownWordKeepsSoftware", "Pellmoor -Software -Vid fast -MustBeHere", {.mustBeHere = true, .videoMode = 0}},
  {"VidTakesTheNextWordWhatever", "Pellmoor -Vid -MustBeHere", {.mustBeHere = false}},
  {"VidAsLastWord", "Pellmoor -MustBeHere -Vid", {.mustBeHere = true}},
  {"LastVideoWordWins", "Pellmoor -Vid d3d -Software -MustBeHere", {.mustBeHere = true, .videoMode = 0}},
  {"CarIdTakesTheNextWord", "Pellmoor -CarID -ShowFPS -MustBeHere", {.mustBeHere = true}},
  {"CarIdAsLastWord", "Pellmoor -MustBeHere -CarID", {.mustBeHere = true}},
  {"CarIdSwallowsMustBeHere", "Pellmoor -CarID -MustBeHere", {.mustBeHere = false}},
  {"CarIdNumber", "Pellmoor -CarID 12 -MustBeHere", {.mustBeHere = true, .carId = 12}},
  {"CarIdLoneDash", "Pellmoor -CarID - -MustBeHere", {.mustBeHere = true}},
  {"CarIdNegativeLeadingDigits", "Pellmoor -CarID -7x -MustBeHere", {.mustBeHere = true, .carId = -7}},
  {"CarIdNegative", "Pellmoor -CarID -3 -MustBeHere", {.mustBeHere = true, .carId = -3}},
  {"SkillLeadingDigits", "Pellmoor -Skill 3rd -MustBeHere", {.mustBeHere = true, .skill = 3}},
  {"SkillLetterFirst", "Pellmoor -Skill x3 -MustBeHere", {.mustBeHere = true, .skill = 0}},
  {"JobId", "Pellmoor -jobid 41 -MustBeHere", {.mustBeHere = true, .jobId = 41}},
  {"NumberAboveIntRange", "Pellmoor -CarID 99999999999 -MustBeHere", {.mustBeHere = true, .carId = INT_MAX}},
  {"NumberBelowIntRange", "Pellmoor -JobID -99999999999 -MustBeHere", {.mustBeHere = true, .jobId = INT_MIN}},
  {"NumberBeyond64Bits", "Pellmoor -Skill 123456789012345678901234567890 -MustBeHere",
   {.mustBeHere = true, .skill = INT_MAX}},
  {"NoSound", "Pellmoor -NoSound -MustBeHere", {.mustBeHere = true, .soundQuality = 0}},
  {"LastSoundWordWinsHigh", "Pellmoor -NoSound -SoundLow -SoundHi -MustBeHere", {.mustBeHere = true, .soundQuality = 2}},
  {"LastSoundWordWinsLow", "Pellmoor -SoundHi -SoundLow -MustBeHere", {.mustBeHere = true, .soundQuality = 1}},
  {"LastSoundWordWinsNone", "Pellmoor -SoundLow -NoSound -MustBeHere", {.mustBeHere = true, .soundQuality = 0}},
  {"Flags", "Pellmoor -ShowFPS -AllowScreenshots -PrintableSnaps -MustBeHere",
   {.mustBeHere = true, .showFps = true, .allowScreenshots = true, .printableSnaps = true}},
  {"UnknownWordsIgnored", "Pellmoor -Fullscreen 3 -MustBeHere extra", {.mustBeHere = true}},
  {"WhiteSpaceRuns", "Pellmoor \t -Vid \t\tsoft   -MustBeHere  ", {.mustBeHere = true, .videoMode = 0}},
  {"QuotesMeanNothing", "\"/opt/my games/Pellmoor\" -MustBeHere", {.mustBeHere = true}},
  {"QuotedWordIsNotAnOption", "Pellmoor \"-MustBeHere\"", {.mustBeHere = false}},
  {"PathWordsMatchNothing", "/opt/-MustBeHere/Pellmoor -Vid soft", {.mustBeHere = false, .videoMode = 0}},
  {"CarAndJobStart", "Pellmoor -CarID 2 -Skill 4 -JobID 5 -MustBeHere",
   {.mustBeHere = true, .carId = 2, .skill = 4, .jobId = 5}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Table, CommandLineWords, testing::ValuesIn(CommandLineCases),
                         [](const testing::TestParamInfo<TCommandLineCase>& info) {
                           // The row's name becomes the test's name, so names must be unique and
                           // hold only letters, digits and underscores.
                           return info.param.name;
                         });

// With no argument, ParseCommandLine reads the words stored by plat::RecordCommandLine; the first
// of them is the program path and matches no option.
TEST(CommandLine, ReadsTheProcessCommandLine) {
  TLogCapture log;
  ResetStartOptions();
  const char* const argv[] = {"/opt/game/Pellmoor", "-Vid", "SOFT", "-MustBeHere"};
  plat::RecordCommandLine(4, argv);
  EXPECT_TRUE(ParseCommandLine());
  EXPECT_EQ(VideoMode, 0);
  // Recording only the first word leaves just the program path, so -MustBeHere is missing and the
  // parse fails.
  plat::RecordCommandLine(1, argv);
  EXPECT_FALSE(ParseCommandLine());
  ResetStartOptions();
}

}  // namespace
