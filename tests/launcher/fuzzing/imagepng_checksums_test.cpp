// The launcher's PNG reader as fuzzing builds compile it: mutated files get
// past their checksums to the decoding behind them.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "common/temp_folder.h"
#include "launcher/image.h"
#include "launcher/png_checksums.h"

namespace {

// Writes a 5x3 24-bit PNG, then reads each checksum-damaged copy of it and requires the same size
// and the same colour at all 15 pixels.
TEST(ImagePngFuzzingTest, ReadsFilesWhoseChecksumsAreWrong) {
  TempFolder dir;
  TImage source;
  source.CreateImpl(dir / "good.png", kImagePng);
  source.Create(5, 3, 24, -1);
  // The byte values come from i * 37 + 11, wrapping at 256, which gives neighbouring bytes
  // different values; the loop covers each row's padding bytes too.
  for (int i = 0; i < source.RowBytes() * 3; ++i) source.Bits()[i] = static_cast<std::uint8_t>(i * 37 + 11);
  ASSERT_TRUE(source.Impl()->Write(""));

  for (const pngtest::TChecksumDamage& damage : pngtest::ChecksumDamages(ReadWholeFile(dir / "good.png"))) {
    WriteWholeFile(dir / "damaged.png", damage.bytes);
    TImage image;
    ASSERT_TRUE(image.Load(dir / "damaged.png")) << damage.name;
    ASSERT_EQ(image.Width(), 5) << damage.name;
    ASSERT_EQ(image.Height(), 3) << damage.name;
    // Pixel i lies at column i % 5 and row i / 5 of the 5x3 picture.
    for (int i = 0; i < 15; ++i) {
      std::uint8_t a[3], b[3];
      source.Impl()->PixelColour(i % 5, i / 5, &a[0], &a[1], &a[2]);
      image.Impl()->PixelColour(i % 5, i / 5, &b[0], &b[1], &b[2]);
      EXPECT_EQ(std::string(a, a + 3), std::string(b, b + 3)) << damage.name << " pixel " << i;
    }
  }
}

}  // namespace
