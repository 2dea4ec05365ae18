// The splash, load bar and logo pictures, loaded by the resource manager
// and the video system with the software display open on the set's palette,
// and the load bar revealing its picture over the splash.

#include "tools/sampledata/splashart.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Src/loadbar.h"
#include "Src/palettewindow.h"
#include "Src/resourcer.h"
#include "Src/video_fixture.h"
#include "Src/videosys.h"
#include "base/kitload.h"
#include "engine/renderdevice.h"
#include "sample_set.h"

namespace {

// The bar's rectangle is half-open: Left and Top are inside it, Right and Bottom are just outside.
bool InBar(int x, int y) {
  return x >= sampledata::kLoadBarLeft && x < sampledata::kLoadBarRight && y >= sampledata::kLoadBarTop &&
         y < sampledata::kLoadBarBottom;
}

class SplashArtTest : public SampleSetTest {
 protected:
  // The shared palette holds three bytes per index, so this is the sum of the three components,
  // from 0 to 765.
  static int Brightness(std::uint8_t index) {
    const std::uint8_t* p = GetSharedPalette() + index * 3;
    return p[0] + p[1] + p[2];
  }
  // The front buffer's pixels.
  std::vector<std::uint8_t> Front() {
    // Each screen row contributes 640 one-byte pixels in order, so pixel (x, y) lands at y * 640 +
    // x, which is how test 499 indexes it. Unlock is called even when the lock returned null, in
    // which case the loop is skipped.
    std::vector<std::uint8_t> pixels;
    TKitImage* screen = VideoSystem->GetDevice()->Lock(1);
    EXPECT_NE(screen, nullptr);
    for (int y = 0; screen && y < screen->Height(); ++y)
      pixels.insert(pixels.end(), screen->Row(y), screen->Row(y) + 640);
    VideoSystem->GetDevice()->Unlock();
    return pixels;
  }
};

TEST_F(SplashArtTest, SplashAndBarDifferOnlyInTheLoadBarAndTheBarIsLit) {
  const TKitImage* splash = Resourcer.LoadBitmap("Splash\\Loading1.tga", true);
  const TKitImage* bar = Resourcer.LoadBitmap("Splash\\Loading2.tga", true);
  for (const TKitImage* picture : {splash, bar}) {
    ASSERT_EQ(picture->Width(), 640);
    ASSERT_EQ(picture->Height(), 480);
    // The reversed palette let the resource manager take them as they are.
    EXPECT_EQ(picture->PixelType(), plat::kPixelShared11);
  }
  // Outside the bar the two pictures must match exactly. Inside it, the test counts the pixels
  // that differ and totals the brightness of each picture.
  int differ = 0;
  long splashLight = 0, barLight = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      const std::uint8_t a = *splash->PixelAt(x, y), b = *bar->PixelAt(x, y);
      if (!InBar(x, y)) {
        ASSERT_EQ(a, b) << x << ", " << y;
        continue;
      }
      differ += a != b;
      splashLight += Brightness(a);
      barLight += Brightness(b);
    }
  const int area = (sampledata::kLoadBarRight - sampledata::kLoadBarLeft) *
                   (sampledata::kLoadBarBottom - sampledata::kLoadBarTop);
  // More than a quarter of the bar's pixels must change, and the lit picture must be over twice as
  // bright there as the splash.
  EXPECT_GT(differ, area / 4);
  EXPECT_GT(barLight, splashLight * 2);
}

TEST_F(SplashArtTest, TheSplashShowsItsTitleInAmberOnTheGaragesSteel) {
  const TKitImage* splash = Resourcer.LoadBitmap("Splash\\Loading1.tga", true);
  int amber = 0, steel = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      const std::uint8_t* c = GetSharedPalette() + *splash->PixelAt(x, y) * 3;
      // Amber means high red, middling green and low blue, and it is counted only in the top 116
      // rows.
      if (y < 116 && c[0] > 200 && c[1] > 120 && c[2] < 120) ++amber;
      // Steel means bluer than red, with red above 15 and blue below 160, and it must cover more
      // than a quarter of the 640 x 480 screen.
      if (c[2] > c[0] && c[0] > 15 && c[2] < 160) ++steel;
    }
  EXPECT_GT(amber, 5000);
  EXPECT_GT(steel, 640 * 480 / 4);
}

TEST_F(SplashArtTest, TheLoadBarRevealsTheLitGaugeFromTheLeft) {
  const TKitImage* splash = Resourcer.LoadBitmap("Splash\\Loading1.tga", true);
  const TKitImage* lit = Resourcer.LoadBitmap("Splash\\Loading2.tga", true);
  TKitImage* screen = VideoSystem->GetDevice()->Lock(1);
  ASSERT_NE(screen, nullptr);
  // The splash goes into the front buffer first, so any part the bar does not draw still shows the
  // splash.
  for (int y = 0; y < 480; ++y) std::memcpy(screen->Row(y), splash->PixelAt(0, y), 640);
  VideoSystem->GetDevice()->Unlock();

  TLoadBar bar(TRect(sampledata::kLoadBarLeft, sampledata::kLoadBarTop, sampledata::kLoadBarRight,
                     sampledata::kLoadBarBottom));
  bar.Init(13, "Splash\\Loading2.tga");
  bar.count = 6;
  bar.Draw();
  // With count 6 the revealed strip ends at Left + (Width - 1) * 6 / 12. A width of 201 gives Left
  // + 100.
  const int edge = sampledata::kLoadBarLeft + (bar.rect.Width() - 1) * 6 / 12;
  const std::vector<std::uint8_t> front = Front();
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      const bool revealed = InBar(x, y) && x < edge;
      // Pixels left of the edge inside the bar must come from the lit picture, and every other
      // pixel must still be the splash. This shows that Draw touched nothing beyond the revealed
      // strip.
      ASSERT_EQ(front[y * 640 + x], *(revealed ? lit : splash)->PixelAt(x, y)) << x << ", " << y;
    }
}

TEST_F(SplashArtTest, TheLogoIsATrueColourPictureTheVideoSystemCanShow) {
  TKitImage logo;
  // The logo is loaded straight from its file rather than through the resource manager, and it is
  // expected to stay 24-bit.
  ASSERT_TRUE(LoadKitImage(logo, TResourcer::GfxPath("Splash\\Vantrel.tga")));
  EXPECT_EQ(logo.Width(), sampledata::kLogoWidth);
  EXPECT_EQ(logo.Height(), sampledata::kLogoHeight);
  EXPECT_EQ(logo.PixelType(), plat::kPixelBgr24);
  int amber = 0;
  for (int y = 0; y < logo.Height(); ++y)
    for (int x = 0; x < logo.Width(); ++x) {
      const std::uint8_t* bgr = logo.PixelAt(x, y);
      // The bytes are in blue, green, red order, so bgr[2] is red. The amber thresholds are the
      // same as those in the splash test.
      amber += bgr[2] > 200 && bgr[1] > 120 && bgr[0] < 120;
    }
  EXPECT_GT(amber, 1000);
  // The display opened with the logo on it still found its pitch.
  EXPECT_EQ(VideoSystem->GetScreenPitch(), 640);
}

}  // namespace
