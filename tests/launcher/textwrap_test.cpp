#include "launcher/textwrap.h"

#include <gtest/gtest.h>
#include <wx/arrstr.h>

namespace {

// Every character 10 pixels wide, except 'W' at 20: lines of 60 pixels hold
// six narrow characters.
int Width(const wxString& text) {
  int width = 0;
  for (wxUniChar c : text) width += c == 'W' ? 20 : 10;
  return width;
}

TEST(WrapTextTest, BreaksAtBlanksAndInsideWordsLongerThanALine) {
  struct Case {
    const char* text;
    const char* wrapped;
  } cases[] = {
      {"", ""},
      {"abc", "abc"},
      {"abc de", "abc de"},     // exactly a line
      {"abc def", "abc\ndef"},  // the blank gives way to the break
      {"a b c d e f g", "a b c\nd e f\ng"},
      // A word longer than a line fills lines of its own; its last piece
      // takes the words after it.
      {"abcdefghijklmno", "abcdef\nghijkl\nmno"},
      {"\"abcdefghij\" is x", "\"abcde\nfghij\"\nis x"},
      {"ab abcdefghijk cd", "ab\nabcdef\nghijk\ncd"},
      // Wide characters count as wide.
      {"WWWWabc", "WWW\nWabc"},
      // A character wider than the line still makes a line.
      {"WWWWWWW", "WWW\nWWW\nW"},
      // Line feeds already there stay; each paragraph breaks on its own.
      {"abc def\n\nabcdefgh", "abc\ndef\n\nabcdef\ngh"},
      {"ab\n", "ab\n"},
      // Runs of blanks are kept inside a line.
      {"a  b", "a  b"},
  };
  for (const Case& c : cases) {
    const wxString wrapped = WrapText(c.text, 60, Width);
    EXPECT_EQ(wrapped, wxString(c.wrapped)) << c.text;
    // No line wider than the width unless it is one character.
    for (const wxString& line : wxSplit(wrapped, '\n', '\0')) {
      if (line.length() > 1) {
        EXPECT_LE(Width(line), 60) << c.text << ": " << line;
      }
    }
  }
}

TEST(WrapTextTest, KeepsEveryCharacterOfALongAddress) {
  // 94 characters without a blank, as typed in the mail dialog.
  const wxString address = wxString('x', 80) + "@example.com" + "ab";
  ASSERT_EQ(address.length(), 94u);
  const wxString text = "\"" + address + "\" is not a valid e-mail address.";
  wxString wrapped = WrapText(text, 60, Width);
  for (const wxString& line : wxSplit(wrapped, '\n', '\0')) EXPECT_LE(Width(line), 60) << line;
  wxString expected = text;
  expected.Replace(" ", "");
  wrapped.Replace("\n", "");
  wrapped.Replace(" ", "");
  EXPECT_EQ(wrapped, expected);
}

}  // namespace
