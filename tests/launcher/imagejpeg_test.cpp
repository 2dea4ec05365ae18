/*
 * Tests the JPEG reader and writer behind TImage. Colour pictures are written by TImage itself.
 * Greyscale ones are made with libjpeg into memory by GreyJpeg, then saved and loaded. Loading
 * turns colour into at most 128 palette entries and grey into a 256-level grey palette. Damaged or
 * missing files and unwritable paths must fail. Colours are compared within a tolerance because
 * JPEG is lossy.
 */
#include "launcher/imagejpeg.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

// clang-format off
#include <jpeglib.h>
// clang-format on

#include "common/temp_folder.h"
#include "launcher/image.h"

namespace {

// A greyscale JPEG of w x h with a horizontal ramp, made with libjpeg.
std::string GreyJpeg(int w, int h) {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr errors{};
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  // jpeg_mem_dest allocates the output buffer and fills in out and size. The buffer is released
  // with free below.
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &out, &size);
  cinfo.image_width = static_cast<JDIMENSION>(w);
  cinfo.image_height = static_cast<JDIMENSION>(h);
  cinfo.input_components = 1;
  cinfo.in_color_space = JCS_GRAYSCALE;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 95, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<std::uint8_t> row(static_cast<std::size_t>(w));
  // A ramp from 0 at the left to 255 at the right. w must be at least 2, or the division is by
  // zero.
  for (int x = 0; x < w; ++x) row[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(x * 255 / (w - 1));
  // The same row is written for every line.
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::string bytes(reinterpret_cast<char*>(out), size);
  std::free(out);
  return bytes;
}

TEST(ImageJpegTest, ColourPicturesReadAsAtMost128PaletteColours) {
  TempFolder dir;
  TImage source;
  source.CreateImpl(dir / "shot.jpg", kImageJpeg);
  source.Create(64, 48, 24, -1);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x)
      source.SetRGB(x, y, static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 5),
                    static_cast<std::uint8_t>(x < 32 ? 200 : 20));
  ASSERT_TRUE(source.Impl()->Write(""));
  // After writing, the writer's Quality is 30.
  EXPECT_EQ(static_cast<CImageJPEG*>(source.Impl())->Quality, 30);
  const std::string bytes = ReadWholeFile(dir / "shot.jpg");
  ASSERT_GT(bytes.size(), 4u);
  // Every JPEG begins with the start-of-image marker.
  EXPECT_EQ(bytes.substr(0, 2), "\xFF\xD8");

  TImage image;
  ASSERT_TRUE(image.Load(dir / "shot.JPG"));
  EXPECT_EQ(image.Width(), 64);
  EXPECT_EQ(image.Height(), 48);
  EXPECT_EQ(image.BitsPerPixel(), 8);
  EXPECT_EQ(image.ColourType(), kColourPalette);
  ASSERT_NE(image.GetPalette(), nullptr);
  EXPECT_LE(image.GetPalette()->Entries.size(), 128u);
  std::set<int> used;
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) used.insert(image.GetIndex(x, y));
  // More than 16 distinct indexes show that the colours were not collapsed into a few.
  EXPECT_GT(used.size(), 16u);
  // Rows are stored bottom-up: the blue left half at the bottom-left pixel.
  std::uint8_t r = 0, g = 0, b = 0;
  // Source pixel (3, 2) had blue 200 and green 10. A tolerance of 40 covers compression and
  // palette reduction.
  ASSERT_TRUE(image.GetRGB(3, 2, &r, &g, &b));
  EXPECT_NEAR(b, 200, 40);
  EXPECT_NEAR(g, 10, 40);
  // Source pixel (60, 45) had red 240 and blue 20.
  ASSERT_TRUE(image.GetRGB(60, 45, &r, &g, &b));
  EXPECT_NEAR(r, 240, 40);
  EXPECT_NEAR(b, 20, 40);
}

TEST(ImageJpegTest, GreyPicturesReadWith256Greys) {
  TempFolder dir;
  WriteWholeFile(dir / "grey.jpg", GreyJpeg(32, 8));
  TImage image;
  ASSERT_TRUE(image.Load(dir / "grey.jpg"));
  EXPECT_EQ(image.BitsPerPixel(), 8);
  ASSERT_EQ(image.GetPalette()->Entries.size(), 256u);
  // Entry i of the grey palette is level i, so indexes equal grey levels.
  EXPECT_EQ(image.GetPalette()->Entries[77].Red, 77);
  EXPECT_EQ(image.GetPalette()->Entries[77].Blue, 77);
  // Every row has the same ramp, so only x matters: 31 is the bright right end and 0 the dark left
  // end.
  EXPECT_NEAR(image.GetIndex(31, 0), 255, 8);
  EXPECT_NEAR(image.GetIndex(0, 7), 0, 8);
}

TEST(ImageJpegTest, DamagedFilesFailAndPaletteImagesWriteTheirColours) {
  TempFolder dir;
  const std::string good = GreyJpeg(16, 16);
  for (const std::string& bytes :
       {std::string(), std::string("\xFF\xD8\xFF"), good.substr(0, 30), std::string("not a jpeg at all")}) {
    WriteWholeFile(dir / "bad.jpg", bytes);
    TImage image;
    EXPECT_FALSE(image.Load(dir / "bad.jpg")) << bytes.size();
  }
  EXPECT_FALSE(TImage().Load(dir / "missing.jpg"));

  TImage palette;
  palette.CreateImpl(dir / "p.jpg", kImageJpeg);
  palette.Create(16, 16, 8, -1);
  const std::uint8_t rgb[] = {0, 0, 0, 250, 20, 20};
  // An 8-bit picture is written through its palette, with every pixel set to entry 1.
  palette.SetPaletteRGB(2, rgb);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) palette.SetIndex(x, y, 1);
  ASSERT_TRUE(palette.Impl()->Write(""));
  TImage back;
  ASSERT_TRUE(back.Load(dir / "p.jpg"));
  std::uint8_t r = 0, g = 0, b = 0;
  ASSERT_TRUE(back.GetRGB(8, 8, &r, &g, &b));
  EXPECT_NEAR(r, 250, 30);
  EXPECT_NEAR(g, 20, 30);

  TImage nowhere;
  nowhere.CreateImpl(dir / "no/folder/x.jpg", kImageJpeg);
  nowhere.Create(4, 4, 24, -1);
  // The folder does not exist, so Write fails.
  EXPECT_FALSE(nowhere.Impl()->Write(""));
}

}  // namespace
