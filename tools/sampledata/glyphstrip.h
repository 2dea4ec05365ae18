#pragma once
// Font pictures: characters side by side in one row, separated by empty
// columns, found again by the game as runs of columns whose strongest pixel
// reaches a threshold.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/sampledata/typeface.h"

namespace sampledata {

// A run of columns [start, end).
struct ColumnRun {
  int start = 0;
  int end = 0;
};

// The runs the game's glyph finder sees: a column whose value reaches the
// threshold starts a run, a column above it continues one, any other ends it;
// a run still open at the right edge does not count.
std::vector<ColumnRun> FindColumnRuns(const std::vector<float>& columns, float threshold);

// One character's ink coverage (0..1) in a cell as high as the picture.
struct GlyphCell {
  int width = 0;
  int height = 0;
  std::vector<float> ink;
  float& At(int x, int y) { return ink[std::size_t(y) * width + x]; }
  float At(int x, int y) const { return ink[std::size_t(y) * width + x]; }
};

// Renders a character into a cell of the given height with its baseline at
// `baseline`, `extra` blank columns on the right.
GlyphCell RenderCell(const Typeface& face, char c, int height, int baseline, int extra);

// Makes the cell one run under the threshold, as seen through `value` (the
// column value of a pixel of coverage a at (x, y)): while a glyph splits in
// several runs, or shows none, the strongest pixel of the first weak column
// is inked fully. Returns how many pixels were strengthened.
int JoinRuns(GlyphCell& cell, float threshold, const std::function<float(const GlyphCell&, int, int)>& value);

// The full charset of the blit fonts, the sign-in charset and the charset of
// the fixed fonts.
extern const char* const kFullCharset;
extern const char* const kSignInCharset;
extern const char* const kCashCharset;
extern const char* const kFixedCharset;

}  // namespace sampledata
