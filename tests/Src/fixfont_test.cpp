// Fixed fonts: glyph shapes from the alpha picture, glyph textures with
// names of their own, the pen's walk through a text, and glyphs drawn as
// textured sprites by the software device.

#include "Src/fixfont.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Src/font_pictures.h"
#include "Src/pastefuncs.h"
#include "Src/screen_fixture.h"
#include "engine/recordingdevice.h"
#include "engine/texture.h"
#include "engine/texturelist.h"

namespace {

using Lines = std::vector<std::string>;

// Height of every glyph picture written here, and so of every glyph loaded from it.
constexpr int kHeight = 12;

// Records where each sprite stood when it was drawn.
class TSpriteRecorder : public TRecordingDevice {
 public:
  struct Drawn {
    TMaterial* material;
    float x0, y0, x1, y1;
  };
  // Keeps the material current at the time and the two corners, which the tests compare with
  // positions worked out from the glyph sizes.
  void DrawSprite(TSpriteQuad* sprite) override {
    drawn.push_back(
        {currentMaterial, sprite->corner0.x, sprite->corner0.y, sprite->corner1.x, sprite->corner1.y});
  }
  std::vector<Drawn> drawn;
};

// White glyphs on black as the colour picture (and the alpha picture), and
// a blue picture of the same size for the second font.
void WriteFixedFontPictures(int glyphs = 62) {
  std::filesystem::create_directories("Data/GfxCmn/Fonts");
  const TKitImage white = MakeBlitFontPicture(glyphs, kHeight);
  WriteTga("Data/GfxCmn/Fonts/WhiteFont.tga", white);
  // Same width and height as the white picture; byte 0 of each BGR pixel is the blue channel.
  TKitImage blue(white.Width(), kHeight, plat::kPixelBgr24);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < white.Width(); ++x) blue.PixelAt(x, y)[0] = 255;
  WriteTga("Data/GfxCmn/Fonts/BlackFont.tga", blue);
}

// Position of c in the charset; a character not in it turns npos into -1.
int IndexOf(char c) { return static_cast<int>(std::string(FixedFontCharset).find(c)); }

class FixedFontTest : public SoftwareScreenTest {
 protected:
  void SetUp() override {
    SoftwareScreenTest::SetUp();
    WriteFixedFontPictures();
    LoadFixedFonts();
  }
  void TearDown() override {
    // The device lets its textures go before the fonts delete them.
    device->textureManager->ReleaseAll();
    DeleteFixedFonts();
    SoftwareScreenTest::TearDown();
  }
};

TEST(MergeFontAlpha, TheAlphaPicturesGreyBecomesTheColourPicturesAlpha) {
  TKitImage colour(4, 2, plat::kPixelBgr24);
  TKitImage alpha(4, 2, plat::kPixelBgr24);
  for (int x = 0; x < 4; ++x)
    for (int y = 0; y < 2; ++y) {
      colour.PixelAt(x, y)[2] = 200;
      // Red channel 200 everywhere; the alpha picture's grey runs 0, 60, 120, 180 across x.
      std::memset(alpha.PixelAt(x, y), x * 60, 3);
    }
  const TKitImage merged = MergeFontAlpha(colour, alpha);
  ASSERT_EQ(merged.PixelType(), plat::kPixelBgra32);
  for (int x = 0; x < 4; ++x) {
    EXPECT_EQ(merged.PixelAt(x, 1)[2], 200);
    // Alpha takes the grey of column x, and red passes through unchanged.
    EXPECT_EQ(merged.PixelAt(x, 1)[3], x * 60);
  }
  // An alpha picture of another size is scaled to the colour picture's.
  TKitImage small(2, 1, plat::kPixelBgr24);
  std::memset(small.Pixels(), 128, small.PixelBytes());
  const TKitImage scaled = MergeFontAlpha(colour, small);
  EXPECT_EQ(scaled.Width(), 4);
  EXPECT_EQ(scaled.Height(), 2);
  // The 2 × 1 picture of 128, scaled to 4 × 2, gives alpha 128 at the far corner.
  EXPECT_EQ(scaled.PixelAt(3, 1)[3], 128);
}

TEST_F(FixedFontTest, GlyphsAreTheAlphaRunsWithTexturesOfTheirOwn) {
  EXPECT_EQ(LoggedLines(), (Lines{"Loading FixedFonts..", "..Done"}));
  int widths = 0;
  std::set<std::string> names;
  for (int i = 0; i < 62; ++i) {
    const auto code = static_cast<unsigned char>(FixedFontCharset[i]);
    for (const TFixedFont* font : {WhiteFont, BlackFont}) {
      const TFontGlyph* glyph = font->GetGlyph(code);
      ASSERT_NE(glyph, nullptr) << i;
      EXPECT_EQ(glyph->width, GlyphInkWidth(i));
      EXPECT_EQ(glyph->height, kHeight);
      // Each glyph has its own 16 × 16 texture in 4-bit ARGB, whatever its ink width.
      EXPECT_EQ(glyph->texture->Width(), 16);
      EXPECT_EQ(glyph->texture->Height(), 16);
      EXPECT_EQ(glyph->texture->PixelType(), plat::kPixelArgb4444);
      EXPECT_EQ(glyph->texture->flags, 0u);
      EXPECT_EQ(glyph->material->texture, glyph->texture);
      EXPECT_EQ(glyph->material->blendSrc, kBlendSrcAlpha);
      EXPECT_EQ(glyph->material->blendDst, kBlendInvSrcAlpha);
      EXPECT_EQ(glyph->sprite.material, glyph->material);
      EXPECT_FLOAT_EQ(glyph->sprite.corner1.u, 0.99f);
      EXPECT_FLOAT_EQ(glyph->sprite.corner1.v, 0.99f);
      names.insert(glyph->texture->name.GetText());
    }
    widths += GlyphInkWidth(i);
  }
  // Every texture of both fonts has a name no other has.
  EXPECT_EQ(names.size(), 124u);
  EXPECT_EQ(WhiteFont->GetTextureList()->GetCount(), 62);
  EXPECT_EQ(BlackFont->GetTextureList()->GetCount(), 62);
  // Average width is the sum of the 62 ink widths divided by 62 in integer division.
  EXPECT_EQ(WhiteFont->GetAverageWidth(), widths / 62);
  EXPECT_EQ(WhiteFont->GetAverageHeight(), kHeight);
  // '.' is not in the charset, so there is no glyph for it.
  EXPECT_EQ(WhiteFont->GetGlyph('.'), nullptr);

  // Both fonts have the white font's shapes; only the colour differs.
  const TKitImage& white = *WhiteFont->GetGlyph('C')->texture;
  const TKitImage& blue = *BlackFont->GetGlyph('C')->texture;
  for (int i = 0; i < 256; ++i) {
    // Each of the 16 × 16 = 256 pixels is two little-endian bytes; the top four bits are alpha.
    const std::uint16_t w = white.Pixels()[i * 2] | white.Pixels()[i * 2 + 1] << 8;
    const std::uint16_t b = blue.Pixels()[i * 2] | blue.Pixels()[i * 2 + 1] << 8;
    ASSERT_EQ(w >> 12, b >> 12) << i;
    if (w >> 12) {
      // Where alpha is set, the white font has all colour bits set and the blue one only the low
      // four, the blue channel of 4444.
      EXPECT_EQ(w & 0x0FFF, 0x0FFF);
      EXPECT_EQ(b & 0x0FFF, 0x000F);
    }
  }
}

TEST_F(FixedFontTest, GlyphsStandCentredInCellsOfOneWidth) {
  TSpriteRecorder recorder;
  const float w = static_cast<float>(WhiteFont->GetAverageWidth());
  const float h = static_cast<float>(WhiteFont->GetAverageHeight());
  // A cell is the average width plus 2 pixels.
  const float cell = w + 2.0f;
  const TFontGlyph* wide = WhiteFont->GetGlyph('C');
  const TFontGlyph* narrow = WhiteFont->GetGlyph('b');
  ASSERT_GT(wide->width, narrow->width);
  WhiteFont->DrawText(&recorder, 100, 50, "Cb");
  ASSERT_EQ(recorder.drawn.size(), 2u);
  const TFontGlyph* glyphs[2] = {wide, narrow};
  for (int i = 0; i < 2; ++i) {
    const auto& d = recorder.drawn[i];
    // Glyph i is centred in cell i: x centre 100 + cell × i + w / 2, y centre 50 + h / 2; the
    // sprite reaches half the glyph's own width and height either side.
    const float cx = 100.0f + cell * i + w * 0.5f;
    const float cy = 50.0f + h * 0.5f;
    EXPECT_EQ(d.material, glyphs[i]->material);
    EXPECT_FLOAT_EQ(d.x0, cx - glyphs[i]->width * 0.5f);
    EXPECT_FLOAT_EQ(d.x1, cx + glyphs[i]->width * 0.5f);
    EXPECT_FLOAT_EQ(d.y0, cy - glyphs[i]->height * 0.5f);
    EXPECT_FLOAT_EQ(d.y1, cy + glyphs[i]->height * 0.5f);
  }

  // A line feed starts the next line at the same x, a cell height + 2 lower;
  // a blank moves the pen one cell; punctuation and high codes do not.
  struct Case {
    const char* text;
    float secondX;
    float secondY;
  };
  // "\xC9" and "C" are split into two literals because the hex escape would otherwise take the C
  // as a further hex digit.
  for (const Case& c : {Case{"C\nC", 100.0f, 50.0f + h + 2.0f}, Case{"C C", 100.0f + 2 * cell, 50.0f},
                        Case{"C.C", 100.0f + cell, 50.0f},
                        Case{"C\xC9"
                             "C",
                             100.0f + cell, 50.0f}}) {
    recorder.drawn.clear();
    WhiteFont->DrawText(&recorder, 100, 50, c.text);
    ASSERT_EQ(recorder.drawn.size(), 2u) << c.text;
    EXPECT_FLOAT_EQ(recorder.drawn[1].x0, c.secondX + w * 0.5f - wide->width * 0.5f) << c.text;
    EXPECT_FLOAT_EQ(recorder.drawn[1].y0, c.secondY + h * 0.5f - wide->height * 0.5f) << c.text;
  }
}

TEST_F(FixedFontTest, ScaledAndPixelTextAndFormattedText) {
  TSpriteRecorder recorder;
  const float w = static_cast<float>(WhiteFont->GetAverageWidth());
  const float h = static_cast<float>(WhiteFont->GetAverageHeight());
  const TFontGlyph* c = WhiteFont->GetGlyph('C');
  WhiteFont->DrawTextScaled(&recorder, 10, 20, "CC", 2.0f);
  ASSERT_EQ(recorder.drawn.size(), 2u);
  // At scale 2 the cell, the centring offset and the sprite all double: x0 = 10 + 2 × cell + 2 × w
  // / 2 − 2 × width / 2.
  EXPECT_FLOAT_EQ(recorder.drawn[1].x0, 10.0f + 2.0f * (w + 2.0f) + w - c->width);
  EXPECT_FLOAT_EQ(recorder.drawn[1].y1, 20.0f + h + c->height);

  // Glyphs at their own size, the pen moving by each glyph's width.
  recorder.drawn.clear();
  WhiteFont->DrawTextPixel(&recorder, 10, 20, "Cb C", 1.0f);
  ASSERT_EQ(recorder.drawn.size(), 3u);
  const TFontGlyph* b = WhiteFont->GetGlyph('b');
  // DrawTextPixel starts half a pixel in, at 10.5 and 20.5, and draws each glyph at its own width
  // and height.
  EXPECT_FLOAT_EQ(recorder.drawn[0].x0, 10.5f);
  EXPECT_FLOAT_EQ(recorder.drawn[0].x1, 10.5f + c->width);
  EXPECT_FLOAT_EQ(recorder.drawn[0].y1, 20.5f + c->height);
  EXPECT_FLOAT_EQ(recorder.drawn[1].x0, 10.5f + c->width + 2);
  // C and b each advance the pen by their width + 2, and the blank by a whole cell, w + 2.
  EXPECT_FLOAT_EQ(recorder.drawn[2].x0, 10.5f + c->width + 2 + b->width + 2 + w + 2);

  recorder.drawn.clear();
  WhiteFont->DrawTextFormat(&recorder, 0, 0, "%d%s", 42, "ab");
  // "42ab" gives four sprites.
  EXPECT_EQ(recorder.drawn.size(), 4u);
  recorder.drawn.clear();
  WhiteFont->DrawTextFormat(&recorder, 0, 0, "%s", std::string(300, 'A').c_str());
  // The formatted text is cut at 255 characters.
  EXPECT_EQ(recorder.drawn.size(), 255u);

  // MeasureText sums the ink widths with no gap between glyphs.
  EXPECT_EQ(WhiteFont->MeasureText("Cb"), c->width + b->width);
  // Unlike drawing, measuring counts 2 for the blank, 2 for the '.' and 2 for the high code.
  EXPECT_EQ(WhiteFont->MeasureText("C b.\xC9"), c->width + 2 + b->width + 2 + 2);
}

TEST_F(FixedFontTest, TheSoftwareDeviceDrawsTheGlyphTextures) {
  // The white font's textures are uploaded to the software device so that DrawText below has
  // something to draw.
  WhiteFont->GetTextureList()->UploadAll(device);
  const TVector3 black(0.0f, 0.0f, 0.0f);
  device->Frame(0);
  device->SetViewport(0, 0, 640, 480);
  device->SetClearColour(&black);
  device->ClearAll();
  WhiteFont->DrawText(device, 200, 100, "C");
  device->Frame(1);
  // Bounds of everything not black in the back buffer after drawing.
  const TRect ink = BoundsOfAllBut(kBackBuffer, kBlack);
  // Inside the glyph's place, centred in its cell, and lit there.
  const TFontGlyph* c = WhiteFont->GetGlyph('C');
  const int cx = 200 + WhiteFont->GetAverageWidth() / 2;
  EXPECT_TRUE(ink.IsNotEmpty());
  // One pixel of slack on each side of the glyph's centred place.
  EXPECT_GE(ink.left, cx - c->width / 2 - 1);
  EXPECT_LE(ink.right, cx + c->width / 2 + 1);
  EXPECT_GE(ink.top, 100);
  EXPECT_LE(ink.bottom, 100 + kHeight + 1);
  EXPECT_NE(Pixel(kBackBuffer, cx, 100 + kHeight / 2), kBlack);
}

class FixedFontDeathTest : public SoftwareScreenTest {};

TEST_F(FixedFontDeathTest, MissingPicturesOrTooFewGlyphsEndTheProgram) {
  // The threadsafe style re-runs the test binary up to the death statement, so the child starts
  // fresh instead of forking this process mid-test.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Without any pictures, loading exits with code 4 and names the white font's file.
  EXPECT_EXIT(LoadFixedFonts(), ::testing::ExitedWithCode(4),
              "fixfont:[0-9]+\\) ERROR: Couldn't load font file: Data.GfxCmn.Fonts.WhiteFont\\.tga");
  WriteFixedFontPictures();
  std::filesystem::remove("Data/GfxCmn/Fonts/BlackFont.tga");
  EXPECT_EXIT(LoadFixedFonts(), ::testing::ExitedWithCode(4),
              "ERROR: Couldn't load font file: Data.GfxCmn.Fonts.BlackFont\\.tga");
  // Only the glyphs before 'F' are written, so loading stops at char 5, the 'F'.
  WriteFixedFontPictures(IndexOf('F'));
  EXPECT_EXIT(LoadFixedFonts(), ::testing::ExitedWithCode(4),
              "Font Error: Not enough chars in the font source image\\. Stopped at char 5 \\(\"F\" \\)");
}

}  // namespace
