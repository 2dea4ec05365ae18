#pragma once
// A number drawn into a field of fixed width: a player reads a shortened
// number sooner than one cut off, so the number is shown in the most exact of
// its forms that fits on one line.

#include "base/tstring.h"

class TBlitFont;

struct TFittedText {
  TBlitFont* font;
  TString text;
};

// The forms are, in order: the exact text; the whole number; then the number
// in thousands, millions and billions ("2.1B"), and past them in powers of
// ten ("3.4E38"), each with one decimal and without. The short forms are cut
// toward zero, so that they never show more than there is, and carry the
// prefix and suffix ("$", "h"). A font that cannot draw the short forms'
// letters (the cash font) leaves them to the standard font. When no form
// fits, the narrowest is cut with an ellipsis.
TFittedText FitNumber(TBlitFont* font, const TString& exact, double value, const char* prefix,
                      const char* suffix, int width);
