/*
 * Tests for TString, a reference-counted string that shares one block between copies until one of
 * them writes. The block is a header of reference count, length and capacity followed by the
 * characters. HeaderOf reads that header straight from memory, so the tests can check sharing,
 * detaching and block sizes, and EmptyText gives the address of the one static block that every
 * empty string points at. The other tests cover comparison, concatenation, cutting with signed
 * counts, tokenizing, Find, ReplaceAll, trimming, number parsing, line reading and Format.
 */
#include "base/tstring.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>

namespace {

// The block header in front of the characters: {refCount, length, capacity}.
struct BlockHeader {
  // The field order has to match the header TString keeps in front of its text, because HeaderOf
  // reinterprets those bytes; any other order would make every header check read the wrong field.
  int refCount;
  int length;
  int capacity;
};

// Steps one whole header back from the text pointer. This only works because the characters start
// right after the header.
const BlockHeader& HeaderOf(const TString& s) {
  return *(reinterpret_cast<const BlockHeader*>(s.GetText()) - 1);
}

// A function-local static keeps one empty TString alive for the whole run, so its text pointer can
// be compared against the shared empty block.
const char* EmptyText() {
  static const TString empty;
  return empty.GetText();
}

// A default string, an empty literal and a copy all resolve to one text pointer. The empty block's
// capacity of 1 sits outside the (length + 1) | 15 rule that allocated blocks follow.
TEST(TStringTest, EmptyStringsShareOneStaticBlock) {
  TString a;
  TString b("");
  TString c(a);
  EXPECT_EQ(a.GetText(), b.GetText());
  EXPECT_EQ(a.GetText(), c.GetText());
  EXPECT_EQ(HeaderOf(a).refCount, 2);
  EXPECT_EQ(HeaderOf(a).length, 0);
  EXPECT_EQ(HeaderOf(a).capacity, 1);
  EXPECT_TRUE(a.IsEmpty());
  EXPECT_EQ(a.GetLength(), 0);
  EXPECT_STREQ(a.GetText(), "");
}

TEST(TStringTest, AssigningEmptyTextReturnsToTheSharedBlockAndDropsAReference) {
  TString s("abc");
  TString copy(s);
  EXPECT_EQ(HeaderOf(copy).refCount, 2);
  // Assigning empty text must release this string's reference, so the copy's count falls from 2 to
  // 1 and the copy keeps "abc".
  s = "";
  EXPECT_EQ(s.GetText(), EmptyText());
  EXPECT_EQ(HeaderOf(copy).refCount, 1);
  EXPECT_STREQ(copy.GetText(), "abc");

  TString t("xyz");
  // A null pointer and the character '\0' both count as empty and land on the shared block, while
  // a non-zero character gives a one-letter string.
  t = static_cast<const char*>(nullptr);
  EXPECT_EQ(t.GetText(), EmptyText());
  t = 'q';
  EXPECT_STREQ(t.GetText(), "q");
  t = '\0';
  EXPECT_EQ(t.GetText(), EmptyText());
}

TEST(TStringTest, CopiesShareUntilWritten) {
  TString first("hello");
  TString second(first);
  EXPECT_EQ(first.GetText(), second.GetText());
  // Appending to one of two sharing strings detaches it first, which leaves both blocks with a
  // count of 1.
  second += " world";
  EXPECT_STREQ(first.GetText(), "hello");
  EXPECT_STREQ(second.GetText(), "hello world");
  EXPECT_EQ(HeaderOf(first).refCount, 1);
  EXPECT_EQ(HeaderOf(second).refCount, 1);

  TString third;
  third = first;
  EXPECT_EQ(third.GetText(), first.GetText());
  EXPECT_EQ(HeaderOf(first).refCount, 2);
  // Self-assignment through a reference must leave the count at 2; releasing before adding would
  // free the block that is being assigned.
  const TString& alias = third;
  third = alias;
  EXPECT_EQ(HeaderOf(first).refCount, 2);
  // Truncate writes, so third detaches and first still reads "hello".
  third.Truncate(2);
  EXPECT_STREQ(first.GetText(), "hello");
  EXPECT_STREQ(third.GetText(), "he");
}

TEST(TStringTest, CapacityIsTheWantedSizeWithItsFourLowBitsSet) {
  struct Case {
    int length;
    int capacity;
  };
  // Capacity is (length + 1) | 15, where the extra 1 is the terminator: 1 gives 2 | 15 = 15, 15
  // gives 16 | 15 = 31, 31 gives 32 | 15 = 47, and 100 gives 101 | 15 = 111.
  const Case cases[] = {{1, 15}, {14, 15}, {15, 31}, {30, 31}, {31, 47}, {32, 47}, {100, 111}};
  for (const Case& c : cases) {
    TString s(std::string(c.length, 'x').c_str());
    EXPECT_EQ(HeaderOf(s).capacity, c.capacity) << "length " << c.length;
    EXPECT_EQ(HeaderOf(s).length, c.length);
    EXPECT_EQ(HeaderOf(s).refCount, 1);
  }
}

TEST(TStringTest, ReassignmentShrinksTheBlockToTheNewCapacity) {
  TString s(std::string(40, 'x').c_str());
  EXPECT_EQ(HeaderOf(s).capacity, 47);
  // 40 characters needed 41 | 15 = 47. "short" needs 6 | 15 = 15, so the block is replaced by a
  // smaller one rather than kept at 47.
  s = "short";
  EXPECT_EQ(HeaderOf(s).capacity, 15);
  EXPECT_STREQ(s.GetText(), "short");
}

// Comparison ignores case, and a null pointer or "" equals an empty string.
TEST(TStringTest, ComparisonsIgnoreCase) {
  const TString abc("AbC");
  EXPECT_TRUE(abc == TString("abc"));
  EXPECT_TRUE(abc == "ABC");
  EXPECT_FALSE(abc == TString("abcd"));
  EXPECT_FALSE(abc == "abd");
  EXPECT_TRUE(abc != "abd");
  EXPECT_TRUE(abc != TString("ab"));
  EXPECT_FALSE(abc != TString("aBc"));
  // Comparing with a character holds only when the string is exactly that one letter, so "qq" and
  // an empty string both differ from 'q'.
  EXPECT_TRUE(TString("Q") == 'q');
  EXPECT_FALSE(TString("qq") == 'q');
  EXPECT_FALSE(TString() == 'q');
  EXPECT_TRUE(TString() == "");
  EXPECT_TRUE(TString() == static_cast<const char*>(nullptr));
}

TEST(TStringTest, ConcatenationLeavesOperandsUnchanged) {
  const TString a("ab");
  const TString b("cd");
  EXPECT_STREQ((a + b).GetText(), "abcd");
  EXPECT_STREQ((a + "xy").GetText(), "abxy");
  EXPECT_STREQ((a + 'z').GetText(), "abz");
  EXPECT_STREQ((a + TString()).GetText(), "ab");
  EXPECT_STREQ(a.GetText(), "ab");
  EXPECT_STREQ(b.GetText(), "cd");

  TString s("ab");
  // Appending '\0', "" or an empty TString adds nothing, so the length stays 2.
  s += '\0';
  s += "";
  s += TString();
  EXPECT_STREQ(s.GetText(), "ab");
  EXPECT_EQ(s.GetLength(), 2);
}

// The source and the destination are one block here, so the text to append has to be read before
// the block changes.
TEST(TStringTest, AppendingAStringToItselfGivesItsTextTwice) {
  TString s("abc");
  s += s;
  EXPECT_STREQ(s.GetText(), "abcabc");
  EXPECT_EQ(s.GetLength(), 6);

  TString grown(std::string(14, 'y').c_str());
  grown += grown;  // crosses a capacity step, so the block is reallocated
  EXPECT_EQ(std::string(grown.GetText()), std::string(28, 'y'));
}

TEST(TStringTest, AssigningOrAppendingItsOwnTextIsSafe) {
  TString s(std::string(40, 'a').c_str());
  // The pointer is 30 characters into the string's own block, so 10 characters get appended. The
  // result of 50 needs 51 | 15 = 63, past 47, so the block is reallocated while its own text is
  // being read.
  s += s.GetText() + 30;
  EXPECT_EQ(std::string(s.GetText()), std::string(50, 'a'));
  // Assigns the last 5 characters of its own block, a source that overlaps the destination.
  s = s.GetText() + 45;
  EXPECT_STREQ(s.GetText(), "aaaaa");
}

TEST(TStringTest, CopyToBoundsTheCopy) {
  const TString s("abcdef");
  char buffer[8];
  std::memset(buffer, '#', sizeof buffer);
  // A buffer size of 4 fits three characters and the terminator.
  s.CopyTo(buffer, 4);
  EXPECT_STREQ(buffer, "abc");
  s.CopyTo(buffer, 8);
  EXPECT_STREQ(buffer, "abcdef");
  buffer[0] = 'q';
  // A size of 0 writes nothing, not even a terminator, so 'q' stays.
  s.CopyTo(buffer, 0);
  EXPECT_EQ(buffer[0], 'q');
  TString().CopyTo(buffer, 8);
  EXPECT_STREQ(buffer, "");
}

TEST(TStringTest, GetBufferGivesAPrivateWritableBlock) {
  TString original("abc");
  TString s(original);
  // GetBuffer on a shared string detaches it first, so original keeps "abc" after the hand-written
  // text.
  char* text = s.GetBuffer(20);
  EXPECT_GE(HeaderOf(s).capacity, 20);
  std::strcpy(text, "written by hand");
  // Writing through the buffer leaves the stored length alone; UpdateLength recounts it: "written
  // by hand" is 15.
  s.UpdateLength();
  EXPECT_EQ(s.GetLength(), 15);
  EXPECT_STREQ(original.GetText(), "abc");

  TString empty;
  // Even an empty string gets a private block here, so writing 'z' cannot reach the shared empty
  // block. The check on a fresh TString below confirms this.
  char* room = empty.GetBuffer();
  EXPECT_NE(room, EmptyText());
  room[0] = 'z';
  room[1] = '\0';
  empty.UpdateLength();
  EXPECT_STREQ(empty.GetText(), "z");
  EXPECT_STREQ(TString().GetText(), "");
}

// The 1100-character line comes back in two reads: 1023 characters, then the remaining 77.
TEST(TStringTest, ReadLineReadsOneLineAtATime) {
  std::istringstream in("first line\nsecond\n\n" + std::string(1100, 'x') + "\nlast");
  TString s;
  s.ReadLine(in);
  EXPECT_STREQ(s.GetText(), "first line");
  s.ReadLine(in);
  EXPECT_STREQ(s.GetText(), "second");
  s.ReadLine(in);
  EXPECT_TRUE(s.IsEmpty());
  s.ReadLine(in);
  EXPECT_EQ(s.GetLength(), 1023);
  s.ReadLine(in);
  EXPECT_EQ(std::string(s.GetText()), std::string(77, 'x'));
  s.ReadLine(in);
  EXPECT_STREQ(s.GetText(), "last");
  // Once the stream is used up after "last" (which has no newline), a further read leaves the
  // string empty.
  s.ReadLine(in);
  EXPECT_TRUE(s.IsEmpty());
}

// Cutting operations on "abcde": the result and what the string keeps.
struct CutCase {
  // Label printed on failure; cut runs the operation on the test string and returns its result, or
  // an empty string for operations that only change it in place.
  const char* name;
  std::function<TString(TString&)> cut;
  const char* result;
  const char* kept;
};

// A negative count -n means length minus n, so Left(-2) on five letters takes 3 ("abc") and
// DeleteRight(-2) keeps 2 ("ab"). When length minus n is zero or less, as with -5 or -9, the whole
// string is meant. Counts above the length stop at the length.
TEST(TStringTest, CuttingOperationsFollowTheCountConvention) {
  const CutCase cases[] = {
      {"Left(2)", [](TString& s) { return s.Left(2); }, "ab", "abcde"},
      {"Left(-2)", [](TString& s) { return s.Left(-2); }, "abc", "abcde"},
      {"Left(-9)", [](TString& s) { return s.Left(-9); }, "abcde", "abcde"},
      {"Left(5)", [](TString& s) { return s.Left(5); }, "abcde", "abcde"},
      {"Left(0)", [](TString& s) { return s.Left(0); }, "", "abcde"},
      {"Right(2)", [](TString& s) { return s.Right(2); }, "de", "abcde"},
      {"Right(-2)", [](TString& s) { return s.Right(-2); }, "cde", "abcde"},
      {"Right(-5)", [](TString& s) { return s.Right(-5); }, "abcde", "abcde"},
      {"Right(0)", [](TString& s) { return s.Right(0); }, "", "abcde"},
      {"Truncate(3)",
       [](TString& s) {
         s.Truncate(3);
         return TString();
       },
       "", "abc"},
      {"Truncate(9)",
       [](TString& s) {
         s.Truncate(9);
         return TString();
       },
       "", "abcde"},
      {"Truncate(0)",
       [](TString& s) {
         s.Truncate(0);
         return TString();
       },
       "", ""},
      {"Truncate(-1)",
       [](TString& s) {
         s.Truncate(-1);
         return TString();
       },
       "", ""},
      {"DeleteLeft(2)",
       [](TString& s) {
         s.DeleteLeft(2);
         return TString();
       },
       "", "cde"},
      {"DeleteLeft(-2)",
       [](TString& s) {
         s.DeleteLeft(-2);
         return TString();
       },
       "", "de"},
      {"DeleteLeft(5)",
       [](TString& s) {
         s.DeleteLeft(5);
         return TString();
       },
       "", ""},
      {"DeleteLeft(-9)",
       [](TString& s) {
         s.DeleteLeft(-9);
         return TString();
       },
       "", ""},
      {"DeleteLeft(0)",
       [](TString& s) {
         s.DeleteLeft(0);
         return TString();
       },
       "", "abcde"},
      {"DeleteRight(2)",
       [](TString& s) {
         s.DeleteRight(2);
         return TString();
       },
       "", "abc"},
      {"DeleteRight(-2)",
       [](TString& s) {
         s.DeleteRight(-2);
         return TString();
       },
       "", "ab"},
      {"DeleteRight(-9)",
       [](TString& s) {
         s.DeleteRight(-9);
         return TString();
       },
       "", ""},
      {"DeleteRight(0)",
       [](TString& s) {
         s.DeleteRight(0);
         return TString();
       },
       "", "abcde"},
      {"TakeLeft(2)", [](TString& s) { return s.TakeLeft(2); }, "ab", "cde"},
      {"TakeLeft(-2)", [](TString& s) { return s.TakeLeft(-2); }, "abc", "de"},
      {"TakeLeft(0)", [](TString& s) { return s.TakeLeft(0); }, "", "abcde"},
      {"TakeLeft(-9)", [](TString& s) { return s.TakeLeft(-9); }, "abcde", ""},
      {"TakeLeft(5)", [](TString& s) { return s.TakeLeft(5); }, "abcde", ""},
      {"TakeRight(2)", [](TString& s) { return s.TakeRight(2); }, "de", "abc"},
      {"TakeRight(-2)", [](TString& s) { return s.TakeRight(-2); }, "cde", "ab"},
      {"TakeRight(0)", [](TString& s) { return s.TakeRight(0); }, "", "abcde"},
      {"TakeRight(9)", [](TString& s) { return s.TakeRight(9); }, "abcde", ""},
      // The most negative count reaches past any length, like -9.
      {"Left(INT_MIN)", [](TString& s) { return s.Left(INT_MIN); }, "abcde", "abcde"},
      {"Right(INT_MIN)", [](TString& s) { return s.Right(INT_MIN); }, "abcde", "abcde"},
      {"DeleteLeft(INT_MIN)",
       [](TString& s) {
         s.DeleteLeft(INT_MIN);
         return TString();
       },
       "", ""},
      {"DeleteRight(INT_MIN)",
       [](TString& s) {
         s.DeleteRight(INT_MIN);
         return TString();
       },
       "", ""},
      {"TakeLeft(INT_MIN)", [](TString& s) { return s.TakeLeft(INT_MIN); }, "abcde", ""},
      {"TakeRight(INT_MIN)", [](TString& s) { return s.TakeRight(INT_MIN); }, "abcde", ""},
  };
  for (const CutCase& c : cases) {
    TString s("abcde");
    // Each cut runs on a string that shares its block with shared, so every operation that writes
    // must detach before it changes anything.
    const TString shared(s);
    const TString result = c.cut(s);
    EXPECT_STREQ(result.GetText(), c.result) << c.name;
    EXPECT_STREQ(s.GetText(), c.kept) << c.name;
    EXPECT_EQ(s.GetLength(), static_cast<int>(std::strlen(c.kept))) << c.name;
    EXPECT_STREQ(shared.GetText(), "abcde") << c.name << " wrote through a shared block";
  }
}

TEST(TStringTest, CuttingAnEmptyStringGivesEmptyStrings) {
  TString s;
  EXPECT_TRUE(s.Left(3).IsEmpty());
  EXPECT_TRUE(s.Right(-3).IsEmpty());
  EXPECT_TRUE(s.TakeLeft(1).IsEmpty());
  EXPECT_TRUE(s.TakeRight(1).IsEmpty());
  s.DeleteLeft(1);
  s.DeleteRight(1);
  EXPECT_EQ(s.GetText(), EmptyText());
}

struct TokenStep {
  const char* token;
  const char* rest;
};

// All steps run Tokenize on the same string, so each step sees what the step before it left
// behind.
void ExpectTokens(const char* text, int flags, const char* delimiters,
                  std::initializer_list<TokenStep> steps) {
  TString s(text);
  for (const TokenStep& step : steps) {
    const TString token = s.Tokenize(flags, delimiters);
    EXPECT_STREQ(token.GetText(), step.token) << "in \"" << text << "\"";
    EXPECT_STREQ(s.GetText(), step.rest) << "in \"" << text << "\"";
  }
}

// Leading white space is skipped. A delimiter character comes back as a token of its own, and the
// remainder keeps the space after a token. Once the text is used up, each call gives "".
TEST(TStringTest, TokenizeSplitsAtWhiteSpaceAndDelimiters) {
  ExpectTokens("   key= value", 0, "=:,", {{"key", "= value"}, {"=", " value"}, {"value", ""}, {"", ""}});
  ExpectTokens("a,b", 0, ",", {{"a", ",b"}, {",", "b"}, {"b", ""}});
  ExpectTokens("   \t ", 0, ",", {{"", ""}});
  ExpectTokens("", 0, ",", {{"", ""}});
  ExpectTokens("one two", 0, "", {{"one", " two"}, {"two", ""}});
}

// With TokenizeQuotes, a quoted run and its quotes make one token. Without the flag, a quote is an
// ordinary character.
TEST(TStringTest, TokenizeInQuoteModeKeepsAQuotedRunWhole) {
  ExpectTokens("\"two words\" third", TString::TokenizeQuotes, "",
               {{"\"two words\"", " third"}, {"third", ""}});
  ExpectTokens("\"two words\" third", 0, "", {{"\"two", " words\" third"}});
  // A word that opens a quote partway ends right after the closing quote, so "y z" remains. A
  // quote that is never closed takes the rest of the text.
  ExpectTokens("x\"a b\"y z", TString::TokenizeQuotes, "", {{"x\"a b\"", "y z"}});
  ExpectTokens("\"open ended", TString::TokenizeQuotes, "", {{"\"open ended", ""}});
}

// Delimiter strings are tried in list order, so "==" matches before "=" can split it. The empty
// string ends the list.
TEST(TStringTest, TokenizeMatchesDelimiterStringsInListOrder) {
  const char* const delimiters[] = {"==", "=", "", "never"};
  TString s("a==b=c never");
  EXPECT_STREQ(s.Tokenize(0, delimiters).GetText(), "a");
  EXPECT_STREQ(s.Tokenize(0, delimiters).GetText(), "==");
  EXPECT_STREQ(s.Tokenize(0, delimiters).GetText(), "b");
  EXPECT_STREQ(s.Tokenize(0, delimiters).GetText(), "=");
  EXPECT_STREQ(s.Tokenize(0, delimiters).GetText(), "c");
  // The list ended at the empty string, so "never" is an ordinary word.
  EXPECT_STREQ(s.Tokenize(0, delimiters).GetText(), "never");
}

// Find is case-sensitive, unlike ==. After a partial match fails, searching goes on after the
// mismatching character: in "aab", "ab" fails at index 1, the search resumes at 2, and it finds
// nothing.
TEST(TStringTest, FindDoesNotRetryTheMismatchingCharacter) {
  struct Case {
    const char* text;
    const char* sought;
    int start;
    int expected;
  };
  // An empty pattern, a null pattern, a negative start or a start too late for the pattern to fit
  // all give -1.
  const Case cases[] = {
      {"aab", "ab", 0, -1}, {"aab", "b", 0, 2},   {"abcabc", "bc", 0, 1}, {"abcabc", "bc", 2, 4},
      {"abc", "", 0, -1},   {"", "a", 0, -1},     {"ab", "abc", 0, -1},   {"abc", "c", 3, -1},
      {"abc", "bc", 2, -1}, {"abc", "a", -1, -1}, {"xabab", "ab", 1, 1},  {"ABC", "b", 0, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TString(c.text).Find(c.sought, c.start), c.expected)
        << "\"" << c.sought << "\" in \"" << c.text << "\" from " << c.start;
  }
  EXPECT_EQ(TString("abc").Find(nullptr, 0), -1);
}

// Searching resumes after the inserted text, so replacing "a" with "aa" ends after one pass, and
// an empty pattern changes nothing.
TEST(TStringTest, ReplaceAllNeverSearchesInsertedText) {
  struct Case {
    const char* text;
    const char* from;
    const char* to;
    const char* expected;
  };
  const Case cases[] = {
      {"aba", "a", "aa", "aabaa"}, {"a.b.c", ".", "\\", "a\\b\\c"},          {"xx", "x", "", ""},
      {"abc", "", "z", "abc"},     {"hello world", "o", "0", "hell0 w0rld"}, {"abab", "ab", "b", "bb"},
      // Occurrences are those Find gives, searching on where the last one ended.
      {"aaab", "aab", "-", "aaab"}, {"aabaab", "aab", "-", "--"},             {"aaaa", "aa", "b", "bb"},
      {"", "a", "b", ""},           {"abc", "abc", "", ""},
  };
  for (const Case& c : cases) {
    TString s(c.text);
    s.ReplaceAll(c.from, c.to);
    EXPECT_STREQ(s.GetText(), c.expected) << c.text << ": " << c.from << " -> " << c.to;
  }
}

TEST(TStringTest, ReplaceAllLeavesTheStringAloneWhenTheResultWouldPassTheLimit) {
  struct Case {
    const char* text;
    const char* from;
    const char* to;
    int limit;
    bool replaced;
    const char* expected;
  };
  // "a-a-a" becomes "bb-bb-bb", 8 characters, so a limit of 8 allows it and 7 refuses it and
  // leaves the text as it was. With no occurrence, the result is true even though "abc" is longer
  // than the limit of 1.
  const Case cases[] = {
      {"a-a-a", "a", "bb", 8, true, "bb-bb-bb"},  {"a-a-a", "a", "bb", 7, false, "a-a-a"},
      {"aaaa", "a", "", 0, true, ""},             {"abc", "x", "yyyy", 1, true, "abc"},
      {"abc", "b", "bb", 3, false, "abc"},
  };
  for (const Case& c : cases) {
    TString s(c.text);
    EXPECT_EQ(s.ReplaceAll(c.from, c.to, c.limit), c.replaced) << c.text << " within " << c.limit;
    EXPECT_STREQ(s.GetText(), c.expected);
    EXPECT_EQ(s.GetLength(), int(std::strlen(c.expected)));
  }
}

// 300,000 occurrences turn 900,000 characters into 1,200,000.
TEST(TStringTest, ReplaceAllHandlesManyOccurrencesInLongText) {
  // Rebuilding the whole string for every occurrence would take minutes here.
  std::string text, expected;
  for (int i = 0; i < 300000; ++i) {
    text += "ab.";
    expected += "ab. ";
  }
  TString s(text.c_str());
  // The copy shares the block, so ReplaceAll has to detach before it rewrites.
  const TString shared = s;
  EXPECT_TRUE(s.ReplaceAll(".", ". "));
  EXPECT_EQ(s.GetLength(), int(expected.size()));
  EXPECT_EQ(std::string(s.GetText()), expected);
  EXPECT_EQ(std::string(shared.GetText()), text);  // copies keep their text
}

// Tabs and newlines count as white space, and text that is only white space trims to empty.
TEST(TStringTest, TrimRemovesOuterWhiteSpace) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {{"  a b \t\n", "a b"}, {"ab", "ab"}, {" \t ", ""}, {"", ""}, {"x ", "x"}};
  for (const Case& c : cases) {
    TString s(c.text);
    s.Trim();
    EXPECT_STREQ(s.GetText(), c.expected);
    EXPECT_EQ(s.GetLength(), static_cast<int>(std::strlen(c.expected)));
  }
}

// Leading spaces are skipped and trailing text is ignored. A failed parse leaves the target as it
// was.
TEST(TStringTest, ToIntAndToFloatNeedANumberInFront) {
  int i = 99;
  EXPECT_TRUE(TString(" 42").ToInt(i));
  EXPECT_EQ(i, 42);
  EXPECT_TRUE(TString("-7 apples").ToInt(i));
  EXPECT_EQ(i, -7);
  i = 99;
  EXPECT_FALSE(TString("x1").ToInt(i));
  EXPECT_FALSE(TString("").ToInt(i));
  // A leading '+' is not accepted.
  EXPECT_FALSE(TString("+3").ToInt(i));
  EXPECT_EQ(i, 99);
  // Out of the int range: the nearest end of it, never the low bits.
  EXPECT_TRUE(TString("99999999999").ToInt(i));
  EXPECT_EQ(i, INT_MAX);
  EXPECT_TRUE(TString("-99999999999").ToInt(i));
  EXPECT_EQ(i, INT_MIN);
  EXPECT_TRUE(TString("2147483647").ToInt(i));
  EXPECT_EQ(i, 2147483647);

  float f = 9.0f;
  // A number may start with '.', but a bare exponent such as "e5" is rejected.
  EXPECT_TRUE(TString(" .5 ").ToFloat(f));
  EXPECT_FLOAT_EQ(f, 0.5f);
  EXPECT_TRUE(TString("-2.25").ToFloat(f));
  EXPECT_FLOAT_EQ(f, -2.25f);
  f = 9.0f;
  EXPECT_FALSE(TString("e5").ToFloat(f));
  EXPECT_FLOAT_EQ(f, 9.0f);
}

// An empty result is replaced by "#ERROR#".
TEST(TStringTest, FormatGivesErrorTextForEmptyOrOverlongResults) {
  TString s("old");
  s.Format("%s", "");
  EXPECT_STREQ(s.GetText(), "#ERROR#");
  s.Format("%d-%s", 7, "x");
  EXPECT_STREQ(s.GetText(), "7-x");

  // 204799 characters is the longest result accepted; one more gives "#ERROR#".
  const std::string longest(204799, 'q');
  s.Format("%s", longest.c_str());
  EXPECT_EQ(s.GetLength(), 204799);
  EXPECT_EQ(std::string(s.GetText()), longest);

  const std::string tooLong(204800, 'q');
  s.Format("%s", tooLong.c_str());
  EXPECT_STREQ(s.GetText(), "#ERROR#");

  const std::string medium(5000, 'm');
  s.Format("<%s>", medium.c_str());
  EXPECT_EQ(std::string(s.GetText()), "<" + medium + ">");
}

// The arguments point into the block being replaced. The result, 600 + 1 + 600 = 1201 characters,
// must be formatted before the old text is given up.
TEST(TStringTest, FormatMayUseTheStringsOwnText) {
  TString s(std::string(600, 'w').c_str());
  s.Format("%s!%s", s.GetText(), s.GetText());
  EXPECT_EQ(std::string(s.GetText()), std::string(600, 'w') + "!" + std::string(600, 'w'));
  TString t("ab");
  t.Format("[%s]", t.GetText());
  EXPECT_STREQ(t.GetText(), "[ab]");
}

// The length stops at the first terminator, so "ab%cd" with 0 keeps only "ab".
TEST(TStringTest, FormatStopsAtAnEmbeddedTerminator) {
  TString s;
  s.Format("%c", 0);
  EXPECT_TRUE(s.IsEmpty());
  s.Format("ab%cd", 0);
  EXPECT_STREQ(s.GetText(), "ab");
}

}  // namespace
