#include "launcher/textwrap.h"

#include <glib.h>
#include <wx/tokenzr.h>

namespace {

// A word may break before `at` only where a new character starts: a
// combining mark (an accent, a vowel sign) stays with the letter before it.
bool StartsCharacter(const wxString& word, size_t at) {
  return at == 0 || at >= word.length() || !g_unichar_ismark(static_cast<gunichar>(word[at].GetValue()));
}

// How many code points of `word` the first character takes.
size_t FirstCharacter(const wxString& word) {
  size_t end = 1;
  while (!StartsCharacter(word, end)) ++end;
  return end;
}

// Appends one paragraph (no line feeds) broken into lines.
void WrapParagraph(const wxString& paragraph, int width, const TTextWidth& measure, wxString& out) {
  wxString line;
  bool lineStarted = false;  // a line may start with a blank the text had
  auto endLine = [&] {
    out += line;
    out += '\n';
    line.clear();
    lineStarted = false;
  };
  // Blanks split the words; runs of blanks give empty words, so that joining
  // the words of a line with blanks gives back the text as it was.
  wxStringTokenizer words(paragraph, " ", wxTOKEN_RET_EMPTY_ALL);
  while (words.HasMoreTokens()) {
    wxString word = words.GetNextToken();
    if (lineStarted) {
      if (measure(line + ' ' + word) <= width) {
        line += ' ';
        line += word;
        continue;
      }
      endLine();
    }
    // A word wider than a line fills lines of its own, the last piece
    // starting the next line. A line keeps at least one character, with its
    // marks.
    while (word.length() > FirstCharacter(word) && measure(word) > width) {
      size_t fits = FirstCharacter(word);
      for (size_t next = fits + 1; next < word.length(); ++next) {
        if (!StartsCharacter(word, next)) continue;
        if (measure(word.Left(next)) > width) break;
        fits = next;
      }
      line = word.Left(fits);
      endLine();
      word.erase(0, fits);
    }
    line = word;
    lineStarted = true;
  }
  out += line;
}

}  // namespace

wxString WrapText(const wxString& text, int width, const TTextWidth& measure) {
  wxString out;
  wxStringTokenizer paragraphs(text, "\n", wxTOKEN_RET_EMPTY_ALL);
  bool first = true;
  while (paragraphs.HasMoreTokens()) {
    if (!first) out += '\n';
    first = false;
    WrapParagraph(paragraphs.GetNextToken(), width, measure, out);
  }
  return out;
}
