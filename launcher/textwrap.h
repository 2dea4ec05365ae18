#pragma once
// Line breaking for the launcher's message boxes, as the desktop's own boxes
// break theirs: at blanks, and inside a word only when the word alone is
// wider than a line (an address or a path typed without blanks).

#include <wx/string.h>

#include <functional>

// The width in pixels `text` takes on one line.
using TTextWidth = std::function<int(const wxString& text)>;

// `text` with a line feed wherever a line would grow wider than `width`.
// A break at a blank takes the place of that blank; a break inside a word
// adds the line feed and keeps every character. Line feeds already in the
// text stay; a line always keeps at least one character.
wxString WrapText(const wxString& text, int width, const TTextWidth& measure);
