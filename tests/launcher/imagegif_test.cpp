#include "launcher/imagegif.h"

#include <gtest/gtest.h>
#include <wx/image.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "common/temp_folder.h"
#include "launcher/image.h"
#include "launcher/messagebox.h"

namespace {

// The interlace test patches byte 9 of this descriptor, its flags byte.
constexpr std::size_t kDescriptorAt = 13 + 768;  // after the header and the 256-entry table

class ImageGifTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The lambda keeps this, so TearDown must clear the hook before the fixture is destroyed.
    // Returning wxOK lets the caller go on as if the user pressed OK.
    SetMessageBoxHook([this](const wxString& text, const wxString&, long, wxWindow*) {
      shown.push_back(text.ToStdString());
      return wxOK;
    });
  }
  void TearDown() override { SetMessageBoxHook(nullptr); }

  // A picture whose top line (picture line 0) is `lines[0]`.
  static void Fill(TImage& image, const std::vector<std::vector<int>>& lines) {
    const int h = static_cast<int>(lines.size());
    // Picture line `line` goes to storage row h - 1 - line because rows are kept bottom-up. With
    // {{0, 1}, {1, 0}}, row 1 gets 0, 1 and row 0 gets 1, 0.
    for (int line = 0; line < h; ++line)
      for (std::size_t x = 0; x < lines[static_cast<std::size_t>(line)].size(); ++x)
        image.SetIndex(static_cast<int>(x), h - 1 - line, lines[static_cast<std::size_t>(line)][x]);
  }

  // Picture line `line` of an 8-bit image, as indexes.
  static std::vector<int> Line(const TImage& image, int line) {
    std::vector<int> out;
    // Reads storage row Height() - 1 - line, which undoes what Fill does.
    for (int x = 0; x < image.Width(); ++x) out.push_back(image.GetIndex(x, image.Height() - 1 - line));
    return out;
  }

  // Each test gets a fresh temporary folder, so file names can repeat between tests.
  TempFolder dir;
  // Text of every message box the code under test tried to show, in order.
  std::vector<std::string> shown;
};

TEST_F(ImageGifTest, WritesTheExactBytesOfASmallPicture) {
  const std::uint8_t rgb[] = {1, 2, 3, 200, 100, 50};
  TImage gif;
  ASSERT_TRUE(gif.CreateImpl(dir / "small.gif", kImageGif));
  gif.Create(2, 2, 8, -1);
  gif.SetPaletteRGB(2, rgb);
  Fill(gif, {{0, 1}, {1, 0}});
  // Write is given an empty name, yet the file appears under the path given to CreateImpl.
  ASSERT_TRUE(gif.Impl()->Write(""));

  std::string expected = "GIF87a";
  expected += std::string("\x02\x00\x02\x00\xE7\x00\x00", 7);
  // The colour table is 768 bytes even for two colours: the two given colours, then zeros.
  std::string table(768, '\0');
  table.replace(0, 6, std::string("\x01\x02\x03\xC8\x64\x32", 6));
  expected += table;
  expected += std::string("\x2C\x00\x00\x00\x00\x02\x00\x02\x00\x00", 10);
  // Codes of 9 bits: clear, 0, 1, 1, 0, end.
  expected += std::string("\x08\x07\x00\x01\x04\x08\x00\x20\x20\x00\x3B", 11);
  EXPECT_EQ(ReadWholeFile(dir / "small.gif"), expected);
  // A successful write shows no message.
  EXPECT_TRUE(shown.empty());

  TImage back;
  ASSERT_TRUE(back.Load(dir / "small.gif"));
  EXPECT_EQ(Line(back, 0), (std::vector<int>{0, 1}));
  EXPECT_EQ(Line(back, 1), (std::vector<int>{1, 0}));
  // Reading back yields all 256 written entries, not just the two that were set.
  ASSERT_EQ(back.GetPalette()->Entries.size(), 256u);
  EXPECT_EQ(back.GetPalette()->Entries[1].Red, 200);
}

TEST_F(ImageGifTest, LargePicturesRoundTripThroughCodeGrowthAndClears) {
  // Noise fills the code table and forces clears; runs make long strings.
  for (const bool noisy : {true, false}) {
    SCOPED_TRACE(noisy);
    TImage gif;
    gif.CreateImpl(dir / "big.gif", kImageGif);
    gif.Create(301, 203, 8, -1);
    std::vector<std::uint8_t> rgb(768);
    // i * 31 wraps modulo 256 when cast, which spreads the values over the table.
    for (int i = 0; i < 768; ++i) rgb[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i * 31);
    gif.SetPaletteRGB(256, rgb.data());
    std::mt19937 random(7);
    // Noisy pictures use all 256 indexes at random. The other pattern uses 7 indexes in blocks 40
    // wide and 10 high.
    for (int y = 0; y < 203; ++y)
      for (int x = 0; x < 301; ++x)
        gif.SetIndex(x, y, noisy ? static_cast<int>(random() % 256) : (x / 40 + y / 10) % 7);
    ASSERT_TRUE(gif.Impl()->Write(""));

    TImage back;
    ASSERT_TRUE(back.Load(dir / "big.gif"));
    ASSERT_EQ(back.Width(), 301);
    ASSERT_EQ(back.Height(), 203);
    for (int y = 0; y < 203; ++y)
      for (int x = 0; x < 301; ++x) ASSERT_EQ(back.GetIndex(x, y), gif.GetIndex(x, y)) << x << "," << y;

    // An independent reader agrees.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_GIF)) wxImage::AddHandler(new wxGIFHandler);
    wxImage other;
    ASSERT_TRUE(other.LoadFile(dir / "big.gif", wxBITMAP_TYPE_GIF));
    // wxImage counts rows from the top, so its row y matches storage row 202 - y. Only every third
    // row and fifth column is checked, and only red is compared.
    for (int y = 0; y < 203; y += 3)
      for (int x = 0; x < 301; x += 5) {
        const int index = gif.GetIndex(x, 202 - y);
        ASSERT_EQ(other.GetRed(x, y), rgb[static_cast<std::size_t>(index) * 3]) << x << "," << y;
      }
  }
}

TEST_F(ImageGifTest, InterlacedLinesGoWhereTheirPassPutsThem) {
  // order[k] is the picture line that stored line k lands on under the interlace passes: every
  // eighth line from 0, every eighth from 4, every fourth from 2, then every second from 1. Height
  // 10 gives 0, 8, 4, 2, 6, 1, 3, 5, 7, 9.
  const struct {
    int height;
    std::vector<int> order;  // picture line of each stored line
  } cases[] = {
      {10, {0, 8, 4, 2, 6, 1, 3, 5, 7, 9}}, {3, {0, 2, 1}}, {2, {0, 1}}, {1, {0}}, {5, {0, 4, 2, 1, 3}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.height);
    TImage gif;
    gif.CreateImpl(dir / "lines.gif", kImageGif);
    gif.Create(1, c.height, 8, -1);
    const std::uint8_t grey[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    // A single array gives greys, so index i has level i; only indexes are compared below.
    gif.SetPalette(10, grey, nullptr, nullptr);
    for (int line = 0; line < c.height; ++line)
      gif.SetIndex(0, c.height - 1 - line, line + 1 < 10 ? line + 1 : 9);
    ASSERT_TRUE(gif.Impl()->Write(""));
    std::string bytes = ReadWholeFile(dir / "lines.gif");
    bytes[kDescriptorAt + 9] = 0x40;  // the same data, read as interlaced
    WriteWholeFile(dir / "interlaced.gif", bytes);

    TImage back;
    ASSERT_TRUE(back.Load(dir / "interlaced.gif"));
    for (int stored = 0; stored < c.height; ++stored)
      EXPECT_EQ(Line(back, c.order[static_cast<std::size_t>(stored)])[0], stored + 1 < 10 ? stored + 1 : 9)
          << "stored line " << stored;
  }
}

// A GIF89a of 2 x 1 pixels (indexes 0 and 1) with a graphic control block.
std::string Gif89(int colours, bool transparent, int transparentIndex, int codeSize = 2) {
  std::string s = "GIF89a";
  s += std::string("\x02\x00\x01\x00", 4);
  // Finds the smallest bits with 2 << bits >= colours, so the table holds 2^(bits+1) entries. 4
  // colours give bits 1, and 256 give 7.
  int bits = 0;
  while ((2 << bits) < colours) ++bits;
  s += static_cast<char>(0x80 | bits);
  s += std::string("\x00\x00", 2);
  for (int i = 0; i < colours; ++i) {
    // Entry 0 is (250, 10, 10) and every other entry is (10, 200, 10), so tests can tell indexes 0
    // and 1 apart by one channel.
    s += static_cast<char>(i == 0 ? 250 : 10);
    s += static_cast<char>(i == 0 ? 10 : 200);
    s += static_cast<char>(10);
  }
  // Graphic control block. The error test overwrites its size byte, the third byte here.
  s += std::string("\x21\xF9\x04", 3);
  s += static_cast<char>(transparent ? 1 : 0);
  s += std::string("\x00\x00", 2);
  s += static_cast<char>(transparentIndex);
  s += '\0';
  s += std::string("\x2C\x00\x00\x00\x00\x02\x00\x01\x00\x00", 10);
  // Minimum code size. 2 matches the data below; the error test passes other values.
  s += static_cast<char>(codeSize);
  // Codes of 3 bits: clear (4), 0, 1, end (5): 100 000 001 101.
  s += std::string("\x02\x44\x0A\x00\x3B", 5);
  return s;
}

TEST_F(ImageGifTest, TransparentIndexBecomesBlackInAFullPalette) {
  WriteWholeFile(dir / "t.gif", Gif89(4, true, 1));
  TImage image;
  ASSERT_TRUE(image.Load(dir / "t.gif"));
  EXPECT_EQ(image.Impl()->TransparentIndex(), 1);
  const TPalette* palette = image.GetPalette();
  ASSERT_NE(palette, nullptr);
  // With a transparent index the palette is widened to 256 entries. The transparent entry is made
  // black, the file's other entries keep their colours, and the added entries read 255 in the
  // channels checked.
  ASSERT_EQ(palette->Entries.size(), 256u);
  EXPECT_EQ(palette->Entries[1].Green, 0);
  EXPECT_EQ(palette->Entries[0].Red, 250);
  EXPECT_EQ(palette->Entries[4].Red, 255);
  EXPECT_EQ(palette->Entries[255].Blue, 255);
  EXPECT_EQ(image.GetIndex(0, 0), 0);
  EXPECT_EQ(image.GetIndex(1, 0), 1);
  // Drawing the 2 x 1 picture at its own size gives the transparent pixel alpha 0.
  const wxImage drawn = image.Impl()->StretchedImage(2, 1, 0, 0, -1, -1);
  ASSERT_TRUE(drawn.HasAlpha());
  EXPECT_EQ(drawn.GetAlpha(0, 0), 255);
  EXPECT_EQ(drawn.GetAlpha(1, 0), 0);

  WriteWholeFile(dir / "plain.gif", Gif89(4, false, 1));
  TImage plain;
  ASSERT_TRUE(plain.Load(dir / "plain.gif"));
  // Without transparency the palette stays at the file's 4 entries, and entry 1 keeps its green.
  EXPECT_EQ(plain.Impl()->TransparentIndex(), -1);
  EXPECT_EQ(plain.GetPalette()->Entries.size(), 4u);
  EXPECT_EQ(plain.GetPalette()->Entries[1].Green, 200);
}

TEST_F(ImageGifTest, EachFileReadIntoAnImageBringsItsOwnTransparency) {
  WriteWholeFile(dir / "t.gif", Gif89(4, true, 1));
  WriteWholeFile(dir / "plain.gif", Gif89(4, false, 1));
  TImage image;
  ASSERT_TRUE(image.Load(dir / "t.gif"));
  ASSERT_EQ(image.Impl()->TransparentIndex(), 1);

  // Loading into the same TImage replaces the previous file's transparency instead of keeping it.
  ASSERT_TRUE(image.Load(dir / "plain.gif"));
  EXPECT_EQ(image.Impl()->TransparentIndex(), -1);
  ASSERT_EQ(image.GetPalette()->Entries.size(), 4u);
  EXPECT_EQ(image.GetPalette()->Entries[1].Green, 200);
  EXPECT_FALSE(image.Impl()->StretchedImage(2, 1, 0, 0, -1, -1).HasAlpha()) << "index 1 is drawn";

  ASSERT_TRUE(image.Load(dir / "t.gif"));
  EXPECT_EQ(image.Impl()->TransparentIndex(), 1);
  EXPECT_EQ(image.GetPalette()->Entries.size(), 256u);

  // A file with a screen but no picture leaves the picture and its
  // transparency as they were.
  WriteWholeFile(dir / "empty.gif", Gif89(4, false, 1).substr(0, 13 + 12) + ";");
  // The file is the header and the 4-colour table (13 + 12 bytes), then the trailer. Load still
  // reports success.
  ASSERT_TRUE(image.Load(dir / "empty.gif"));
  EXPECT_EQ(image.Impl()->TransparentIndex(), 1);
  EXPECT_EQ(image.Width(), 2);
}

TEST_F(ImageGifTest, AFullPaletteWithoutTransparencyKeepsItsLastColour) {
  // 256 colours fill the table, so entry 255 keeps the (10, 200, 10) that every non-zero entry
  // gets.
  std::string bytes = Gif89(256, false, 0, 2);
  WriteWholeFile(dir / "full.gif", bytes);
  TImage image;
  ASSERT_TRUE(image.Load(dir / "full.gif"));
  ASSERT_EQ(image.GetPalette()->Entries.size(), 256u);
  EXPECT_EQ(image.GetPalette()->Entries[255].Red, 10);
  EXPECT_EQ(image.GetPalette()->Entries[255].Green, 200);

  // With a transparent index, entry 255 reads 255 in red and green instead of the file's colour.
  WriteWholeFile(dir / "full_t.gif", Gif89(256, true, 3, 2));
  TImage transparent;
  ASSERT_TRUE(transparent.Load(dir / "full_t.gif"));
  EXPECT_EQ(transparent.GetPalette()->Entries[255].Red, 255);
  EXPECT_EQ(transparent.GetPalette()->Entries[255].Green, 255);
}

TEST_F(ImageGifTest, DecodeErrorsFailAndTruncatedFilesKeepWhatWasRead) {
  // Each of these minimum code sizes makes Load return false.
  for (int codeSize : {1, 0, 10}) {
    WriteWholeFile(dir / "bad.gif", Gif89(4, false, 0, codeSize));
    TImage image;
    EXPECT_FALSE(image.Load(dir / "bad.gif")) << codeSize;
  }
  // Too short to hold a GIF signature.
  WriteWholeFile(dir / "notgif.gif", "GIF7");
  EXPECT_FALSE(TImage().Load(dir / "notgif.gif"));
  EXPECT_FALSE(TImage().Load(dir / "missing.gif"));

  // A wrongly sized graphic control block ends reading early, with true.
  std::string wrong = Gif89(4, true, 1);
  // Two bytes past the header and 4-colour table is the graphic control block's size byte.
  wrong[13 + 12 + 2] = 6;
  WriteWholeFile(dir / "wrong.gif", wrong);
  TImage early;
  EXPECT_TRUE(early.Load(dir / "wrong.gif"));
  // Load returns true, but no picture was read, so the image is not valid.
  EXPECT_FALSE(early.IsValid());

  TImage gif;
  gif.CreateImpl(dir / "long.gif", kImageGif);
  gif.Create(50, 40, 8, -1);
  // Every entry has the same colour, so only indexes are compared.
  std::vector<std::uint8_t> rgb(768, 7);
  gif.SetPaletteRGB(256, rgb.data());
  std::mt19937 random(3);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 50; ++x) gif.SetIndex(x, y, static_cast<int>(random() % 256));
  ASSERT_TRUE(gif.Impl()->Write(""));
  const std::string whole = ReadWholeFile(dir / "long.gif");
  // Loading half the file keeps the picture lines decoded before the cut.
  WriteWholeFile(dir / "cut.gif", whole.substr(0, whole.size() / 2));
  TImage cut;
  ASSERT_TRUE(cut.Load(dir / "cut.gif"));
  EXPECT_EQ(Line(cut, 0), Line(gif, 0));
  EXPECT_EQ(Line(cut, 39), std::vector<int>(50, 0));
}

TEST_F(ImageGifTest, WriterRefusesDeepPicturesAndUnwritablePaths) {
  TImage deep;
  deep.CreateImpl(dir / "deep.gif", kImageGif);
  deep.Create(2, 2, 24, -1);
  // Depths above 8 bits are refused with a message.
  EXPECT_FALSE(deep.Impl()->Write(""));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], "GIF Images must be 8 bit or less");

  TImage image;
  image.CreateImpl(dir / "no/such/folder/x.gif", kImageGif);
  image.Create(2, 2, 8, -1);
  const std::uint8_t grey[] = {0, 255};
  image.SetPalette(2, grey, nullptr, nullptr);
  // A missing folder fails on open and shows a second message.
  EXPECT_FALSE(image.Impl()->Write(""));
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1], "Can't open GIF for writing");

  TImage noPalette;
  noPalette.CreateImpl(dir / "np.gif", kImageGif);
  noPalette.Create(2, 2, 8, -1);
  // An 8-bit image with no palette also fails, but silently: the message count stays at 2.
  EXPECT_FALSE(noPalette.Impl()->Write(""));
  EXPECT_EQ(shown.size(), 2u);
}

}  // namespace
