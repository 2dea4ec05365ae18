#pragma once
// Font pictures made by code: glyphs as solid blocks of ink side by side,
// each followed by two empty columns, so that every glyph's place and size
// is known.

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/kit/kitformats.h"
#include "platform/kit/kitimage.h"

// Ink columns of glyph i.
inline int GlyphInkWidth(int i) { return 2 + i % 3; }

// A 24-bit picture of `count` glyphs `height` rows high, white ink on black
// (or black on white with darkInk), starting after two empty columns.
inline TKitImage MakeBlitFontPicture(int count, int height, bool darkInk = false) {
  int width = 2;
  for (int i = 0; i < count; ++i) width += GlyphInkWidth(i) + 2;
  TKitImage picture(width, height, plat::kPixelBgr24);
  const std::uint8_t paper = darkInk ? 255 : 0;
  const std::uint8_t ink = darkInk ? 0 : 255;
  for (int y = 0; y < height; ++y) std::memset(picture.Row(y), paper, static_cast<std::size_t>(width) * 3);
  int x = 2;
  for (int i = 0; i < count; ++i) {
    for (int c = 0; c < GlyphInkWidth(i); ++c, ++x)
      for (int y = 0; y < height; ++y) std::memset(picture.PixelAt(x, y), ink, 3);
    x += 2;
  }
  return picture;
}

// A 32-bit picture of `count` glyphs whose shape is in the alpha (255 ink,
// 0 elsewhere) and whose colour is (r, g, b) everywhere.
inline TKitImage MakeAlphaFontPicture(int count, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  const TKitImage shape = MakeBlitFontPicture(count, height);
  TKitImage picture(shape.Width(), height, plat::kPixelBgra32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < shape.Width(); ++x) {
      std::uint8_t* p = picture.PixelAt(x, y);
      p[0] = b;
      p[1] = g;
      p[2] = r;
      p[3] = shape.PixelAt(x, y)[0];
    }
  return picture;
}
