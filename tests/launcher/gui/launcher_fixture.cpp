/*
 * Sets up one wxWidgets application for the whole test program, gives each launcher GUI test its
 * own runtime folder, settings file and game link, and restores the environment afterwards. It
 * also offers helpers that pump the event loop, act on modal dialogs, send real input and read the
 * screen. The global environment starts the app before any test runs. Each LauncherGuiTest then
 * points the app's registry key at its own file and records message boxes in `boxes`. RunUntil is
 * the event pump that the other waiting helpers build on, so timers and modal-dialog hooks fire
 * only while a test waits through it.
 */
#include "launcher/gui/launcher_fixture.h"

#include <unistd.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/init.h>
#include <wx/utils.h>

#include <cstdlib>
#include <fstream>
#include <thread>

#include "launcher/iconbutton.h"

// Last: its macros (None, Bool, Status) would change the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// A failed wx assertion would open a dialog and wait for a click; here it
// fails the test instead.
void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                  const wxString& msg) {
  // ADD_FAILURE_AT records a non-fatal failure at the asserting source line, so the handler
  // returns to wx and the test carries on.
  ADD_FAILURE_AT(file.ToStdString().c_str(), line)
      << "wx assertion " << cond << " in " << func << ": " << msg;
}

// One wx application for the whole test program, as for the launcher.
class WxEnvironment : public ::testing::Environment {
 public:
  // Runs once before any test. The assert handler goes in first so failures during start-up are
  // caught too, and the instance must be set before wxEntryStart so wx uses the launcher's app
  // class.
  void SetUp() override {
    wxSetAssertHandler(FailOnAssert);
    wxApp::SetInstance(new TLauncherApp);
    // argv must outlive this call and be made of writable char pointers, hence the static arrays
    // rather than literals.
    static char name[] = "launcher_gui_tests";
    static char* argv[] = {name, nullptr};
    int argc = 1;
    // Fails when no X display can be opened; an ASSERT only returns from SetUp, so CallOnInit is
    // then skipped.
    ASSERT_TRUE(wxEntryStart(argc, argv)) << "no X display";
    ASSERT_TRUE(wxTheApp->CallOnInit());
  }
  // Runs once after all tests, in the reverse order of SetUp: the app's exit handler first, then
  // wx's own cleanup.
  void TearDown() override {
    wxTheApp->OnExit();
    wxEntryCleanup();
  }
};

::testing::Environment* const kWx = ::testing::AddGlobalTestEnvironment(new WxEnvironment);

}  // namespace

// Polls rather than blocks: each round yields to pending events, checks `done`, then sleeps 5 ms.
// Yield(true) yields even when already inside a yield, as within a modal step. The deadline is
// checked only after a false `done`, so `done` is tried at least once even with a zero limit.
bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    wxTheApp->Yield(true);
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// Pumps events for the whole time, since `done` never holds; the false result is dropped.
void RunFor(std::chrono::milliseconds time) {
  RunUntil([] { return false; }, time);
}

// The timer fires every 20 ms through whichever event loop is running, including the one a modal
// dialog runs, so the step runs inside that dialog's loop.
WhenModalOpens::WhenModalOpens(std::function<bool(wxDialog&)> which, std::function<void(wxDialog&)> step)
    : Which(std::move(which)), Step(std::move(step)) {
  Timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
    for (wxWindow* window : wxTopLevelWindows)
      if (auto* dialog = dynamic_cast<wxDialog*>(window); dialog && dialog->IsModal() && Which(*dialog)) {
        // Not looked for again inside the step, which waits in the dialog.
        Timer.Stop();
        Step(*dialog);
        // Restarted so later dialogs are handled while this object lives; returns at once because
        // the top-level window list may have changed during the step.
        Timer.Start(20);
        return;
      }
  });
  Timer.Start(20);
}

// Pumps events through RunUntil until `control` holds the keyboard focus; false once `limit` has
// passed.
bool KeysOn(const wxWindow* control, std::chrono::milliseconds limit) {
  return RunUntil([&] { return wxWindow::FindFocus() == control; }, limit);
}

void ClickOn(wxUIActionSimulator& input, const wxWindow& control) {
  // Screen coordinates, since the simulator moves the real pointer; a 100×30 control at (200,400)
  // is clicked at (250,415).
  const wxRect place = control.GetScreenRect();
  input.MouseMove(place.x + place.width / 2, place.y + place.height / 2);
  // Lets the motion be delivered before the button press, so the press lands on the control.
  RunFor(std::chrono::milliseconds(50));
  input.MouseClick();
}

// Read through a connection of its own rather than the toolkit's screen
// device: once that has read the screen before a window was mapped, it
// keeps reading black.
wxImage ScreenPixels() {
  // A connection of its own, closed before returning; with no display an image that is not Ok
  // comes back.
  Display* display = XOpenDisplay(nullptr);
  if (!display) return wxImage();
  const Window root = DefaultRootWindow(display);
  XWindowAttributes attributes;
  XGetWindowAttributes(display, root, &attributes);
  // The whole root window as ZPixmap, so each pixel is one value split by the visual's channel
  // masks.
  XImage* pixels = XGetImage(display, root, 0, 0, static_cast<unsigned>(attributes.width),
                             static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  wxImage image;
  if (pixels) {
    image.Create(attributes.width, attributes.height, false);
    // Scales the masked bits to 0–255: shift the mask down to its lowest set bit, take those bits,
    // then stretch by 255/mask. For mask 0xF800 with all five bits set: shift 11, mask 31,
    // 31*255/31 = 255. A zero mask gives 0.
    auto channel = [](unsigned long pixel, unsigned long mask) {
      int shift = 0;
      while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
      }
      return static_cast<unsigned char>(mask ? ((pixel >> shift) & mask) * 255 / mask : 0);
    };
    for (int y = 0; y < attributes.height; ++y)
      for (int x = 0; x < attributes.width; ++x) {
        const unsigned long pixel = XGetPixel(pixels, x, y);
        image.SetRGB(x, y, channel(pixel, pixels->red_mask), channel(pixel, pixels->green_mask),
                     channel(pixel, pixels->blue_mask));
      }
    // The XImage belongs to this function and is freed before the display closes.
    XDestroyImage(pixels);
  }
  XCloseDisplay(display);
  return image;
}

// The client area in screen coordinates. An empty image comes back when the screen could not be
// read or the area reaches past its edges, as for a window partly off-screen.
wxImage Screenshot(wxWindow& window) {
  const wxRect area(window.ClientToScreen(wxPoint(0, 0)), window.GetClientSize());
  const wxImage screen = ScreenPixels();
  if (!wxRect(screen.GetSize()).Contains(area)) return wxImage();
  return screen.GetSubImage(area);
}

// Per test: the runtime folder gets owner-only permissions, and the launcher folder gets a link
// named for the game that points at FAKE_GAME_PATH. The game's exit and wait variables are removed
// through SetEnv, so no earlier GameEnds setting carries over and TearDown puts back what was
// there.
void LauncherGuiTest::SetUp() {
  std::filesystem::create_directories(runtime);
  std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
  std::filesystem::create_directories(launcherFolder);
  std::filesystem::create_symlink(FAKE_GAME_PATH, launcherFolder + "/Pellmoor");

  SetEnv("XDG_RUNTIME_DIR", runtime.c_str());
  SetEnv("QUILLFEN_REGISTRY", registry.c_str());
  SetEnv("FAKE_GAME_RECORD", gameRecord.c_str());
  SetEnv("FAKE_GAME_EXIT", nullptr);
  SetEnv("FAKE_GAME_WAIT_MS", nullptr);

  // Points the app's settings at this test's own file and resets the mode to 2 before any dialog
  // reads them.
  App().RegistryKey() = TRegistryKey(registry);
  App().RegistryKey().NormaliseKeyPath(kLauncherKeyPath);
  App().DisplayMode = 2;
  // Every message box is recorded and answered with OK at once, so no test blocks on a box.
  SetMessageBoxHook([this](const wxString& text, const wxString& caption, long style, wxWindow* owner) {
    boxes.push_back({text.ToStdString(), caption.ToStdString(), style, owner});
    return wxOK;
  });
}

// The hook is removed first and the instance block released, then a short pump lets pending events
// finish before the environment is put back.
void LauncherGuiTest::TearDown() {
  SetMessageBoxHook({});
  App().InstanceBlock().Release();
  RunFor(std::chrono::milliseconds(20));
  // The newest first, so that a variable set twice gets its first value.
  for (auto saved = savedEnv.rbegin(); saved != savedEnv.rend(); ++saved) {
    if (saved->second)
      setenv(saved->first.c_str(), saved->second->c_str(), 1);
    else
      unsetenv(saved->first.c_str());
  }
  savedEnv.clear();
}

// Each call records the earlier value, even for a name already set, so the list may hold the same
// name twice.
void LauncherGuiTest::SetEnv(const std::string& name, const char* value) {
  const char* before = std::getenv(name.c_str());
  savedEnv.emplace_back(name, before ? std::optional<std::string>(before) : std::nullopt);
  if (value)
    setenv(name.c_str(), value, 1);
  else
    unsetenv(name.c_str());
}

void LauncherGuiTest::GameEnds(int code, int afterMs) {
  // Both values go in as decimal text; GameEnds(2) sets the exit to "2" and the wait to "0".
  SetEnv("FAKE_GAME_EXIT", std::to_string(code).c_str());
  SetEnv("FAKE_GAME_WAIT_MS", std::to_string(afterMs).c_str());
}

// Empty when the record file does not exist, as the stream then fails on the first read.
std::vector<std::string> LauncherGuiTest::GameRecord() const {
  std::vector<std::string> lines;
  std::ifstream in(gameRecord);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

void LauncherGuiTest::Click(TLauncherDlg& dialog, int id) {
  auto* button = dynamic_cast<TIconButton*>(dialog.FindWindow(id));
  // The ASSERT returns only from this helper, so the calling test goes on after a failure.
  ASSERT_NE(button, nullptr) << id;
  button->Click();
}
