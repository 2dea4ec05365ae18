#include <gtest/gtest.h>

#include <algorithm>

#include "kit/kit_writers.h"
#include "platform/kit/kitreaders.h"

namespace {

using kitwrite::Bytes;
using kitwrite::Picture;

// Flat blocks of colour survive JPEG almost exactly; 8 x 8 blocks of four
// colours, so no block mixes two of them.
Picture Blocks(int type) {
  Picture p = kitwrite::Colour(16, 16, type);
  const std::uint8_t colours[4][3] = {{40, 90, 200}, {250, 250, 250}, {10, 10, 10}, {128, 30, 60}};
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const std::uint8_t* c = colours[(y / 8) * 2 + x / 8];
      std::uint8_t* px = p.At(x, y);
      if (type == plat::kPixelGrey9) {
        px[0] = c[0];
      } else {
        std::memcpy(px, c, 3);
      }
    }
  return p;
}

TEST(JpgReader, LoadsGreyAndColourWithinTolerance) {
  for (int type : {plat::kPixelGrey9, plat::kPixelBgr24})
    for (bool progressive : {false, true}) {
      const Picture p = Blocks(type);
      TKitImage image;
      EXPECT_TRUE(kitwrite::Read(plat::ReadJpg, kitwrite::Jpeg(p, 95, progressive), image)) << type;
      // Chroma subsampling and quantisation move flat colours by a few levels.
      EXPECT_TRUE(kitwrite::SameAs(image, p, 6)) << type << " progressive " << progressive;
    }
}

TEST(JpgReader, OddSizesKeepTheirSize) {
  const Picture p = kitwrite::Colour(3, 2, plat::kPixelBgr24);
  TKitImage image;
  ASSERT_TRUE(kitwrite::Read(plat::ReadJpg, kitwrite::Jpeg(p), image));
  EXPECT_EQ(image.Width(), 3);
  EXPECT_EQ(image.Height(), 2);
  EXPECT_EQ(image.PixelType(), plat::kPixelBgr24);
}

TEST(JpgReader, RefusesTruncatedFiles) {
  EXPECT_TRUE(kitwrite::RefusesEveryPrefix(plat::ReadJpg, kitwrite::Jpeg(Blocks(plat::kPixelGrey9))));
  EXPECT_TRUE(
      kitwrite::RefusesEveryPrefix(plat::ReadJpg, kitwrite::Jpeg(Blocks(plat::kPixelBgr24), 80, true)));
}

// The offset of the frame header's height field (after the SOF0/SOF2 marker,
// length and precision).
std::size_t FrameSize(const Bytes& file) {
  for (std::size_t i = 2; i + 8 < file.size(); ++i)
    if (file[i] == 0xff && (file[i + 1] == 0xc0 || file[i + 1] == 0xc2)) return i + 5;
  return 0;
}

TEST(JpgReader, RefusesBrokenAndHostileFiles) {
  const Bytes good = kitwrite::Jpeg(Blocks(plat::kPixelBgr24));
  const std::size_t size = FrameSize(good);
  ASSERT_NE(size, 0u);
  TKitImage image;
  ASSERT_TRUE(kitwrite::Read(plat::ReadJpg, good, image));

  auto withSize = [&](unsigned width, unsigned height) {
    Bytes b = good;
    b[size] = std::uint8_t(height >> 8);
    b[size + 1] = std::uint8_t(height);
    b[size + 2] = std::uint8_t(width >> 8);
    b[size + 3] = std::uint8_t(width);
    return b;
  };
  auto withComponents = [&](int n) {
    Bytes b = good;
    b[size + 4] = std::uint8_t(n);
    return b;
  };
  Bytes noStart = good;
  noStart[1] = 0x00;
  const struct {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"empty", {}},
      {"no start marker", noStart},
      {"huge", withSize(65535, 65535)},
      {"zero height", withSize(16, 0)},
      {"taller than the data", withSize(16, 4000)},
      {"four components (CMYK) with three described", withComponents(4)},
      {"no components", withComponents(0)},
  };
  for (const auto& c : cases) EXPECT_FALSE(kitwrite::Read(plat::ReadJpg, c.bytes, image)) << c.name;
}

// Every scan of a progressive file walks the whole picture again, and a
// repeated refinement scan takes only a few dozen bytes. The largest picture
// loads with its ordinary handful of scans, but not with two hundred more.
TEST(JpgReader, RefusesAFloodOfScansOverALargePicture) {
  Picture p = kitwrite::Colour(plat::kKitMaxSide, 1024, plat::kPixelGrey9);
  std::fill(p.pixels.begin(), p.pixels.end(), std::uint8_t(128));
  const Bytes standard = kitwrite::Jpeg(p, 75, true);
  TKitImage image;
  ASSERT_TRUE(kitwrite::Read(plat::ReadJpg, standard, image));

  // The last scan with its Huffman table, up to the end-of-picture marker.
  auto marker = [&](std::uint8_t code, std::size_t before) {
    std::size_t found = 0;
    for (std::size_t i = 0; i + 1 < before; ++i)
      if (standard[i] == 0xff && standard[i + 1] == code) found = i;
    return found;
  };
  const std::size_t end = standard.size() - 2;
  const std::size_t scan = marker(0xda, end);
  const std::size_t table = marker(0xc4, scan);
  ASSERT_GT(scan, 0u);
  const std::size_t from = table > 0 ? table : scan;
  Bytes flood(standard.begin(), standard.begin() + std::ptrdiff_t(end));
  for (int i = 0; i < 200; ++i)
    flood.insert(flood.end(), standard.begin() + std::ptrdiff_t(from), standard.begin() + std::ptrdiff_t(end));
  flood.insert(flood.end(), {0xff, 0xd9});
  EXPECT_FALSE(kitwrite::Read(plat::ReadJpg, flood, image));
}

}  // namespace
