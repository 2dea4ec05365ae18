#include "launcher/textwrap.h"

#include <wx/tokenzr.h>

namespace {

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
    // starting the next line.
    while (word.length() > 1 && measure(word) > width) {
      size_t fits = 1;
      while (fits + 1 < word.length() && measure(word.Left(fits + 1)) <= width) ++fits;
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
