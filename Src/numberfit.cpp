/*
 * Builds the list of a number's forms, from the exact text through the whole number and K, M, B
 * and power-of-ten forms, then returns the first that fits the width, trying the given font before
 * the standard font. Forms are tried in list order, so more exact forms win. When none fits, the
 * form narrowest in the given font is cut with an ellipsis.
 */
#include "Src/numberfit.h"

#include <cmath>
#include <vector>

#include "Src/blitfont.h"

namespace {

// "12.3K" or "12K": the magnitude in tenths of a unit, cut toward zero. Doubles
// hold every float a profile can carry; an integer type would not.
void AddTenthsForms(std::vector<TString>& forms, double tenths, const char* prefix, const char* unit,
                    const char* suffix) {
  const char* sign = tenths < 0 ? "-" : "";
  const double magnitude = std::fabs(tenths);
  const double whole = std::trunc(magnitude / 10.0);
  // Example: tenths 12345 gives whole 1234 and tenth 5, so "1234.5K" is added, then "1234K".
  const double tenth = std::fmod(magnitude, 10.0);
  TString form;
  if (tenth != 0.0) {
    form.Format("%s%s%.0f.%.0f%s%s", prefix, sign, whole, tenth, unit, suffix);
    forms.push_back(form);
  }
  form.Format("%s%s%.0f%s%s", prefix, sign, whole, unit, suffix);
  forms.push_back(form);
}

std::vector<TString> NumberForms(const TString& exact, double value, const char* prefix, const char* suffix) {
  std::vector<TString> forms{exact};
  TString form;
  form.Format("%s%.0f%s", prefix, std::trunc(value), suffix);
  // Skipped when equal to the exact text, so that text is not tried twice.
  if (form != exact) forms.push_back(form);
  if (!std::isfinite(value)) return forms;
  const struct {
    double size;
    const char* letter;
  } units[] = {{1e3, "K"}, {1e6, "M"}, {1e9, "B"}};
  const double magnitude = std::fabs(value);
  for (const auto& unit : units) {
    // The units grow, so the first one above the magnitude ends the list.
    if (magnitude < unit.size) return forms;
    AddTenthsForms(forms, std::trunc(value / unit.size * 10.0), prefix, unit.letter, suffix);
  }
  // Past the billions, the power of ten: "3.4E38".
  int exponent = static_cast<int>(std::floor(std::log10(magnitude)));
  double mantissa = magnitude / std::pow(10.0, exponent);
  // The rounding of log10 can leave the mantissa just outside [1, 10); one step brings it back.
  if (mantissa >= 10.0) {
    mantissa /= 10.0;
    ++exponent;
  } else if (mantissa < 1.0) {
    mantissa *= 10.0;
    --exponent;
  }
  TString power;
  power.Format("E%d", exponent);
  AddTenthsForms(forms, std::copysign(std::trunc(mantissa * 10.0), value), prefix, power.GetText(), suffix);
  return forms;
}

bool Fits(const TBlitFont& font, const TString& text, int width) {
  return font.DrawsWhole(text) && font.MeasureText(text) <= width;
}

}  // namespace

TFittedText FitNumber(TBlitFont* font, const TString& exact, double value, const char* prefix,
                      const char* suffix, int width) {
  const std::vector<TString> forms = NumberForms(exact, value, prefix, suffix);
  for (TBlitFont* candidate : {font, StandardFont}) {
    if (!candidate) continue;
    for (const TString& form : forms)
      if (Fits(*candidate, form, width)) return {candidate, form};
  }
  // With no font there is nothing to measure or cut.
  if (!font) return {font, exact};
  // The narrowest form, cut: the most of the number's size that shows.
  const TString* narrowest = &forms.front();
  for (const TString& form : forms)
    if (font->MeasureText(form) < font->MeasureText(*narrowest)) narrowest = &form;
  return {font, font->FitWithEllipsis(*narrowest, width)};
}
