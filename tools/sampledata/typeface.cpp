/*
 * Holds a FreeType library and one face sized at construction. Render loads and rasterises one
 * character at a time, and Measure sums their advances. A failed step leaves face_ null, which Ok
 * reports and Render answers with an empty glyph.
 */
#include "tools/sampledata/typeface.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace sampledata {

struct Typeface::Library {
  FT_Library handle = nullptr;
  ~Library() {
    // Kept in its own object so the library is released even when the constructor returns early.
    if (handle) FT_Done_FreeType(handle);
  }
};

Typeface::Typeface(const std::string& path, int pixelSize) : library_(std::make_unique<Library>()) {
  if (FT_Init_FreeType(&library_->handle)) return;
  FT_Face face = nullptr;
  if (FT_New_Face(library_->handle, path.c_str(), 0, &face)) return;
  if (FT_Set_Pixel_Sizes(face, 0, pixelSize)) {
    FT_Done_Face(face);
    return;
  }
  face_ = face;
  // The metrics are 26.6 fixed point, so adding 63 before the shift rounds up to whole pixels.
  ascent_ = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
  descent_ = static_cast<int>((-face->size->metrics.descender + 63) >> 6);
}

Typeface::~Typeface() {
  // The face is freed here, before library_ is destroyed with the other members.
  if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
}

GlyphImage Typeface::Render(char c) const {
  GlyphImage g;
  FT_Face face = static_cast<FT_Face>(face_);
  if (!face || FT_Load_Char(face, static_cast<unsigned char>(c), FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL))
    return g;
  const FT_Bitmap& bitmap = face->glyph->bitmap;
  g.width = static_cast<int>(bitmap.width);
  g.height = static_cast<int>(bitmap.rows);
  g.left = face->glyph->bitmap_left;
  g.top = face->glyph->bitmap_top;
  // Adding 32 rounds the advance to the nearest pixel.
  g.advance = static_cast<int>((face->glyph->advance.x + 32) >> 6);
  g.coverage.resize(std::size_t(g.width) * g.height);
  for (int y = 0; y < g.height; ++y)
    for (int x = 0; x < g.width; ++x) g.coverage[y * g.width + x] = bitmap.buffer[y * bitmap.pitch + x];
  return g;
}

int Typeface::Measure(const std::string& text) const {
  int width = 0;
  for (char c : text) width += Render(c).advance;
  return width;
}

}  // namespace sampledata
