// The sample data set: drawn twice to the same bytes, its palette laid out
// in families, and every picture loaded through the game's own loaders with
// the software display open (the palette picture, the resource manager's
// reversed-palette pictures, the blit and fixed fonts).

#include "tools/sampledata/sampledata.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Src/blitfont.h"
#include "Src/fixfont.h"
#include "Src/palettewindow.h"
#include "Src/resourcer.h"
#include "Src/video_fixture.h"
#include "Src/videosys.h"
#include "base/kitload.h"
#include "common/temp_folder.h"
#include "engine/renderdevice.h"
#include "sample_set.h"
#include "tools/sampledata/blitfonts.h"
#include "tools/sampledata/dialogart.h"
#include "tools/sampledata/fixedfonts.h"
#include "tools/sampledata/glyphstrip.h"
#include "tools/sampledata/palette.h"
#include "tools/sampledata/palettefiles.h"
#include "tools/sampledata/pointers.h"

namespace {

namespace fs = std::filesystem;
using sampledata::Rgb;

int Luminance(Rgb c) { return 77 * c.r + 150 * c.g + 29 * c.b; }

// The picture of a game path, read by the kit through the game's file layer.
TKitImage LoadPicture(const std::string& path) {
  TKitImage picture;
  EXPECT_TRUE(LoadKitImage(picture, path.c_str())) << path;
  return picture;
}

std::vector<std::string> FilesBelow(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) names.push_back(fs::relative(entry.path(), folder).string());
  std::sort(names.begin(), names.end());
  return names;
}

// The shared set is the first run; the build's list of outputs is what
// both runs must write.
TEST(SampleData, TwoRunsWriteTheSameFilesByteForByte) {
  const std::string first = SampleSetFolder();
  ASSERT_FALSE(first.empty());
  TempFolder second;
  ASSERT_TRUE(sampledata::MakeSampleData(second.Path(), PELLMOOR_FONT_FOLDER));
  std::vector<std::string> expected = DeclaredSampleNames();
  std::sort(expected.begin(), expected.end());
  const std::vector<std::string> names = FilesBelow(first);
  EXPECT_EQ(names, expected);
  EXPECT_EQ(FilesBelow(second.Path()), names);
  for (const std::string& name : names) {
    const std::string bytes = ReadWholeFile(first + "/" + name);
    EXPECT_FALSE(bytes.empty()) << name;
    EXPECT_EQ(bytes, ReadWholeFile(second / name)) << name;
  }
}

TEST(SampleData, AMissingTypefaceIsAnError) {
  TempFolder folder;
  EXPECT_FALSE(sampledata::MakeSampleData(folder.Path(), folder / "no-fonts"));
}

TEST(SampleData, GlyphRunsFollowTheGameRule) {
  // A column exactly at the threshold starts a run but never continues one,
  // and the column that ends a run starts none; a run open at the right edge
  // is not counted.
  const std::vector<float> columns = {0, 0.4f, 0.4f, 0, 0.5f, 0.5f, 0.1f, 0.9f};
  const std::vector<sampledata::ColumnRun> runs = sampledata::FindColumnRuns(columns, 0.4f);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].start, 1);
  EXPECT_EQ(runs[0].end, 2);
  EXPECT_EQ(runs[1].start, 4);
  EXPECT_EQ(runs[1].end, 6);
}

// A game folder holding the sample data set, the built driver beside it, and
// the software display open on the set's palette.
class SampleDataGame : public SampleSetTest {
 protected:
  void TearDown() override {
    // A test stopped half-way still leaves nothing loaded.
    if (StandardFont) DeleteBlitFonts();
    if (WhiteFont) DeleteFixedFonts();
    SampleSetTest::TearDown();
  }

  static Rgb Shared(int index) {
    const std::uint8_t* p = GetSharedPalette() + index * 3;
    return {p[0], p[1], p[2]};
  }

  // Buffer 1 is the front buffer, 0 the back buffer.
  void Fill(int buffer, std::uint8_t index) {
    TKitImage* screen = VideoSystem->GetDevice()->Lock(static_cast<std::uint32_t>(buffer));
    ASSERT_NE(screen, nullptr);
    for (int y = 0; y < screen->Height(); ++y) std::memset(screen->Row(y), index, screen->Width());
    VideoSystem->GetDevice()->Unlock();
  }
  // The indices of a buffer's area, row by row.
  std::vector<std::uint8_t> Area(int buffer, int left, int top, int right, int bottom) {
    std::vector<std::uint8_t> pixels;
    TKitImage* screen = VideoSystem->GetDevice()->Lock(static_cast<std::uint32_t>(buffer));
    EXPECT_NE(screen, nullptr);
    for (int y = top; screen && y < bottom; ++y)
      for (int x = left; x < right; ++x) pixels.push_back(*screen->PixelAt(x, y));
    VideoSystem->GetDevice()->Unlock();
    return pixels;
  }
};

TEST_F(SampleDataGame, ThePalettePictureBecomesTheSharedPalette) {
  const TKitImage picture = LoadPicture("Data\\Pal.bmp");
  EXPECT_EQ(picture.PixelType(), plat::kPixelPalette8);
  const sampledata::Palette& palette = sampledata::GamePalette();
  for (int i = 0; i < 256; ++i) {
    const Rgb c = Shared(i);
    EXPECT_TRUE(c.r == palette[i].r && c.g == palette[i].g && c.b == palette[i].b) << "entry " << i;
  }
  // The swatch grid shows entry i in row i / 16, column i % 16.
  EXPECT_EQ(*picture.PixelAt(0, 0), 0);
  EXPECT_EQ(*picture.PixelAt(16 * sampledata::kSwatch - 1, 16 * sampledata::kSwatch - 1), 255);
  EXPECT_EQ(*picture.PixelAt(3 * sampledata::kSwatch, 2 * sampledata::kSwatch), 35);
}

TEST_F(SampleDataGame, ThePaletteIsLaidOutInFamilies) {
  // Black only at 0, the transparent colour; no colour twice, so every
  // picture's colour maps back to the one index it was drawn with.
  EXPECT_EQ(Luminance(Shared(0)), 0);
  for (int i = 1; i < 256; ++i) {
    EXPECT_GT(Luminance(Shared(i)), 0) << "entry " << i;
    for (int j = 1; j < i; ++j) {
      const Rgb a = Shared(i), b = Shared(j);
      EXPECT_FALSE(a.r == b.r && a.g == b.g && a.b == b.b) << "entries " << j << " and " << i;
    }
  }
  // Ramps rise from dark to light: the greys (neutral, up to white), the
  // steel (blue-grey), the amber (warm) and the paper.
  const struct {
    int first, count;
  } ramps[] = {{sampledata::kGreyFirst, sampledata::kGreyCount},
               {sampledata::kSteelFirst, sampledata::kSteelCount},
               {sampledata::kAmberFirst, sampledata::kAmberCount},
               {sampledata::kPaperFirst, sampledata::kPaperCount},
               {sampledata::kGlassFirst, sampledata::kGlassCount},
               {sampledata::kLeatherFirst, sampledata::kLeatherCount}};
  for (const auto& ramp : ramps)
    for (int i = ramp.first + 1; i < ramp.first + ramp.count; ++i)
      EXPECT_GT(Luminance(Shared(i)), Luminance(Shared(i - 1))) << "entry " << i;
  for (int i = sampledata::kGreyFirst; i < sampledata::kGreyFirst + sampledata::kGreyCount; ++i)
    EXPECT_TRUE(Shared(i).r == Shared(i).g && Shared(i).g == Shared(i).b) << "entry " << i;
  EXPECT_EQ(Luminance(Shared(sampledata::kGreyFirst + sampledata::kGreyCount - 1)), 256 * 255);
  for (int i = sampledata::kSteelFirst; i < sampledata::kSteelFirst + sampledata::kSteelCount; ++i)
    EXPECT_GE(Shared(i).b, Shared(i).r) << "entry " << i;
  for (int i = sampledata::kAmberFirst; i < sampledata::kAmberFirst + sampledata::kAmberCount; ++i)
    EXPECT_TRUE(Shared(i).r >= Shared(i).g && Shared(i).g >= Shared(i).b) << "entry " << i;
  // The blends between the text grounds and their inks darken (or lighten)
  // step by step.
  for (int k = 1; k < sampledata::kInkBlendCount; ++k)
    EXPECT_LT(Luminance(Shared(sampledata::kInkBlendFirst + k)),
              Luminance(Shared(sampledata::kInkBlendFirst + k - 1)));
  for (int k = 1; k < sampledata::kPanelBlendCount; ++k)
    EXPECT_GT(Luminance(Shared(sampledata::kPanelBlendFirst + k)),
              Luminance(Shared(sampledata::kPanelBlendFirst + k - 1)));

  // The paint colours are the first row of PaintColors.tga. Each has a
  // deep shade below it and its sheen, highlight and pale tints above, each
  // an entry of the palette (its own, or one before it that it repeats).
  TKitImage paints = LoadPicture("Data\\GfxCmn\\PaintColors.tga");
  ASSERT_TRUE(paints.Convert(plat::kPixelBgr24));
  ASSERT_GE(paints.Width(), 27);
  const auto held = [&](Rgb c) {
    for (int i = 1; i < 256; ++i) {
      const Rgb e = Shared(i);
      const int dr = e.r - c.r, dg = e.g - c.g, db = e.b - c.b;
      if (dr * dr + dg * dg + db * db <= sampledata::kRepeatDistance) return true;
    }
    return false;
  };
  for (int k = 0; k < sampledata::kPaintCount; ++k) {
    const std::uint8_t* bgr = paints.PixelAt(k, 0);
    const Rgb base = Shared(sampledata::kPaintFirst + k);
    EXPECT_TRUE(base.r == bgr[2] && base.g == bgr[1] && base.b == bgr[0]) << "paint " << k;
    const auto shade = [&](int s) { return sampledata::PaintShade(k, s); };
    for (int s = 0; s < sampledata::kPaintShades; ++s) EXPECT_TRUE(held(shade(s))) << "paint " << k << " shade " << s;
    EXPECT_LT(Luminance(shade(sampledata::kPaintDeep)), Luminance(base)) << "paint " << k;
    EXPECT_GT(Luminance(shade(sampledata::kPaintSheen)), Luminance(base)) << "paint " << k;
    EXPECT_GT(Luminance(shade(sampledata::kPaintHighlight)), Luminance(shade(sampledata::kPaintSheen)))
        << "paint " << k;
    EXPECT_GT(Luminance(shade(sampledata::kPaintPale)), Luminance(shade(sampledata::kPaintHighlight)))
        << "paint " << k;
  }
  // The scenes' own colours are entries of their own.
  for (const Rgb c : sampledata::SceneColours()) EXPECT_TRUE(held(c)) << int(c.r) << "," << int(c.g) << "," << int(c.b);
}

TEST_F(SampleDataGame, EightBitPicturesTakeTheResourceManagersReversedPalettePath) {
  for (std::string name : DeclaredSampleNames()) {
    if (name.size() < 4 || name.substr(name.size() - 4) != ".tga") continue;
    std::replace(name.begin(), name.end(), '/', '\\');
    const TKitImage file = LoadPicture("Data\\" + name);
    if (file.PixelType() != plat::kPixelPalette8) continue;
    // The fast path's condition: the picture's entry 255 - k is shared entry k.
    for (int k = 0; k < 256; ++k)
      ASSERT_EQ(std::memcmp(file.Palette() + (255 - k) * 3, GetSharedPalette() + k * 3, 3), 0)
          << name << " entry " << k;
    if (name.rfind("GfxDemo\\", 0) != 0) continue;
    const TKitImage* loaded = Resourcer.LoadBitmap(name.substr(8).c_str(), true);
    ASSERT_NE(loaded, nullptr) << name;
    ASSERT_EQ(loaded->PixelType(), plat::kPixelShared11) << name;
    for (int y = 0; y < file.Height(); ++y)
      for (int x = 0; x < file.Width(); ++x)
        ASSERT_EQ(*loaded->PixelAt(x, y), 255 - *file.PixelAt(x, y)) << name << " at " << x << ", " << y;
  }
}

TEST_F(SampleDataGame, PointersAreKeyedAroundTheirShapeAndPointAtTheirCorner) {
  for (const char* name : {"Pointers\\Glove.tga", "Pointers\\Wrench.tga", "Pointers\\paint.tga"}) {
    const TKitImage* pointer = Resourcer.LoadBitmap(name, true);
    ASSERT_EQ(pointer->Width(), sampledata::kPointerSize) << name;
    ASSERT_EQ(pointer->Height(), sampledata::kPointerSize) << name;
    int transparent = 0;
    int nearest = 1 << 20;
    for (int y = 0; y < pointer->Height(); ++y)
      for (int x = 0; x < pointer->Width(); ++x) {
        if (*pointer->PixelAt(x, y) == 0)
          ++transparent;
        else
          nearest = std::min(nearest, x * x + y * y);
      }
    EXPECT_EQ(*pointer->PixelAt(31, 0), 0) << name;
    EXPECT_EQ(*pointer->PixelAt(0, 31), 0) << name;
    EXPECT_GT(transparent, 32 * 32 / 4) << name;
    EXPECT_LT(transparent, 32 * 32 * 4 / 5) << name;
    // The hot spot is the picture's top-left corner: the tip is near it.
    EXPECT_LE(nearest, 4 * 4) << name;
  }
}

TEST_F(SampleDataGame, DialogFrameGivesTheTextPaperAndTheTitleADarkBar) {
  const TKitImage* frame = Resourcer.LoadBitmap("Overlays\\Dialog\\Frame.tga", true);
  ASSERT_EQ(frame->Width(), sampledata::kFrameWidth);
  ASSERT_EQ(frame->Height(), sampledata::kFrameHeight);
  LoadBlitFonts();
  const int h = DialogFont->GetAverageHeight();
  const int paper = sampledata::NearestIndex(sampledata::GamePalette(), sampledata::kPaper.r,
                                             sampledata::kPaper.g, sampledata::kPaper.b);
  // The text area, where the opaque dialog font pastes its paper ground.
  for (int y = 20 + h; y < 130; ++y)
    for (int x = 10; x < 230; ++x) ASSERT_EQ(*frame->PixelAt(x, y), paper) << x << ", " << y;
  // The title area is dark, under the keyed light title font.
  for (int y = 10; y < 10 + h; ++y)
    for (int x = 20; x < 230; ++x) {
      const Rgb c = Shared(*frame->PixelAt(x, y));
      ASSERT_LT(c.r + c.g + c.b, 765 * 3 / 10) << x << ", " << y;
    }

  // The buttons fit their places and look pressed when down.
  for (const char* button : {"Ok", "Cancel", "Restart"}) {
    const TKitImage* up =
        Resourcer.LoadBitmap((std::string("Overlays\\Dialog\\") + button + "UP.tga").c_str(), true);
    const TKitImage* down =
        Resourcer.LoadBitmap((std::string("Overlays\\Dialog\\") + button + "DN.tga").c_str(), true);
    ASSERT_EQ(up->Width(), sampledata::kButtonWidth) << button;
    ASSERT_EQ(up->Height(), sampledata::kButtonHeight) << button;
    ASSERT_EQ(down->Width(), up->Width()) << button;
    ASSERT_EQ(down->Height(), up->Height()) << button;
    EXPECT_NE(std::memcmp(up->Pixels(), down->Pixels(), up->PixelBytes()), 0) << button;
  }
  EXPECT_LE(128 + sampledata::kButtonWidth, sampledata::kFrameWidth);
  EXPECT_LE(132 + sampledata::kButtonHeight, sampledata::kFrameHeight - 10);
}

TEST_F(SampleDataGame, BlitFontsSliceIntoEveryCharacterOfTheirCharsets) {
  LoadBlitFonts();
  TBlitFont* const fonts[] = {StandardFont, DialogFont,    DialogTitleFont, CashFont,
                              SignInFont,   TinyWhiteFont, TinyBlackFont};
  const auto& plans = sampledata::BlitFontSpecs();
  ASSERT_EQ(plans.size(), std::size(fonts));
  for (std::size_t f = 0; f < plans.size(); ++f) {
    const TBlitFont* font = fonts[f];
    const char* file = plans[f].file;
    ASSERT_NE(font, nullptr) << file;
    for (const char* c = plans[f].charset; *c; ++c) {
      const TBlitGlyph* glyph = font->GetGlyph(static_cast<unsigned char>(*c));
      ASSERT_NE(glyph, nullptr) << file << " '" << *c << "'";
      EXPECT_GE(glyph->picture->Width(), 3) << file << " '" << *c << "'";
    }
    const TKitImage picture = LoadPicture(std::string("Data\\GfxCmn\\Fonts\\") + file);
    EXPECT_EQ(font->GetAverageHeight(), picture.Height()) << file;
    EXPECT_GE(picture.Height(), 12) << file;
    // Keyed fonts stand on the transparent colour, opaque ones on their ground.
    const std::uint8_t* corner = picture.Palette() + *picture.PixelAt(0, 0) * 3;
    const Rgb ground = plans[f].keyed ? Rgb{} : plans[f].ground;
    EXPECT_TRUE(corner[0] == ground.r && corner[1] == ground.g && corner[2] == ground.b) << file;
  }
  EXPECT_GT(StandardFont->GetGlyph('W')->picture->Width(), StandardFont->GetGlyph('i')->picture->Width());
  EXPECT_EQ(CashFont->GetGlyph('A'), nullptr);
}

TEST_F(SampleDataGame, DialogTextIsDarkOnPaperAndKeyedTextLeavesTheScreenBetweenItsLetters) {
  LoadBlitFonts();
  const std::uint8_t backdrop = sampledata::kSteelFirst + 9;
  Fill(1, backdrop);
  DialogFont->DrawText("Sell this car?", TRect(10, 10, 300, 60), kAlignLeft, kAlignTop, kGlyphFontDefault,
                       kDrawFront);
  const int paper = sampledata::NearestIndex(sampledata::GamePalette(), sampledata::kPaper.r,
                                             sampledata::kPaper.g, sampledata::kPaper.b);
  int paperCount = 0, inkCount = 0;
  for (std::uint8_t p : Area(1, 10, 10, 300, 10 + DialogFont->GetAverageHeight())) {
    paperCount += p == paper;
    const Rgb c = Shared(p);
    inkCount += p != backdrop && c.r + c.g + c.b < 765 / 3;
  }
  EXPECT_GT(paperCount, inkCount);
  EXPECT_GT(inkCount, 20);

  Fill(1, backdrop);
  StandardFont->DrawText("Workshop", TRect(10, 100, 300, 140), kAlignLeft, kAlignTop, kGlyphFontDefault,
                         kDrawFront);
  int untouched = 0, light = 0;
  for (std::uint8_t p : Area(1, 10, 100, 300, 100 + StandardFont->GetAverageHeight())) {
    untouched += p == backdrop;
    const Rgb c = Shared(p);
    light += c.r + c.g + c.b > 600;
  }
  EXPECT_GT(untouched, 290 * StandardFont->GetAverageHeight() * 3 / 4);
  EXPECT_GT(light, 20);
}

TEST_F(SampleDataGame, FixedFontsShareTheWhiteFontsShapes) {
  LoadFixedFonts();
  ASSERT_NE(WhiteFont, nullptr);
  ASSERT_NE(BlackFont, nullptr);
  for (const char* c = sampledata::kFixedCharset; *c; ++c) {
    const TFontGlyph* white = WhiteFont->GetGlyph(static_cast<unsigned char>(*c));
    const TFontGlyph* black = BlackFont->GetGlyph(static_cast<unsigned char>(*c));
    ASSERT_NE(white, nullptr) << *c;
    ASSERT_NE(black, nullptr) << *c;
    EXPECT_EQ(white->width, black->width) << *c;
    EXPECT_EQ(white->height, sampledata::kFixedHeight) << *c;
    EXPECT_LE(white->width, 16) << *c;
  }
  EXPECT_EQ(WhiteFont->GetAverageHeight(), sampledata::kFixedHeight);
  EXPECT_EQ(WhiteFont->GetGlyph('!'), nullptr);

  // The shapes are grey levels, which the kit keeps as the 8-bit values the
  // fonts read as alpha; the black font's colour is one dark ink.
  TKitImage shapes = LoadPicture("Data\\GfxCmn\\Fonts\\WhiteFont.tga");
  const TKitImage grey = shapes;
  ASSERT_TRUE(shapes.Convert(plat::kPixelPalette8));
  EXPECT_EQ(std::memcmp(shapes.Pixels(), grey.Pixels(), grey.PixelBytes()), 0);
  const TKitImage ink = LoadPicture("Data\\GfxCmn\\Fonts\\BlackFont.tga");
  ASSERT_EQ(ink.Width(), grey.Width());
  ASSERT_EQ(ink.Height(), grey.Height());
  EXPECT_EQ(*ink.PixelAt(ink.Width() / 2, ink.Height() / 2), sampledata::kBlackFontInk);
}

}  // namespace
