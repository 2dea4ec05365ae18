// Text areas: the background under the area is kept on first use, without
// the mouse pointer in it, and pasted back before each new text.

#include "Src/textarea.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>

#include "Src/blitfont.h"
#include "Src/eventdispatcher.h"
#include "Src/font_pictures.h"
#include "Src/pastefuncs.h"
#include "Src/screen_fixture.h"

namespace {

class TextAreaTest : public SoftwareScreenTest {
 protected:
  void SetUp() override {
    SoftwareScreenTest::SetUp();
    std::filesystem::create_directories("Data/GfxDemo/Pointers");
    std::filesystem::create_directories("Data/GfxCmn/Fonts");
  }
  void TearDown() override {
    // The pointer outlives the test; it lets go of this test's pictures.
    TMousePointer& pointer = EventDispatcher.pointer;
    pointer.glove = nullptr;
    delete pointer.saveUnder;
    pointer.saveUnder = nullptr;
    delete pointer.carriedSaveUnder;
    pointer.carriedSaveUnder = nullptr;
    pointer.hidden = false;
    SoftwareScreenTest::TearDown();
  }

  // The glove: an 8 x 8 blue square in the corner of a 32 x 32 picture.
  static TMousePointer& ShowPointerAt(int x, int y) {
    TKitImage glove(32, 32, plat::kPixelBgr24);
    for (int gy = 0; gy < 8; ++gy)
      for (int gx = 0; gx < 8; ++gx) glove.PixelAt(gx, gy)[0] = 255;
    WriteTga("Data/GfxDemo/Pointers/Glove.tga", glove);
    TMousePointer& pointer = EventDispatcher.pointer;
    pointer.position = TPoint(x, y);
    pointer.LoadImages();
    pointer.Show();
    return pointer;
  }

  static std::unique_ptr<TBlitFont> MakeFont(bool darkInk, bool keyed) {
    EXPECT_TRUE(MakeBlitFontPicture(4, 8, darkInk).SaveBmp("Data/GfxCmn/Fonts/Test.bmp"));
    return std::make_unique<TBlitFont>("Data\\GfxCmn\\Fonts\\Test.bmp", "ABCD", 6, darkInk, keyed, 0.4f);
  }
};

TEST_F(TextAreaTest, TheFirstRestoreKeepsTheScreenWithoutThePointerAndDrawsNothing) {
  FillBuffer(kFrontBuffer, kRed);
  TMousePointer& pointer = ShowPointerAt(600, 200);
  ASSERT_EQ(Pixel(kFrontBuffer, 600, 200), kBlue);

  TTextArea area(590, 190, 640, 240);
  EXPECT_EQ(area.background, nullptr);
  area.Restore(false);
  ASSERT_NE(area.background, nullptr);
  EXPECT_EQ(area.background->Width(), 50);
  EXPECT_EQ(area.background->Height(), 50);
  EXPECT_EQ(*area.background->PixelAt(10, 10), kRed);
  // The pointer is back on screen, and nothing else changed.
  EXPECT_FALSE(pointer.hidden);
  EXPECT_EQ(Pixel(kFrontBuffer, 600, 200), kBlue);
  EXPECT_EQ(Pixel(kFrontBuffer, 590, 190), kRed);
  EXPECT_EQ(Pixel(kBackBuffer, 590, 190), kBlack);

  // Told that the pointer is hidden already, the area grabs the screen as
  // it is.
  TTextArea told(590, 190, 640, 240);
  told.Restore(true);
  EXPECT_EQ(*told.background->PixelAt(10, 10), kBlue);

  // A pointer that is hidden stays hidden.
  pointer.Hide();
  TTextArea hidden(590, 190, 640, 240);
  hidden.Restore(false);
  EXPECT_TRUE(pointer.hidden);
  EXPECT_EQ(*hidden.background->PixelAt(10, 10), kRed);
}

TEST_F(TextAreaTest, LaterRestoresPasteTheBackgroundIntoBothBuffers) {
  FillBuffer(kFrontBuffer, kRed);
  TTextArea area(100, 100, 120, 110);
  area.Capture();
  FillBuffer(kFrontBuffer, kBlue);
  FillBuffer(kBackBuffer, kBlue);
  area.Restore(false);
  for (int buffer : {kFrontBuffer, kBackBuffer}) {
    EXPECT_EQ(BoundsOfAllBut(buffer, kBlue), TRect(100, 100, 120, 110)) << buffer;
    EXPECT_EQ(Pixel(buffer, 119, 109), kRed) << buffer;
  }
}

TEST_F(TextAreaTest, NewTextReplacesTheOldInBothBuffers) {
  const auto font = MakeFont(false, false);
  TTextArea area(100, 100, 300, 140);
  area.SetText(font.get(), "AB", kAlignLeft, kAlignTop, false);
  // Keyed glyphs: only the ink, from the second column of "A" on.
  EXPECT_EQ(InkBounds(kFrontBuffer), TRect(101, 100, 108, 108));
  EXPECT_EQ(InkBounds(kBackBuffer), TRect(101, 100, 108, 108));

  area.SetText(font.get(), "C", kAlignRight, kAlignBottom, false);
  const TRect c(300 - 6 + 1, 140 - 8, 300 - 1, 140);
  EXPECT_EQ(InkBounds(kFrontBuffer), c);
  EXPECT_EQ(InkBounds(kBackBuffer), c);
  EXPECT_TRUE(area.text.IsEmpty());

  // The font's own mode: this font pastes its glyphs opaque, so the paper
  // of a dark-ink font shows.
  const auto dark = MakeFont(true, false);
  area.SetTextDefault(dark.get(), "A", kAlignLeft, kAlignTop);
  EXPECT_EQ(InkBounds(kFrontBuffer), TRect(100, 100, 104, 108));
  EXPECT_EQ(Pixel(kFrontBuffer, 101, 100), kBlack);
  EXPECT_EQ(Pixel(kBackBuffer, 103, 107), kWhite);
}

}  // namespace
