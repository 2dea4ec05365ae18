// The mechanic's cash and name on the screen, drawn into the 8-bit buffers
// of the software device.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Src/blitfont.h"
#include "Src/font_pictures.h"
#include "Src/mechanic.h"
#include "Src/pastefuncs.h"
#include "Src/screen_fixture.h"

namespace {

class MechanicDrawTest : public SoftwareScreenTest {
 protected:
  void SetUp() override {
    SoftwareScreenTest::SetUp();
    std::filesystem::create_directories("Data/GfxCmn/Fonts");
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
  const int width = CashFont->MeasureText("$12.50");
  // Right-aligned against x 635, in the middle of rows 49..82.
  EXPECT_GE(front.left, 635 - width);
  EXPECT_LE(front.right, 635);
  EXPECT_GE(front.right, 635 - 4);
  EXPECT_NEAR((front.top + front.bottom) / 2.0, (49 + 82) / 2.0, 2.0);
  const std::string twelve = Area(kFrontBuffer, 515, 49, 635, 82);

  // Paying redraws it over the restored background.
  ASSERT_TRUE(mechanic.Spend(2, false));
  const std::string ten = Area(kFrontBuffer, 515, 49, 635, 82);
  EXPECT_NE(ten, twelve);
  FillBuffer(kFrontBuffer, kBlack);
  FillBuffer(kBackBuffer, kBlack);
  TMechanic fresh("Bo", 2, 10.5f, 0);
  fresh.DrawCash();
  EXPECT_EQ(Area(kFrontBuffer, 515, 49, 635, 82), ten);
}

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

}  // namespace
