// The mechanic on the screen: its cash and name drawn into the 8-bit buffers
// of the software device, and its message box and sounds loaded through the
// resource manager.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Src/blitfont.h"
#include "Src/font_pictures.h"
#include "Src/mechanic.h"
#include "Src/pastefuncs.h"
#include "Src/resourcer.h"
#include "Src/screen_fixture.h"
#include "Src/virtual_sound.h"
#include "Src/vsound.h"

namespace {

// Fonts are loaded from files on disk, so SetUp writes all seven font pictures before
// LoadBlitFonts reads them. TearDown reverses that order.
class MechanicDrawTest : public SoftwareScreenTest {
 protected:
  void SetUp() override {
    SoftwareScreenTest::SetUp();
    std::filesystem::create_directories("Data/GfxCmn/Fonts");
    // Each tuple gives the file name, the glyph count and whether the ink is dark. The cash font
    // has only 12 glyphs.
    for (const auto& [file, glyphs, darkInk] :
         {std::tuple{"Standard.tga", 94, false}, std::tuple{"DialogFont.tga", 94, true},
          std::tuple{"DialogTitle.tga", 94, false}, std::tuple{"CashFont.tga", 12, false},
          std::tuple{"SignInFont.tga", 75, true}, std::tuple{"TinyWhite.tga", 94, false},
          std::tuple{"TinyBlack.tga", 94, true}})
      WriteTga(std::string("Data/GfxCmn/Fonts/") + file, MakeBlitFontPicture(glyphs, 10, darkInk));
    LoadBlitFonts();
  }
  void TearDown() override {
    DeleteBlitFonts();
    SoftwareScreenTest::TearDown();
  }
};

TEST_F(MechanicDrawTest, TheCashIsRightAlignedAndCentredInItsAreaInBothBuffers) {
  TMechanic mechanic("Ann", 1, 12.5f, 0);
  mechanic.DrawCash();
  const TRect front = InkBounds(kFrontBuffer);
  EXPECT_EQ(front, InkBounds(kBackBuffer));
  // The width comes from the same font that draws the cash, so the left bound follows the real
  // text.
  const int width = CashFont->MeasureText("$12.50");
  // Right-aligned against x 635, in the middle of rows 49..82.
  EXPECT_GE(front.left, 635 - width);
  EXPECT_LE(front.right, 635);
  // Right alignment is checked as a right ink edge no more than 4 pixels short of 635.
  EXPECT_GE(front.right, 635 - 4);
  EXPECT_NEAR((front.top + front.bottom) / 2.0, (49 + 82) / 2.0, 2.0);
  // This snapshot of the cash area is taken while it shows $12.50, to compare against after
  // spending.
  const std::string twelve = Area(kFrontBuffer, 515, 49, 635, 82);

  // Paying redraws it over the restored background.
  ASSERT_TRUE(mechanic.Spend(2, false));
  const std::string ten = Area(kFrontBuffer, 515, 49, 635, 82);
  EXPECT_NE(ten, twelve);
  // Both buffers are cleared and a new mechanic holding 10.5 is drawn. An identical area proves
  // Spend drew $10.50 over a restored background and not on top of the old digits.
  FillBuffer(kFrontBuffer, kBlack);
  FillBuffer(kBackBuffer, kBlack);
  TMechanic fresh("Bo", 2, 10.5f, 0);
  fresh.DrawCash();
  EXPECT_EQ(Area(kFrontBuffer, 515, 49, 635, 82), ten);
}

// The name's ink must fit within x 335..454 with its centre near 394.5, and sit vertically around
// 24, the middle of rows 15..33.
TEST_F(MechanicDrawTest, TheNameIsCentredInItsRectInBothBuffers) {
  TMechanic mechanic("Ann", 1, 0.0f, 0);
  mechanic.DrawName();
  const TRect front = InkBounds(kFrontBuffer);
  EXPECT_EQ(front, InkBounds(kBackBuffer));
  ASSERT_TRUE(front.IsNotEmpty());
  EXPECT_GE(front.left, 335);
  EXPECT_LE(front.right, 454);
  EXPECT_NEAR((front.left + front.right) / 2.0, (335 + 454) / 2.0, 3.0);
  EXPECT_NEAR((front.top + front.bottom) / 2.0, (15 + 33) / 2.0, 2.0);
}

TEST_F(MechanicDrawTest, LoadingSoundsTakesTheMessageBoxAndFourSharedSounds) {
  const TKitImage button(50, 20, plat::kPixelBgr24);
  std::filesystem::create_directories("Data/GfxDemo/Overlays/Dialog");
  WriteTga("Data/GfxDemo/Overlays/Dialog/Frame.tga", TKitImage(240, 180, plat::kPixelBgr24));
  for (const char* name : {"OkUP", "OkDN", "CancelUP", "CancelDN"})
    WriteTga(std::string("Data/GfxDemo/Overlays/Dialog/") + name + ".tga", button);
  const char* const sounds[] = {"dialog/dialog8.wav", "dialog/dialog9.wav", "rattle/rattle12.wav",
                                "misc/toilet2.wav",   "misc/repair.wav",    "misc/cashreg.wav"};
  // Every sound file gets a marker, so each load finds its file.
  for (const char* name : sounds) TVirtualSound::WriteMarker(std::string("Data/Sound8/") + name, 40, 500);

  // Returns the resource manager's reference count for an object, or -1 when the manager has no
  // entry for it.
  auto countOf = [](const void* object) {
    const TResourceEntry* entry = Resourcer.FindByObject(object);
    return entry ? entry->count : -1;
  };
  {
    TMechanic ann("Ann", 1, 0.0f, 0);
    ann.LoadSounds();
    EXPECT_EQ(ann.messageBox.upImages.GetCount(), 2u);
    EXPECT_EQ(ann.messageBox.downImages.GetCount(), 2u);
    // The resource entries store paths with backslashes, so the expected paths are written that
    // way.
    const std::pair<TVSound*, const char*> expected[] = {
        {ann.rattleSound, "Data\\Sound8\\rattle\\rattle12.wav"},
        {ann.flushSound, "Data\\Sound8\\misc\\toilet2.wav"},
        {ann.repairSound, "Data\\Sound8\\misc\\repair.wav"},
        {ann.cashRegisterSound, "Data\\Sound8\\misc\\cashreg.wav"}};
    for (const auto& [sound, path] : expected) {
      ASSERT_NE(sound, nullptr) << path;
      EXPECT_STREQ(Resourcer.FindByObject(sound)->path.GetText(), path);
      EXPECT_EQ(countOf(sound), 1);
    }
    // Loading again gives the earlier references back first.
    ann.LoadSounds();
    // The count stays at 1, so the second LoadSounds released Ann's earlier references before
    // taking new ones.
    EXPECT_EQ(countOf(ann.flushSound), 1);
    TMechanic bo("Bo", 2, 0.0f, 0);
    bo.LoadSounds();
    // A second mechanic gets the same shared sound object, and its count rises to 2.
    EXPECT_EQ(bo.flushSound, ann.flushSound);
    EXPECT_EQ(countOf(ann.flushSound), 2);
  }
  // Both mechanics gave their sounds back.
  for (const TResourceEntry* entry : Resourcer.entries) {
    // Entries may be null. When the block closes, both mechanics are destroyed, and each sound
    // entry must then be back at zero.
    if (entry && entry->kind == kResourceSound) EXPECT_EQ(entry->count, 0) << entry->path.GetText();
  }
}

}  // namespace
