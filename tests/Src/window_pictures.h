#pragma once
// What the tests in a real window share: the window's pixels looked up at
// the game's logical points, and its pictures saved as PNG files for a
// person to look at.

#include <png.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/letterbox.h"

// The window's 0xRRGGBB pixels as an RGB PNG file.
inline bool SavePng(const std::string& path, const std::vector<std::uint32_t>& pixels, int width,
                    int height) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> row(static_cast<std::size_t>(width) * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = pixels[static_cast<std::size_t>(y) * width + x];
      row[x * 3] = static_cast<png_byte>(p >> 16);
      row[x * 3 + 1] = static_cast<png_byte>(p >> 8);
      row[x * 3 + 2] = static_cast<png_byte>(p);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return std::fclose(file) == 0;
}

// The window's pixel showing a point of the game's 640 x 480 screen, where
// the letterbox puts it.
inline std::uint32_t WindowPixelAt(const std::vector<std::uint32_t>& pixels, int width, int height, int x,
                                   int y) {
  const plat::ScreenRect box = plat::LetterboxRect(width, height, 640, 480);
  int ox = 0, oy = 0;
  plat::LogicalToOutput(box, 640, 480, x, y, ox, oy);
  return pixels[static_cast<std::size_t>(oy) * width + ox];
}
