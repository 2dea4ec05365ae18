// The fuzz targets' seed corpora (fuzz/corpus/kit_<format>/) are made here:
// run this test with PELLMOOR_WRITE_KIT_SEEDS=1 to write them. Every run
// checks that the corpus holds every seed, that each seed is small, and that
// the "ok-" seeds load while the "bad-" seeds are refused.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "common/seed_corpus.h"
#include "kit/kit_writers.h"
#include "platform/kit/kitreaders.h"

namespace {

namespace fs = std::filesystem;
using kitwrite::Bytes;
using kitwrite::Picture;
using kitwrite::Text;

// A seed's name prefix decides the check: ok- files must load and bad- files must be refused. The
// name is also the file name in the corpus folder.
struct Seed {
  std::string name;  // "ok-..." or "bad-..."
  Bytes bytes;
};

// One fuzz target: target names its corpus folder, reader parses each seed, and seeds lists every
// file the folder must hold.
struct Corpus {
  const char* target;
  kitwrite::Reader reader;
  std::vector<Seed> seeds;
};

// Keeps the first keep bytes; keep must not exceed the size.
Bytes Cut(const Bytes& b, std::size_t keep) { return Bytes(b.begin(), b.begin() + std::ptrdiff_t(keep)); }

// Overwrites bytes starting at at in a copy of b; the patch must end inside the vector.
Bytes Patched(Bytes b, std::size_t at, std::initializer_list<std::uint8_t> bytes) {
  std::copy(bytes.begin(), bytes.end(), b.begin() + std::ptrdiff_t(at));
  return b;
}

// An 8x6 indexed picture whose index is (i / 3 + i % 5) % colours. With four colours, i = 7 gives
// (2 + 2) % 4 = 0, so every index stays below colours.
Picture Small(int colours) {
  Bytes indices;
  for (int i = 0; i < 8 * 6; ++i) indices.push_back(std::uint8_t((i / 3 + i % 5) % colours));
  return kitwrite::Indexed(8, 6, indices, colours);
}

// Builds each target's seeds from the test writers, so write mode can regenerate the whole corpus
// from code. Each block pairs a known good file with cut and patched copies of it.
std::vector<Corpus> Corpora() {
  std::vector<Corpus> all;
  const Picture indexed = kitwrite::Indexed3x2();
  const Picture rgb = kitwrite::Colour(3, 2, plat::kPixelBgr24);
  const Picture rgba = kitwrite::Colour(3, 2, plat::kPixelBgra32);
  const Picture grey = kitwrite::Colour(3, 2, plat::kPixelGrey9);

  {
    kitwrite::TgaOptions rle;
    rle.rle = true;
    kitwrite::TgaOptions top;
    top.topDown = true;
    top.idLength = 4;
    // TGA stores width and height as 16-bit fields at offsets 12 and 14, so four 0xff bytes set
    // both to 65535.
    const Bytes good = kitwrite::Tga(rgb);
    all.push_back({"kit_tga",
                   plat::ReadTga,
                   {{"ok-palette.tga", kitwrite::Tga(indexed)},
                    {"ok-palette-rle.tga", kitwrite::Tga(Small(4), rle)},
                    {"ok-grey-top.tga", kitwrite::Tga(grey, top)},
                    {"ok-rgb.tga", good},
                    {"ok-rgba-rle.tga", kitwrite::Tga(rgba, rle)},
                    {"bad-truncated.tga", Cut(good, good.size() - 2)},
                    {"bad-huge.tga", Patched(good, 12, {0xff, 0xff, 0xff, 0xff})},
                    {"bad-long-run.tga", Patched(kitwrite::Tga(rgb, rle), 18, {0xff})}}});
  }
  {
    kitwrite::PngOptions o;
    // Offset 30 falls inside the IHDR CRC, which the bad-checksum seed overwrites with zero.
    const Bytes good = kitwrite::Png(2, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, o);
    kitwrite::PngOptions palette;
    palette.colorType = PNG_COLOR_TYPE_PALETTE;
    palette.bitDepth = 4;
    palette.interlace = true;
    kitwrite::PngOptions alpha;
    alpha.colorType = PNG_COLOR_TYPE_GRAY_ALPHA;
    alpha.bitDepth = 16;
    // Copies the 4-bit interlaced palette options and adds alpha for entries 0 and 1.
    kitwrite::PngOptions trns = palette;
    trns.paletteAlpha = {0, 100};
    all.push_back({"kit_png",
                   plat::ReadPng,
                   {{"ok-rgb.png", good},
                    {"ok-palette4-interlaced.png",
                     kitwrite::Png(5, 3, std::vector<unsigned>(15, 3), palette, indexed.palette)},
                    {"ok-grey-alpha16.png", kitwrite::Png(2, 1, {1000, 65535, 0, 30000}, alpha)},
                    {"ok-palette-trns.png", kitwrite::Png(2, 1, {0, 1}, trns, indexed.palette)},
                    {"bad-truncated.png", Cut(good, good.size() - 5)},
                    {"bad-checksum.png", Patched(good, 30, {0})}}});
  }
  {
    Picture flat = kitwrite::Colour(16, 8, plat::kPixelBgr24);
    // Channels take 0, 90 and 180 in turn, a flat pattern that keeps the file small at quality 50.
    for (std::size_t i = 0; i < flat.pixels.size(); ++i) flat.pixels[i] = std::uint8_t(i % 3 * 90);
    // Zeroing the first two bytes removes the start-of-image marker that a JPEG begins with.
    const Bytes good = kitwrite::Jpeg(flat, 50);
    all.push_back(
        {"kit_jpg",
         plat::ReadJpg,
         {{"ok-colour.jpg", good},
          {"ok-grey-progressive.jpg", kitwrite::Jpeg(kitwrite::Colour(9, 9, plat::kPixelGrey9), 50, true)},
          {"bad-truncated.jpg", Cut(good, good.size() / 2)},
          {"bad-no-marker.jpg", Patched(good, 0, {0, 0})}}});
  }
  {
    kitwrite::GifOptions interlaced;
    interlaced.interlace = true;
    interlaced.tableBits = 2;
    interlaced.minCodeSize = 2;
    kitwrite::GifOptions local;
    local.localTable = true;
    local.tableBits = 3;
    local.minCodeSize = 3;
    local.screenWidth = 10;
    local.screenHeight = 8;
    local.left = 1;
    local.top = 2;
    // GIF keeps the logical screen width and height right after the 6-byte signature, so patching
    // offset 6 sets both to 65535.
    const Bytes good = kitwrite::Gif(Small(4), interlaced);
    all.push_back({"kit_gif",
                   plat::ReadGif,
                   {{"ok-global.gif", kitwrite::Gif(indexed)},
                    {"ok-interlaced.gif", good},
                    {"ok-local-offset.gif", kitwrite::Gif(Small(8), local)},
                    {"bad-truncated.gif", Cut(good, good.size() - 4)},
                    {"bad-huge.gif", Patched(good, 6, {0xff, 0xff, 0xff, 0xff})}}});
  }
  {
    // Cutting at 130 keeps the 128-byte PCX header and two data bytes. Dropping the last 769 bytes
    // removes the 768-byte palette and the byte before it.
    const Bytes good = kitwrite::Pcx(Small(16));
    all.push_back({"kit_pcx",
                   plat::ReadPcx,
                   {{"ok-palette.pcx", good},
                    {"ok-rgb-planar.pcx", kitwrite::Pcx(rgb)},
                    {"ok-raw.pcx", kitwrite::Pcx(rgb, false)},
                    {"bad-truncated.pcx", Cut(kitwrite::Pcx(rgb), 130)},
                    {"bad-no-palette.pcx", Cut(good, good.size() - 769)}}});
  }
  {
    // The P6 seed is cut at 20 bytes, short of its header plus 18 sample bytes. The P2 seed's
    // sample 9 exceeds its maxval of 7.
    all.push_back({"kit_ppm",
                   plat::ReadPpm,
                   {{"ok-p1.pbm", kitwrite::Pnm(grey, 1)},
                    {"ok-p2.pgm", kitwrite::Pnm(grey, 2, 255, "grey")},
                    {"ok-p3.ppm", kitwrite::Pnm(rgb, 3)},
                    {"ok-p4.pbm", kitwrite::Pnm(grey, 4)},
                    {"ok-p5.pgm", kitwrite::Pnm(grey, 5)},
                    {"ok-p6.ppm", kitwrite::Pnm(rgb, 6)},
                    {"ok-p6-16bit.ppm", kitwrite::Pnm(rgb, 6, 65535)},
                    {"bad-truncated.ppm", Cut(kitwrite::Pnm(rgb, 6), 20)},
                    {"bad-huge.ppm", Text("P6 16384 16384 255\n")},
                    {"bad-sample.pgm", Text("P2 1 1 7 9")}}});
  }
  {
    kitwrite::IffOptions planar;
    planar.planes = 3;
    planar.cmapEntries = 8;
    planar.mask = true;
    kitwrite::IffOptions pbm;
    pbm.pbm = true;
    pbm.cmapEntries = 16;
    kitwrite::IffOptions deep;
    deep.planes = 24;
    deep.cmapEntries = 0;
    deep.compress = false;
    // Offset 20 is the first data byte of the BMHD chunk, after the 12-byte FORM header and the
    // chunk's type and length; width and height sit there.
    const Bytes good = kitwrite::Iff(Small(8), planar);
    all.push_back({"kit_iff",
                   plat::ReadIff,
                   {{"ok-ilbm.iff", good},
                    {"ok-pbm.lbm", kitwrite::Iff(Small(16), pbm)},
                    {"ok-deep.iff", kitwrite::Iff(rgb, deep)},
                    {"bad-truncated.iff", Cut(good, good.size() - 6)},
                    {"bad-huge.iff", Patched(good, 20, {0xff, 0xff, 0xff, 0xff})}}});
  }
  {
    const Bytes good = kitwrite::Cel(indexed);
    all.push_back({"kit_cel",
                   plat::ReadCel,
                   {{"ok-small.cel", good},
                    {"ok-8x6.cel", kitwrite::Cel(Small(40))},
                    {"bad-truncated.cel", Cut(good, 500)},
                    {"bad-huge.cel", Patched(good, 2, {0xff, 0xff, 0xff, 0xff})}}});
  }
  {
    kitwrite::RasOptions rle;
    rle.rle = true;
    kitwrite::RasOptions deep;
    deep.depth = 32;
    deep.rle = true;
    // Offset 4 holds width then height as big-endian 32-bit words, and the patch sets both to
    // 0x4000, which is 16384.
    const Bytes good = kitwrite::Ras(Small(6), rle);
    all.push_back({"kit_ras",
                   plat::ReadRas,
                   {{"ok-mapped-rle.ras", good},
                    {"ok-grey.ras", kitwrite::Ras(grey)},
                    {"ok-32bit-rle.ras", kitwrite::Ras(rgb, deep)},
                    {"bad-truncated.ras", Cut(good, good.size() - 3)},
                    {"bad-huge.ras", Patched(good, 4, {0, 0, 0x40, 0, 0, 0, 0x40, 0})}}});
  }
  return all;
}

fs::path CorpusFolder(const char* target) {
  return SeedCorpusFolder(target);
}

TEST(KitSeedCorpus, ValidSeedsLoadAndBrokenSeedsAreRefused) {
  // Setting the variable to any value turns on writing.
  const bool write = std::getenv("PELLMOOR_WRITE_KIT_SEEDS") != nullptr;
  for (const Corpus& corpus : Corpora()) {
    const fs::path folder = CorpusFolder(corpus.target);
    std::set<std::string> expected;
    for (const Seed& seed : corpus.seeds) {
      // Each seed must stay under 2048 bytes whether or not it is written.
      EXPECT_LT(seed.bytes.size(), 2048u) << corpus.target << "/" << seed.name;
      expected.insert(seed.name);
      if (write) {
        fs::create_directories(folder);
        // Truncating replaces a stale file of the same name. Files the list no longer names are
        // not removed and are still checked below.
        std::ofstream out(folder / seed.name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(seed.bytes.data()), std::streamsize(seed.bytes.size()));
        ASSERT_TRUE(out.good()) << folder / seed.name;
      }
    }
    // The folder must exist even when nothing is written, so a checkout without the corpus fails
    // with a hint.
    ASSERT_TRUE(fs::is_directory(folder)) << folder << ": write it with PELLMOOR_WRITE_KIT_SEEDS=1";
    std::set<std::string> present;
    // Every file in the folder is loaded and judged by its prefix alone, including files not in
    // the list.
    for (const auto& entry : fs::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      present.insert(name);
      std::ifstream in(entry.path(), std::ios::binary);
      const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      TKitImage image;
      const bool loaded = kitwrite::Read(corpus.reader, bytes, image);
      // rfind with position 0 can only match at the start, so this is a prefix test.
      if (name.rfind("ok-", 0) == 0)
        EXPECT_TRUE(loaded) << corpus.target << "/" << name;
      else if (name.rfind("bad-", 0) == 0)
        EXPECT_FALSE(loaded) << corpus.target << "/" << name;
      else
        ADD_FAILURE() << corpus.target << "/" << name << " is neither an ok- nor a bad- seed";
    }
    // Checks the other direction: each listed seed must be in the folder.
    for (const std::string& name : expected)
      EXPECT_TRUE(present.count(name)) << corpus.target << "/" << name << " is missing from the corpus";
  }
}

}  // namespace
