/*
 * Builds a fake desktop for the GUI tests. SetUp puts shell scripts in a private bin folder and
 * makes that folder the whole of PATH. Each script appends the arguments it gets to a record file,
 * and MailRuns and OpenerRuns read that file back as one vector per run. A test can rewrite the
 * mail script so that it exits with a chosen code after a delay (MailEnds), or waits until
 * ReleaseMail creates a marker file (MailEndsWhenReleased). The file also holds helpers that read
 * a window's own drawn pixels, save them as PNG screenshots and run code inside the next modal
 * loop.
 */
#include "launcher/gui/fake_desktop.h"

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/imagpng.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

namespace {

// Each run appends its arguments, each ended by a zero byte, and a line feed.
const char kRecordArgs[] = "for a in \"$@\"; do printf '%s\\0' \"$a\" >> '{}'; done\nprintf '\\n' >> '{}'\n";

// Every {} in the template becomes the record path, so both appends in the script write to the
// same file. The path goes between single quotes in the script.
std::string Recorder(const std::string& record) {
  std::string script = kRecordArgs;
  for (size_t at; (at = script.find("{}")) != std::string::npos;) script.replace(at, 2, record);
  return script;
}

// Parses the record: each argument ends at its zero byte, and a line feed closes a run. For
// example "a\0b\0\n\n" gives {{"a","b"},{}}, where the second run had no arguments. An empty file
// gives no runs. A run not yet closed by its line feed is not returned, so a script that is still
// recording is not counted yet.
std::vector<std::vector<std::string>> Runs(const std::string& record) {
  std::vector<std::vector<std::string>> runs;
  const std::string data = ReadWholeFile(record);
  std::vector<std::string> run;
  for (size_t at = 0; at < data.size();) {
    if (data[at] == '\n') {
      runs.push_back(run);
      run.clear();
      ++at;
      continue;
    }
    const size_t end = data.find('\0', at);
    if (end == std::string::npos) break;
    run.push_back(data.substr(at, end - at));
    at = end + 1;
  }
  return runs;
}

}  // namespace

// The folders are created before TMPDIR and PATH point at them. Each test then starts with a mail
// program that exits 0 at once, an xdg-mime that names a handler, an opener that records its runs,
// and no recent addresses.
void FakeDesktopTest::SetUp() {
  LauncherGuiTest::SetUp();
  std::filesystem::create_directories(bin);
  std::filesystem::create_directories(tmp);
  SetEnv("TMPDIR", tmp.c_str());
  // Only the stand-ins: the real desktop tools must never run in a test.
  SetEnv("PATH", bin.c_str());
  MailEnds(0);
  WriteScript(bin + "/xdg-mime", "echo mail.desktop\n");
  WriteScript(bin + "/xdg-open", Recorder(openRecord));
  App().RecentAddresses() = TRecentAddresses();
}

void FakeDesktopTest::MailEnds(int code, double seconds) {
  // MailEnds(3, 0.5) writes a script that records, runs "/bin/sleep 0.500000" and exits 3. With
  // seconds at 0 the sleep line is left out.
  const std::string wait = seconds > 0 ? "/bin/sleep " + std::to_string(seconds) + "\n" : "";
  WriteScript(bin + "/xdg-email", Recorder(mailRecord) + wait + "exit " + std::to_string(code) + "\n");
}

void FakeDesktopTest::MailEndsWhenReleased(int code) {
  // Also when the test's folder is gone, so that none is left running.
  WriteScript(bin + "/xdg-email", Recorder(mailRecord) + "while [ -d '" + dir.Path() + "' ] && [ ! -e '" +
                                      mailRelease + "' ]; do /bin/sleep 0.01; done\nexit " +
                                      std::to_string(code) + "\n");
}

void FakeDesktopTest::ReleaseMail() const { WriteWholeFile(mailRelease, ""); }

void FakeDesktopTest::NoMailProgram() { std::filesystem::remove(bin + "/xdg-email"); }
void FakeDesktopTest::NoMailHandler() { WriteScript(bin + "/xdg-mime", "exit 0\n"); }
void FakeDesktopTest::NoOpener() { std::filesystem::remove(bin + "/xdg-open"); }

std::vector<std::vector<std::string>> FakeDesktopTest::MailRuns() const { return Runs(mailRecord); }

std::vector<std::vector<std::string>> FakeDesktopTest::OpenerRuns(int expected) const {
  // Runs the event loop for up to three seconds until at least `expected` runs are recorded. The
  // record is then read once more, so fewer runs come back if the time ran out.
  RunUntil([&] { return static_cast<int>(Runs(openRecord).size()) >= expected; },
           std::chrono::milliseconds(3000));
  return Runs(openRecord);
}

wxImage WindowPixels(wxWindow& window) {
  const wxSize size = window.GetClientSize();
  wxBitmap bitmap(size);
  {
    wxMemoryDC memory(bitmap);
    wxClientDC client(&window);
    memory.Blit(0, 0, size.x, size.y, &client, 0, 0);
  }
  return bitmap.ConvertToImage();
}

void SaveScreenshot(const wxImage& image, const std::string& name) {
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  std::filesystem::create_directories("screenshots");
  image.SaveFile("screenshots/" + name + ".png", wxBITMAP_TYPE_PNG);
}

int WhileModal(const std::function<int()>& run, const std::function<void()>& during) {
  // CallAfter queues `during` on the event loop. Since `run` blocks in the modal dialog's loop,
  // the queued call runs there, while the dialog is up.
  wxTheApp->CallAfter([during] { during(); });
  return run();
}
