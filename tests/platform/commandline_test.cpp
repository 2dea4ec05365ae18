/*
 * Tests that the recorded command line is either the arguments joined by one space each or a given
 * text kept byte for byte, with no quoting or trimming.
 */
#include "platform/commandline.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandLine, ArgumentsAreJoinedWithSingleSpaces) {
  const char* const argv[] = {"/opt/game/Pellmoor", "-CarID", "", "a b", "-MustBeHere"};
  plat::RecordCommandLine(5, argv);
  // The empty third argument still gets its separator, which gives two spaces after -CarID, and "a
  // b" is not quoted.
  EXPECT_STREQ(plat::GetCommandLine(), "/opt/game/Pellmoor -CarID  a b -MustBeHere");
  plat::RecordCommandLine(1, argv);
  EXPECT_STREQ(plat::GetCommandLine(), "/opt/game/Pellmoor");
  // A count of zero gives the empty string, not the program path.
  plat::RecordCommandLine(0, argv);
  EXPECT_STREQ(plat::GetCommandLine(), "");
}

TEST(CommandLine, TextIsKeptAsGiven) {
  plat::RecordCommandLine("Pellmoor  -Vid\tsoft");
  EXPECT_STREQ(plat::GetCommandLine(), "Pellmoor  -Vid\tsoft");
  plat::RecordCommandLine("");
  EXPECT_STREQ(plat::GetCommandLine(), "");
}

}  // namespace
