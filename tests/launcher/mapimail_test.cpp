#include "launcher/mapimail.h"

#include <gtest/gtest.h>

#include <string>

#include "launcher/mailsnapshotdlg.h"

namespace {

TEST(IsValidEmailAddress, NeedsAnAtAndADotWithTextAround) {
  const std::pair<const char*, bool> cases[] = {
      {"a@b.c", true},   {"first.last@mail.example.com", true}, {"@b.c", false},  // begins with the at sign
      {"a@.bc", false},   // the dot follows the at sign directly
      {"a@bc", false},    // no dot after the at sign
      {"a@bc.", false},   // ends with that dot
      {"ab.c", false},    // no at sign
      {"a.b@c", false},   // a dot before the at sign does not count
      {"a@b.c@d", true},  // the first at sign counts
      {"", false},
  };
  for (const auto& [address, valid] : cases) EXPECT_EQ(IsValidEmailAddress(address, false), valid) << address;
}

TEST(MapiErrorText, NamesTheReasonAfterTheFirstLine) {
  const std::string first = "MAPI was unable to deliver your e-mail message:\n";
  EXPECT_EQ(MapiErrorText(1), first + "The user canceled one of the dialog boxes. No message was sent.");
  EXPECT_EQ(MapiErrorText(11), first + "The specified attachment was not found. No message was sent.");
  EXPECT_EQ(MapiErrorText(25),
            first + "One or more recipients were invalid or did not resolve to any address.");
  for (int code : {0, 4, 6, 26, -1}) EXPECT_EQ(MapiErrorText(code), first + "Unspecified error") << code;
  for (int code : {2, 3, 5, 9, 10, 12, 14, 15, 18, 21}) {
    const std::string text = MapiErrorText(code);
    EXPECT_EQ(text.rfind(first, 0), 0u) << code;
    EXPECT_NE(text, first + "Unspecified error") << code;
  }
}

TEST(MailSnapshotBody, EveryPercentNIsTheMechanicsName) {
  EXPECT_EQ(TMailSnapshotDlg::BodyFor("No name here.", "Al"), "No name here.");
  EXPECT_EQ(TMailSnapshotDlg::BodyFor("%n and %n - %n", "Al Bo"), "Al Bo and Al Bo - Al Bo");
  EXPECT_EQ(TMailSnapshotDlg::BodyFor("100% %N %", "Al"), "100% %N %");
  EXPECT_EQ(TMailSnapshotDlg::BodyFor("%n", "%n"), "%n");
}

}  // namespace
