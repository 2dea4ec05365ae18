// Blit fonts: glyphs cut out of a picture by the brightness of its columns,
// line breaking, and text pasted where its alignment puts it, into the
// buffers it names. The font pictures are made by code (font_pictures.h).

#include "Src/blitfont.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Src/font_pictures.h"
#include "Src/pastefuncs.h"
#include "Src/screen_fixture.h"

namespace {

using Lines = std::vector<std::string>;

// Widths of the test font's glyph pictures: ink plus a column each side.
constexpr int kWidthA = 4, kWidthB = 5, kWidthC = 6, kWidthD = 4;
constexpr int kSpace = 6;

class BlitFontTest : public SoftwareScreenTest {
 protected:
  void SetUp() override {
    SoftwareScreenTest::SetUp();
    std::filesystem::create_directories("Data/GfxCmn/Fonts");
  }

  // A font of the full charset from a picture made by code.
  static std::unique_ptr<TBlitFont> MakeFont(const char* charset, int height, bool darkInk, bool keyed) {
    const TKitImage picture = MakeBlitFontPicture(static_cast<int>(std::strlen(charset)), height, darkInk);
    EXPECT_TRUE(picture.SaveBmp("Data/GfxCmn/Fonts/Test.bmp"));
    return std::make_unique<TBlitFont>("Data\\GfxCmn\\Fonts\\Test.bmp", charset, kSpace, darkInk, keyed,
                                       0.4f);
  }

  std::vector<std::string> Break(const TBlitFont& font, const char* text, int width) {
    TString lines[TBlitFont::MaxLines];
    const int count = font.BreakLines(text, width, lines);
    std::vector<std::string> result;
    for (int i = 0; i < count; ++i) result.push_back(lines[i].GetText());
    return result;
  }
};

TEST_F(BlitFontTest, GlyphsAreTheInkRunsOfThePictureWithAColumnEachSide) {
  const auto font = MakeFont(FullCharset, 8, false, true);
  int widths = 0;
  for (int i = 0; i < 94; ++i) {
    const TBlitGlyph* glyph = font->GetGlyph(static_cast<unsigned char>(FullCharset[i]));
    ASSERT_NE(glyph, nullptr) << i;
    EXPECT_EQ(glyph->picture->Width(), GlyphInkWidth(i) + 2) << i;
    EXPECT_EQ(glyph->picture->Height(), 8);
    EXPECT_EQ(glyph->picture->PixelType(), plat::kPixelShared11);
    widths += GlyphInkWidth(i) + 2;
  }
  EXPECT_EQ(font->GetAverageWidth(), widths / 94);
  EXPECT_EQ(font->GetAverageHeight(), 8);
  EXPECT_EQ(font->GetSpaceWidth(), kSpace);
  EXPECT_EQ(font->GetGlyph(' '), nullptr);
  EXPECT_EQ(font->GetGlyph(0xC9), nullptr);
  const TKitImage* a = font->GetGlyph('A')->picture;
  EXPECT_EQ(*a->PixelAt(0, 0), kBlack);
  EXPECT_EQ(*a->PixelAt(1, 0), kWhite);
  EXPECT_EQ(*a->PixelAt(2, 7), kWhite);
  EXPECT_EQ(*a->PixelAt(3, 0), kBlack);
}

TEST_F(BlitFontTest, AColumnAtTheThresholdStartsAGlyphButEndsOneThatRuns) {
  // Columns: empty, at the threshold, ink, at the threshold, empty, ink, empty.
  const int level[7] = {0, 102, 255, 102, 0, 255, 0};
  TKitImage picture(7, 3, plat::kPixelBgr24);
  for (int x = 0; x < 7; ++x)
    for (int y = 0; y < 3; ++y) std::memset(picture.PixelAt(x, y), level[x], 3);
  ASSERT_TRUE(picture.SaveBmp("Data/GfxCmn/Fonts/Edge.bmp"));
  const TBlitFont font("Data\\GfxCmn\\Fonts\\Edge.bmp", "AB", kSpace, false, true, 0.4f);
  // A: columns 1 and 2 with one more each side; B: column 5 likewise.
  EXPECT_EQ(font.GetGlyph('A')->picture->Width(), 4);
  EXPECT_EQ(font.GetGlyph('B')->picture->Width(), 3);
  EXPECT_EQ(font.GetAverageWidth(), 3);
  TRect columns;
  EXPECT_TRUE(font.FindGlyphColumns(picture, 1, 0.4f, columns));
  EXPECT_EQ(columns, TRect(4, 0, 7, 3));
  EXPECT_FALSE(font.FindGlyphColumns(picture, 2, 0.4f, columns));
}

TEST_F(BlitFontTest, AGlyphWhoseInkBeginsAtColumnZeroGetsAZeroFilledColumn) {
  const TKitImage full = MakeBlitFontPicture(2, 4, true);
  const TKitImage picture = full.Crop(TKitRect(2, 0, full.Width(), 4));
  ASSERT_TRUE(picture.SaveBmp("Data/GfxCmn/Fonts/Edge.bmp"));
  const TBlitFont font("Data\\GfxCmn\\Fonts\\Edge.bmp", "AB", kSpace, true, false, 0.4f);
  const TKitImage* a = font.GetGlyph('A')->picture;
  ASSERT_EQ(a->Width(), kWidthA);
  // The made-up column is zero bytes, black like the ink; the picture's own
  // column after the glyph is its white paper.
  for (int y = 0; y < 4; ++y) {
    EXPECT_EQ(*a->PixelAt(0, y), kBlack);
    EXPECT_EQ(*a->PixelAt(1, y), kBlack);
    EXPECT_EQ(*a->PixelAt(3, y), kWhite);
  }
}

TEST_F(BlitFontTest, BlanksHighCodesAndMissingCharactersMeasureAsTheSpaceWidth) {
  const auto font = MakeFont("ABCD", 8, false, true);
  EXPECT_EQ(font->MeasureText("AB"), kWidthA + kWidthB);
  EXPECT_EQ(font->MeasureText("A B"), kWidthA + kSpace + kWidthB);
  EXPECT_EQ(font->MeasureText("A\nB"), kWidthA + kSpace + kWidthB);
  EXPECT_EQ(font->MeasureText("A\xC9"
                              "B"),
            kWidthA + kSpace + kWidthB);
  EXPECT_EQ(font->MeasureText("A~B"), kWidthA + kSpace + kWidthB);
  EXPECT_EQ(font->MeasureText(""), 0);
}

TEST_F(BlitFontTest, LinesBreakAtBlanksAndLineFeedsOnlyWhenTheTextDoesNotFit) {
  const auto font = MakeFont(FullCharset, 8, false, true);
  struct Case {
    const char* text;
    int width;
    Lines lines;
  };
  const std::string twentyFive = [] {
    std::string s = "A";
    for (int i = 1; i < 25; ++i) s += " A";
    return s;
  }();
  const Case cases[] = {
      {"AB\nCD", kWidthA + kWidthB + kSpace + kWidthC + kWidthD, {"AB\nCD"}},
      {"ABCD EFGH", kWidthA + kWidthB + kWidthC + kWidthD + kSpace + 5, {"ABCD", "EFGH"}},
      {"ABCDEFGH", kWidthA + kWidthB + kWidthC, {"A", "B", "C", "D", "E", "FGH"}},
      {"AB\nCD EF", 35, {"AB", "CD EF"}},
      {"  AB  ", 100, {"AB"}},
      {"", 100, {""}},
      {twentyFive.c_str(), 10, Lines(20, "A")},
  };
  for (const Case& c : cases) EXPECT_EQ(Break(*font, c.text, c.width), c.lines) << c.text;
}

// A text cut to a width keeps the longest start that fits with the dots
// after it; a width too small for the dots keeps as many dots as fit.
TEST_F(BlitFontTest, AnEllipsisEndsTheLongestStartThatFits) {
  const auto font = MakeFont(FullCharset, 8, false, true);
  const int dots = font->MeasureText("...");
  struct Case {
    const char* text;
    int width;
    const char* fitted;
  };
  const Case cases[] = {
      {"ABCD", kWidthA + kWidthB + kWidthC + kWidthD, "ABCD"},
      {"ABCDABCD", kWidthA + kWidthB + dots, "AB..."},
      {"ABCDABCD", kWidthA + kWidthB + dots + kWidthC - 1, "AB..."},
      {"AB CDCD", kWidthA + kWidthB + kSpace + dots, "AB..."},
      {"ABCD", dots, "..."},
      {"ABCD", dots - 1, ".."},
      {"ABCD", 0, ""},
  };
  for (const Case& c : cases)
    EXPECT_STREQ(font->FitWithEllipsis(c.text, c.width).GetText(), c.fitted) << c.text << " " << c.width;
}

// However long the text, nothing is drawn outside its rect: only the lines
// its height holds, the last ending in dots when text is left over; a rect
// lower than a line still shows one.
TEST_F(BlitFontTest, ATextLongerThanItsRectDrawsOnlyInsideIt) {
  const auto font = MakeFont(FullCharset, 8, false, true);
  std::string words;
  for (int i = 0; i < 40; ++i) words += "ABCD ";
  const std::string word(300, 'C');
  struct Case {
    const char* what;
    std::string text;
    TRect rect;
    int lines;
  };
  const Case cases[] = {
      {"words in two lines", words, TRect(100, 50, 160, 66), 2},
      {"words in one line", words, TRect(100, 50, 160, 63), 1},
      {"a long word in one line", word, TRect(100, 50, 200, 58), 1},
      {"a long word in three lines", word, TRect(100, 50, 200, 75), 3},
      {"more than twenty lines", words, TRect(100, 0, 130, 480), TBlitFont::MaxLines},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int v : {kAlignTop, kAlignBottom, kAlignMiddle}) {
      FillBuffer(kFrontBuffer, kBlack);
      FillBuffer(kBackBuffer, kBlack);
      font->DrawText(c.text.c_str(), c.rect, kAlignCentre, v, kGlyphFontDefault, kDrawBoth);
      const TRect ink = InkBounds(kFrontBuffer);
      EXPECT_EQ(ink, InkBounds(kBackBuffer));
      EXPECT_GE(ink.left, c.rect.left);
      EXPECT_LE(ink.right, c.rect.right);
      EXPECT_GE(ink.top, c.rect.top);
      EXPECT_LE(ink.bottom, c.rect.bottom);
      EXPECT_EQ(ink.bottom - ink.top, 8 * c.lines);
    }
  }
  // Lines whose glyphs are blank at the top and bottom count by their ink:
  // two such lines show in a rect lower than two whole lines.
  TKitImage margined = MakeBlitFontPicture(static_cast<int>(std::strlen(FullCharset)), 12, false);
  for (int y : {0, 1, 10, 11})
    std::memset(margined.Row(y), 0, static_cast<std::size_t>(margined.Width()) * 3);
  ASSERT_TRUE(margined.SaveBmp("Data/GfxCmn/Fonts/Margined.bmp"));
  TBlitFont blank("Data\\GfxCmn\\Fonts\\Margined.bmp", FullCharset, kSpace, false, true, 0.4f);
  for (const auto& [height, lines] : {std::pair{20, 2}, std::pair{19, 1}}) {
    FillBuffer(kFrontBuffer, kBlack);
    const TRect rect(100, 50, 130, 50 + height);
    blank.DrawText("ABCD ABCD", rect, kAlignCentre, kAlignMiddle, kGlyphFontDefault, kDrawFront);
    const TRect ink = InkBounds(kFrontBuffer);
    EXPECT_GE(ink.top, rect.top) << height;
    EXPECT_LE(ink.bottom, rect.bottom) << height;
    EXPECT_EQ(ink.bottom - ink.top, 12 * (lines - 1) + 8) << height;
  }
  // A rect lower than a line shows the line's start, dots after it.
  FillBuffer(kFrontBuffer, kBlack);
  font->DrawText(word.c_str(), TRect(100, 50, 200, 54), kAlignLeft, kAlignTop, kGlyphFontDefault, kDrawFront);
  EXPECT_EQ(InkBounds(kFrontBuffer).bottom, 58);
  EXPECT_LE(InkBounds(kFrontBuffer).right, 200);
}

// Words after a run of blanks are never lost without a sign: the last line
// shows whatever is left of the text, cut with dots when it does not fit.
// Each text is drawn as its plain counterpart is, over the whole screen.
TEST_F(BlitFontTest, WordsAfterARunOfBlanksShowOrEndTheLastLineInDots) {
  const auto font = MakeFont(FullCharset, 8, false, true);
  const std::string blanks(150, ' ');
  const std::string twoWords = "AB" + blanks + "CD";
  const std::string threeWords = twoWords + blanks + "DA";
  const auto screen = [&](const std::vector<std::pair<std::string, TRect>>& texts) {
    FillBuffer(kFrontBuffer, kBlack);
    for (const auto& [text, rect] : texts)
      font->DrawText(text.c_str(), rect, kAlignLeft, kAlignTop, kGlyphFontDefault, kDrawFront);
    return Area(kFrontBuffer, 0, 0, 640, 480);
  };
  const TRect twoLines(100, 50, 120, 66);
  const TRect oneLine(100, 50, 140, 58);
  const TRect threeLines(100, 50, 120, 74);
  ASSERT_LE(font->MeasureText("AB..."), oneLine.Width());
  const std::string lastOfThree =
      font->FitWithEllipsis((threeWords.substr(threeWords.find("CD"))).c_str(), 20).GetText();
  ASSERT_NE(lastOfThree.find("..."), std::string::npos);
  struct Case {
    const char* what;
    std::string text;
    TRect rect;
    std::vector<std::pair<std::string, TRect>> drawnAs;
  };
  const Case cases[] = {
      {"the second word on the second line", twoWords, twoLines, {{"AB CD", twoLines}}},
      {"one line: the first word and dots", twoWords, oneLine, {{"AB...", oneLine}}},
      {"the third line carries the rest, cut",
       threeWords,
       threeLines,
       {{"AB", TRect(100, 50, 120, 58)}, {lastOfThree, TRect(100, 66, 120, 74)}}},
  };
  for (const Case& c : cases) EXPECT_EQ(screen({{c.text, c.rect}}), screen(c.drawnAs)) << c.what;
}

TEST_F(BlitFontTest, LinesStartAtTheTopTheBottomOrAroundTheMiddle) {
  const auto font = MakeFont("AB", 16, false, true);
  const TRect rect(0, 100, 50, 200);
  EXPECT_EQ(font->TopOfLines(rect, kAlignMiddle, 3), 126);
  EXPECT_EQ(font->TopOfLines(rect, kAlignBottom, 3), 152);
  EXPECT_EQ(font->TopOfLines(rect, kAlignTop, 3), 100);
  EXPECT_EQ(font->TopOfLines(rect, 7, 3), 100);
}

TEST_F(BlitFontTest, TextLandsWhereItsAlignmentPutsIt) {
  const auto font = MakeFont(FullCharset, 8, false, true);
  const TRect rect(100, 50, 300, 150);
  const int width = kWidthA + kWidthB;  // "AB": ink from its second to its next-to-last column
  const int xs[3] = {100, 300 - width, 100 + 100 - width / 2 - 1};
  const int ys[3] = {50, 150 - 8, 100 - 4};
  for (int h : {kAlignLeft, kAlignRight, kAlignCentre})
    for (int v : {kAlignTop, kAlignBottom, kAlignMiddle}) {
      FillBuffer(kFrontBuffer, kBlack);
      FillBuffer(kBackBuffer, kBlack);
      font->DrawText("AB", rect, h, v, kGlyphFontDefault, kDrawBoth);
      const TRect expected(xs[h] + 1, ys[v], xs[h] + width - 1, ys[v] + 8);
      EXPECT_EQ(InkBounds(kFrontBuffer), expected) << h << " " << v;
      EXPECT_EQ(InkBounds(kBackBuffer), expected) << h << " " << v;
    }
  // The last text, centred both ways: the glyphs with their empty edge columns.
  EXPECT_EQ(Area(kFrontBuffer, 195, 96, 205, 97), ".##..###..\n");
}

TEST_F(BlitFontTest, TextGoesOnlyIntoTheBuffersItNames) {
  const auto font = MakeFont(FullCharset, 8, false, true);
  const TRect rect(10, 10, 200, 100);
  font->DrawText("ABC", rect, kAlignLeft, kAlignTop, kGlyphFontDefault, kDrawFront);
  EXPECT_TRUE(InkBounds(kFrontBuffer).IsNotEmpty());
  EXPECT_FALSE(InkBounds(kBackBuffer).IsNotEmpty());
  FillBuffer(kFrontBuffer, kBlack);
  font->DrawText("ABC", rect, kAlignLeft, kAlignTop, kGlyphFontDefault, kDrawBack);
  EXPECT_FALSE(InkBounds(kFrontBuffer).IsNotEmpty());
  EXPECT_TRUE(InkBounds(kBackBuffer).IsNotEmpty());
}

TEST_F(BlitFontTest, GlyphModesPasteKeyedOrOpaque) {
  const auto keyedFont = MakeFont(FullCharset, 8, false, true);
  const TRect rect(100, 50, 300, 150);
  const TRect ink(101, 50, 108, 58);
  const TRect cells(100, 50, 109, 58);
  struct Case {
    int mode;
    TRect changed;
  };
  for (const Case& c : {Case{kGlyphFontDefault, ink}, Case{kGlyphKeyed, ink}, Case{kGlyphOpaque, cells}}) {
    FillBuffer(kFrontBuffer, kRed);
    keyedFont->DrawText("AB", rect, kAlignLeft, kAlignTop, c.mode, kDrawFront);
    EXPECT_EQ(BoundsOfAllBut(kFrontBuffer, kRed), c.changed) << c.mode;
  }

  // A dark-ink font that is not keyed pastes its white paper with the ink.
  const auto darkFont = MakeFont(FullCharset, 8, true, false);
  FillBuffer(kFrontBuffer, kRed);
  darkFont->DrawText("AB", rect, kAlignLeft, kAlignTop, kGlyphFontDefault, kDrawFront);
  EXPECT_EQ(BoundsOfAllBut(kFrontBuffer, kRed), cells);
  EXPECT_EQ(Pixel(kFrontBuffer, 100, 50), kWhite);
  EXPECT_EQ(Pixel(kFrontBuffer, 101, 50), kBlack);
}

TEST_F(BlitFontTest, HighCodesAndMissingCharactersDrawAsBlanks) {
  const auto font = MakeFont("AB", 8, false, true);
  const TRect rect(0, 0, 200, 20);
  font->DrawText("A B", rect, kAlignLeft, kAlignTop, kGlyphFontDefault, kDrawFront);
  const std::string blank = Area(kFrontBuffer, 0, 0, 40, 8);
  for (const char* text : {"A\xC9"
                           "B",
                           "A~B", "A\nB"}) {
    FillBuffer(kFrontBuffer, kBlack);
    font->DrawText(text, rect, kAlignLeft, kAlignTop, kGlyphFontDefault, kDrawFront);
    EXPECT_EQ(Area(kFrontBuffer, 0, 0, 40, 8), blank) << text;
  }
}

// The seven fonts from pictures laid out as the game's files are.
void WriteGameFontPictures() {
  std::filesystem::create_directories("Data/GfxCmn/Fonts");
  struct Picture {
    const char* file;
    int glyphs;
    bool darkInk;
  };
  for (const Picture& p : {Picture{"Standard.tga", 94, false}, Picture{"DialogFont.tga", 94, true},
                           Picture{"DialogTitle.tga", 94, false}, Picture{"CashFont.tga", 12, false},
                           Picture{"SignInFont.tga", 75, true}, Picture{"TinyWhite.tga", 94, false},
                           Picture{"TinyBlack.tga", 94, true}})
    WriteTga(std::string("Data/GfxCmn/Fonts/") + p.file, MakeBlitFontPicture(p.glyphs, 10, p.darkInk));
}

TEST_F(BlitFontTest, TheGameFontsLoadFromTheirPicturesAndGoAgain) {
  WriteGameFontPictures();
  LoadBlitFonts();
  EXPECT_EQ(LoggedLines(), (Lines{"Loading BlitFonts..", "..Done"}));
  for (TBlitFont* font :
       {StandardFont, DialogFont, DialogTitleFont, CashFont, SignInFont, TinyWhiteFont, TinyBlackFont})
    ASSERT_NE(font, nullptr);
  EXPECT_EQ(std::string(SignInFont->charset.GetText()).size(), 75u);
  EXPECT_NE(SignInFont->GetGlyph('/'), nullptr);
  EXPECT_EQ(SignInFont->GetGlyph('~'), nullptr);
  EXPECT_EQ(DialogFont->darkInkFlag, 1);
  EXPECT_EQ(DialogFont->keyedFlag, 0);
  EXPECT_EQ(StandardFont->keyedFlag, 1);
  EXPECT_EQ(CashFont->GetSpaceWidth(), 2);

  // "$12.50" from the cash font's 12 glyphs ("0123456789.$"); a letter is a
  // blank of width 2.
  const int cash = (4 + 2) + (3 + 2) + (4 + 2) + (3 + 2) + (4 + 2) + (2 + 2);
  EXPECT_EQ(CashFont->MeasureText("$12.50"), cash);
  EXPECT_EQ(CashFont->MeasureText("$1a"), 6 + 5 + 2);
  CashFont->DrawText("$12.50", TRect(20, 30, 300, 60), kAlignLeft, kAlignTop, kGlyphFontDefault, kDrawBoth);
  EXPECT_EQ(InkBounds(kFrontBuffer), TRect(21, 30, 20 + cash - 1, 40));

  DeleteBlitFonts();
  EXPECT_EQ(LoggedLines().back(), "Deleting BlitFonts.");
  EXPECT_EQ(StandardFont, nullptr);
  EXPECT_EQ(TinyBlackFont, nullptr);
}

using BlitFontDeathTest = BlitFontTest;

TEST_F(BlitFontDeathTest, AMissingPictureOrTooFewGlyphsEndTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(TBlitFont("Data\\GfxCmn\\Fonts\\Nope.tga", "AB", kSpace, false, true, 0.4f),
              ::testing::ExitedWithCode(4),
              "blitfont:[0-9]+\\) ERROR: Couldn't load font file: Data.GfxCmn.Fonts.Nope\\.tga");
  ASSERT_TRUE(MakeBlitFontPicture(2, 8).SaveBmp("Data/GfxCmn/Fonts/Two.bmp"));
  EXPECT_EXIT(TBlitFont("Data\\GfxCmn\\Fonts\\Two.bmp", "ABC", kSpace, false, true, 0.4f),
              ::testing::ExitedWithCode(4),
              "Font Error: Not enough chars in the font source image\\. Stopped at char 2 \\(\"C\" \\)");
}

}  // namespace
