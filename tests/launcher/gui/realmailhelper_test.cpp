// The desktop's own mail helper, xdg-email, on a desktop whose settings are
// fresh folders: with no mail program at all, and with one named that is not
// installed. Every send is a failure, whatever the helper's timing.
#include <gtest/gtest.h>
#include <wx/artprov.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "launcher/gui/fake_desktop.h"
#include "launcher/gui/launcher_fixture.h"
#include "launcher/iconbutton.h"
#include "launcher/mailsnapshotdlg.h"
#include "launcher/mapimail.h"
#include "launcher/resources.h"
#include "launcher/selectmechanicdlg.h"
#include "launcher/snapshotviewdlg.h"

namespace {

namespace fs = std::filesystem;

const char* const kDesktopSettings[] = {"PATH",
                                        "HOME",
                                        "XDG_CONFIG_HOME",
                                        "XDG_CONFIG_DIRS",
                                        "XDG_DATA_HOME",
                                        "XDG_DATA_DIRS",
                                        "XDG_CURRENT_DESKTOP",
                                        "DESKTOP_SESSION",
                                        "KDE_FULL_SESSION",
                                        "GNOME_DESKTOP_SESSION_ID",
                                        "MATE_DESKTOP_SESSION_ID",
                                        "BROWSER",
                                        "TMPDIR"};

class RealMailHelperTest : public LauncherGuiTest {
 protected:
  void SetUp() override {
    LauncherGuiTest::SetUp();
    // GTK finds its icon theme and the file types its pictures are told by
    // once, at the first icon it loads: that must be on the real desktop,
    // not this test's empty one, or every later icon fails to load.
    wxArtProvider::GetBitmap(wxART_MISSING_IMAGE, wxART_OTHER, wxSize(16, 16));
    for (const char* name : kDesktopSettings) SetEnv(name, nullptr);
    ASSERT_TRUE(fs::exists("/usr/bin/xdg-email")) << "xdg-utils is one of the packages the build installs";
    for (const std::string& folder : {home, share + "/applications", etc, tmp})
      fs::create_directories(folder);
    SetEnv("PATH", "/usr/bin:/bin");
    SetEnv("HOME", home.c_str());
    SetEnv("XDG_CONFIG_HOME", (home + "/.config").c_str());
    SetEnv("XDG_DATA_HOME", (home + "/.local/share").c_str());
    SetEnv("XDG_CONFIG_DIRS", etc.c_str());
    SetEnv("XDG_DATA_DIRS", share.c_str());
    // No web browser either, where the helper would try one instead.
    SetEnv("BROWSER", "/bin/false");
    SetEnv("TMPDIR", tmp.c_str());
    fs::create_directories(folder);
    WriteWholeFile(snapshot, "JPEG bytes");
  }
  // The desktop names a mail program that is not installed.
  void NamedButMissing() {
    WriteWholeFile(share + "/applications/defaults.list",
                   "[Default Applications]\nx-scheme-handler/mailto=nomail.desktop\n");
  }

  // Sends the snapshot with the mail dialog; whether the dialog stayed open.
  bool MailDialogSend() {
    TMailSnapshotDlg dialog(nullptr);
    bool open = false;
    WhileModal([&] { return dialog.Run("Al", snapshot); },
               [&] {
                 dialog.AddressBox()->SetValue("friend@example.com");
                 dynamic_cast<TIconButton*>(dialog.FindWindow(TMailSnapshotDlg::kIdSend))->Click();
                 open = dialog.IsModal();
                 if (open) dialog.EndModal(0);
               });
    return open;
  }
  void ContestSend() {
    TSnapshotViewDlg viewer(nullptr);
    viewer.Prepare("Al", snapshot, kSnapshotContest);
    viewer.OnContest();
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const ShownBox& box : boxes) texts.push_back(box.caption + ": " + box.text);
    return texts;
  }

  std::string home = dir / "home";
  std::string share = dir / "share";
  std::string etc = dir / "etc";
  std::string tmp = dir / "tmp";
  std::string folder = launcherFolder + "/Data/SnapShots/Shots_Al";
  std::string snapshot = folder + "/car.jpg";

 private:
};

TEST_F(RealMailHelperTest, WithNoMailProgramNothingIsSentAndTheSupportTestSaysSo) {
  EXPECT_TRUE(MailDialogSend());
  const std::vector<std::string> unable = {std::string(kAppTitle) + ": Unable to load mail system support.",
                                           "MAPI Error: Unable to send e-mail!"};
  EXPECT_EQ(Texts(), unable);

  boxes.clear();
  ContestSend();
  EXPECT_EQ(Texts(), std::vector<std::string>{unable[0]});

  boxes.clear();
  EXPECT_FALSE(CheckMapi(kCheckMapiWarn | kCheckMapiConfirm));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "No MAPI");
  EXPECT_TRUE(fs::is_empty(tmp));
}

TEST_F(RealMailHelperTest, AMailProgramNamedButNotInstalledFailsEverySend) {
  NamedButMissing();
  EXPECT_EQ(plat::DefaultMailHandler(), "nomail.desktop");
  EXPECT_FALSE(MailDialogSend());
  const std::string failed = std::string(kAppTitle) + ": " + MapiErrorText(plat::kMailFailure);
  EXPECT_EQ(Texts(), std::vector<std::string>{failed});

  boxes.clear();
  ContestSend();
  EXPECT_EQ(Texts(), std::vector<std::string>{failed});
  EXPECT_TRUE(fs::is_empty(tmp));  // no copy left behind
}

}  // namespace
