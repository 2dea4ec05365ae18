/*
 * Tests the free text helpers declared with TString: path name and extension, trailing slash,
 * quote stripping, the vowel test, duration formatting, list building, and bounded copy and append
 * into C buffers. Each is driven by a table of inputs and expected results.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "base/tstring.h"

namespace {

struct TextCase {
  const char* input;
  const char* expected;
};

TEST(StrUtilTest, PathFileNameIsTheTextAfterTheLastSeparator) {
  const TextCase cases[] = {
      {"Data\\Cars\\beetle.car", "beetle.car"},
      {"a/b/c.txt", "c.txt"},
      {"mixed/dir\\x", "x"},
      {"plain", "plain"},
      {"Data\\", ""},
      {"", ""},
  };
  for (const TextCase& c : cases) {
    EXPECT_STREQ(GetPathFileName(c.input).GetText(), c.expected) << c.input;
  }
}

TEST(StrUtilTest, PathExtensionStartsAfterTheFirstDot) {
  const TextCase cases[] = {
      {"file.txt", "txt"}, {"archive.tar.gz", "tar.gz"}, {"dir.d/file", "d"}, {"noext", ""}, {"", ""},
      {"trailing.", ""},
  };
  // The extension starts after the first dot in the whole path, even one in a folder name, and
  // ends before a following separator: dir.d/file gives d, and archive.tar.gz gives tar.gz.
  for (const TextCase& c : cases) {
    EXPECT_STREQ(GetPathExtension(c.input).GetText(), c.expected) << c.input;
  }
}

TEST(StrUtilTest, AddTrailingSlashAddsOneOnlyWhenMissing) {
  const TextCase cases[] = {
      {"Data", "Data/"},
      {"Data/", "Data/"},
      {"Data\\", "Data\\"},
      {"", ""},
  };
  for (const TextCase& c : cases) {
    // A slash is added only to non-empty text that ends in neither / nor \; an empty path stays
    // empty.
    EXPECT_STREQ(AddTrailingSlash(c.input).GetText(), c.expected) << c.input;
  }
}

TEST(StrUtilTest, StripQuotesKeepsTheTextBetweenTheOuterQuotes) {
  const TextCase cases[] = {
      {"\"quoted\"", "quoted"},
      {"no quotes", "no quotes"},
      {"one \" quote", ""},
      {"a\"b\"c\"d", "b\"c"},
      {"\"\"", ""},
      {"x\"y\"", "y"},
  };
  for (const TextCase& c : cases) {
    TString s(c.input);
    // StripQuotes keeps the text between the first and the last quote; a lone quote leaves
    // nothing, and text without quotes is unchanged.
    StripQuotes(s);
    EXPECT_STREQ(s.GetText(), c.expected) << c.input;
  }
}

TEST(StrUtilTest, IsVowelKnowsOnlyTheLowerCaseFive) {
  for (char c : std::string("aeiou")) EXPECT_TRUE(IsVowel(c)) << c;
  for (char c : std::string("AEIOUybz ")) EXPECT_FALSE(IsVowel(c)) << c;
  EXPECT_FALSE(IsVowel('\0'));
}

TEST(StrUtilTest, FormatDurationInWordsAndClockForm) {
  struct Case {
    int seconds;
    const char* words;
    const char* clock;
  };
  const Case cases[] = {
      {0, "0 second", "00:00:00"},
      {1, "1 second", "00:00:01"},
      {2, "2 seconds", "00:00:02"},
      {60, "1 minute and 0 second", "00:01:00"},
      {125, "2 minutes and 5 seconds", "00:02:05"},
      {3600, "1 hour and 0 second", "01:00:00"},
      {3661, "1 hour and 1 minute and 1 second", "01:01:01"},
      {7322, "2 hours and 2 minutes and 2 seconds", "02:02:02"},
      {90061, "25 hours and 1 minute and 1 second", "25:01:01"},
  };
  for (const Case& c : cases) {
    // The word form always names seconds but names hours and minutes only when they are non-zero,
    // and it uses the singular for 0 and 1: 3600 gives 1 hour and 0 second. The clock form does
    // not wrap at 24 hours, so 90061 gives 25:01:01.
    EXPECT_STREQ(FormatDuration(c.seconds, false).GetText(), c.words) << c.seconds;
    EXPECT_STREQ(FormatDuration(c.seconds, true).GetText(), c.clock) << c.seconds;
  }
}

TEST(StrUtilTest, CopyBoundedNeverWritesPastTheSize) {
  char buffer[6];
  std::memset(buffer, '#', sizeof buffer);
  // With size 4, at most 3 characters and a terminator are written, and buffer[4] keeps its
  // filler.
  CopyBounded(buffer, "abcdefgh", 4);
  EXPECT_STREQ(buffer, "abc");
  EXPECT_EQ(buffer[4], '#');
  CopyBounded(buffer, "xy", 6);
  EXPECT_STREQ(buffer, "xy");
  // Size 0 writes nothing at all, and size 1 writes only the terminator.
  CopyBounded(buffer, "zzz", 0);
  EXPECT_STREQ(buffer, "xy");
  CopyBounded(buffer, "zzz", 1);
  EXPECT_STREQ(buffer, "");
}

TEST(StrUtilTest, AppendListedSeparatesItemsWithACommaAndSkipsEmptyOnes) {
  TString list;
  // Empty items are dropped, so no leading or doubled comma appears.
  AppendListed(list, "");
  EXPECT_STREQ(list.GetText(), "");
  AppendListed(list, "a.car");
  EXPECT_STREQ(list.GetText(), "a.car");
  AppendListed(list, "");
  AppendListed(list, "b.jpk");
  EXPECT_STREQ(list.GetText(), "a.car, b.jpk");
}

TEST(StrUtilTest, AppendBoundedKeepsTheWholeWithinTheSize) {
  char buffer[8] = "abc";
  AppendBounded(buffer, "de", sizeof buffer);
  EXPECT_STREQ(buffer, "abcde");
  // The whole buffer may hold size minus one characters, so only fg of fghij fits after abcde.
  AppendBounded(buffer, "fghij", sizeof buffer);
  EXPECT_STREQ(buffer, "abcdefg");
  AppendBounded(buffer, "more", sizeof buffer);
  EXPECT_STREQ(buffer, "abcdefg");
  AppendBounded(buffer, "more", 0);
  EXPECT_STREQ(buffer, "abcdefg");

  // With no terminator inside the size, the last byte becomes the terminator, which cuts z, and q
  // is not appended.
  char unterminated[4] = {'w', 'x', 'y', 'z'};
  AppendBounded(unterminated, "q", sizeof unterminated);
  EXPECT_STREQ(unterminated, "wxy");
}

}  // namespace
