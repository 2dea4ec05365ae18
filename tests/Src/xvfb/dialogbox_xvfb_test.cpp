// The standard message box over a screen in a real window on an X server
// (its own Xvfb server), with the sample data's pictures and fonts: the window
// shows the dialog, a scripted click on OK answers it, and the window shows
// the screen again. The window's picture with the dialog open is saved as a
// PNG beside this program, for a person to look at.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Src/blitfont.h"
#include "Src/eventdispatcher.h"
#include "Src/frameclock.h"
#include "Src/messagebox.h"
#include "Src/pastefuncs.h"
#include "Src/resourcer.h"
#include "Src/video_fixture.h"
#include "Src/videosys.h"
#include "Src/window_pictures.h"
#include "engine/vector.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/events.h"
#include "platform/messagequeue.h"
#include "platform/mouse.h"
#include "platform/scriptedinput.h"
#include "tools/sampledata/sampledata.h"

namespace {

// The window's pixel at a logical screen point, once the window has shown
// the front buffer as it is now; false when it never did within the time.
bool WindowShows(int x, int y, std::uint32_t& colour, std::vector<std::uint32_t>* whole = nullptr,
                 int* w = nullptr, int* h = nullptr) {
  std::vector<std::uint32_t> pixels;
  int width = 0, height = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    plat::PumpEvents();
    if (plat::ReadWindowPixels(pixels, width, height)) {
      colour = WindowPixelAt(pixels, width, height, x, y);
      if (whole) {
        *whole = pixels;
        *w = width;
        *h = height;
      }
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

std::uint32_t PaletteColour(int index) {
  std::uint8_t palette[768];
  plat::GetDisplayPalette(palette);
  return std::uint32_t{palette[index * 3]} << 16 | std::uint32_t{palette[index * 3 + 1]} << 8 |
         palette[index * 3 + 2];
}

int FrontIndex(int x, int y) {
  TRenderDevice* device = VideoSystem->GetDevice();
  TKitImage* front = device->Lock(1);
  const int index = front->Row(y)[x];
  device->Unlock();
  return index;
}

// Looks at the window once, while the dialog waits for its answer.
class TWatchedMessageBox : public TMessageBox {
 public:
  void OnRefresh() override {
    if (looked || plat::NowMs() < lookAt) return;
    looked = true;
    frameIndex = FrontIndex(320, 180);
    ok = WindowShows(320, 180, colour, &pixels, &width, &height);
  }
  std::uint32_t lookAt = 0;
  bool looked = false;
  bool ok = false;
  int frameIndex = -1;
  std::uint32_t colour = 0;
  std::vector<std::uint32_t> pixels;
  int width = 0, height = 0;
};

TEST(DialogUnderX, TheMessageBoxShowsInTheWindowAndAnswersAClick) {
  LoggedLines().clear();
  CreateDebugger(CaptureLog);
  TGameFolder folder;
  ASSERT_TRUE(sampledata::MakeSampleData("Data", SAMPLE_FONT_FOLDER));
  TGameFolder::InstallDriver(TARNLIT_PLUGIN_PATH);
  TGameFolder::WriteSplashLogo(96, 48, 255, 255, 255);
  CreateVideoSystem();
  VideoSystem->OpenSoftwareMode();
  ASSERT_NE(VideoSystem->GetDevice(), nullptr);
  ASSERT_TRUE(plat::DisplayHasWindow()) << plat::DisplayError();
  LoadBlitFonts();
  StartFrameClock();
  EventDispatcher.pointer.LoadImages();

  // A screen of coloured bands with a line of text.
  const TVector3 bands[] = {{0.2f, 0.3f, 0.5f}, {0.3f, 0.5f, 0.3f}, {0.6f, 0.4f, 0.2f}, {0.4f, 0.4f, 0.4f}};
  for (int i = 0; i < 4; ++i)
    for (int buffer : {kBackBuffer, kFrontBuffer})
      FillScreenRect(buffer, TRect(0, i * 120, 640, i * 120 + 120), bands[i]);
  StandardFont->DrawText("The workshop", TRect(20, 20, 620, 60), kAlignLeft, kAlignTop, kGlyphFontDefault,
                         kDrawBoth);
  const int screenIndex = FrontIndex(320, 180);

  TWatchedMessageBox box;
  box.Load();
  TPanel screen;
  EventDispatcher.SetTarget(&screen);
  EventDispatcher.defaultTarget = &screen;
  // Point at OK (left button place (211, 267)) and click it a while later.
  const std::uint32_t now = plat::NowMs();
  plat::ScriptMouseMove(now + 200, 225, 275);
  box.lookAt = now + 600;
  plat::ScriptButtonDown(now + 1200, plat::MouseLeft);
  plat::ScriptButtonUp(now + 1300, plat::MouseLeft);
  const bool answer =
      box.Ask("Sell the car?", "The car goes to auction for $2400. Do you want to sell it now?",
              kMessageBoxOk, kMessageBoxCancel);
  EXPECT_TRUE(answer);
  ASSERT_TRUE(box.ok) << "the window never showed a frame";
  EXPECT_EQ(box.frameIndex, box.background->PixelAt(120, 45)[0]) << "the dialog is in the front buffer";
  EXPECT_EQ(box.colour, PaletteColour(box.frameIndex)) << "and the window shows it";
  ASSERT_TRUE(SavePng(SCREEN_PNG_PATH, box.pixels, box.width, box.height));

  std::uint32_t after = 0;
  ASSERT_TRUE(WindowShows(320, 180, after));
  EXPECT_EQ(FrontIndex(320, 180), screenIndex) << "the screen under the dialog is back";
  EXPECT_EQ(after, PaletteColour(screenIndex));

  EventDispatcher.defaultTarget = nullptr;
  EventDispatcher.target = nullptr;
  EventDispatcher.pointer.glove = nullptr;
  Resourcer.UnrefAll();
  Resourcer.DetachUnused();
  DeleteBlitFonts();
  DestroyVideoSystem();
  DestroyDebugger();
}

}  // namespace
