// The display in a real window on an X server (its own Xvfb server): the
// picture the X server holds for the window is read back with XGetImage and
// compared with the front buffer through the palette; the pointer moved by
// the X server arrives in logical coordinates, and a click that gives the
// window the focus is a click.

#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/display.h"
#include "platform/displayfeed.h"
#include "platform/events.h"
#include "platform/letterbox.h"
#include "platform/mouse.h"

// Xlib last: its macros (None, Bool, ...) clash with names in the headers above.
#include "platform/xvfb/displaywindow.h"
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

std::uint8_t PatternAt(int x, int y) {
  return static_cast<std::uint8_t>(((x / 5) * 3 + (y / 3) * 7) ^ (x & 1 ? 0x55 : 0) ^ (y & 1 ? 0x0F : 0));
}

std::array<std::uint8_t, 768> TestPalette() {
  std::array<std::uint8_t, 768> p{};
  for (int i = 0; i < 256; ++i) {
    p[static_cast<std::size_t>(i) * 3] = static_cast<std::uint8_t>((i * 73) & 255);
    p[static_cast<std::size_t>(i) * 3 + 1] = static_cast<std::uint8_t>(i);
    p[static_cast<std::size_t>(i) * 3 + 2] = static_cast<std::uint8_t>(255 - i);
  }
  return p;
}

class XvfbDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    x = XOpenDisplay(nullptr);
    ASSERT_NE(x, nullptr) << "no X server: run this test on an X server (tests/launcher/xvfb-openbox)";
    palette = TestPalette();
    ASSERT_TRUE(plat::SetDisplayMode(640, 480, 8)) << plat::DisplayError();
    ASSERT_TRUE(plat::DisplayHasWindow());
    plat::SetDisplayPalette(palette.data());
    plat::PixelBuffer front = plat::LockFrontBuffer();
    ASSERT_TRUE(front);
    for (int y = 0; y < 480; ++y)
      for (int xx = 0; xx < 640; ++xx) front.pixels[y * front.pitch + xx] = PatternAt(xx, y);
    ASSERT_TRUE(plat::UnlockFrontBuffer());
    window = DisplayXWindow();
    ASSERT_NE(window, 0u);
  }
  void TearDown() override {
    plat::RestoreDisplay();
    if (x) XCloseDisplay(x);
  }

  std::uint32_t Colour(int index) const {
    auto i = static_cast<std::size_t>(index) * 3;
    return std::uint32_t{palette[i]} << 16 | std::uint32_t{palette[i + 1]} << 8 | palette[i + 2];
  }

  // What the X server holds for the window's area, as 0x00RRGGBB.
  bool Screenshot(std::vector<std::uint32_t>& pixels, int& width, int& height) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(x, window, &attributes) || attributes.map_state != IsViewable) return false;
    width = attributes.width;
    height = attributes.height;
    XImage* image = XGetImage(x, window, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                              AllPlanes, ZPixmap);
    if (!image) return false;
    pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
      for (int xx = 0; xx < width; ++xx) {
        unsigned long p = XGetPixel(image, xx, y);
        std::uint32_t r =
            static_cast<std::uint32_t>((p & image->red_mask) >> __builtin_ctzl(image->red_mask));
        std::uint32_t g =
            static_cast<std::uint32_t>((p & image->green_mask) >> __builtin_ctzl(image->green_mask));
        std::uint32_t b =
            static_cast<std::uint32_t>((p & image->blue_mask) >> __builtin_ctzl(image->blue_mask));
        pixels[static_cast<std::size_t>(y * width + xx)] = r << 16 | g << 8 | b;
      }
    XDestroyImage(image);
    return true;
  }

  // Shows the display again and again until the X server's picture passes the
  // check or the time is up; the window manager-less server maps and resizes
  // windows asynchronously. Returns the last mismatch text ("" on success).
  std::string ShowUntil(
      const std::function<std::string(const std::vector<std::uint32_t>&, int, int)>& check) {
    std::string why = "the window never became viewable";
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
      plat::displayfeed::MarkChanged();
      plat::PumpEvents();
      XSync(x, False);
      std::vector<std::uint32_t> pixels;
      int w = 0, h = 0;
      if (Screenshot(pixels, w, h)) {
        why = check(pixels, w, h);
        if (why.empty()) return why;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return why;
  }

  Display* x = nullptr;
  ::Window window = 0;
  std::array<std::uint8_t, 768> palette;
};

std::string Where(int xx, int y, std::uint32_t got, std::uint32_t want) {
  char text[96];
  std::snprintf(text, sizeof text, "at %d,%d: got %06x, want %06x", xx, y, got, want);
  return text;
}

// The window is drawn without loading a GL library: such a library talks to
// the X server on its own and crashed the program when the server went away
// under it, where every call through Xlib reports the loss to the program.
TEST_F(XvfbDisplayTest, TheWindowIsDrawnWithoutAGLLibrary) {
  plat::PumpEvents();
  std::ifstream in("/proc/self/maps");
  const std::string maps(std::istreambuf_iterator<char>(in), {});
  ASSERT_NE(maps.find("libSDL2"), std::string::npos);
  for (const char* library : {"libGL.so", "libGLX", "libEGL", "libGLESv2"})
    EXPECT_EQ(maps.find(library), std::string::npos) << library;
}

// Each changed frame is shown no sooner than a refresh of the screen after
// the one before, as a flip waits for the vertical blank: a main loop that
// draws without end shows no frames nobody sees. And no later: a show is held
// back for what is left of a refresh at most, and one that comes a refresh or
// more after the last is not held back at all. (What the display holds back
// is bounded, not the time it took, which a busy machine stretches.)
TEST_F(XvfbDisplayTest, ShowsComeNoFasterThanTheScreenRefreshes) {
  using Clock = std::chrono::steady_clock;
  SDL_DisplayMode mode;
  ASSERT_EQ(SDL_GetCurrentDisplayMode(0, &mode), 0) << SDL_GetError();
  const auto refresh = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(1.0 / (mode.refresh_rate > 0 ? mode.refresh_rate : 60)));
  const auto show = [] {
    plat::displayfeed::MarkChanged();
    plat::PumpEvents();
  };
  show();
  const std::uint32_t first = plat::DisplayShowCount();
  const Clock::duration heldBefore = plat::DisplayHeldBack();
  const auto start = Clock::now();
  const int frames = 30;
  for (int k = 0; k < frames; ++k) show();
  const Clock::duration elapsed = Clock::now() - start;
  const Clock::duration held = plat::DisplayHeldBack() - heldBefore;
  ASSERT_EQ(plat::DisplayShowCount() - first, std::uint32_t(frames));
  // The first show may follow the one before the clock started at once.
  EXPECT_GE(elapsed, (frames - 1) * refresh) << frames << " shows at a refresh of " << refresh.count();
  EXPECT_LE(held, frames * refresh) << frames << " shows at a refresh of " << refresh.count();
  EXPECT_GT(held, Clock::duration::zero());

  for (int k = 0; k < 3; ++k) {
    std::this_thread::sleep_for(refresh);
    const Clock::duration heldBeforeLate = plat::DisplayHeldBack();
    show();
    EXPECT_EQ(plat::DisplayHeldBack(), heldBeforeLate) << "a show a refresh after the last, held back";
  }
}

TEST_F(XvfbDisplayTest, WindowShowsTheFrontBufferScaledByAWholeFactor) {
  // 1600 x 1200 screen: 90 % of it fits the picture twice.
  std::string why = ShowUntil([&](const std::vector<std::uint32_t>& pixels, int w, int h) -> std::string {
    if (w != 1280 || h != 960) return "window is " + std::to_string(w) + "x" + std::to_string(h);
    for (int y = 0; y < h; ++y)
      for (int xx = 0; xx < w; ++xx) {
        std::uint32_t want = Colour(PatternAt(xx / 2, y / 2));
        std::uint32_t got = pixels[static_cast<std::size_t>(y * w + xx)];
        if (got != want) return Where(xx, y, got, want);
      }
    return "";
  });
  EXPECT_EQ(why, "");

  // The renderer's own read-back agrees.
  std::vector<std::uint32_t> readBack;
  int w = 0, h = 0;
  ASSERT_TRUE(plat::ReadWindowPixels(readBack, w, h));
  ASSERT_EQ(w, 1280);
  ASSERT_EQ(h, 960);
  for (int y = 0; y < h; y += 7)
    for (int xx = 0; xx < w; xx += 3)
      ASSERT_EQ(readBack[static_cast<std::size_t>(y * w + xx)], Colour(PatternAt(xx / 2, y / 2)))
          << xx << "," << y;
}

TEST_F(XvfbDisplayTest, ResizedWindowKeepsTheAspectWithBlackBars) {
  SDL_Window* sdlWindow = SDL_GetWindowFromID(plat::displayfeed::WindowId());
  SDL_SetWindowSize(sdlWindow, 1000, 600);
  // Logical pixel under an output pixel, both by its left edge and by its
  // centre; checked only where the two agree, since scalers differ on which
  // of them they sample at a non-whole factor.
  std::string why = ShowUntil([&](const std::vector<std::uint32_t>& pixels, int w, int h) -> std::string {
    if (w != 1000 || h != 600) return "window is " + std::to_string(w) + "x" + std::to_string(h);
    plat::ScreenRect box = plat::LetterboxRect(w, h, 640, 480);
    for (int y = 0; y < h; ++y)
      for (int xx = 0; xx < w; ++xx) {
        std::uint32_t got = pixels[static_cast<std::size_t>(y * w + xx)];
        if (xx < box.x || xx >= box.x + box.width) {
          if (got != 0) return "bar " + Where(xx, y, got, 0);
          continue;
        }
        int lx0 = (xx - box.x) * 640 / box.width, ly0 = y * 480 / box.height;
        int lx1 = ((xx - box.x) * 2 + 1) * 640 / (box.width * 2), ly1 = (y * 2 + 1) * 480 / (box.height * 2);
        if (lx0 != lx1 || ly0 != ly1) continue;
        std::uint32_t want = Colour(PatternAt(lx0, ly0));
        if (got != want) return Where(xx, y, got, want);
      }
    return "";
  });
  EXPECT_EQ(why, "");
}

TEST_F(XvfbDisplayTest, PointerArrivesInLogicalCoordinates) {
  ASSERT_EQ(ShowUntil([](const std::vector<std::uint32_t>&, int w, int) -> std::string {
              return w == 1280 ? "" : "not yet at its size";
            }),
            "");
  struct Case {
    int windowX, windowY, wantX, wantY;
  };
  const Case cases[] = {{200, 100, 100, 50}, {1279, 959, 639, 479}, {3, 5, 1, 2}};
  for (const Case& c : cases) {
    XWarpPointer(x, 0, window, 0, 0, 0, 0, c.windowX, c.windowY);
    XSync(x, False);
    int lx = -1, ly = -1;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      plat::PumpEvents();
      plat::GetCursorPosition(lx, ly);
      if (lx == c.wantX && ly == c.wantY) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(lx, c.wantX) << c.windowX;
    EXPECT_EQ(ly, c.wantY) << c.windowY;
  }
}

// The player clicks on the game's window while another one has the focus:
// the press that brings the focus arrives with it, and still counts.
TEST_F(XvfbDisplayTest, AClickThatActivatesTheWindowIsAClick) {
  ASSERT_EQ(ShowUntil([](const std::vector<std::uint32_t>&, int w, int) -> std::string {
              return w == 1280 ? "" : "not yet at its size";
            }),
            "");
  SDL_Window* sdlWindow = SDL_GetWindowFromID(plat::displayfeed::WindowId());
  auto focusedWhenPumped = [&](bool wanted) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      plat::PumpEvents();
      if ((SDL_GetKeyboardFocus() == sdlWindow) == wanted) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  };
  auto button = [&](int type) {
    XEvent event{};
    event.xbutton.type = type;
    event.xbutton.display = x;
    event.xbutton.window = window;
    event.xbutton.root = DefaultRootWindow(x);
    event.xbutton.x = 200;
    event.xbutton.y = 100;
    event.xbutton.same_screen = True;
    event.xbutton.button = Button1;
    event.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
    event.xbutton.time = CurrentTime;
    ASSERT_NE(XSendEvent(x, window, False, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &event),
              0);
  };

  // The pointer rests where the click will be.
  XWarpPointer(x, 0, window, 0, 0, 0, 0, 200, 100);
  XSync(x, False);
  int lx = -1, ly = -1;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while ((lx != 100 || ly != 50) && std::chrono::steady_clock::now() < deadline) {
    plat::PumpEvents();
    plat::GetCursorPosition(lx, ly);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_EQ(lx, 100);
  ASSERT_EQ(ly, 50);

  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "first activation" : "again");
    XSetInputFocus(x, PointerRoot, RevertToPointerRoot, CurrentTime);
    XSync(x, False);
    ASSERT_TRUE(focusedWhenPumped(false)) << "the focus never left the window";
    // The focus and the press reach the program together, as when the
    // window manager gives the focus on a click.
    XSetInputFocus(x, window, RevertToPointerRoot, CurrentTime);
    button(ButtonPress);
    XSync(x, False);
    ASSERT_TRUE(focusedWhenPumped(true)) << "the window never got the focus";
    plat::PumpEvents();
    EXPECT_EQ(plat::MouseButtons(), plat::MouseLeft);
    button(ButtonRelease);
    XSync(x, False);
    plat::PumpEvents();
    EXPECT_EQ(plat::MouseButtons(), 0);
  }
}

}  // namespace
