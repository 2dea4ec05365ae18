// The display's window among other windows on an X server with a window
// manager (openbox), which decides the stacking and the focus: the window
// comes to the front with its first picture, whatever was stacked over it
// while the program got ready (the launcher it was started from), and
// later pictures leave the stacking to the player.

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "platform/display.h"
#include "platform/displayfeed.h"
#include "platform/events.h"

// Xlib last: its macros (None, Bool, ...) clash with names in the headers above.
#include "platform/xvfb/displaywindow.h"
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// Waits until `done` holds or 5 s have passed; pumps the program's events
// meanwhile when `pump` (a pump shows a changed picture).
bool WaitUntil(const std::function<bool()>& done, bool pump = true) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < end) {
    if (pump) plat::PumpEvents();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

class WindowFrontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    x = XOpenDisplay(nullptr);
    ASSERT_NE(x, nullptr) << "no X server: run this test on an X server (tests/launcher/xvfb-openbox)";
    ASSERT_TRUE(plat::SetDisplayMode(640, 480, 8)) << plat::DisplayError();
    game = DisplayXWindow();
    ASSERT_NE(game, 0u);
  }
  void TearDown() override {
    plat::RestoreDisplay();
    if (other) XDestroyWindow(x, other);
    if (x) XCloseDisplay(x);
  }

  // The managed window the window manager stacks on top, and the one it
  // says is active.
  ::Window RootWindowProperty(const char* name, bool last) {
    Atom type;
    int format;
    unsigned long count = 0, after;
    unsigned char* data = nullptr;
    ::Window found = 0;
    if (XGetWindowProperty(x, DefaultRootWindow(x), XInternAtom(x, name, False), 0, 1024, False, XA_WINDOW,
                           &type, &format, &count, &after, &data) == Success &&
        data && count > 0 && format == 32)
      found = reinterpret_cast<unsigned long*>(data)[last ? count - 1 : 0];
    if (data) XFree(data);
    return found;
  }
  ::Window Top() { return RootWindowProperty("_NET_CLIENT_LIST_STACKING", true); }
  ::Window Active() { return RootWindowProperty("_NET_ACTIVE_WINDOW", false); }

  // Another program's window, opened over the display's window and given
  // the keys, as a player clicking the launcher does.
  void OpenOtherWindow() {
    other = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 900, 700, 0, 0, 0);
    XStoreName(x, other, "other");
    XMapRaised(x, other);
    XSync(x, False);
  }
  // Asks the window manager, as a pager does for the player, to bring the
  // other window to the front.
  void ActivateOtherWindow() {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = other;
    event.xclient.message_type = XInternAtom(x, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2;  // from a pager, on the player's behalf
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(x, DefaultRootWindow(x), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XSync(x, False);
  }
  void ShowPicture() {
    plat::displayfeed::MarkChanged();
    plat::PumpEvents();
  }

  Display* x = nullptr;
  ::Window game = 0, other = 0;
};

TEST_F(WindowFrontTest, TheWindowComesToTheFrontWithItsFirstPicture) {
  // The window is open, its first picture not shown yet: nothing pumps.
  OpenOtherWindow();
  ASSERT_TRUE(WaitUntil([&] { return Top() == other && Active() == other; }, false))
      << "the window manager did not put the other window on top: " << Top() << ", active " << Active()
      << ", other " << other << ", game " << game;
  ShowPicture();
  EXPECT_TRUE(WaitUntil([&] { return Top() == game && Active() == game; }))
      << "on top: " << Top() << ", active: " << Active() << ", the game's: " << game;
}

TEST_F(WindowFrontTest, LaterPicturesLeaveTheStackingToThePlayer) {
  ShowPicture();
  // The first picture's own request to come to the front is answered before
  // the other window opens, so it cannot land after the player's choice.
  ASSERT_TRUE(WaitUntil([&] { return Top() == game && Active() == game; }))
      << "on top: " << Top() << ", active: " << Active() << ", the game's: " << game;
  OpenOtherWindow();
  ActivateOtherWindow();
  ASSERT_TRUE(WaitUntil([&] { return Top() == other && Active() == other; }))
      << "on top: " << Top() << ", active: " << Active() << ", other " << other << ", the game's: " << game;
  for (int i = 0; i < 5; ++i) ShowPicture();
  // Long enough for a request to come to the front to have been answered.
  EXPECT_FALSE(WaitUntil([&] { return Top() != other || Active() != other; }))
      << "on top: " << Top() << ", active: " << Active();
}

}  // namespace
