// The software mode in a real window on an X server (its own Xvfb server):
// the engine's scene drawn by the loaded driver shows in the window, each
// pixel the palette colour of the visible buffer's index.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Src/video_fixture.h"
#include "Src/videosys.h"
#include "platform/display.h"
#include "platform/events.h"
#include "platform/letterbox.h"

namespace {

TEST(VideoSystemUnderX, SceneShowsInTheWindow) {
  LoggedLines().clear();
  CreateDebugger(CaptureLog);
  TGameFolder folder;
  // The test's palette, used both for the picture the driver loads and for the expected window
  // colours.
  const auto palette = GamePalette();
  ASSERT_TRUE(TGameFolder::WritePalettePicture(palette));
  ASSERT_TRUE(TGameFolder::WriteCheckerTexture());
  TGameFolder::InstallDriver(TARNLIT_PLUGIN_PATH);
  CreateVideoSystem();
  VideoSystem->OpenSoftwareMode();
  ASSERT_NE(VideoSystem->GetDevice(), nullptr);
  ASSERT_TRUE(plat::DisplayHasWindow()) << plat::DisplayError();
  TRenderDevice* device = VideoSystem->GetDevice();
  {
    // The scene lives only for drawing and the frame call; the check reads only the buffer it
    // leaves behind.
    TTestScene scene(device);
    scene.Draw(device);
    device->Frame(2);
  }

  // Copied out row by row and unlocked at once, so the window polling below never holds the lock.
  TKitImage* front = device->Lock(1);
  ASSERT_NE(front, nullptr);
  std::vector<std::uint8_t> shown(640 * 480);
  for (int y = 0; y < 480; ++y) std::copy(front->Row(y), front->Row(y) + 640, shown.begin() + y * 640);
  device->Unlock();
  // Packs the palette bytes as 0xRRGGBB: index 5 with bytes 10, 20, 30 gives 0x0A141E.
  auto colour = [&](int index) {
    return std::uint32_t{palette[index * 3]} << 16 | std::uint32_t{palette[index * 3 + 1]} << 8 |
           palette[index * 3 + 2];
  };

  std::string why = "the window never showed the frame";
  int ballPixels = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    plat::PumpEvents();
    std::vector<std::uint32_t> pixels;
    int w = 0, h = 0;
    if (plat::ReadWindowPixels(pixels, w, h)) {
      // The window may be any size. Only the letterboxed 640 by 480 area is compared, with each
      // window pixel mapped back to the logical pixel it shows.
      const plat::ScreenRect box = plat::LetterboxRect(w, h, 640, 480);
      // Each fresh read starts the comparison over, so a frame not yet shown just means another
      // try until the deadline.
      why.clear();
      ballPixels = 0;
      // The why test ends the row loop after the inner break on a mismatch.
      for (int y = box.y; y < box.y + box.height && why.empty(); ++y)
        for (int x = box.x; x < box.x + box.width; ++x) {
          int lx = 0, ly = 0;
          plat::OutputToLogical(box, 640, 480, x, y, lx, ly);
          const int index = shown[ly * 640 + lx];
          const std::uint32_t got = pixels[static_cast<std::size_t>(y) * w + x];
          if (got != colour(index)) {
            why = "at " + std::to_string(x) + "," + std::to_string(y) + " the window shows " +
                  std::to_string(got) + " for index " + std::to_string(index);
            break;
          }
          // Non-zero indices count as the ball, once per window pixel, so a larger window raises
          // the count.
          ballPixels += index != 0;
        }
      if (why.empty()) break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // An empty why means every compared pixel matched its palette colour.
  EXPECT_EQ(why, "");
  EXPECT_GT(ballPixels, 25000) << "the ball is in the window";

  DestroyVideoSystem();
  DestroyDebugger();
}

}  // namespace
