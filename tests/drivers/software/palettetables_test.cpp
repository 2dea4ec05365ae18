#include "drivers/software/palettetables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

#include "drivers/software/palette_fixture.h"

namespace {

namespace fs = std::filesystem;

std::unique_ptr<TPaletteTables> NewTables() { return std::make_unique<TPaletteTables>(nullptr); }

std::vector<std::uint8_t> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The expected tables of the grey palette, worked out by hand: every grey g
// has the HLS form (g, 0, 170), so a grey target finds its own entry, and
// the first pair whose average lightness is g is (0, 2g) for g <= 127 and
// (2g - 255, 255) above; the darker of the two is the first.
struct GreyShade {
  int single, a, b;
};
GreyShade GreyDither(int g) {
  const int i = std::max(0, 2 * g - 255);
  return {g, i, 2 * g - i};
}
int GreyDarken(int k, int level) { return k * level / 7; }
int GreyLighten(int k, int level) { return k + (255 - k) * level / 7; }
int GreyBlend(int d, int t) {
  // A source whose bytes add up to less than 32 (t <= 10) is added; others
  // mix 20 % destination with 80 % source.
  return t <= 10 ? std::min(d + t, 255) : (d + 4 * t) / 5;
}

void ExpectGreyTables(const TPaletteTables& t) {
  int mismatches = 0;
  for (int level = 0; level < 8; ++level) {
    for (int k = 0; k < 256; ++k) {
      const std::uint8_t* dark = t.DarkenTable() + (level * 256 + k) * 3;
      const std::uint8_t* light = t.LightenTable() + (level * 256 + k) * 3;
      const GreyShade d = GreyDither(GreyDarken(k, level));
      const GreyShade l = GreyDither(GreyLighten(k, level));
      if (dark[0] != d.single || dark[1] != d.a || dark[2] != d.b) {
        ADD_FAILURE() << "darken level " << level << " colour " << k << ": " << int(dark[0]) << " "
                      << int(dark[1]) << " " << int(dark[2]);
        ++mismatches;
      }
      if (light[0] != l.single || light[1] != l.a || light[2] != l.b) {
        ADD_FAILURE() << "lighten level " << level << " colour " << k << ": " << int(light[0]) << " "
                      << int(light[1]) << " " << int(light[2]);
        ++mismatches;
      }
      if (mismatches > 10) return;
    }
  }
  for (int d = 0; d < 256; ++d) {
    for (int s = 0; s < 256; ++s) {
      if (t.BlendTable()[d * 256 + s] != GreyBlend(d, s)) {
        ADD_FAILURE() << "blend " << d << " " << s << ": " << int(t.BlendTable()[d * 256 + s]);
        if (++mismatches > 10) return;
      }
    }
  }
}

TEST(PaletteTablesHls, ByteFormsOfColoursInStoredOrder) {
  struct Case {
    std::uint8_t bgr[3];
    std::uint8_t hls[3];
  };
  const Case cases[] = {
      {{0, 0, 255}, {128, 255, 0}},    // red
      {{0, 255, 0}, {128, 255, 170}},  // green
      {{255, 0, 0}, {128, 255, 85}},   // blue
      {{255, 255, 255}, {255, 0, 170}},
      {{0, 0, 0}, {0, 0, 170}},
      {{0, 128, 255}, {128, 255, 235}},  // orange: t(g) = 21, t(b) = 42, 21 - 42 wraps to 235
      {{0, 0, 128}, {64, 255, 0}},       // dark red: s = 128 below the middle lightness
      {{100, 100, 100}, {100, 0, 170}},
      // Lightness 150, above 127: s = 510 - 200 - 100 = 210; saturation
      // (105 + 100 * 255) / 210 = 121; blue is the largest: t(r) - t(g) + 85
      // = (50 + 100 * 42) / 100 - (50 + 50 * 42) / 100 + 85 = 42 - 21 + 85.
      {{200, 150, 100}, {150, 121, 106}},
  };
  for (const Case& c : cases) {
    std::uint8_t hls[3];
    TPaletteTables::RgbToHls(c.bgr, hls);
    EXPECT_EQ(hls[0], c.hls[0]) << int(c.bgr[0]) << "," << int(c.bgr[1]) << "," << int(c.bgr[2]);
    EXPECT_EQ(hls[1], c.hls[1]) << int(c.bgr[0]) << "," << int(c.bgr[1]) << "," << int(c.bgr[2]);
    EXPECT_EQ(hls[2], c.hls[2]) << int(c.bgr[0]) << "," << int(c.bgr[1]) << "," << int(c.bgr[2]);
  }
}

TEST(PaletteTablesWeights, SquareRootOfTheDifferenceTimesHundred) {
  auto t = NewTables();
  const struct {
    int difference, weight;
  } cases[] = {{0, 0}, {1, 100}, {-1, 100}, {2, 141}, {4, 200}, {-64, 800}, {255, 1596}, {-256, 1600}};
  for (int table = 0; table < 3; ++table) {
    for (const auto& c : cases)
      EXPECT_EQ(t->distanceWeights[table][c.difference + 256], c.weight) << c.difference;
  }
  EXPECT_FALSE(t->IsBuilt());
}

TEST(PaletteTablesKey, FingerprintOfAChainOfPaletteBytes) {
  auto t = NewTables();
  TakePaletteOnly(*t, GreyPalette());
  EXPECT_EQ(t->PaletteKey(), 128 * 128 / 129);

  TakePaletteOnly(*t, RgbPalette{});
  EXPECT_EQ(t->PaletteKey(), 0);

  // Red of entry 128 leads to entry 5, its blue to entry 9, its green to
  // entry 200, whose red x green / (blue + 1) is the key.
  RgbPalette p{};
  SetEntry(p, 128, 5, 0, 0);
  SetEntry(p, 5, 0, 0, 9);
  SetEntry(p, 9, 0, 200, 0);
  SetEntry(p, 200, 30, 40, 9);
  TakePaletteOnly(*t, p);
  EXPECT_EQ(t->PaletteKey(), 30 * 40 / 10);

  // A grey palette whose entry 128 is changed gets another key.
  RgbPalette changed = GreyPalette();
  SetEntry(changed, 128, 100, 128, 128);
  TakePaletteOnly(*t, changed);
  EXPECT_NE(t->PaletteKey(), 127);
}

TEST(PaletteTablesNearest, ComparesInHlsNotInRgb) {
  auto t = NewTables();
  RgbPalette p{};
  SetEntry(p, 1, 255, 0, 0);  // red     (128, 255, 0)
  SetEntry(p, 2, 128, 0, 0);  // dark red (64, 255, 0)
  SetEntry(p, 3, 0, 255, 0);  // green   (128, 255, 170)
  SetEntry(p, 4, 0, 0, 255);  // blue    (128, 255, 85)
  for (int k = 5; k < 256; ++k) SetEntry(p, k, 255, 255, 255);
  TakePaletteOnly(*t, p);
  // Orange is (128, 255, 235). Hue differences are not wrapped, so green
  // (w(-65) = 806) beats blue (w(-150) = 1224), red (w(-235) = 1532), white
  // (1126 + 1596 + 806) and black (1131 + 1596 + 806), although orange lies
  // next to red in RGB.
  const std::uint8_t orange[3] = {0, 128, 255};
  EXPECT_EQ(t->FindNearestColour(orange), 3);
  const std::uint8_t red[3] = {0, 0, 255};
  EXPECT_EQ(t->FindNearestColour(red), 1);
  // The float form truncates r, g, b x 255 and clamps what lies outside 0..1.
  EXPECT_EQ(t->FindNearestColourF(TVector3(1.0f, 0.5f, 0.0f)), 3);
  EXPECT_EQ(t->FindNearestColourF(TVector3(7.0f, -3.0f, -1.0f)), 1);
}

TEST(PaletteTablesNearest, AnExactEntryGivesTheFirstEntryOfThatForm) {
  auto t = NewTables();
  RgbPalette p = GreyPalette();
  SetEntry(p, 40, 50, 60, 70);
  SetEntry(p, 90, 50, 60, 70);
  SetEntry(p, 91, 50, 60, 70);
  TakePaletteOnly(*t, p);
  const std::uint8_t colour[3] = {70, 60, 50};
  EXPECT_EQ(t->FindNearestColour(colour), 40);
  // Greys (k, k, k) are their own entries.
  for (int k : {0, 1, 39, 41, 128, 255}) {
    const std::uint8_t grey[3] = {std::uint8_t(k), std::uint8_t(k), std::uint8_t(k)};
    EXPECT_EQ(t->FindNearestColour(grey), k);
  }
}

// One full build of the grey palette, checked entry by entry.
TEST(PaletteTablesBuild, GreyPaletteTablesMatchTheHandRules) {
  WorkingFolder folder;
  auto t = NewTables();
  const RgbPalette grey = GreyPalette();
  t->SetPaletteFromSource(grey.data());
  ASSERT_TRUE(t->IsBuilt());
  ExpectGreyTables(*t);
  // Darken level 0 of any colour is black, level 7 the colour; lighten
  // level 0 is the colour and level 7 white.
  for (int k : {0, 77, 255}) {
    EXPECT_EQ(t->DarkenTable()[(0 * 256 + k) * 3], 0);
    EXPECT_EQ(t->DarkenTable()[(7 * 256 + k) * 3], k);
    EXPECT_EQ(t->LightenTable()[(0 * 256 + k) * 3], k);
    EXPECT_EQ(t->LightenTable()[(7 * 256 + k) * 3], 255);
  }
  // The pair averages of (0, 0), (0, 1) and (255, 255), HLS byte by byte.
  EXPECT_EQ(t->pairAverages[0], 0);
  EXPECT_EQ(t->pairAverages[3], 0);  // trunc((0 + 1) / 2)
  EXPECT_EQ(t->pairAverages[4], 0);
  EXPECT_EQ(t->pairAverages[5], 170);
  EXPECT_EQ(t->pairAverages[TPaletteTables::kPairAverageBytes - 3], 255);
}

// A black and white palette (every other entry black): greys dither between
// the two once their lightness is nearer the pair's average (127) than
// either end.
TEST(PaletteTablesBuild, BlackAndWhiteDitherPairs) {
  WorkingFolder folder;
  auto t = NewTables();
  RgbPalette p{};
  SetEntry(p, 1, 255, 255, 255);
  t->SetPaletteFromSource(p.data());
  auto darken = [&](int level, int k) { return t->DarkenTable() + (level * 256 + k) * 3; };
  struct Case {
    int level;
    int single, a, b;
  };
  // Darkening white: the target grey is 255 x level / 7.
  const Case cases[] = {
      {0, 0, 0, 0},  // black: pair (0, 0) at distance 0
      {1, 0, 0, 0},  // 36: black pair w(36) = 600 beats (0, 1) w(91) = 953
      {2, 0, 0, 1},  // 72: (0, 1) w(55) = 741 beats w(72) = 848; single black 848 < white w(183) = 1352
      {4, 1, 0, 1},  // 145: (0, 1) w(18) = 424; single white w(110) = 1048 < black w(145) = 1204
      {6, 1, 1, 1},  // 218: white pair w(37) = 608 beats (0, 1) w(91) = 953
      {7, 1, 1, 1},
  };
  for (const Case& c : cases) {
    const std::uint8_t* e = darken(c.level, 1);
    EXPECT_EQ(e[0], c.single) << "level " << c.level;
    EXPECT_EQ(e[1], c.a) << "level " << c.level;
    EXPECT_EQ(e[2], c.b) << "level " << c.level;
  }
  const std::uint8_t mid[3] = {128, 128, 128};
  const std::uint8_t* r = t->FindDitherPair(mid);
  EXPECT_EQ(r[0], 1);
  EXPECT_EQ(r[1], 0);
  EXPECT_EQ(r[2], 1);
  // Blending: a bright source over anything is mostly the source; a black
  // source leaves the destination.
  EXPECT_EQ(t->BlendTable()[0 * 256 + 1], 1);  // 0.8 x 255 = 204 is nearer white (w(51)) than black (w(204))
  EXPECT_EQ(t->BlendTable()[1 * 256 + 0], 1);
  EXPECT_EQ(t->BlendTable()[0 * 256 + 0], 0);
}

TEST(PaletteTablesCache, FileHoldsKeyAndTablesAndIsLoadedNextTime) {
  WorkingFolder folder;
  const RgbPalette grey = GreyPalette();
  auto first = NewTables();
  first->SetPaletteFromSource(grey.data());
  std::vector<std::uint8_t> file = ReadFile(folder / "Tarnlit.plt");
  ASSERT_EQ(file.size(), 176516u);
  // Nothing else is left behind (the file was written through a temporary).
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1);
  EXPECT_EQ(file[0], 127);
  EXPECT_EQ(file[1], 0);
  EXPECT_EQ(file[2], 0);
  EXPECT_EQ(file[3], 0);
  EXPECT_EQ(std::memcmp(file.data() + 4, first->pairAverages, TPaletteTables::kPairAverageBytes), 0);
  EXPECT_EQ(std::memcmp(file.data() + 98692, first->LightenTable(), 6144), 0);
  EXPECT_EQ(std::memcmp(file.data() + 104836, first->DarkenTable(), 6144), 0);
  EXPECT_EQ(std::memcmp(file.data() + 110980, first->BlendTable(), 65536), 0);
  // The average of each pair (k, k) is grey k's own HLS form (k, 0, 170).
  for (int k = 0; k < 256; ++k) {
    const std::size_t at = 4 + static_cast<std::size_t>(k * 256 - k * (k - 1) / 2) * 3;
    ASSERT_EQ(file[at], k) << k;
    ASSERT_EQ(file[at + 1], 0) << k;
    ASSERT_EQ(file[at + 2], 170) << k;
  }

  // A second start takes the file as it is: a byte changed in it shows.
  file[110980 + 5 * 256 + 77] = 201;
  WriteFile(folder / "Tarnlit.plt", file);
  auto second = NewTables();
  second->SetPaletteFromSource(grey.data());
  EXPECT_EQ(second->BlendTable()[5 * 256 + 77], 201);
  EXPECT_EQ(std::memcmp(second->DarkenTable(), first->DarkenTable(), 6144), 0);
  EXPECT_EQ(std::memcmp(second->LightenTable(), first->LightenTable(), 6144), 0);
  EXPECT_EQ(ReadFile(folder / "Tarnlit.plt"), file);
}

// A cache file is taken only when it is whole, carries the key and holds the
// pair averages of the current palette; anything else is rebuilt and
// replaced by a file of the one size.
TEST(PaletteTablesCache, ShortForeignOrOddSizedFilesAreRebuilt) {
  const RgbPalette grey = GreyPalette();
  std::vector<std::uint8_t> good;
  {
    WorkingFolder folder;
    NewTables()->SetPaletteFromSource(grey.data());
    good = ReadFile(folder / "Tarnlit.plt");
  }
  ASSERT_EQ(good.size(), 176516u);
  // Pair (7, 7) of a palette whose entry 7 is another colour; entry 7 is
  // not among the bytes of the key, so the key stays 127.
  constexpr std::size_t kPair77 = 4 + (7 * 256 - 7 * 6 / 2) * 3;
  // The blend table is zeroed in every case, so a file that is taken shows
  // through its blend table and a rebuilt one gives the grey tables.
  struct Case {
    const char* what;
    std::function<void(std::vector<std::uint8_t>&)> change;
    bool taken;
  };
  const Case cases[] = {
      {"whole file of this palette", [](std::vector<std::uint8_t>&) {}, true},
      {"short file with the right key", [](std::vector<std::uint8_t>& b) { b.resize(50000); }, false},
      {"another palette with the same key", [&](std::vector<std::uint8_t>& b) { b[kPair77] = 200; }, false},
      {"right key and no pair averages",
       [](std::vector<std::uint8_t>& b) { std::fill(b.begin() + 4, b.begin() + 98692, 0); }, false},
      {"another key", [](std::vector<std::uint8_t>& b) { b[0] = 126; }, false},
      {"one byte too long", [](std::vector<std::uint8_t>& b) { b.push_back(0); }, false},
      {"the palette appended",
       [&](std::vector<std::uint8_t>& b) {
         for (int k = 0; k < 256; ++k) b.insert(b.end(), 3, static_cast<std::uint8_t>(k));
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WorkingFolder folder;
    std::vector<std::uint8_t> bytes = good;
    std::fill(bytes.begin() + 110980, bytes.begin() + 176516, 0);
    c.change(bytes);
    WriteFile(folder / "Tarnlit.plt", bytes);
    auto t = NewTables();
    t->SetPaletteFromSource(grey.data());
    if (c.taken) {
      EXPECT_EQ(t->BlendTable()[200 * 256 + 100], 0);
      EXPECT_EQ(ReadFile(folder / "Tarnlit.plt"), bytes);
    } else {
      ExpectGreyTables(*t);
      EXPECT_EQ(ReadFile(folder / "Tarnlit.plt"), good);
    }
  }
}

TEST(PaletteTablesCache, AnUnwritableCacheStillGivesTables) {
  WorkingFolder folder;
  // A folder in the file's place can neither be read nor replaced.
  fs::create_directory(folder / "Tarnlit.plt");
  auto t = NewTables();
  const RgbPalette grey = GreyPalette();
  t->SetPaletteFromSource(grey.data());
  ExpectGreyTables(*t);
  EXPECT_FALSE(t->SavePaletteCache());
  EXPECT_TRUE(fs::is_directory(folder / "Tarnlit.plt"));
}

TEST(PaletteTablesBuild, LaterPalettesDoNotTouchTheTables) {
  WorkingFolder folder;
  auto t = NewTables();
  const RgbPalette grey = GreyPalette();
  t->SetPaletteFromSource(grey.data());
  RgbPalette other{};
  SetEntry(other, 200, 255, 0, 0);
  t->SetPaletteFromSource(other.data());
  t->SetPaletteFromSource(nullptr);
  ExpectGreyTables(*t);
  EXPECT_EQ(t->palette[200][2], 200);
}

}  // namespace
