/*
 * Checks the IFF reader on FORM files. Pictures come from kitwrite::Iff, or from chunks put
 * together here with Form and Bmhd. ILBM bit planes from 1 to 24, with and without ByteRun1 and
 * mask planes, and chunky PBM must all load exactly. A file without CMAP gets a grey palette, and
 * an extra half-brite CAMG halves the upper colours. Truncated, malformed or oversized files must
 * be refused.
 */
#include <gtest/gtest.h>

#include "kit/kit_writers.h"
#include "platform/kit/kitreaders.h"

namespace {

using kitwrite::Bytes;
using kitwrite::IffOptions;
using kitwrite::Picture;

// Indices below 2^planes, with runs for ByteRun1; 19 wide so rows need
// padding to whole 16-bit words.
Picture Planar(int planes) {
  Bytes indices;
  // The first ten indices are 1 so ByteRun1 meets a run. The rest cycle through i * 7 modulo
  // 2^planes.
  for (int i = 0; i < 19 * 3; ++i) indices.push_back(std::uint8_t((i < 10 ? 1 : i * 7) % (1 << planes)));
  return kitwrite::Indexed(19, 3, indices, 1 << planes);
}

TEST(IffReader, LoadsIlbmAndPbm) {
  // Every plane count is crossed with both compression settings and both mask settings, each with
  // a full colour map of 2^planes entries.
  for (int planes : {1, 2, 4, 5, 8})
    for (bool compress : {false, true})
      for (bool mask : {false, true}) {
        IffOptions o;
        o.planes = planes;
        o.compress = compress;
        o.mask = mask;
        o.cmapEntries = 1 << planes;
        TKitImage image;
        const Picture p = Planar(planes);
        EXPECT_TRUE(kitwrite::Read(plat::ReadIff, kitwrite::Iff(p, o), image)) << planes;
        EXPECT_TRUE(kitwrite::SameAs(image, p))
            << planes << " planes, compressed " << compress << " mask " << mask;
      }
  for (bool compress : {false, true}) {
    IffOptions o;
    o.pbm = true;
    o.compress = compress;
    // With a width of 3, each PBM row gets one pad byte to reach an even length.
    const Picture odd = kitwrite::Indexed(3, 3, {0, 1, 2, 3, 4, 5, 6, 6, 6});
    TKitImage image;
    EXPECT_TRUE(kitwrite::Read(plat::ReadIff, kitwrite::Iff(odd, o), image));
    EXPECT_TRUE(kitwrite::SameAs(image, odd)) << "pbm, compressed " << compress;
  }
}

TEST(IffReader, LoadsTwentyFourPlanes) {
  IffOptions o;
  // Twenty-four planes carry byte 2 of each pixel in planes 0 to 7, byte 1 in 8 to 15 and byte 0
  // in 16 to 23. No colour map is written.
  o.planes = 24;
  o.cmapEntries = 0;
  const Picture p = kitwrite::Colour(5, 2, plat::kPixelBgr24);
  TKitImage image;
  ASSERT_TRUE(kitwrite::Read(plat::ReadIff, kitwrite::Iff(p, o), image));
  EXPECT_TRUE(kitwrite::SameAs(image, p));
}

TEST(IffReader, WithoutColourMapIsGrey) {
  IffOptions o;
  o.planes = 2;
  o.cmapEntries = 0;
  TKitImage image;
  ASSERT_TRUE(kitwrite::Read(plat::ReadIff, kitwrite::Iff(Planar(2), o), image));
  // Two planes give four entries, 255 * k / 3 for k = 0 to 3.
  const std::uint8_t grey[12] = {0, 0, 0, 85, 85, 85, 170, 170, 170, 255, 255, 255};
  EXPECT_EQ(0, std::memcmp(image.Palette(), grey, 12));
}

TEST(IffReader, RefusesTruncatedFiles) {
  IffOptions o;
  o.planes = 4;
  o.cmapEntries = 16;
  // The pad byte after an odd-sized last chunk may be missing.
  const Bytes planar = kitwrite::Iff(Planar(4), o);
  EXPECT_TRUE(kitwrite::RefusesEveryPrefix(plat::ReadIff, planar, 1));
  o.pbm = true;
  const Bytes chunky = kitwrite::Iff(kitwrite::Indexed3x2(), o);
  EXPECT_TRUE(kitwrite::RefusesEveryPrefix(plat::ReadIff, chunky, 1));
}

// A FORM of the given chunks, each given as id and body.
Bytes Form(const char* type, std::initializer_list<std::pair<const char*, Bytes>> chunks) {
  Bytes form;
  kitwrite::PutText(form, type);
  for (const auto& [id, body] : chunks) kitwrite::IffChunk(form, id, body);
  Bytes b;
  kitwrite::PutText(b, "FORM");
  kitwrite::Put32BE(b, std::uint32_t(form.size()));
  b.insert(b.end(), form.begin(), form.end());
  return b;
}

// Builds a 20-byte BMHD: width and height, a zero origin, then planes, masking, compression, a pad
// byte, a zero transparent colour, aspect 1:1 and a zero page size.
Bytes Bmhd(unsigned width, unsigned height, int planes, int compression, int masking = 0) {
  Bytes b;
  kitwrite::Put16BE(b, width);
  kitwrite::Put16BE(b, height);
  kitwrite::Put32BE(b, 0);
  b.insert(b.end(), {std::uint8_t(planes), std::uint8_t(masking), std::uint8_t(compression), 0, 0, 0, 1, 1});
  kitwrite::Put32BE(b, 0);
  return b;
}

TEST(IffReader, RefusesBrokenAndHostileFiles) {
  Bytes ham;
  kitwrite::Put32BE(ham, 0x800);
  // One 16-bit word, which is one plane row of a picture 1 pixel wide.
  const Bytes row = {0, 0};
  const struct {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"empty", {}},
      {"not a picture", Form("8SVX", {{"BODY", row}})},
      {"no header", Form("ILBM", {{"BODY", row}})},
      {"no body", Form("ILBM", {{"BMHD", Bmhd(1, 1, 1, 0)}})},
      {"short header", Form("ILBM", {{"BMHD", Bytes(8, 0)}, {"BODY", row}})},
      {"zero width", Form("ILBM", {{"BMHD", Bmhd(0, 1, 1, 0)}, {"BODY", row}})},
      {"nine planes", Form("ILBM", {{"BMHD", Bmhd(1, 1, 9, 0)}, {"BODY", Bytes(18, 0)}})},
      {"unknown compression", Form("ILBM", {{"BMHD", Bmhd(1, 1, 1, 2)}, {"BODY", row}})},
      {"hold and modify", Form("ILBM", {{"BMHD", Bmhd(1, 1, 6, 0)}, {"CAMG", ham}, {"BODY", Bytes(12, 0)}})},
      {"huge", Form("ILBM", {{"BMHD", Bmhd(65535, 65535, 8, 1)}, {"BODY", row}})},
      {"body shorter than the picture", Form("ILBM", {{"BMHD", Bmhd(16, 2, 1, 0)}, {"BODY", row}})},
      {"run past the row", Form("PBM ", {{"BMHD", Bmhd(2, 1, 8, 1)}, {"BODY", {0xfd, 7}}})},
      {"literal past the body", Form("PBM ", {{"BMHD", Bmhd(2, 1, 8, 1)}, {"BODY", {0x01, 7}}})},
      {"pbm with a mask", Form("PBM ", {{"BMHD", Bmhd(2, 1, 8, 0, 1)}, {"BODY", Bytes(4, 0)}})},
      {"only no-op codes", Form("PBM ", {{"BMHD", Bmhd(2, 1, 8, 1)}, {"BODY", {0x80, 0x80, 0x80, 0x80}}})},
  };
  TKitImage image;
  for (const auto& c : cases) EXPECT_FALSE(kitwrite::Read(plat::ReadIff, c.bytes, image)) << c.name;
}

TEST(IffReader, ExtraHalfBriteHalvesTheUpperColours) {
  Bytes cmap;
  for (int i = 0; i < 32; ++i) cmap.insert(cmap.end(), {std::uint8_t(i * 8 + 6), 200, 101});
  Bytes camg;
  kitwrite::Put32BE(camg, 0x80);
  // One pixel of index 33 (planes 0 and 5 set) in a 6-plane picture.
  Bytes body;
  // One 16-bit word per plane. The top bit is set in planes 0 and 5, so the pixel's index is 1 +
  // 32 = 33.
  for (int plane = 0; plane < 6; ++plane)
    body.insert(body.end(), {std::uint8_t(plane == 0 || plane == 5 ? 0x80 : 0), 0});
  TKitImage image;
  ASSERT_TRUE(kitwrite::Read(
      plat::ReadIff,
      Form("ILBM", {{"BMHD", Bmhd(1, 1, 6, 0)}, {"CMAP", cmap}, {"CAMG", camg}, {"BODY", body}}), image));
  EXPECT_EQ(image.PixelAt(0, 0)[0], 33);
  // Entry 33 must be entry 1 halved: (8 + 6) / 2 = 7, 200 / 2 = 100, and 101 / 2 rounded down to
  // 50.
  EXPECT_EQ(image.Palette()[33 * 3], (8 + 6) / 2);
  EXPECT_EQ(image.Palette()[33 * 3 + 1], 100);
  EXPECT_EQ(image.Palette()[33 * 3 + 2], 50);
}

}  // namespace
