#pragma once
// Stand-ins for the desktop's mail program and opener: `xdg-email` and
// `xdg-open` scripts, alone on $PATH, that record their argument vectors,
// and an `xdg-mime` that names a mail program behind `xdg-email`.
// Also where the dialogs' screenshots are saved for a person to look at.

#include <wx/image.h>

#include <string>
#include <vector>

#include "launcher/gui/launcher_fixture.h"

class FakeDesktopTest : public LauncherGuiTest {
 protected:
  void SetUp() override;

  // The mail program ends with `code`, after `seconds`.
  void MailEnds(int code, double seconds = 0);
  // The mail program ends with `code` once ReleaseMail is called.
  void MailEndsWhenReleased(int code);
  void ReleaseMail() const;
  // Takes the mail program (or the opener) off $PATH.
  void NoMailProgram();
  // The desktop names no mail program behind the helper.
  void NoMailHandler();
  void NoOpener();

  // One argument vector per run (without the program's name), oldest first.
  std::vector<std::vector<std::string>> MailRuns() const;
  // Waits a little for the opener, which is not waited for.
  std::vector<std::vector<std::string>> OpenerRuns(int expected = 1) const;

  std::string bin = dir / "bin";
  std::string mailRecord = dir / "mail-record";
  std::string openRecord = dir / "open-record";
  std::string tmp = dir / "tmp";
  std::string mailRelease = dir / "mail-release";
};

// The pixels of a shown window's client area as the window has drawn them.
// (A copy of the whole screen can keep showing an earlier picture under
// GTK 3; the window's own drawing is always the current one.)
wxImage WindowPixels(wxWindow& window);

// Saves the picture as "screenshots/<name>.png" in the test's folder.
void SaveScreenshot(const wxImage& image, const std::string& name);

// Runs `during` once the next modal dialog is running, then returns the
// result of `run`, which shows it.
int WhileModal(const std::function<int()>& run, const std::function<void()>& during);

// The shown dialog of that class other than `except`; null when none.
template <class Dialog>
Dialog* ShownDialog(wxWindow* except = nullptr) {
  for (wxWindow* window : wxTopLevelWindows)
    if (auto* dialog = dynamic_cast<Dialog*>(window); dialog && dialog != except && dialog->IsShown())
      return dialog;
  return nullptr;
}
