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

// Combining marks (U+0301 acute, U+0323 dot below) as fonts measure them:
// drawn over their letter and taking no room, or drawn apart, 10 pixels
// wide, as a font without the mark's glyph may.
int MarksOverLetters(const wxString& text) {
  int width = 0;
  for (wxUniChar c : text) width += c == 0x301 || c == 0x323 ? 0 : 10;
  return width;
}

TEST(WrapTextTest, ACombiningMarkStaysWithItsLetter) {
  const wchar_t acute = 0x301, dotBelow = 0x323;
  const wxString e = wxString("e") + acute;  // e with an acute accent, in two code points
  struct Case {
    wxString text;
    TTextWidth measure;
    wxString wrapped;
  } cases[] = {
      // The accented letter goes to the next line whole.
      {"abcde" + e + "fg", Width, "abcde\n" + e + "fg"},
      // Its accent takes no room: the letter fits with it.
      {"abcde" + e + "fg", MarksOverLetters, "abcde" + e + "\nfg"},
      // At the end of the word.
      {"abcde" + e, Width, "abcde\n" + e},
      // Two marks on one letter.
      {"abcde" + e + dotBelow + "fg", Width, "abcde\n" + e + dotBelow + "fg"},
      {"abcd" + e + dotBelow + "fg", Width, "abcd\n" + e + dotBelow + "fg"},
      // A letter whose marks make it wider than a line is a line of its own.
      {"e" + wxString(acute, 6) + "x", Width, "e" + wxString(acute, 6) + "\nx"},
      // Marks after a blank start no line of their own.
      {"abcd " + e + "fghij", Width, "abcd\n" + e + "fghi\nj"},
  };
  for (const Case& c : cases) {
    const wxString wrapped = WrapText(c.text, 60, c.measure);
    EXPECT_EQ(wrapped, c.wrapped) << c.text;
    for (const wxString& line : wxSplit(wrapped, '\n', '\0')) {
      ASSERT_FALSE(line.empty()) << c.text;
      EXPECT_NE(line[0], acute) << c.text;
      EXPECT_NE(line[0], dotBelow) << c.text;
    }
  }
}

}  // namespace
