/*
 * Drives the snapshot mail dialog, the mail object and its wait dialog against a fake desktop, and
 * checks what reaches the mail helper, which message boxes appear and whether the dialog stays
 * open. MailWith runs the dialog modally and, from inside its loop, types an address and clicks
 * Send, so each test sees the dialog's own result. Within one test, boxes collects the message
 * boxes the hooks catch and MailRuns lists the helper's recorded runs, one argument list per run.
 * Repeat polls from a timer while a blocking Send runs its wait dialog, so those tests can act on
 * the wait from outside.
 */
#include "launcher/mailsnapshotdlg.h"

#include <gtest/gtest.h>
#include <wx/evtloop.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "launcher/gui/fake_desktop.h"
#include "launcher/iconbutton.h"
#include "launcher/launcherdlg.h"
#include "launcher/mailwait.h"
#include "launcher/mapimail.h"
#include "launcher/resources.h"
#include "launcher/selectmechanicdlg.h"
#include "launcher/snapshotviewdlg.h"
#include "platform/settingsfile.h"

namespace {

using namespace std::chrono_literals;

class MailSnapshotTest : public FakeDesktopTest {
 protected:
  // The snapshot sits in the player's Shots folder and holds a plain marker string, so a test can
  // compare the attached copy's bytes with it.
  void SetUp() override {
    FakeDesktopTest::SetUp();
    std::filesystem::create_directories(folder);
    WriteWholeFile(snapshot, "JPEG bytes");
  }
  // Runs the dialog for `name`, typing `address` and pressing Send; returns
  // the dialog's result, or 0 when it was still open and was cancelled.
  int MailWith(const std::string& name, const std::string& address, bool* stayedOpen = nullptr) {
    TMailSnapshotDlg dialog(nullptr);
    return WhileModal([&] { return dialog.Run(name, snapshot); },
                      [&] {
                        dialog.AddressBox()->SetValue(address);
                        dynamic_cast<TIconButton*>(dialog.FindWindow(TMailSnapshotDlg::kIdSend))->Click();
                        // This is read right after Click, because Send either ends the modal loop
                        // or leaves it running once its error boxes are done.
                        if (stayedOpen) *stayedOpen = dialog.IsModal();
                        // Ending with 0 lets the caller tell a dialog that stayed open from one
                        // that Send closed with wxID_OK.
                        if (dialog.IsModal()) dialog.EndModal(0);
                      });
  }
  // Each caught box as "caption: text", for comparing whole sequences and for readable failure
  // messages.
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const ShownBox& box : boxes) texts.push_back(box.caption + ": " + box.text);
    return texts;
  }

  std::string folder = launcherFolder + "/Data/SnapShots/Shots_Al";
  std::string snapshot = folder + "/car 1.jpg";
};

TEST_F(MailSnapshotTest, OffersTheRecentAddressesLongerThanTwoCharacters) {
  for (const char* a : {"zed@x.yz", "ab", "amy@x.yz"}) App().RecentAddresses().Add(a);
  TMailSnapshotDlg dialog(nullptr);
  dialog.OnInitDialog();
  EXPECT_EQ(dialog.GetTitle(), "E-mail Snapshot to a Friend");
  wxComboBox* box = dialog.AddressBox();
  ASSERT_EQ(box->GetCount(), 2u);
  EXPECT_EQ(box->GetString(0), "amy@x.yz");
  EXPECT_EQ(box->GetString(1), "zed@x.yz");
  EXPECT_EQ(box->GetValue(), "amy@x.yz");
  for (int id : {int(TMailSnapshotDlg::kIdHelp), int(TMailSnapshotDlg::kIdSend), int(wxID_CANCEL)}) {
    auto* button = dynamic_cast<TIconButton*>(dialog.FindWindow(id));
    ASSERT_NE(button, nullptr) << id;
    EXPECT_TRUE(button->HasGlyph()) << id;
  }

  dialog.Show();
  dialog.Raise();
  // The Send button's glyph (a pale envelope) is drawn at its right once
  // the window has been painted.
  const wxRect r = dialog.FindWindow(TMailSnapshotDlg::kIdSend)->GetRect();
  wxImage shot;
  auto envelopeShown = [&] {
    shot = WindowPixels(dialog);
    // Only the right half of the button is searched for an exact colour, so an unpainted or
    // differently drawn button keeps the poll going until its time limit.
    for (int x = r.GetLeft() + r.width / 2; x < r.GetRight(); ++x)
      for (int y = r.GetTop(); y < r.GetBottom(); ++y)
        if (shot.GetRed(x, y) == 250 && shot.GetGreen(x, y) == 246 && shot.GetBlue(x, y) == 230) return true;
    return false;
  };
  EXPECT_TRUE(RunUntil(envelopeShown, 30000ms));
  SaveScreenshot(shot, "mail_snapshot");

  TMailSnapshotDlg empty(nullptr);
  // The list is emptied after this dialog is built but before OnInitDialog, which shows that the
  // recent addresses are read at init time.
  App().RecentAddresses() = TRecentAddresses();
  empty.OnInitDialog();
  EXPECT_EQ(empty.AddressBox()->GetCount(), 0u);
  EXPECT_EQ(empty.AddressBox()->GetValue(), "");
}

TEST_F(MailSnapshotTest, SendsTheSnapshotWithTheStoredSubjectAndBody) {
  EXPECT_EQ(MailWith("Al", "friend@example.com"), wxID_OK);
  const auto runs = MailRuns();
  ASSERT_EQ(runs.size(), 1u);
  const std::vector<std::string>& args = runs[0];
  // Index 2 is the subject, 4 the body, and 5 to 7 the attach flag, the copied file and the
  // address; a send with no attachment gives five arguments, as a later test shows.
  ASSERT_EQ(args.size(), 8u);
  EXPECT_EQ(args[2], kDefaultMsgSubject);
  std::string body = kDefaultMsgBody;
  body.replace(body.find("%n"), 2, "Al");
  // One space is appended to the stored body; an empty body therefore goes out as " ".
  EXPECT_EQ(args[4], body + " ");
  EXPECT_EQ(args[5], "--attach");
  // The attachment is a copy with the space in its name replaced ("car 1.jpg" becomes "car_1.jpg")
  // and the original's bytes.
  EXPECT_EQ(std::filesystem::path(args[6]).filename(), "car_1.jpg");
  EXPECT_EQ(ReadWholeFile(args[6]), "JPEG bytes");
  EXPECT_EQ(args[7], "friend@example.com");
  EXPECT_EQ(App().RecentAddresses()[0], "friend@example.com");
  EXPECT_TRUE(boxes.empty()) << Texts()[0];

  // The defaults were stored; stored texts are used as they stand.
  plat::SettingsFile settings(registry);
  EXPECT_EQ(settings.ReadString(kLauncherKeyPath, kMsgSubjectValue), kDefaultMsgSubject);
  settings.WriteString(kLauncherKeyPath, kMsgSubjectValue, "Look");
  settings.WriteString(kLauncherKeyPath, kMsgBodyValue, "From %n, with %n's regards");
  // A name full of shell syntax reaches the helper as literal text, and every %n is replaced, not
  // only the first.
  EXPECT_EQ(MailWith("Bob & Co; $(rm -rf ~)", "b@c.de"), wxID_OK);
  ASSERT_EQ(MailRuns().size(), 2u);
  EXPECT_EQ(MailRuns()[1][2], "Look");
  EXPECT_EQ(MailRuns()[1][4], "From Bob & Co; $(rm -rf ~), with Bob & Co; $(rm -rf ~)'s regards ");
}

TEST_F(MailSnapshotTest, AnAddressThatIsNotValidKeepsTheDialogOpen) {
  bool open = false;
  MailWith("Al", "bob", &open);
  EXPECT_TRUE(open);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "\"bob\" is not a valid e-mail address.");
  EXPECT_EQ(boxes[0].caption, "Error");
  EXPECT_TRUE(MailRuns().empty());
  // An address the dialog rejects is not added to the recent list.
  EXPECT_EQ(App().RecentAddresses()[0], "");
}

TEST_F(MailSnapshotTest, HostileAddressesNeverReachTheMailProgram) {
  // Each passes the dialog's own check, so it is remembered, but not the
  // strict one before the mail program is run.
  const char* const hostile[] = {
      "--attach=/etc/passwd@x.yz",
      "a@b.cd?attach=/etc/passwd",
      "a@b.cd,evil@x.yz",
      "a@b.cd&cc=evil@x.yz",
      "a b@c.de",
      "mailto:a@b.cd",
  };
  for (const char* address : hostile) {
    boxes.clear();
    // Each send closes the dialog with wxID_OK; the rejection comes afterwards from the mail
    // layer, as one exclamation box.
    EXPECT_EQ(MailWith("Al", address), wxID_OK) << address;
    ASSERT_EQ(boxes.size(), 1u) << address;
    EXPECT_EQ(boxes[0].text, MapiErrorText(plat::kMailInvalidRecipients)) << address;
    EXPECT_EQ(boxes[0].style & wxICON_MASK, wxICON_EXCLAMATION);
  }
  // The helper was never started for any of the addresses.
  EXPECT_TRUE(MailRuns().empty());
}

TEST_F(MailSnapshotTest, WithoutAMailProgramTheDialogSaysSoAndStaysOpen) {
  NoMailProgram();
  bool open = false;
  MailWith("Al", "a@b.cd", &open);
  EXPECT_TRUE(open);
  // Two boxes, in order: the mail layer's failure to load support, then the dialog's own MAPI
  // error, which has an owner window.
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "Unable to load mail system support.");
  EXPECT_EQ(boxes[1].text, "Unable to send e-mail!");
  EXPECT_EQ(boxes[1].caption, "MAPI Error");
  EXPECT_EQ(boxes[1].style & wxICON_MASK, wxICON_ERROR);
  EXPECT_NE(boxes[1].owner, nullptr);
}

TEST_F(MailSnapshotTest, AfterUnableToSendTheKeysAreOnSendAndTheAddressIsAsTyped) {
  NoMailProgram();
  // With an empty hook the real message boxes show, so the focus after them is what a user would
  // get.
  SetMessageBoxHook({});  // the real boxes, closed with real keys
  wxUIActionSimulator input;
  std::vector<wxString> shown;
  TMailSnapshotDlg dialog(nullptr);
  WhileModal([&] { return dialog.Run("Al", snapshot); },
             [&] {
               EXPECT_TRUE(RunUntil([&] { return dialog.IsActive(); }));
               wxComboBox* address = dialog.AddressBox();
               wxWindow* send = dialog.FindWindow(TMailSnapshotDlg::kIdSend);
               // The address typed, then "Send" clicked.
               EXPECT_TRUE(KeysOn(address));
               input.Text("al@example.com");
               EXPECT_TRUE(RunUntil([&] { return address->GetValue() == "al@example.com"; }));
               // Every modal dialog other than the mail dialog is answered with Return, and is
               // ended directly if Return did not close it.
               WhenModalOpens boxes([](wxDialog& box) { return !dynamic_cast<TMailSnapshotDlg*>(&box); },
                                    [&](wxDialog& box) {
                                      shown.push_back(box.GetTitle());
                                      EXPECT_TRUE(RunUntil([&] { return box.IsActive(); }));
                                      if (box.GetTitle() == "MAPI Error")
                                        SaveScreenshot(ScreenPixels(), "mail-unable-to-send");
                                      input.Char(WXK_RETURN);
                                      if (!RunUntil([&] { return !box.IsModal(); })) box.EndModal(wxID_OK);
                                    });
               ClickOn(input, *send);
               EXPECT_TRUE(RunUntil([&] { return shown.size() == 2 && dialog.IsActive(); }));
               EXPECT_TRUE(KeysOn(send));
               RunFor(200ms);
               SaveScreenshot(ScreenPixels(), "mail-after-unable-to-send");
               // The next letters go to "Send", not over the address.
               input.Text("bo");
               RunFor(300ms);
               EXPECT_EQ(address->GetValue(), "al@example.com");
               EXPECT_TRUE(dialog.IsModal());
               dialog.EndModal(wxID_CANCEL);
             });
  ASSERT_EQ(shown.size(), 2u);
  // The first box is captioned with the application's title, the second with "MAPI Error".
  EXPECT_EQ(shown[0], "Quillfen");
  EXPECT_EQ(shown[1], "MAPI Error");
}

TEST_F(MailSnapshotTest, WithoutAMailProgramBehindTheHelperTheDialogSaysSo) {
  // The helper script exists but no mail program is found behind it, so the failure is reported
  // before any helper run is recorded.
  NoMailHandler();
  bool open = false;
  MailWith("Al", "a@b.cd", &open);
  EXPECT_TRUE(open);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "Unable to load mail system support.");
  EXPECT_EQ(boxes[1].text, "Unable to send e-mail!");
  EXPECT_TRUE(MailRuns().empty());
}

TEST_F(MailSnapshotTest, ASlowFailureIsAFailureAndLeavesNoCopyBehind) {
  // A busy machine can take longer than a few seconds to find that there is
  // nothing to take the message.
  MailEnds(3, 6);
  EXPECT_EQ(MailWith("Al", "a@b.cd"), wxID_OK);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, MapiErrorText(plat::kMailFailure));
  ASSERT_EQ(MailRuns().size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(MailRuns()[0][6]));
  EXPECT_TRUE(std::filesystem::is_empty(tmp));
}

TEST_F(MailSnapshotTest, AFailedSendIsShownAndEndsTheDialog) {
  MailEnds(4);
  EXPECT_EQ(MailWith("Al", "a@b.cd"), wxID_OK);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, MapiErrorText(plat::kMailFailure));

  boxes.clear();
  MailEnds(0);
  // With the snapshot gone, the send fails with attachment-not-found before the helper runs, so
  // the run count stays at one.
  std::filesystem::remove(snapshot);
  EXPECT_EQ(MailWith("Al", "a@b.cd"), wxID_OK);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, MapiErrorText(plat::kMailAttachmentNotFound));
  EXPECT_EQ(MailRuns().size(), 1u);  // only the first
}

TEST_F(MailSnapshotTest, AMailGivesUpItsRecipientsAndAttachmentsWhenSent) {
  TMapiMail mail;
  ASSERT_EQ(mail.TakeError(), TMapiMail::kErrorNone);
  mail.AddRecipient("a@b.cd");
  mail.AddAttachment(snapshot, "Contest entry.jpg");
  mail.SetSubject("Contest Entry");
  EXPECT_TRUE(mail.Send());
  // A message with no body set goes out as a single space.
  EXPECT_EQ(mail.SentMessage().body, " ");
  // Send consumes the recipients and attachments, so this second send has neither and the helper
  // gets only five arguments.
  EXPECT_TRUE(mail.Send());
  EXPECT_TRUE(mail.SentMessage().recipients.empty());
  EXPECT_TRUE(mail.SentMessage().attachments.empty());
  const auto runs = MailRuns();
  ASSERT_EQ(runs.size(), 2u);
  // The attachment's display name, not the file's, names the copy, with its space replaced.
  EXPECT_EQ(std::filesystem::path(runs[0][6]).filename(), "Contest_entry.jpg");
  EXPECT_EQ(runs[1].size(), 5u);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(MailSnapshotTest, WithoutAMailProgramAMailStopsAtItsFirstError) {
  NoMailProgram();
  TMapiMail mail;
  // TakeError hands over the constructor's error once and then reports none; that failure also
  // showed one box captioned with the app title.
  EXPECT_EQ(mail.TakeError(), TMapiMail::kErrorNoLibrary);
  EXPECT_EQ(mail.TakeError(), TMapiMail::kErrorNone);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, kAppTitle);
  mail.AddRecipient("a@b.cd");
  // The error was taken, yet Send still fails and adds the failure box.
  EXPECT_FALSE(mail.Send());
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].text, MapiErrorText(plat::kMailFailure));
}

TEST_F(MailSnapshotTest, EachSendAsksTheDesktopForTheMailProgramOnce) {
  const std::string asks = dir / "asks";
  WriteScript(bin + "/xdg-mime", "echo ask >> '" + asks + "'\necho mail.desktop\n");
  // Each xdg-mime run appends "ask" and a newline, four bytes, so dividing the file size by 4
  // counts the queries.
  auto asked = [&] { return std::filesystem::exists(asks) ? ReadWholeFile(asks).size() / 4 : 0; };
  // The contest page checks for the program before the message is built.
  SetEnv("PATH", (bin + ":" + tmp + "/contest").c_str());
  ASSERT_TRUE(CheckMapi(kCheckMapiWarn));
  TSnapshotViewDlg viewer(nullptr);
  viewer.Prepare("Al", snapshot, kSnapshotContest);
  viewer.OnContest();
  // At this point the check and the contest send together have queried only once.
  EXPECT_EQ(asked(), 1u);
  ASSERT_EQ(MailRuns().size(), 1u);
  // The viewer alone asks once too; so does the check that finds none, and
  // a message that finds none.
  SetEnv("PATH", (bin + ":" + tmp + "/viewer").c_str());
  viewer.OnContest();
  EXPECT_EQ(asked(), 2u);
  SetEnv("PATH", (bin + ":" + tmp + "/gone").c_str());
  NoMailHandler();
  // This xdg-mime names no handler, so the warning check and the following send each find no mail
  // program after one query.
  WriteScript(bin + "/xdg-mime", "echo ask >> '" + asks + "'\n");
  EXPECT_FALSE(CheckMapi(kCheckMapiWarn));
  EXPECT_EQ(asked(), 3u);
  viewer.OnContest();
  EXPECT_EQ(asked(), 4u);
  EXPECT_EQ(MailRuns().size(), 2u);
  // The warning check shows the "No MAPI" box; the failed send shows the support failure under the
  // app title.
  EXPECT_EQ(Texts(), (std::vector<std::string>{
                         "No MAPI: MAPI support was NOT detected. Quillfen's e-mail features will not be "
                         "available. See the Help files for information on enabling MAPI on your computer.",
                         std::string(kAppTitle) + ": Unable to load mail system support."}));
}

// Runs `step` every few milliseconds while the launcher's windows run, until
// it returns true.
class Repeat {
 public:
  // Polls every 20 ms through a wxTimer, so the step runs inside whichever event loop is active,
  // including the modal loop a blocking Send enters; the first true stops the timer.
  explicit Repeat(std::function<bool()> step) : Step(std::move(step)) {
    Timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
      if (Step()) Timer.Stop();
    });
    Timer.Start(20);
  }

 private:
  std::function<bool()> Step;
  // Declared after Step, so it is destroyed first and its handler can never call a destroyed Step.
  wxTimer Timer;
};

TEST_F(MailSnapshotTest, WhileTheMailProgramRunsTheLauncherPaintsAndSaysItWaits) {
  // The helper keeps running until ReleaseMail, so the wait dialog stays up for as long as the
  // step needs.
  MailEndsWhenReleased(0);
  // A launcher window, shown behind the wait: it must keep painting.
  TMailSnapshotDlg dialog(nullptr);
  dialog.OnInitDialog();
  int paints = 0;
  dialog.Bind(wxEVT_PAINT, [&](wxPaintEvent& event) {
    ++paints;
    event.Skip();
  });
  dialog.Show();
  ASSERT_TRUE(RunUntil([&] { return paints > 0; }));

  TMapiMail mail;
  ASSERT_EQ(mail.TakeError(), TMapiMail::kErrorNone);
  mail.AddRecipient("a@b.cd");
  mail.AddAttachment(snapshot);
  int paintsBefore = -1;
  bool repainted = false, disabled = false;
  wxString said;
  Repeat watch([&] {
    TMailWaitDlg* wait = ShownDialog<TMailWaitDlg>();
    if (!wait) return false;
    // On the first tick with the wait shown, this records the paint count, whether the launcher
    // window is disabled and the wait's label, then asks for a repaint; later ticks wait until
    // that repaint lands.
    if (paintsBefore < 0) {
      paintsBefore = paints;
      disabled = !dialog.IsEnabled();
      for (wxWindow* child : wait->GetChildren())
        if (auto* text = dynamic_cast<wxStaticText*>(child)) said = text->GetLabel();
      dialog.Refresh();
      return false;
    }
    if (paints == paintsBefore) return false;
    repainted = true;
    RunFor(300ms);
    SaveScreenshot(ScreenPixels(), "mail-wait");
    // Stopping the wait makes Send return true: the message now belongs to the still running mail
    // program.
    dynamic_cast<TIconButton*>(wait->FindWindow(TMailWaitDlg::kIdStopWaiting))->Click();
    return true;
  });
  // Stopping the wait: the message is the mail program's, which still runs.
  EXPECT_TRUE(mail.Send());
  EXPECT_TRUE(repainted);
  EXPECT_TRUE(disabled);
  EXPECT_EQ(said, "Waiting for your e-mail program...");
  EXPECT_TRUE(boxes.empty());
  // The window disabled during the wait is enabled again once it ends.
  EXPECT_TRUE(dialog.IsEnabled());
  ASSERT_EQ(MailRuns().size(), 1u);
  const std::string copy = MailRuns()[0][6];
  EXPECT_TRUE(std::filesystem::exists(copy));
  // Its copies go when it ends.
  ReleaseMail();
  EXPECT_TRUE(RunUntil([&] { return !std::filesystem::exists(copy); }, 120000ms));
}

TEST_F(MailSnapshotTest, EscStopsWaitingForTheMailProgram) {
  MailEndsWhenReleased(0);
  TMapiMail mail;
  ASSERT_EQ(mail.TakeError(), TMapiMail::kErrorNone);
  mail.AddRecipient("a@b.cd");
  bool pressed = false;
  Repeat watch([&] {
    TMailWaitDlg* wait = ShownDialog<TMailWaitDlg>();
    if (!wait) return false;
    // Escape is delivered as a char-hook event straight to the wait dialog, the route a dialog's
    // key handling takes before its controls see the key.
    wxKeyEvent escape(wxEVT_CHAR_HOOK);
    escape.m_keyCode = WXK_ESCAPE;
    wait->ProcessWindowEvent(escape);
    pressed = true;
    return true;
  });
  // The message is the mail program's, which still has it open.
  EXPECT_TRUE(mail.Send());
  EXPECT_TRUE(pressed);
  EXPECT_FALSE(ShownDialog<TMailWaitDlg>());
  EXPECT_TRUE(boxes.empty());
  ReleaseMail();
}

TEST_F(MailSnapshotTest, AWaitEndedByTheLauncherClosingStopsWaiting) {
  // The launcher closing ends the event loop that runs, which is the wait's:
  // with the mail program still running, and with its failure just in.
  const std::string go = dir / "go";
  for (const bool failed : {false, true}) {
    SCOPED_TRACE(failed ? "failure in" : "still running");
    std::filesystem::remove(dir / "mail-runs");
    // The helper records its seventh argument, the copied file's path, then loops until the go
    // file appears or the test folder is gone, and exits with 3.
    WriteScript(bin + "/xdg-email", "printf '%s\\n' \"$7\" >> '" + (dir / "mail-runs") + "'\n" +
                                        "while [ -d '" + dir.Path() + "' ] && [ ! -e '" + go +
                                        "' ]; do /bin/sleep 0.01; done\nexit 3\n");
    std::filesystem::remove(go);
    boxes.clear();
    TMapiMail mail;
    ASSERT_EQ(mail.TakeError(), TMapiMail::kErrorNone);
    mail.AddRecipient("a@b.cd");
    mail.AddAttachment(snapshot);
    bool closed = false;
    Repeat watch([&] {
      TMailWaitDlg* wait = ShownDialog<TMailWaitDlg>();
      if (!wait) return false;
      if (failed) {
        // Its end, and the verdict after it, come while nothing runs.
        WriteWholeFile(go, "");
        // With go written, ResultIn waits for the helper's verdict while no event loop runs.
        EXPECT_TRUE(wait->Sending().ResultIn(120000ms));
      }
      // Exiting the active loop, which is the wait's, ends the wait the way the launcher closing
      // would.
      wxEventLoopBase::GetActive()->Exit();
      closed = true;
      return true;
    });
    // Still running, the message is the mail program's; its failure is
    // shown as any other.
    EXPECT_EQ(mail.Send(), !failed);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(ShownDialog<TMailWaitDlg>());
    if (failed) {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].text, MapiErrorText(plat::kMailFailure));
    } else {
      EXPECT_TRUE(boxes.empty());
    }
    const std::string copy = ReadWholeFile(dir / "mail-runs");
    ASSERT_FALSE(copy.empty());
    // The copies go when it ends, whether or not its verdict was heard.
    WriteWholeFile(go, "");
    EXPECT_TRUE(
        RunUntil([&] { return !std::filesystem::exists(copy.substr(0, copy.size() - 1)); }, 120000ms));
  }
}

TEST_F(MailSnapshotTest, AFailureHoweverLateIsShown) {
  // Released only once the wait is shown, the failing end arrives late and still makes Send return
  // false, show one failure box and remove the copy.
  MailEndsWhenReleased(3);
  TMapiMail mail;
  ASSERT_EQ(mail.TakeError(), TMapiMail::kErrorNone);
  mail.AddRecipient("a@b.cd");
  mail.AddAttachment(snapshot);
  bool shown = false;
  Repeat watch([&] {
    if (!ShownDialog<TMailWaitDlg>()) return false;
    shown = true;
    ReleaseMail();
    return true;
  });
  EXPECT_FALSE(mail.Send());
  EXPECT_TRUE(shown);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, MapiErrorText(plat::kMailFailure));
  ASSERT_EQ(MailRuns().size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(MailRuns()[0][6]));
  EXPECT_FALSE(ShownDialog<TMailWaitDlg>());
}

TEST_F(MailSnapshotTest, ProgramsTheLauncherStartsKeepTheDesktopsScrollBars) {
  // The launcher shows its scroll bars always, for itself alone.
  EXPECT_STREQ(std::getenv("GTK_OVERLAY_SCROLLING"), "0");
  const std::string seen = dir / "seen";
  // The expansion ${VAR-unset} prints "unset" only when the variable is absent, so an empty value
  // would show as a blank line instead.
  const std::string probe = "printf '%s\\n' \"${GTK_OVERLAY_SCROLLING-unset}\" >> '" + seen + "'\n";
  WriteScript(bin + "/xdg-email", probe);
  WriteScript(bin + "/xdg-open", probe);
  TMapiMail mail;
  mail.AddRecipient("a@b.cd");
  EXPECT_TRUE(mail.Send());
  std::filesystem::create_directories(launcherFolder + "/Help");
  WriteWholeFile(launcherFolder + "/Help/index.htm", "<html></html>");
  OpenHelpFile(launcherFolder);
  // Two "unset\n" lines make 12 bytes, one line from each helper, which both run asynchronously.
  EXPECT_TRUE(RunUntil([&] { return ReadWholeFile(seen).size() >= 12; }));
  EXPECT_EQ(ReadWholeFile(seen), "unset\nunset\n");
}

}  // namespace
