#pragma once
// Shared set-up of the tests that show the launcher's windows: the launcher
// application object, a fresh settings file and runtime folder per test, a
// stand-in game beside a stand-in launcher folder, and message boxes caught
// instead of shown.

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/window.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/temp_folder.h"
#include "launcher/launcherapp.h"
#include "launcher/launcherdlg.h"
#include "launcher/messagebox.h"
#include "launcher/regvalues.h"

struct ShownBox {
  std::string text, caption;
  long style;
  wxWindow* owner;
};

inline TLauncherApp& App() { return *static_cast<TLauncherApp*>(wxTheApp); }

// Lets the user-interface thread run (timers, paints, sockets) until `done`
// holds or `limit` has passed; true when it holds.
bool RunUntil(const std::function<bool()>& done,
              std::chrono::milliseconds limit = std::chrono::milliseconds(10000));
void RunFor(std::chrono::milliseconds time);

// Runs `step` inside each modal dialog that `which` picks as it opens,
// while this lives, however it is opened: a real click or key is only
// handled while the test waits, so a timer looks for the dialog from within
// its own loop. `step` is expected to end the dialog.
class WhenModalOpens {
 public:
  WhenModalOpens(std::function<bool(wxDialog&)> which, std::function<void(wxDialog&)> step);

 private:
  std::function<bool(wxDialog&)> Which;
  std::function<void(wxDialog&)> Step;
  wxTimer Timer;
};

// Waits until `control` has the keyboard.
bool KeysOn(const wxWindow* control, std::chrono::milliseconds limit = std::chrono::milliseconds(3000));

// A real click in the middle of the control.
void ClickOn(wxUIActionSimulator& input, const wxWindow& control);

// The whole screen as the X server shows it.
wxImage ScreenPixels();
// The pixels of a shown window, as the screen has them.
wxImage Screenshot(wxWindow& window);

class LauncherGuiTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Sets how the stand-in game ends and how long it runs first.
  void GameEnds(int code, int afterMs = 0);
  // The stand-in game's record: its folder, then its arguments.
  std::vector<std::string> GameRecord() const;
  void Click(TLauncherDlg& dialog, int id);
  // Sets (or, for null, removes) an environment variable until the test
  // ends; TearDown puts back what each one was before.
  void SetEnv(const std::string& name, const char* value);

  TempFolder dir;
  std::string registry = dir / "registry";
  std::string runtime = dir / "run";
  std::string launcherFolder = dir / "install";  // the launcher's folder: the game lives here
  std::string gameRecord = dir / "game-record";
  std::vector<ShownBox> boxes;

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> savedEnv;
};
