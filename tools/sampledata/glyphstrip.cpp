/*
 * Charset strings and helpers that lay glyphs out in a single-row strip and model how the game
 * slices it. FindColumnRuns scans the per-column maxima for runs. RenderCell rasterises one
 * character into a cell. JoinRuns inks one pixel at a time until that cell reads as a single run.
 */
#include "tools/sampledata/glyphstrip.h"

#include <algorithm>

namespace sampledata {

const char* const kFullCharset =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789~!@#$%^&*()_+|`-=\\{}:\"<>?[];',./";
const char* const kSignInCharset =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!$()-=\\:\"?,./";
const char* const kCashCharset = "0123456789.$";
const char* const kFixedCharset = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

std::vector<ColumnRun> FindColumnRuns(const std::vector<float>& columns, float threshold) {
  std::vector<ColumnRun> runs;
  bool inside = false;
  int start = 0;
  for (int x = 0; x < static_cast<int>(columns.size()); ++x) {
    const float v = columns[x];
    if (!inside) {
      // A run starts at v >= threshold but continues only while v > threshold, so a column exactly
      // at the threshold ends an open run. With threshold 0.4, the values 0.5, 0.4, 0.4 give [0,
      // 1) and then open a new run at 2.
      if (v >= threshold) {
        inside = true;
        start = x;
      }
    } else if (!(v > threshold)) {
      runs.push_back({start, x});
      inside = false;
    }
  }
  return runs;
}

GlyphCell RenderCell(const Typeface& face, char c, int height, int baseline, int extra) {
  const GlyphImage g = face.Render(c);
  GlyphCell cell;
  cell.width = g.width + extra;
  cell.height = height;
  cell.ink.assign(std::size_t(cell.width) * height, 0.0f);
  for (int y = 0; y < g.height; ++y) {
    // Rows of the glyph that fall outside the cell are clipped.
    const int row = baseline - g.top + y;
    if (row < 0 || row >= height) continue;
    // Coverage 0..255 is scaled to 0..1, and the extra columns on the right stay blank.
    for (int x = 0; x < g.width; ++x) cell.At(x, row) = g.coverage[y * g.width + x] / 255.0f;
  }
  return cell;
}

int JoinRuns(GlyphCell& cell, float threshold,
             const std::function<float(const GlyphCell&, int, int)>& value) {
  int strengthened = 0;
  // There are at most cell.width passes, each inking one pixel, so the loop always ends.
  for (int pass = 0; pass < cell.width; ++pass) {
    // The cell padded by a blank column on both sides, as it stands in the strip.
    std::vector<float> columns(cell.width + 2, 0.0f);
    for (int x = 0; x < cell.width; ++x)
      for (int y = 0; y < cell.height; ++y) columns[x + 1] = std::max(columns[x + 1], value(cell, x, y));
    const std::vector<ColumnRun> runs = FindColumnRuns(columns, threshold);
    int weak = -1;
    // No run: the strongest column, shifted back by the padding, is chosen. Several runs:
    // runs[0].end - 1 is the cell column just after the first run, where the glyph broke.
    if (runs.empty()) {
      weak = static_cast<int>(std::max_element(columns.begin(), columns.end()) - columns.begin()) - 1;
    } else if (runs.size() > 1) {
      weak = runs[0].end - 1;
    } else {
      return strengthened;
    }
    // An index of -1 or width points at padding, which holds no ink to raise, so the pass gives
    // up.
    if (weak < 0 || weak >= cell.width) return strengthened;
    // The strongest pixel of the column; in an empty column the one between
    // the most ink on either side, so the bridge joins the two parts.
    const auto score = [&](int y) {
      const float left = weak > 0 ? cell.At(weak - 1, y) : 0;
      const float right = weak + 1 < cell.width ? cell.At(weak + 1, y) : 0;
      return cell.At(weak, y) + 0.01f * (left + right);
    };
    // Ties keep the topmost row.
    int best = 0;
    for (int y = 1; y < cell.height; ++y)
      if (score(y) > score(best)) best = y;
    // Full coverage at one pixel raises that column's value to what value reports for coverage 1.
    cell.At(weak, best) = 1.0f;
    ++strengthened;
  }
  return strengthened;
}

}  // namespace sampledata
