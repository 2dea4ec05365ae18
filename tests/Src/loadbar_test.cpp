/*
 * Tests the load bar on a software-mode screen whose every pixel is set to one grey index first,
 * so any pixel the bar or its frame writes stands out. Each case builds a game folder and a video
 * system. Afterwards it gives back all resources and destroys the video system and the debugger.
 * FilledWidth measures how far the bar has filled and checks that nothing else on the 640×480
 * screen changed.
 */
#include "Src/loadbar.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "Src/game_globals.h"
#include "Src/resourcer.h"
#include "Src/startup.h"
#include "Src/startup_fixture.h"
#include "Src/videosys.h"
#include "engine/renderdevice.h"
#include "platform/events.h"

namespace {

// An index the bar never draws, so any pixel that differs from it was written by the bar or its
// frame.
constexpr std::uint8_t Grey = 230;

class LoadBarTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetGameGlobals();
    LoggedLines().clear();
    CreateDebugger(CaptureLog);
    MakeGameFolder();
    CreateVideoSystem();
    VideoSystem->OpenSoftwareMode();
    TKitImage* screen = VideoSystem->GetDevice()->Lock(1);
    ASSERT_NE(screen, nullptr);
    // One byte per pixel: the screen is 8-bit indexed, so Width bytes cover a whole row.
    for (int y = 0; y < screen->Height(); ++y) std::memset(screen->Row(y), Grey, screen->Width());
    VideoSystem->GetDevice()->Unlock();
  }
  void TearDown() override {
    plat::ResetInput();
    // Unref then detach, so no picture loaded in one case is still held in the next.
    Resourcer.UnrefAll();
    Resourcer.DetachUnused();
    DestroyVideoSystem();
    DestroyDebugger();
  }

  // The columns of the row, from the rect's left, that hold the bar's colour
  // before the first that does not; -1 when anything outside the rect
  // changed.
  static int FilledWidth(const TRect& rect) {
    TKitImage* screen = VideoSystem->GetDevice()->Lock(1);
    int filled = 0;
    // Counts along the rect's top row only, stopping at rect.right.
    while (rect.left + filled < rect.right && *screen->PixelAt(rect.left + filled, rect.top) == LoadBarIndex)
      ++filled;
    bool outside = false;
    // Every pixel is checked, so a column filled on the top row but not on lower rows of the rect
    // also gives -1.
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        const bool inside = x >= rect.left && x < rect.left + filled && y >= rect.top && y < rect.bottom;
        const std::uint8_t expected = inside ? LoadBarIndex : Grey;
        outside = outside || *screen->PixelAt(x, y) != expected;
      }
    VideoSystem->GetDevice()->Unlock();
    return outside ? -1 : filled;
  }

  TGameFolder folder;
};

TEST_F(LoadBarTest, StartUpBarFillsStepByStepAndStopsAtElevenTwelfths) {
  TLoadBar bar(LoadBarRect);
  bar.Init(LoadBarSteps, LoadBarPicture);
  EXPECT_EQ(bar.count, 0);
  EXPECT_EQ(bar.lastStep, 12);
  EXPECT_EQ(FilledWidth(LoadBarRect), 0);
  // trunc(196 x count / 12), drawn for counts 1 to 11 only.
  const int expected[] = {16, 32, 49, 65, 81, 98, 114, 130, 147, 163, 179, 179, 179};
  // The last two expected widths repeat 179, because counts past 11 draw nothing new.
  for (int step = 0; step < LoadBarSteps; ++step) {
    bar.Step();
    EXPECT_EQ(bar.count, step + 1);
    EXPECT_EQ(FilledWidth(LoadBarRect), expected[step]) << "after step " << step + 1;
  }
}

TEST_F(LoadBarTest, TheLoadedPictureIsGivenBack) {
  TLoadBar bar(LoadBarRect);
  bar.Init(LoadBarSteps, LoadBarPicture);
  ASSERT_NE(bar.bar, nullptr);
  EXPECT_EQ(bar.bar->Width(), LoadBarRect.Width());
  EXPECT_EQ(bar.bar->Height(), LoadBarRect.Height());
  // The bar keeps its own picture of the rect's size, while every resource entry's count is back
  // below 1.
  for (const TResourceEntry* entry : Resourcer.entries)
    if (entry) {
      EXPECT_LT(entry->count, 1) << entry->path.GetText();
    }
}

TEST_F(LoadBarTest, BarOfTwoStepsNeverDraws) {
  const TRect rect(10, 20, 110, 40);
  TLoadBar bar(rect);
  bar.Init(2, LoadBarPicture);
  bar.Step();
  bar.Step();
  EXPECT_EQ(bar.count, 2);
  // No count of a two-step bar draws, so the screen stays grey and FilledWidth gives 0 rather than
  // -1.
  EXPECT_EQ(FilledWidth(rect), 0);
}

TEST_F(LoadBarTest, FrameIsDrawnAroundTheRectAndTheBarMovesIn) {
  const TRect rect(100, 100, 150, 120);
  TLoadBar bar(rect);
  bar.InitFrame(5);
  EXPECT_EQ(bar.rect.left, 101);
  EXPECT_EQ(bar.rect.top, 101);
  EXPECT_EQ(bar.lastStep, 4);
  TKitImage* screen = VideoSystem->GetDevice()->Lock(1);
  ASSERT_NE(screen, nullptr);
  int black = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      const bool onFrame = ((y == 100 || y == 120) && x >= 100 && x <= 150) ||
                           ((x == 100 || x == 150) && y >= 100 && y <= 120);
      const std::uint8_t index = *screen->PixelAt(x, y);
      if (onFrame) {
        black += index == 0;
      } else {
        EXPECT_EQ(index, Grey) << x << "," << y;
      }
    }
  VideoSystem->GetDevice()->Unlock();
  // Rows 100 and 120 each hold 51 pixels (x 100 to 150). Columns 100 and 150 add 19 each (y 101 to
  // 119), since their corners are already counted in the rows. That makes 140 black pixels.
  EXPECT_EQ(black, 2 * 51 + 2 * 19);
}

}  // namespace
