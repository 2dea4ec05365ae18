#include "Src/numberfit.h"

#include <cmath>
#include <vector>

#include "Src/blitfont.h"

namespace {

std::vector<TString> NumberForms(const TString& exact, double value, const char* prefix, const char* suffix) {
  std::vector<TString> forms{exact};
  TString form;
  form.Format("%s%.0f%s", prefix, std::trunc(value), suffix);
  if (form != exact) forms.push_back(form);
  const struct {
    double size;
    char letter;
  } units[] = {{1e3, 'K'}, {1e6, 'M'}, {1e9, 'B'}};
  for (const auto& unit : units) {
    if (std::fabs(value) < unit.size) break;
    // Tenths of the unit, cut toward zero.
    const long long tenths = static_cast<long long>(value / unit.size * 10.0);
    const char* sign = tenths < 0 ? "-" : "";
    const long long magnitude = std::llabs(tenths);
    if (magnitude % 10 != 0) {
      form.Format("%s%s%lld.%lld%c%s", prefix, sign, magnitude / 10, magnitude % 10, unit.letter, suffix);
      forms.push_back(form);
    }
    form.Format("%s%s%lld%c%s", prefix, sign, magnitude / 10, unit.letter, suffix);
    forms.push_back(form);
  }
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
  return {font, font ? font->FitWithEllipsis(exact, width) : exact};
}
