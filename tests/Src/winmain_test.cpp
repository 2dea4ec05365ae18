#include "Src/winmain.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Src/Job/job.h"
#include "Src/blitfont.h"
#include "Src/cmdline.h"
#include "Src/eventdispatcher.h"
#include "Src/file_size_limit.h"
#include "Src/frameclock.h"
#include "Src/game_globals.h"
#include "Src/mechanic.h"
#include "Src/resourcer.h"
#include "Src/sounddevice.h"
#include "Src/startup_fixture.h"
#include "Src/steady_frames.h"
#include "Src/videosys.h"
#include "engine/renderdevice.h"
#include "platform/clock.h"
#include "platform/displayfeed.h"
#include "platform/events.h"
#include "platform/messagequeue.h"
#include "platform/mouse.h"
#include "platform/scancodes.h"
#include "platform/scriptedinput.h"
#include "platform/terminaterequests.h"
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

std::vector<std::uint8_t> ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> FolderNames(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// How the player leaves, as the system posts it: Alt+F4 typed, the window's
// close button, the session asking the program to end, and the signals that
// ask it: a shut-down's or kill's SIGTERM, Ctrl+C's SIGINT, and the SIGHUP
// of the terminal it was started from closing.
enum class Leave { AltF4, CloseWindow, SessionEnd, Terminate, Interrupt, HangUp };

const char* Name(Leave how) {
  switch (how) {
    case Leave::AltF4:
      return "Alt+F4";
    case Leave::CloseWindow:
      return "the window's close";
    case Leave::SessionEnd:
      return "the session's end";
    case Leave::Terminate:
      return "SIGTERM";
    case Leave::Interrupt:
      return "SIGINT";
    case Leave::HangUp:
      return "SIGHUP";
  }
  return "";
}

void Post(SDL_Event& event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

void PostLeave(Leave how) {
  SDL_Event event{};
  switch (how) {
    case Leave::AltF4:
      for (SDL_Scancode code : {SDL_SCANCODE_LALT, SDL_SCANCODE_F4}) {
        event = {};
        event.type = SDL_KEYDOWN;
        event.key.windowID = plat::displayfeed::WindowId();
        event.key.state = SDL_PRESSED;
        event.key.keysym.scancode = code;
        event.key.keysym.sym = SDL_GetKeyFromScancode(code);
        Post(event);
      }
      break;
    case Leave::CloseWindow:
      event.type = SDL_WINDOWEVENT;
      event.window.windowID = plat::displayfeed::WindowId();
      event.window.event = SDL_WINDOWEVENT_CLOSE;
      Post(event);
      break;
    case Leave::SessionEnd:
      event.type = SDL_QUIT;
      Post(event);
      break;
    case Leave::Terminate:
      raise(SIGTERM);
      break;
    case Leave::Interrupt:
      raise(SIGINT);
      break;
    case Leave::HangUp:
      raise(SIGHUP);
      break;
  }
}

class Leaving : public MainLoop {
 protected:
  // The game's handlers for the signals that ask it to end, and the test
  // program's own back after each case.
  void SetUp() override {
    MainLoop::SetUp();
    for (int i = 0; i < 3; ++i) sigaction(TerminateSignals[i], nullptr, &previousActions[i]);
    plat::WatchTerminateRequests();
  }
  // The mechanic's sounds and pictures go with it, and the sound output it
  // opened closes, so that the next case opens its own.
  void TearDown() override {
    delete CurrentMechanic;
    CurrentMechanic = nullptr;
    Resourcer.UnrefAll();
    Resourcer.DetachUnused();
    SoundDevice.Release();
    plat::TakeTerminateRequest();
    for (int i = 0; i < 3; ++i) sigaction(TerminateSignals[i], &previousActions[i], nullptr);
    MainLoop::TearDown();
  }

  static constexpr int TerminateSignals[] = {SIGTERM, SIGINT, SIGHUP};
  struct sigaction previousActions[3]{};

  static TMechanic* SignInAs(const char* name, int id) {
    delete CurrentMechanic;
    CurrentMechanic = new TMechanic(name, id, 250.0f, 1);
    CurrentMechanic->LoadSounds();
    return CurrentMechanic;
  }
};

// The mechanic is kept (a developer's too), in the same bytes however the
// game is left, and the game ends; during a job the file keeps the profile
// from before the job, and before sign-in there is nothing to keep.
TEST_F(Leaving, TheMechanicIsSavedAndTheGameEnds) {
  TJob job;
  const struct {
    int id;  // -1: nobody signed in
    bool inJob;
    bool saved;
  } cases[] = {{3, false, true}, {666, false, true}, {3, true, false}, {-1, false, false}};
  // What Alt+F4, the first way, keeps of each mechanic.
  std::vector<std::vector<std::uint8_t>> altF4Saves(std::size(cases));
  for (Leave how : {Leave::AltF4, Leave::CloseWindow, Leave::SessionEnd, Leave::Terminate, Leave::Interrupt,
                    Leave::HangUp}) {
    for (std::size_t i = 0; i < std::size(cases); ++i) {
      const auto& c = cases[i];
      SCOPED_TRACE(testing::Message() << Name(how) << ", mechanic " << c.id << (c.inJob ? " in a job" : ""));
      std::filesystem::remove_all("Data/Mechanics");
      delete CurrentMechanic;
      CurrentMechanic = nullptr;
      if (c.id >= 0) SignInAs("Dee", c.id)->currentJob = c.inJob ? &job : nullptr;
      PostLeave(how);
      RunMainLoop();
      const std::string file = "Data/Mechanics/" + std::to_string(c.id) + ".mek";
      EXPECT_EQ(std::filesystem::exists(file), c.saved);
      if (c.saved && how == Leave::AltF4) altF4Saves[i] = ReadFileBytes(file);
      if (c.saved && how != Leave::AltF4)
        EXPECT_TRUE(ReadFileBytes(file) == altF4Saves[i]) << "not as Alt+F4 keeps it";
      EXPECT_EQ(plat::QuitRequested(), how != Leave::AltF4);
      if (CurrentMechanic) CurrentMechanic->currentJob = nullptr;
      plat::ResetInput();
    }
  }
}

// What the message box shows while the main loop waits on it: the front
// buffer when it had been open for a few frames, and a click on its button.
struct TSeenMessage {
  int sightings = 0;
  std::vector<std::uint8_t> screen;
};
TSeenMessage Seen;

void ReadAndAnswerTheMessage() {
  if (!CurrentMechanic || EventDispatcher.defaultTarget != &CurrentMechanic->messageBox) return;
  if (++Seen.sightings != 3) return;
  TKitImage* front = VideoSystem->GetDevice()->Lock(1);
  if (!front) return;
  for (int y = 0; y < front->Height(); ++y)
    Seen.screen.insert(Seen.screen.end(), front->Row(y), front->Row(y) + front->Width());
  VideoSystem->GetDevice()->Unlock();
  const TRect& ok = CurrentMechanic->messageBox.firstButton.rect;
  const std::uint32_t now = plat::NowMs();
  plat::ScriptMouseMove(now, (ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2);
  plat::ScriptButtonDown(now + 40, plat::MouseLeft);
  plat::ScriptButtonUp(now + 80, plat::MouseLeft);
}

// A save on the way out that the disk does not take is said on screen, and
// the game ends once the player has read it; the profile saved before stays.
TEST_F(Leaving, AFailedSaveIsShownBeforeTheGameEnds) {
  for (Leave how : {Leave::AltF4, Leave::CloseWindow, Leave::HangUp}) {
    SCOPED_TRACE(Name(how));
    std::filesystem::remove_all("Data/Mechanics");
    TMechanic* mechanic = SignInAs("Dee", 4);
    ASSERT_TRUE(mechanic->Save());
    const std::string file = "Data/Mechanics/4.mek";
    const std::vector<std::uint8_t> before = ReadFileBytes(file);
    mechanic->name = "Dee, a name long enough to need more room than the file has";
    Fill(0, 17);
    Fill(1, 17);
    const std::vector<std::uint8_t> screenBefore = Pixels(1);
    Seen = {};
    LoggedLines().clear();
    plat::SetPumpHook(ReadAndAnswerTheMessage);
    PostLeave(how);
    {
      TFileSizeLimit full(std::filesystem::file_size(file));
      RunMainLoop();
    }
    plat::SetPumpHook(nullptr);

    EXPECT_GE(Seen.sightings, 3);
    ASSERT_EQ(Seen.screen.size(), screenBefore.size());
    // The message box, and nothing else, covered the screen.
    const TRect box = mechanic->messageBox.rect;
    int inside = 0, outside = 0;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        const std::size_t i = std::size_t(y) * 640 + std::size_t(x);
        if (Seen.screen[i] == screenBefore[i]) continue;
        (box.Contains(TPoint(x, y)) ? inside : outside)++;
      }
    EXPECT_GT(inside, box.Width() * box.Height() / 2);
    EXPECT_EQ(outside, 0);
    EXPECT_TRUE(Pixels(1) == screenBefore) << "the message closed";
    EXPECT_EQ(ReadFileBytes(file), before);
    EXPECT_EQ(std::vector<std::string>(1, "4.mek"), FolderNames("Data/Mechanics"));
    ASSERT_FALSE(LoggedLines().empty());
    EXPECT_EQ(LoggedLines().back().rfind("Couldn't save Mechanic \"Dee, a name", 0), 0u)
        << LoggedLines().back();
    plat::ResetInput();
  }
}

}  // namespace
