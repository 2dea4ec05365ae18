// The phrase table: loading phrase files, handing out variants in turn, and
// substitution with sentence case.

#include "base/phrases.h"

#include <string>

#include "pack_fixture.h"

namespace packtest {
namespace {

// Turns a TString into a std::string, so the expectations compare and print ordinary strings.
std::string Text(const TString& s) { return s.GetText(); }

class PhraseBookTest : public PackTestBase {
 protected:
  // Writes the text as phrases.txt in the fixture's folder and loads it into the book; a failing
  // ASSERT here only leaves this helper, so callers carry on and fail on their own checks.
  void LoadText(const std::string& text) {
    WriteFile("phrases.txt", TextBytes(text));
    ASSERT_TRUE(book.Load(Path("phrases.txt").c_str()));
  }

  // A fresh book for every test, since each test gets its own fixture object.
  TPhraseBook book;
};

// The first call hands out the second variant, then the calls wrap: with a, b and c the four calls
// give b, c, a and then b again.
TEST_F(PhraseBookTest, HandsOutVariantsInTurnStartingWithTheSecond) {
  book.AddPhrase("greet", "", "a");
  book.AddPhrase("greet", "", "b");
  book.AddPhrase("greet", "", "c");
  std::string got;
  for (int i = 0; i < 4; ++i) got += Text(book.GetPhrase("greet", ""));
  EXPECT_EQ(got, "bcab");
}

TEST_F(PhraseBookTest, SingleVariantComesBackEveryTime) {
  book.AddPhrase("one", "", "only");
  EXPECT_EQ(Text(book.GetPhrase("one", "")), "only");
  EXPECT_EQ(Text(book.GetPhrase("one", "")), "only");
}

TEST_F(PhraseBookTest, MissingEntriesGiveTheEmptyText) {
  book.AddPhrase("greet", "morning", "good morning");
  EXPECT_EQ(Text(book.GetPhrase("nothing", "")), "");
  EXPECT_EQ(Text(book.GetPhrase("nothing", "morning")), "");
  EXPECT_EQ(Text(book.GetPhrase("greet", "evening")), "");
  // The entry itself exists, without variants of its own.
  EXPECT_EQ(Text(book.GetPhrase("greet", "")), "");
  // Entry and sub-entry names match whatever their case, so GREET and Morning find greet and
  // morning.
  EXPECT_EQ(Text(book.GetPhrase("GREET", "Morning")), "good morning");
  EXPECT_EQ(book.FindEntry("nothing", ""), nullptr);
  // The sub-entry does not count as its own entry; only greet is in the list.
  EXPECT_EQ(book.entries.GetCount(), 1u);
  EXPECT_EQ(Text(book.PickVariant(nullptr)), "");
}

TEST_F(PhraseBookTest, LoadsEntriesSubEntriesAndSubstitutions) {
  // The text covers a comment line, an empty line, a line of spaces, two names differing only in
  // case that merge into one entry, a sub-entry after a colon, a CRLF line end and a last line
  // with no newline.
  LoadText(
      "; phrases for the workshop\n"
      "\n"
      "   \n"
      "Greeting = \"Hello there\"\n"
      "greeting = \"Hi\"\n"
      "Greeting : Morning = \"Good morning\"\n"
      "Job, Done = \"old text\" \"Job done, well done\"\n"
      "Three Words Here = \"third name ignored\"\n"
      "%CAR = car \"sedan\", \"coupe\", \"truck\"\n"
      "%COLOR = colour red, \"deep blue\"\r\n"
      "NoText\n"
      "Last = \"no newline at the end\"");

  TPhraseEntry* greeting = book.FindEntry("GREETING", "");
  ASSERT_NE(greeting, nullptr);
  ASSERT_EQ(greeting->variants.GetCount(), 2u);
  EXPECT_EQ(Text(*greeting->variants[0]), "Hello there");
  EXPECT_EQ(Text(*greeting->variants[1]), "Hi");
  TPhraseEntry* morning = book.FindEntry("greeting", "morning");
  ASSERT_NE(morning, nullptr);
  EXPECT_EQ(Text(*morning->variants[0]), "Good morning");

  // A later quoted token replaces an earlier one.
  EXPECT_EQ(Text(book.GetPhrase("Job", "Done")), "Job done, well done");
  // Only the first two words name the entry and its sub-entry; the third word is dropped, so Here
  // makes no entry.
  EXPECT_EQ(Text(book.GetPhrase("Three", "Words")), "third name ignored");
  EXPECT_EQ(book.FindEntry("Here", ""), nullptr);
  // A phrase without a quoted text adds the empty text.
  TPhraseEntry* noText = book.FindEntry("NoText", "");
  ASSERT_NE(noText, nullptr);
  EXPECT_EQ(noText->variants.GetCount(), 1u);
  EXPECT_EQ(Text(book.GetPhrase("Last", "")), "no newline at the end");

  // Lines starting with % make substitutions: the token, a key word, then variants, quoted or
  // bare, with or without commas.
  ASSERT_EQ(book.substitutions.GetCount(), 2u);
  const TPhraseSubst* car = book.substitutions[0];
  EXPECT_EQ(Text(car->token), "%CAR");
  EXPECT_EQ(Text(car->key), "car");
  ASSERT_EQ(car->count, 3);
  EXPECT_EQ(Text(car->variants[0]), "sedan");
  EXPECT_EQ(Text(car->variants[2]), "truck");
  const TPhraseSubst* color = book.substitutions[1];
  ASSERT_EQ(color->count, 2);
  EXPECT_EQ(Text(color->variants[0]), "red");
  EXPECT_EQ(Text(color->variants[1]), "deep blue");

  // Comments and blank lines made nothing.
  EXPECT_EQ(book.entries.GetCount(), 5u);
}

TEST_F(PhraseBookTest, SubstitutionReadsAtMostSixteenTokens) {
  std::string commas = "%A = a", spaces = "%B = b";
  for (int i = 0; i < 20; ++i) {
    // The first line puts a comma between its twenty values; the second line has no commas.
    commas += std::string(i ? ", " : " ") + "\"" + std::to_string(i) + "\"";
    spaces += " \"" + std::to_string(i) + "\"";
  }
  LoadText(commas + "\n" + spaces + "\n");
  ASSERT_EQ(book.substitutions.GetCount(), 2u);
  // The commas count among the sixteen tokens.
  EXPECT_EQ(book.substitutions[0]->count, 8);
  EXPECT_EQ(Text(book.substitutions[0]->variants[7]), "7");
  // Without commas all sixteen tokens are values, 0 to 15, and the last four values are dropped.
  EXPECT_EQ(book.substitutions[1]->count, 16);
  EXPECT_EQ(Text(book.substitutions[1]->variants[15]), "15");
}

TEST_F(PhraseBookTest, OverlongLinesAreReadInPieces) {
  // The 1500-character line must not spill into the next one: After still loads as its own entry.
  std::string longText(1500, 'w');
  LoadText("Long = \"" + longText + "\"\nAfter = \"still read\"\n");
  EXPECT_EQ(Text(book.GetPhrase("After", "")), "still read");
  ASSERT_NE(book.FindEntry("Long", ""), nullptr);
}

TEST_F(PhraseBookTest, PlaceholdersThatMultiplyThemselvesStopAtTheLengthCap) {
  // Each line makes eight placeholders of one: seven lines would make
  // 8^7 of them, twenty lines far more than memory holds.
  std::string file = "story = \"%X\"\n";
  for (int i = 0; i < 20; ++i) file += "%X = k \"%X%X%X%X%X%X%X%X\"\n";
  LoadText(file);
  // Each of the twenty % lines is kept as its own substitution record, even though all use the
  // same token.
  ASSERT_EQ(book.substitutions.GetCount(), 20u);
  TString text = book.GetPhrase("story", "");
  book.Substitute(text);
  // Five lines fit within the cap (8^5 placeholders of two characters); the
  // others leave the text as it is, then sentence case lowers the rest.
  std::string expected;
  // Five rounds of eightfold growth give 8^5 = 32768 placeholders of two characters, 65536 in all,
  // which must equal the cap; a sixth round would make 524288 and is not applied.
  for (int i = 0; i < 8 * 8 * 8 * 8 * 8; ++i) expected += "%x";
  ASSERT_EQ(expected.size(), std::size_t(TPhraseBook::SubstitutedMaxLength));
  EXPECT_EQ(Text(text), expected);
}

TEST_F(PhraseBookTest, LoadFailsWhenTheFileIsMissing) {
  EXPECT_FALSE(book.Load(Path("missing.txt").c_str()));
  // An empty path fails too, and neither failed load adds any entry.
  EXPECT_FALSE(book.Load(""));
  EXPECT_EQ(book.entries.GetCount(), 0u);
}

TEST_F(PhraseBookTest, LoadsFromAPack) {
  TPackWriter w;
  ASSERT_TRUE(w.Add("text/phrases.txt", TextBytes("Hello = \"from the pack\"\n"), PackCompressed | PackEnciphered));
  WritePack("Data.dat", w);
  // The entry text/phrases.txt is compressed and enciphered in Data.dat and is reached as
  // Data\text\phrases.txt below the test folder.
  ASSERT_TRUE(book.Load((dir.string() + "/Data\\text\\phrases.txt").c_str()));
  EXPECT_EQ(Text(book.GetPhrase("hello", "")), "from the pack");
}

TEST_F(PhraseBookTest, AdvanceMovesEveryCursor) {
  for (const char* v : {"0", "1", "2"}) {
    book.AddPhrase("top", "", v);
    book.AddPhrase("top", "child", v);
  }
  book.AddPhrase("empty", "", "x");
  // With three variants, a cursor moved by 2 makes the next call wrap round to the first variant,
  // 0.
  book.Advance(2);
  EXPECT_EQ(book.FindEntry("top", "")->cursor, 2);
  EXPECT_EQ(book.FindEntry("top", "child")->cursor, 2);
  EXPECT_EQ(Text(book.GetPhrase("top", "")), "0");
  EXPECT_EQ(Text(book.GetPhrase("top", "child")), "0");
  // The entry with a single variant keeps its cursor at 0.
  EXPECT_EQ(book.FindEntry("empty", "")->cursor, 0);
}

struct TSentenceCase {
  const char* in;
  const char* out;
};

// Names each case by its input alone, so a failing case shows the text it started from.
void PrintTo(const TSentenceCase& c, std::ostream* os) { *os << '"' << c.in << '"'; }

class PhraseSentenceTest : public testing::TestWithParam<TSentenceCase> {};

TEST_P(PhraseSentenceTest, PutsTextInSentenceCase) {
  TPhraseBook book;
  // This record's token never occurs in the inputs, so only sentence case changes the text.
  auto* unused = new TPhraseSubst;
  unused->token = "%ABSENT";
  unused->count = 1;
  unused->variants[0] = "never";
  book.substitutions.Add(unused);
  TString text = GetParam().in;
  book.Substitute(text);
  EXPECT_EQ(Text(text), GetParam().out);
}

// After '.', '?' or '!' a space is added and the next letter made capital, so "is it? yes" ends
// with two spaces; other letters are lowered, "..." becomes ". . .", and outer spaces are cut off.
INSTANTIATE_TEST_SUITE_P(Texts, PhraseSentenceTest,
                         testing::Values(TSentenceCase{"two cars.end", "Two cars. End"},
                                         TSentenceCase{"is it? yes", "Is it?  Yes"},
                                         TSentenceCase{"WOW!great", "Wow! Great"},
                                         TSentenceCase{"  padded text.  ", "Padded text."},
                                         TSentenceCase{"", ""},
                                         TSentenceCase{"...", ". . ."},
                                         TSentenceCase{"MIXED Case WORDS", "Mixed case words"}));

// Picks a fixed variant index and remembers what it was asked.
class TFixedBook : public TPhraseBook {
 public:
  // Records what Substitute asked for and returns the fixed index, whether or not it is in range.
  int ChooseVariant(int count, TString key) override {
    askedCount = count;
    askedKey = key;
    return choice;
  }
  int choice = 0;
  int askedCount = -1;
  TString askedKey;
};

TEST(PhraseSubstituteTest, ReplacesEveryOccurrenceWithTheChosenVariant) {
  struct {
    int choice;
    const char* out;
  } cases[] = {{0, "A sedan and a sedan."}, {1, "A coupe and a coupe."}, {2, "A truck and a truck."},
               {99, "A truck and a truck."}, {-5, "A sedan and a sedan."}};
  for (const auto& c : cases) {
    TFixedBook book;
    auto* car = new TPhraseSubst;
    car->token = "%CAR";
    car->key = "vehicle";
    car->variants[0] = "sedan";
    car->variants[1] = "coupe";
    car->variants[2] = "truck";
    car->count = 3;
    book.substitutions.Add(car);
    book.choice = c.choice;
    TString text = "a %CAR and a %CAR.";
    book.Substitute(text);
    EXPECT_EQ(Text(text), c.out) << c.choice;
    EXPECT_EQ(book.askedCount, 3);
    EXPECT_EQ(Text(book.askedKey), "vehicle");
  }
}

// With no override, the first variant is always chosen.
TEST(PhraseSubstituteTest, BaseChoosesTheFirstVariant) {
  TPhraseBook book;
  EXPECT_EQ(book.ChooseVariant(5, "x"), 0);
}

TEST(PhraseSubstituteTest, RecordWithoutVariantsLeavesItsPlaceholder) {
  TFixedBook book;
  auto* empty = new TPhraseSubst;
  empty->token = "%NONE";
  book.substitutions.Add(empty);
  TString text = "left %NONE here";
  book.Substitute(text);
  // With a count of zero, ChooseVariant is never called and the placeholder stays, lowered by
  // sentence case.
  EXPECT_EQ(Text(text), "Left %none here");
  EXPECT_EQ(book.askedCount, -1);
}

TEST(PhraseSubstituteTest, RecordsApplyInListOrder) {
  TPhraseBook book;
  auto* first = new TPhraseSubst;
  first->token = "%A";
  first->variants[0] = "%B";
  first->count = 1;
  auto* second = new TPhraseSubst;
  second->token = "%B";
  second->variants[0] = "bee";
  second->count = 1;
  book.substitutions.Add(first);
  book.substitutions.Add(second);
  TString text = "%A";
  book.Substitute(text);
  // %A first becomes %B, which the later record then replaces with bee.
  EXPECT_EQ(Text(text), "Bee");
}

}  // namespace
}  // namespace packtest
