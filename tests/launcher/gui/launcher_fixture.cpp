#include "launcher/gui/launcher_fixture.h"

#include <unistd.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/init.h>
#include <wx/utils.h>

#include <cstdlib>
#include <fstream>
#include <thread>

#include "launcher/iconbutton.h"

namespace {

// A failed wx assertion would open a dialog and wait for a click; here it
// fails the test instead.
void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                  const wxString& msg) {
  ADD_FAILURE_AT(file.ToStdString().c_str(), line)
      << "wx assertion " << cond << " in " << func << ": " << msg;
}

// One wx application for the whole test program, as for the launcher.
class WxEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    wxSetAssertHandler(FailOnAssert);
    wxApp::SetInstance(new TLauncherApp);
    static char name[] = "launcher_gui_tests";
    static char* argv[] = {name, nullptr};
    int argc = 1;
    ASSERT_TRUE(wxEntryStart(argc, argv)) << "no X display";
    ASSERT_TRUE(wxTheApp->CallOnInit());
  }
  void TearDown() override {
    wxTheApp->OnExit();
    wxEntryCleanup();
  }
};

::testing::Environment* const kWx = ::testing::AddGlobalTestEnvironment(new WxEnvironment);

const char* const kEnvNames[] = {"XDG_RUNTIME_DIR", "QUILLFEN_REGISTRY", "FAKE_GAME_RECORD",
                                 "FAKE_GAME_EXIT",  "FAKE_GAME_WAIT_MS", "PATH"};

}  // namespace

bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    wxTheApp->Yield(true);
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

void RunFor(std::chrono::milliseconds time) {
  RunUntil([] { return false; }, time);
}

wxImage Screenshot(wxWindow& window) {
  const wxSize size = window.GetClientSize();
  wxBitmap bitmap(size);
  {
    wxMemoryDC memory(bitmap);
    wxScreenDC screen;
    const wxPoint origin = window.ClientToScreen(wxPoint(0, 0));
    memory.Blit(0, 0, size.x, size.y, &screen, origin.x, origin.y);
  }
  return bitmap.ConvertToImage();
}

void LauncherGuiTest::SetUp() {
  for (const char* name : kEnvNames) {
    const char* value = std::getenv(name);
    savedEnv.emplace_back(name, value ? value : std::string("\x01"));
  }
  std::filesystem::create_directories(runtime);
  std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
  std::filesystem::create_directories(launcherFolder);
  std::filesystem::create_symlink(FAKE_GAME_PATH, launcherFolder + "/Pellmoor");

  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  setenv("QUILLFEN_REGISTRY", registry.c_str(), 1);
  setenv("FAKE_GAME_RECORD", gameRecord.c_str(), 1);
  unsetenv("FAKE_GAME_EXIT");
  unsetenv("FAKE_GAME_WAIT_MS");

  App().RegistryKey() = TRegistryKey(registry);
  App().RegistryKey().NormaliseKeyPath(kLauncherKeyPath);
  App().DisplayMode = 2;
  SetMessageBoxHook([this](const wxString& text, const wxString& caption, long style, wxWindow* owner) {
    boxes.push_back({text.ToStdString(), caption.ToStdString(), style, owner});
    return wxOK;
  });
}

void LauncherGuiTest::TearDown() {
  SetMessageBoxHook({});
  App().InstanceBlock().Release();
  RunFor(std::chrono::milliseconds(20));
  for (const auto& [name, value] : savedEnv) {
    if (value == "\x01")
      unsetenv(name.c_str());
    else
      setenv(name.c_str(), value.c_str(), 1);
  }
}

void LauncherGuiTest::GameEnds(int code, int afterMs) {
  setenv("FAKE_GAME_EXIT", std::to_string(code).c_str(), 1);
  setenv("FAKE_GAME_WAIT_MS", std::to_string(afterMs).c_str(), 1);
}

std::vector<std::string> LauncherGuiTest::GameRecord() const {
  std::vector<std::string> lines;
  std::ifstream in(gameRecord);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

void LauncherGuiTest::Click(TLauncherDlg& dialog, int id) {
  auto* button = dynamic_cast<TIconButton*>(dialog.FindWindow(id));
  ASSERT_NE(button, nullptr) << id;
  button->Click();
}
