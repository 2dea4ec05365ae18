// The fatal message on an X server (run under xvfb-run): a program that
// cannot go on shows a box titled with its name, over no window of its own,
// and waits for the player; under SDL's headless driver it shows nothing
// and ends at once.

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "platform/spawn.h"

// Xlib last: its macros (None, Bool, ...) clash with names in the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace {

constexpr const char* kTitle = "fatal_message_probe cannot go on";

// The probe's windows come and go while the tree is searched: a window gone
// between listing and asking about it is simply not the one sought.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

class FatalMessage : public ::testing::Test {
 protected:
  void SetUp() override {
    x = XOpenDisplay(nullptr);
    ASSERT_NE(x, nullptr) << "no X server: run this test under xvfb-run";
    previousHandler = XSetErrorHandler(IgnoreXError);
  }
  void TearDown() override {
    if (pid > 0 && !plat::PollExitCode(pid)) kill(pid, SIGKILL);
    if (x) XCloseDisplay(x);
    XSetErrorHandler(previousHandler);
  }

  void Start(const char* how) {
    const plat::SpawnResult started =
        plat::SpawnProcess(FATAL_MESSAGE_PROBE, {FATAL_MESSAGE_PROBE, how}, ".");
    ASSERT_GE(started.pid, 0) << started.error;
    pid = started.pid;
  }

  // A viewable window of that name, searched through the whole tree.
  Window FindShown(Window under, const char* name) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(x, under, &root, &parent, &children, &count)) return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
      // SDL names its windows in UTF-8, which XFetchName does not give.
      XTextProperty text{};
      XWindowAttributes attributes{};
      if (XGetWMName(x, children[i], &text) && text.value) {
        if (std::string(reinterpret_cast<const char*>(text.value), text.nitems) == name &&
            XGetWindowAttributes(x, children[i], &attributes) && attributes.map_state == IsViewable)
          found = children[i];
        XFree(text.value);
      }
      if (!found) found = FindShown(children[i], name);
    }
    if (children) XFree(children);
    return found;
  }

  // Waits for the box while the program runs.
  Window WaitForBox() {
    for (int i = 0; i < 1000; ++i) {
      if (plat::PollExitCode(pid)) return 0;
      if (Window box = FindShown(DefaultRootWindow(x), kTitle)) return box;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
  }

  std::optional<int> WaitForEnd() {
    for (int i = 0; i < 1000; ++i) {
      if (const std::optional<int> code = plat::PollExitCode(pid)) return code;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
  }

  // The player's Return on the box: its one button.
  void PressReturn(Window box) {
    XKeyEvent key{};
    key.type = KeyPress;
    key.display = x;
    key.window = box;
    key.root = DefaultRootWindow(x);
    key.keycode = XKeysymToKeycode(x, XK_Return);
    key.same_screen = True;
    XSendEvent(x, box, True, KeyPressMask, reinterpret_cast<XEvent*>(&key));
    key.type = KeyRelease;
    XSendEvent(x, box, True, KeyReleaseMask, reinterpret_cast<XEvent*>(&key));
    XFlush(x);
  }

  Display* x = nullptr;
  int pid = -1;
  XErrorHandler previousHandler = nullptr;
};

TEST_F(FatalMessage, TheBoxWaitsForThePlayerOverNoWindowOfTheProgram) {
  for (const char* how : {"plain", "window"}) {
    SCOPED_TRACE(how);
    Start(how);
    const Window box = WaitForBox();
    ASSERT_NE(box, 0u) << "no box shown";
    // The program waits for the player, its display window gone.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(plat::PollExitCode(pid));
    EXPECT_EQ(FindShown(DefaultRootWindow(x), "fatal_message_probe"), 0u);
    PressReturn(box);
    EXPECT_EQ(WaitForEnd(), 4);
  }
}

TEST_F(FatalMessage, UnderTheHeadlessDriverNothingIsShown) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  Start("window");
  const std::optional<int> code = WaitForEnd();
  setenv("SDL_VIDEODRIVER", "x11", 1);
  EXPECT_EQ(code, 4);
}

}  // namespace
