/*
 * Renders the fixed charset into one row of glyph cells separated by blank columns, and writes two
 * pictures from it. WhiteFont.tga holds the coverage as grey, and BlackFont.tga is one flat ink of
 * the same size. JoinRuns strengthens each cell first, so no glyph splits or vanishes under the
 * game's threshold. Before anything is written, the whole strip is sliced again as the game would
 * slice it, and a wrong glyph count stops the run.
 */
#include "tools/sampledata/fixedfonts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "tools/sampledata/glyphstrip.h"
#include "tools/sampledata/tgawriter.h"
#include "tools/sampledata/typeface.h"

namespace sampledata {
namespace {

constexpr int kMargin = 2;
constexpr int kGap = 3;
// The game finds these glyphs by alpha / 256 against 0.4.
constexpr float kThreshold = 0.4f;

// Coverage 0..1 to a rounded byte. The check and the written pixels both use it, so the check sees
// exactly what the file holds.
std::uint8_t Grey(float coverage) { return static_cast<std::uint8_t>(std::lround(coverage * 255)); }

}  // namespace

bool MakeFixedFonts(const std::string& dataFolder, const std::string& fontFolder) {
  const Typeface face(fontFolder + "/" + kFixedTypeface, kFixedPixelSize);
  if (!face.Ok()) {
    std::fprintf(stderr, "sampledata: cannot open the typeface %s/%s\n", fontFolder.c_str(), kFixedTypeface);
    return false;
  }
  // Capitals and digits sit one pixel below the top; descenders end inside.
  const int baseline = kFixedHeight - face.Descent();
  // Mirrors the game's reading: the byte that will be written, divided by 256.
  const auto value = [](const GlyphCell& cell, int x, int y) { return Grey(cell.At(x, y)) / 256.0f; };
  std::vector<GlyphCell> cells;
  // The width starts with the left margin and grows by each cell plus a 3-column gap, so the strip
  // ends with blank columns that close the last run.
  int width = kMargin;
  for (const char* c = kFixedCharset; *c; ++c) {
    cells.push_back(RenderCell(face, *c, kFixedHeight, baseline, 0));
    JoinRuns(cells.back(), kThreshold, value);
    width += cells.back().width + kGap;
  }

  std::vector<std::uint8_t> grey(std::size_t(width) * kFixedHeight, 0);
  int x0 = kMargin;
  for (const GlyphCell& cell : cells) {
    for (int y = 0; y < cell.height; ++y)
      for (int x = 0; x < cell.width; ++x) grey[std::size_t(y) * width + x0 + x] = Grey(cell.At(x, y));
    x0 += cell.width + kGap;
  }

  // Each column's strongest value, the measure the glyph finder uses.
  std::vector<float> columns(width, 0.0f);
  for (int y = 0; y < kFixedHeight; ++y)
    for (int x = 0; x < width; ++x)
      columns[x] = std::max(columns[x], grey[std::size_t(y) * width + x] / 256.0f);
  const std::size_t runs = FindColumnRuns(columns, kThreshold).size();
  // A count other than one run per character means some glyph split or merged, and then no file is
  // written.
  if (runs != std::strlen(kFixedCharset)) {
    std::fprintf(stderr, "sampledata: WhiteFont.tga slices into %zu glyphs, not %zu\n", runs,
                 std::strlen(kFixedCharset));
    return false;
  }
  // Every BlackFont.tga pixel holds kBlackFontInk; its shapes come only from WhiteFont.tga.
  const std::vector<std::uint8_t> ink(grey.size(), kBlackFontInk);
  return WriteWholeFile(dataFolder + "/GfxCmn/Fonts/WhiteFont.tga",
                        EncodeGreyTga(width, kFixedHeight, grey)) &&
         WriteWholeFile(dataFolder + "/GfxCmn/Fonts/BlackFont.tga", EncodeGreyTga(width, kFixedHeight, ink));
}

}  // namespace sampledata
