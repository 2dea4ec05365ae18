#pragma once
// Glyph coverage from a TrueType font through FreeType, hinted and
// antialiased, at a pixel size.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sampledata {

// One rendered character: coverage 0..255, width x height, placed `left`
// pixels right of the pen and `top` pixels above the baseline.
struct GlyphImage {
  int width = 0;
  int height = 0;
  int left = 0;
  int top = 0;
  int advance = 0;  // whole pixels
  std::vector<std::uint8_t> coverage;
};

class Typeface {
 public:
  // Opens a font file at a pixel height; Ok tells whether it worked.
  Typeface(const std::string& path, int pixelSize);
  ~Typeface();
  Typeface(const Typeface&) = delete;
  Typeface& operator=(const Typeface&) = delete;

  bool Ok() const { return face_ != nullptr; }
  // Pixels above and below the baseline that the font's lines take.
  int Ascent() const { return ascent_; }
  int Descent() const { return descent_; }
  GlyphImage Render(char c) const;
  // The width of a text set with the font's advances.
  int Measure(const std::string& text) const;

 private:
  struct Library;
  std::unique_ptr<Library> library_;
  void* face_ = nullptr;
  int ascent_ = 0;
  int descent_ = 0;
};

// The folder of the DejaVu fonts the generator draws its text with.
inline constexpr const char* kDefaultFontFolder = "/usr/share/fonts/truetype/dejavu";

}  // namespace sampledata
