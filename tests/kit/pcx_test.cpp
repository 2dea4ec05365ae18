#include <gtest/gtest.h>

#include "kit/allocation_probe.h"
#include "kit/kit_writers.h"
#include "platform/kit/kitreaders.h"

namespace {

using kitwrite::Bytes;
using kitwrite::Picture;

Picture PcxRuns() {
  // Long runs, a run that crosses the padding and a byte with the top bits
  // set, which must be written as a run of one.
  Bytes indices;
  for (int i = 0; i < 70; ++i) indices.push_back(3);
  for (int i = 0; i < 70; ++i) indices.push_back(std::uint8_t(i < 5 ? 0xc5 : 1));
  return kitwrite::Indexed(70, 2, indices);
}

TEST(PcxReader, LoadsEightBitAndPlanarColour) {
  const struct {
    const char* name;
    Picture picture;
  } cases[] = {
      {"palette 3x2", kitwrite::Indexed3x2()},
      {"palette with runs", PcxRuns()},
      {"24-bit 3x2", kitwrite::Colour(3, 2, plat::kPixelBgr24)},
      {"24-bit 4x3", kitwrite::Colour(4, 3, plat::kPixelBgr24)},
  };
  for (const auto& c : cases)
    for (bool rle : {true, false}) {
      TKitImage image;
      EXPECT_TRUE(kitwrite::Read(plat::ReadPcx, kitwrite::Pcx(c.picture, rle), image)) << c.name;
      EXPECT_TRUE(kitwrite::SameAs(image, c.picture)) << c.name << " rle " << rle;
    }
}

TEST(PcxReader, RefusesTruncatedFiles) {
  EXPECT_TRUE(kitwrite::RefusesEveryPrefix(plat::ReadPcx, kitwrite::Pcx(kitwrite::Indexed3x2())));
  EXPECT_TRUE(kitwrite::RefusesEveryPrefix(plat::ReadPcx, kitwrite::Pcx(PcxRuns())));
  EXPECT_TRUE(kitwrite::RefusesEveryPrefix(plat::ReadPcx, kitwrite::Pcx(kitwrite::Colour(3, 2, 24))));
  EXPECT_TRUE(kitwrite::RefusesEveryPrefix(plat::ReadPcx, kitwrite::Pcx(kitwrite::Colour(3, 2, 24), false)));
}

TEST(PcxReader, RefusesBrokenAndHostileFiles) {
  const Bytes good = kitwrite::Pcx(kitwrite::Indexed3x2());
  auto patched = [&](std::size_t at, std::initializer_list<std::uint8_t> bytes) {
    Bytes b = good;
    std::copy(bytes.begin(), bytes.end(), b.begin() + std::ptrdiff_t(at));
    return b;
  };
  const struct {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"empty", {}},
      {"not a PCX", patched(0, {0x0b})},
      {"unknown encoding", patched(2, {2})},
      {"4 bits per pixel", patched(3, {4})},
      {"right edge left of the left edge", patched(4, {5, 0, 0, 0, 4, 0})},
      {"huge", patched(8, {0xff, 0xff, 0xff, 0xff})},
      {"two planes", patched(65, {2})},
      {"line narrower than the picture", patched(66, {2, 0})},
      {"without the palette", Bytes(good.begin(), good.end() - 769)},
      {"taller than the data", patched(10, {0x00, 0x01})},
  };
  TKitImage image;
  for (const auto& c : cases) EXPECT_FALSE(kitwrite::Read(plat::ReadPcx, c.bytes, image)) << c.name;
}

// The header alone sets the line length: a picture one pixel wide may claim
// lines of 64 KiB per plane, which a few MiB of runs fill. Only the pixels
// of the picture may cost memory, not every line byte the file describes.
TEST(PcxReader, WideLinesOfANarrowPictureNeedLittleMemory) {
  const int height = 1000;
  const int bytesPerLine = 65534;
  Bytes b = {0x0a, 5, 1, 8};
  kitwrite::Put16LE(b, 0);
  kitwrite::Put16LE(b, 0);
  kitwrite::Put16LE(b, 0);  // one pixel wide
  kitwrite::Put16LE(b, height - 1);
  b.resize(65, 0);
  b.push_back(3);
  kitwrite::Put16LE(b, bytesPerLine);
  b.resize(128, 0);
  const std::size_t total = std::size_t(bytesPerLine) * 3 * height;
  for (std::size_t done = 0; done < total; done += 63) {
    const std::size_t line = done / (std::size_t(bytesPerLine) * 3);
    b.insert(b.end(), {0xff, std::uint8_t(line * 7)});  // a run of 63
  }
  TKitImage image;
  kittest::AllocationProbe probe;
  ASSERT_TRUE(plat::ReadPcx(b.data(), b.size(), image));
  EXPECT_LT(probe.Peak(), std::size_t{1} << 20);
  ASSERT_EQ(image.Width(), 1);
  ASSERT_EQ(image.Height(), height);
  // Each line's first byte of a plane comes from the run that covers it.
  for (int y = 0; y < height; ++y) {
    const std::size_t first = std::size_t(y) * bytesPerLine * 3;
    const std::uint8_t* p = image.PixelAt(0, y);
    for (int plane = 0; plane < 3; ++plane) {
      const std::size_t at = first + std::size_t(plane) * bytesPerLine;
      ASSERT_EQ(p[2 - plane], std::uint8_t((at - at % 63) / (std::size_t(bytesPerLine) * 3) * 7)) << y;
    }
  }
}

}  // namespace
