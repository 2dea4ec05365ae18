// The fatal message on an X server (its own Xvfb server): a program that
// cannot go on ends at once with its exit code, and a fresh process shows a
// box titled with the program's name and waits for the player; in an
// unattended run, or under SDL's headless driver, nothing is shown.

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "common/environment_setting.h"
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
    ASSERT_NE(x, nullptr) << "no X server: run this test on an X server (tests/launcher/xvfb-openbox)";
    previousHandler = XSetErrorHandler(IgnoreXError);
  }
  void TearDown() override {
    if (pid > 0 && !plat::PollExitCode(pid)) kill(pid, SIGKILL);
    if (x) XCloseDisplay(x);
    XSetErrorHandler(previousHandler);
  }

  // Starts the probe as a player's run, or an unattended one.
  void Start(const char* how, bool attended = true) {
    plat::SpawnResult started;
    {
      const TEnvironmentSetting unattended("PELLMOOR_UNATTENDED", attended ? nullptr : "1");
      started = plat::SpawnProcess(FATAL_MESSAGE_PROBE, {FATAL_MESSAGE_PROBE, how}, ".");
    }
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

  // Waits for the box (or, with `shown` false, for it to go).
  Window WaitForBox(bool shown = true) {
    for (int i = 0; i < 3000; ++i) {
      const Window box = FindShown(DefaultRootWindow(x), kTitle);
      if ((box != 0) == shown) return box;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return shown ? 0 : FindShown(DefaultRootWindow(x), kTitle);
  }

  std::optional<int> WaitForEnd() {
    for (int i = 0; i < 3000; ++i) {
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

TEST_F(FatalMessage, TheProgramEndsAtOnceAndTheBoxWaitsForThePlayer) {
  for (const char* how : {"plain", "window"}) {
    SCOPED_TRACE(how);
    Start(how);
    // The program ends without waiting for anybody, its window with it.
    EXPECT_EQ(WaitForEnd(), 4);
    const Window box = WaitForBox();
    ASSERT_NE(box, 0u) << "no box shown";
    EXPECT_EQ(FindShown(DefaultRootWindow(x), "fatal_message_probe"), 0u);
    // The box stays until the player answers it.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(FindShown(DefaultRootWindow(x), kTitle), box);
    PressReturn(box);
    EXPECT_EQ(WaitForBox(false), 0u) << "the box did not close";
  }
}

TEST_F(FatalMessage, NothingIsShownInAnUnattendedRunOrUnderTheHeadlessDriver) {
  for (bool headless : {false, true}) {
    SCOPED_TRACE(headless ? "headless driver" : "unattended run");
    if (headless) setenv("SDL_VIDEODRIVER", "dummy", 1);
    Start("window", headless);
    const std::optional<int> code = WaitForEnd();
    setenv("SDL_VIDEODRIVER", "x11", 1);
    EXPECT_EQ(code, 4);
    // A box would have been started before the program ended.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(FindShown(DefaultRootWindow(x), kTitle), 0u);
  }
}

}  // namespace
