#include "Src/winmain.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <vector>

#include "Src/blitfont.h"
#include "Src/cmdline.h"
#include "Src/frameclock.h"
#include "Src/game_globals.h"
#include "Src/startup_fixture.h"
#include "Src/steady_frames.h"
#include "Src/videosys.h"
#include "engine/renderdevice.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/messagequeue.h"
#include "platform/scancodes.h"
#include "platform/scriptedinput.h"
#include "platform/windowlist.h"

namespace {

// The software display open and the blit fonts loaded, in a game folder.
class MainLoop : public testing::Test {
 protected:
  void SetUp() override {
    ResetGameGlobals();
    LoggedLines().clear();
    CreateDebugger(CaptureLog);
    MakeGameFolder();
    CreateVideoSystem();
    VideoSystem->OpenSoftwareMode();
    LoadBlitFonts();
  }
  void TearDown() override {
    plat::ResetInput();
    DeleteBlitFonts();
    DestroyVideoSystem();
    DestroyDebugger();
    plat::UseRealClock();
    FrameTime = 0.1f;
    FrameClock = TFrameClock{};
  }

  // Buffer 1 is the front buffer, 0 the back buffer.
  void Fill(int buffer, std::uint8_t index) {
    TKitImage* screen = VideoSystem->GetDevice()->Lock(static_cast<std::uint32_t>(buffer));
    ASSERT_NE(screen, nullptr);
    for (int y = 0; y < screen->Height(); ++y) std::memset(screen->Row(y), index, screen->Width());
    VideoSystem->GetDevice()->Unlock();
  }
  std::vector<std::uint8_t> Pixels(int buffer) {
    TKitImage* screen = VideoSystem->GetDevice()->Lock(static_cast<std::uint32_t>(buffer));
    EXPECT_NE(screen, nullptr);
    std::vector<std::uint8_t> pixels;
    for (int y = 0; screen && y < screen->Height(); ++y)
      pixels.insert(pixels.end(), screen->Row(y), screen->Row(y) + screen->Width());
    VideoSystem->GetDevice()->Unlock();
    return pixels;
  }
  // Pixels other than the index in the area.
  int CountOther(int buffer, std::uint8_t index, int left, int top, int right, int bottom) {
    TKitImage* screen = VideoSystem->GetDevice()->Lock(static_cast<std::uint32_t>(buffer));
    EXPECT_NE(screen, nullptr);
    int count = 0;
    for (int y = top; screen && y < bottom; ++y)
      for (int x = left; x < right; ++x) count += *screen->PixelAt(x, y) != index;
    VideoSystem->GetDevice()->Unlock();
    return count;
  }

  TGameFolder folder;
};

TEST_F(MainLoop, FrameRateOverlayOnlyAtSixtyOrLess) {
  constexpr std::uint8_t Grey = 230;
  for (int buffer : {0, 1}) Fill(buffer, Grey);
  FrameClock.realFrameTime = 1.0f / 100.0f;
  DrawFrameRateOverlay();
  for (int buffer : {0, 1}) EXPECT_EQ(CountOther(buffer, Grey, 0, 0, 640, 480), 0) << "buffer " << buffer;

  FrameClock.realFrameTime = 1.0f / 30.0f;
  DrawFrameRateOverlay();
  for (int buffer : {0, 1}) {
    // In the bottom right corner, in both buffers, and nowhere else.
    EXPECT_GT(CountOther(buffer, Grey, 540, 440, 640, 480), 0) << "buffer " << buffer;
    EXPECT_EQ(CountOther(buffer, Grey, 0, 0, 640, 440), 0) << "buffer " << buffer;
    EXPECT_EQ(CountOther(buffer, Grey, 0, 440, 540, 480), 0) << "buffer " << buffer;
  }
}

// The rate the game runs at, however slow: each screen is the one the text
// drawn by itself makes.
TEST_F(MainLoop, FrameRateOverlayShowsTheRateTheFramesComeAt) {
  constexpr std::uint8_t Grey = 230;
  const struct {
    std::uint32_t frameMs;
    const char* shown;
  } cases[] = {{40, "25.00"}, {100, "10.00"}, {125, "8.00"}, {200, "5.00"}, {500, "2.00"}};
  for (const auto& c : cases) {
    TickSteadyFrames(c.frameMs, 200);
    for (int buffer : {0, 1}) Fill(buffer, Grey);
    DrawFrameRateOverlay();
    const std::vector<std::uint8_t> back = Pixels(0), front = Pixels(1);
    for (int buffer : {0, 1}) Fill(buffer, Grey);
    StandardFont->DrawText(TString(c.shown), TRect(0, 0, 640, 480), kAlignRight, kAlignBottom, kGlyphOpaque,
                           kDrawBoth);
    EXPECT_TRUE(back == Pixels(0)) << c.frameMs << " ms a frame should show " << c.shown;
    EXPECT_TRUE(front == Pixels(1)) << c.frameMs << " ms a frame should show " << c.shown;
  }
}

// The frame count when each message came.
std::vector<std::int32_t>& Arrivals() {
  static std::vector<std::int32_t> frames;
  return frames;
}

std::intptr_t Record(plat::WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                     std::intptr_t lParam) {
  if (message == plat::MsgUser) Arrivals().push_back(FrameCount);
  return plat::DefaultWindowProc(window, message, wParam, lParam);
}

TEST_F(MainLoop, NoFrameRunsWhileMessagesWaitAndAltF4EndsIt) {
  ASSERT_TRUE(plat::RegisterWindowClass("MainLoopRecorder", Record));
  const plat::WindowHandle window = plat::CreateWindow("MainLoopRecorder", "recorder");
  Arrivals().clear();
  for (int i = 0; i < 12; ++i) ASSERT_TRUE(plat::PostMessage(window, plat::MsgUser, 0, 0));
  const std::int32_t before = FrameCount;
  plat::ScriptKeyDown(plat::NowMs(), plat::ScanAlt);
  plat::ScriptKeyDown(plat::NowMs(), plat::ScanF4);

  RunMainLoop();

  EXPECT_EQ(Arrivals(), std::vector<std::int32_t>(12, before));
  EXPECT_EQ(FrameCount, before + 1);
  EXPECT_FALSE(plat::QuitRequested());
  plat::DestroyWindow(window);
  plat::UnregisterWindowClass("MainLoopRecorder");
}

TEST_F(MainLoop, ScreenshotKeyIsReadOnTheFrameBeforeAltF4) {
  AllowScreenshots = true;
  plat::ScriptKeyDown(plat::NowMs(), 0x19);
  plat::ScriptKeyDown(plat::NowMs(), plat::ScanAlt);
  plat::ScriptKeyDown(plat::NowMs(), plat::ScanF4);
  RunMainLoop();
  AllowScreenshots = false;
  EXPECT_TRUE(std::filesystem::exists("Data/screenshots/Hobwright-0.bmp"));
  EXPECT_FALSE(std::filesystem::exists("Data/screenshots/Hobwright-1.bmp"));
}

TEST_F(MainLoop, WithoutScreenshotsAllowedTheKeyDoesNothing) {
  plat::ScriptKeyDown(plat::NowMs(), 0x19);
  plat::ScriptKeyDown(plat::NowMs(), plat::ScanAlt);
  plat::ScriptKeyDown(plat::NowMs(), plat::ScanF4);
  RunMainLoop();
  EXPECT_FALSE(std::filesystem::exists("Data/screenshots"));
}

TEST_F(MainLoop, QuitRequestEndsIt) {
  const std::int32_t before = FrameCount;
  plat::RequestQuit(0);
  RunMainLoop();
  EXPECT_EQ(FrameCount, before);
}

}  // namespace
