/*
 * Tests TInternetFeaturesDlg on the fake desktop. The tests cover its three feature pages and
 * their buttons, list selection both by code and by simulated mouse, the mail-program check, and
 * the message boxes its refusals raise and how they wrap long text. They also cover the addresses
 * it hands to the opener and its launch from the main dialog. Boxes are recorded in `boxes` unless
 * the hook is cleared. What the dialog passed to xdg-open is read back from the record file and
 * compared argument for argument.
 */
#include "launcher/internetfeaturesdlg.h"
#include "launcher/dialogend.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <vector>

#include "launcher/gui/fake_desktop.h"
#include "launcher/iconbutton.h"
#include "launcher/internetpages.h"
#include "launcher/mapimail.h"
#include "launcher/messagebox.h"
#include "launcher/selectmechanicdlg.h"
#include "platform/settingsfile.h"

namespace {

using namespace std::chrono_literals;

// Where list item `i` is, in the dialog's client coordinates.
wxRect ItemRect(TInternetFeaturesDlg& dialog, int i) {
  wxRect r;
  dialog.FeatureList()->GetItemRect(i, r);
  // GetItemRect gives the item in the list's client coordinates. Adding the list's position and
  // its client-area origin moves the rectangle into the dialog's client coordinates, which
  // WindowPixels also uses.
  r.Offset(dialog.FeatureList()->GetPosition() + dialog.FeatureList()->GetClientAreaOrigin());
  return r;
}

class InternetFeaturesTest : public FakeDesktopTest {
 protected:
  // Calls the button's Click directly. The ASSERTs fail the test if the id names no TIconButton or
  // the button is disabled, but they only return from Press, so the calling test goes on.
  void Press(wxWindow& page, int id) {
    auto* button = dynamic_cast<TIconButton*>(page.FindWindow(id));
    ASSERT_NE(button, nullptr) << id;
    ASSERT_TRUE(button->IsEnabled()) << id;
    button->Click();
  }
};

TEST_F(InternetFeaturesTest, ListsThreePagesAndShowsTheFirst) {
  TInternetFeaturesDlg dialog(nullptr, launcherFolder);
  EXPECT_EQ(dialog.GetTitle(), "Internet Features");
  wxListView* list = dialog.FeatureList();
  ASSERT_EQ(list->GetItemCount(), 3);
  EXPECT_EQ(list->GetItemText(0), "Internet Setup");
  EXPECT_EQ(list->GetItemText(1), "Updates");
  EXPECT_EQ(list->GetItemText(2), "Contests");
  ASSERT_EQ(dialog.Pages()->GetPageCount(), 3u);
  EXPECT_NE(dynamic_cast<TNetSetPage*>(dialog.Pages()->GetPage(0)), nullptr);
  EXPECT_NE(dynamic_cast<TUpdatesPage*>(dialog.Pages()->GetPage(1)), nullptr);
  EXPECT_NE(dynamic_cast<TContestPage*>(dialog.Pages()->GetPage(2)), nullptr);
  EXPECT_EQ(dialog.Pages()->GetSelection(), 0);
  EXPECT_EQ(list->GetFirstSelected(), 0);
  EXPECT_EQ(dynamic_cast<wxButton*>(dialog.FindWindow(wxID_HELP))->GetLabel(), "Help");
  EXPECT_EQ(dynamic_cast<wxButton*>(dialog.FindWindow(wxID_OK))->GetLabel(), "Done");

  // Each button's id paired with the label it must carry; each must also have a glyph.
  const std::pair<int, const char*> buttons[] = {
      {TNetSetPage::kIdTestMapi, "Test MAPI support."},
      {TUpdatesPage::kIdDownload, "Download/Install Updates"},
      {TUpdatesPage::kIdUpdatesPage, "Go to the Updates web page."},
      {TContestPage::kIdContests, "Check for contests.."},
      {TContestPage::kIdChooseSnapshot, "Choose Snapshot..."},
  };
  for (const auto& [id, label] : buttons) {
    auto* button = dynamic_cast<TIconButton*>(dialog.FindWindow(id));
    ASSERT_NE(button, nullptr) << label;
    EXPECT_EQ(button->GetLabel(), label);
    EXPECT_TRUE(button->HasGlyph()) << label;
  }
  // There is no updater behind it.
  EXPECT_FALSE(dialog.FindWindow(TUpdatesPage::kIdDownload)->IsEnabled());

  // Each page is drawn in the frame at the right; the screenshots are kept.
  dialog.Show();
  const char* const names[] = {"internet_setup", "internet_updates", "internet_contests"};
  wxImage pagePixels[3];
  for (int i = 0; i < 3; ++i) {
    dialog.SelectFeature(i);
    dialog.Raise();
    // The X server paints in its own time: look until the item chosen is
    // drawn selected (the background at the end of its row differs from
    // another row's) and the page's first line of text is drawn (dark
    // pixels at its top); the list and the page are painted apart.
    wxImage shot;
    // The other row is the one after the chosen item, wrapping from 2 back to 0. It is never
    // selected, so its colour serves as the unselected one.
    const wxRect chosen = ItemRect(dialog, i), other = ItemRect(dialog, (i + 1) % 3);
    auto rowColour = [&](const wxRect& r) {
      // Samples 3 pixels in from the row's right end, at mid-height, packed as 0xRRGGBB so that
      // two rows compare as one int.
      const wxPoint p(r.GetRight() - 3, r.y + r.height / 2);
      return (shot.GetRed(p.x, p.y) << 16) | (shot.GetGreen(p.x, p.y) << 8) | shot.GetBlue(p.x, p.y);
    };
    const wxPoint page = dialog.Pages()->GetPosition();
    // Counts pixels with red and green both under 80 in the page's top 12 rows. More than 20 is
    // taken to mean the first line of text has been drawn.
    auto darkAtPageTop = [&] {
      int dark = 0;
      for (int x = page.x; x < page.x + dialog.Pages()->GetSize().x; ++x)
        for (int y = page.y; y < page.y + 12; ++y) dark += shot.GetRed(x, y) < 80 && shot.GetGreen(x, y) < 80;
      return dark;
    };
    RunUntil(
        [&] {
          shot = WindowPixels(dialog);
          return rowColour(chosen) != rowColour(other) && darkAtPageTop() > 20;
        },
        5000ms);
    SaveScreenshot(shot, names[i]);
    EXPECT_NE(rowColour(chosen), rowColour(other)) << names[i];
    EXPECT_GT(darkAtPageTop(), 20) << names[i];
    // Cuts the page frame's rectangle out of the shot so that the three pages can be compared
    // afterwards.
    pagePixels[i] = shot.GetSubImage(dialog.Pages()->GetRect());
  }
  // memcmp covers width × height × 3 bytes, the RGB data of one cut. With three pages, (i + 1) % 3
  // compares pages 0 and 1, 1 and 2, and 2 and 0.
  for (int i = 0; i < 3; ++i)
    EXPECT_NE(memcmp(pagePixels[i].GetData(), pagePixels[(i + 1) % 3].GetData(),
                     size_t(pagePixels[i].GetWidth()) * pagePixels[i].GetHeight() * 3),
              0)
        << names[i];
}

TEST_F(InternetFeaturesTest, AClickOnNoItemKeepsThePageAndMarksItsItemAgain) {
  TInternetFeaturesDlg dialog(nullptr, launcherFolder);
  dialog.Show();
  dialog.SelectFeature(2);
  EXPECT_EQ(dialog.Pages()->GetSelection(), 2);
  EXPECT_EQ(dialog.FeatureList()->GetFirstSelected(), 2);
  EXPECT_TRUE(dialog.FeatureList()->GetItemState(2, wxLIST_STATE_FOCUSED) & wxLIST_STATE_FOCUSED);

  // The list takes the selection away, as a click below its items does.
  dialog.FeatureList()->Select(2, false);
  // The dialog marks item 2 again only once the event loop has run, so the test waits for that
  // instead of checking at once.
  RunUntil([&] { return dialog.FeatureList()->GetFirstSelected() == 2; }, 30000ms);
  EXPECT_EQ(dialog.FeatureList()->GetFirstSelected(), 2);
  EXPECT_EQ(dialog.Pages()->GetSelection(), 2);

  // Choosing an item in the list shows its page.
  dialog.FeatureList()->Select(1);
  // A short run of the loop lets the selection event reach the dialog before the page is checked.
  RunFor(50ms);
  EXPECT_EQ(dialog.Pages()->GetSelection(), 1);
  EXPECT_EQ(dialog.FeatureList()->GetFirstSelected(), 1);

  // Real clicks: on the third item, then below the last one.
  dialog.Raise();
  // Raise and wait, so that the dialog is on top when real mouse events are sent to the screen.
  RunFor(200ms);
  wxListView* list = dialog.FeatureList();
  wxRect third;
  list->GetItemRect(2, third);
  wxUIActionSimulator mouse;
  // The pointer is moved, and the move handled, before the click, so that the click lands where
  // the pointer now is.
  auto clickAt = [&](const wxPoint& at) {
    mouse.MouseMove(list->ClientToScreen(at));
    RunFor(50ms);
    mouse.MouseClick();
  };
  clickAt(wxPoint(third.x + 20, third.y + third.height / 2));
  EXPECT_TRUE(RunUntil([&] { return dialog.Pages()->GetSelection() == 2; }, 30000ms));
  // Three row heights below the third item's bottom is past every item. Both the page and the
  // marked item must stay at 2.
  clickAt(wxPoint(third.x + 20, third.GetBottom() + 3 * third.height));
  RunFor(300ms);
  EXPECT_EQ(dialog.Pages()->GetSelection(), 2);
  EXPECT_EQ(list->GetFirstSelected(), 2);
}

TEST_F(InternetFeaturesTest, TestMapiSupportSaysWhetherThereIsAMailProgram) {
  TInternetFeaturesDlg dialog(nullptr, launcherFolder);
  Press(dialog, TNetSetPage::kIdTestMapi);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "MAPI Installed");
  EXPECT_EQ(boxes[0].text, "MAPI is properly configured! You can now access Quillfen's e-mail features.");

  // The helper alone is not a mail program.
  const std::function<void()> without[] = {[this] { NoMailHandler(); }, [this] { NoMailProgram(); }};
  // The changes pile up: round 0 has no mail handler, and round 1 also has no xdg-email, because
  // the handler is never put back.
  for (size_t i = 0; i < std::size(without); ++i) {
    SCOPED_TRACE(i);
    boxes.clear();
    without[i]();
    // The answer is asked again when the path changes.
    SetEnv("PATH", (bin + ":" + tmp + "/" + std::to_string(i)).c_str());
    Press(dialog, TNetSetPage::kIdTestMapi);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "No MAPI");
    EXPECT_EQ(boxes[0].style & wxICON_MASK, wxICON_WARNING);
    // The No MAPI box has no owner, unlike the contest refusals, which are owned by the dialog.
    EXPECT_EQ(boxes[0].owner, nullptr);
  }
}

TEST_F(InternetFeaturesTest, TheNoMapiBoxBreaksItsLinesAsTheDesktopsBoxesDo) {
  NoMailProgram();
  TInternetFeaturesDlg dialog(nullptr, launcherFolder);
  Press(dialog, TNetSetPage::kIdTestMapi);
  ASSERT_EQ(boxes.size(), 1u);
  ASSERT_EQ(boxes[0].caption, "No MAPI");

  // The box itself, as the player gets it.
  wxDialog* box = CreateLauncherMessageDialog(boxes[0].text, boxes[0].caption, boxes[0].style, nullptr);
  wxStaticText* label = nullptr;
  // The last wxStaticText among the box's children is taken as the message label.
  for (wxWindow* child : box->GetChildren())
    if (auto* text = dynamic_cast<wxStaticText*>(child)) label = text;
  ASSERT_NE(label, nullptr);
  // Lines of at most 60 average characters, every word kept.
  wxString joined = label->GetLabel();
  // Replace returns how many line feeds it turned into blanks. The result must equal the recorded
  // text, so the wrapping only swapped blanks for line breaks.
  const size_t breaks = joined.Replace("\n", " ");
  EXPECT_EQ(joined, boxes[0].text);
  EXPECT_GE(breaks, 2u);
  EXPECT_LE(label->GetSize().x, 60 * label->GetCharWidth());
  box->Show();
  ASSERT_TRUE(RunUntil([&] { return box->IsShownOnScreen(); }));
  RunFor(300ms);
  // Small enough for a screen 640 pixels wide.
  EXPECT_LT(box->GetSize().x, 640);
  EXPECT_TRUE(wxRect(wxGetDisplaySize()).Contains(box->GetScreenRect()));
  SaveScreenshot(ScreenPixels(), "no-mapi");
  box->Destroy();
}

TEST_F(InternetFeaturesTest, AWordLongerThanALineIsBrokenAndShownWhole) {
  // A 94-character address typed in the mail dialog, and a stored contest
  // page that is no web address, each one word with no blank to break at.
  const std::string address = std::string(79, 'q') + "@example-com-zz";
  // 79 q's and the 15 characters from the at sign onward make 94.
  ASSERT_EQ(address.size(), 94u);
  const std::string page = "contests.example.com/" + std::string(150, 'p') + "/entry.htm";
  TInternetFeaturesDlg dialog(nullptr, launcherFolder);
  // This call raises the address refusal as boxes[0]; the Contests press then adds the web-address
  // refusal as boxes[1].
  IsValidEmailAddress(address, true);
  plat::SettingsFile(registry).WriteString(kLauncherKeyPath, kContestURLValue, page);
  Press(dialog, TContestPage::kIdContests);
  ASSERT_EQ(boxes.size(), 2u);
  ASSERT_EQ(boxes[0].text, "\"" + address + "\" is not a valid e-mail address.");
  ASSERT_EQ(boxes[1].text, "\"" + page + "\" is not a web address.");

  for (const ShownBox& shown : boxes) {
    SCOPED_TRACE(shown.text);
    wxDialog* box = CreateLauncherMessageDialog(shown.text, shown.caption, shown.style, nullptr);
    wxStaticText* label = nullptr;
    for (wxWindow* child : box->GetChildren())
      if (auto* text = dynamic_cast<wxStaticText*>(child)) label = text;
    ASSERT_NE(label, nullptr);
    // Every character, in lines no wider than the box's 60 characters.
    const int widest = 60 * label->GetCharWidth();
    // With '\0' as the escape character, wxSplit splits at every line feed and treats none as
    // escaped.
    const wxArrayString lines = wxSplit(label->GetLabelText(), '\n', '\0');
    wxString joined;
    for (const wxString& line : lines) {
      EXPECT_LE(label->GetTextExtent(line).x, widest) << line;
      joined += line;
    }
    // Blanks are stripped from both texts before comparing. A blank turned into a break or dropped
    // at a line end then does not count, but every other character must still appear in order.
    wxString whole = shown.text;
    whole.Replace(" ", "");
    joined.Replace(" ", "");
    EXPECT_EQ(joined, whole);
    EXPECT_LE(label->GetSize().x, widest);

    box->Show();
    ASSERT_TRUE(RunUntil([&] { return box->IsShownOnScreen(); }));
    RunFor(300ms);
    box->Update();
    EXPECT_LT(box->GetSize().x, 640);
    EXPECT_TRUE(wxRect(wxGetDisplaySize()).Contains(box->GetScreenRect()));
    EXPECT_TRUE(box->GetClientRect().Contains(label->GetRect()));
    // Each line drawn to its end within the label: the text's dark pixels
    // of line i lie in its band and reach as far right as the line does.
    const wxImage pixels = WindowPixels(*box);
    const wxRect area = label->GetRect();
    ASSERT_GE(area.height, label->GetCharHeight() * static_cast<int>(lines.size()));
    // The lines are taken as equal bands of the label's height. For 3 lines in a 48-pixel label
    // each band is 16 pixels, and row y falls in line (y - area.y) / 16.
    const int lineHeight = area.height / static_cast<int>(lines.size());
    int inkBeside = 0;
    std::vector<int> rightmost(lines.size(), -1);
    for (int y = 0; y < pixels.GetHeight(); ++y)
      for (int x = 0; x < pixels.GetWidth(); ++x) {
        // A pixel counts as ink when its red, green and blue sum to under 300, an average below
        // 100.
        const bool ink = pixels.GetRed(x, y) + pixels.GetGreen(x, y) + pixels.GetBlue(x, y) < 3 * 100;
        if (!ink) continue;
        if (!area.Contains(x, y)) {
          // Nothing at the right of the text: no line runs past it.
          inkBeside += x > area.GetRight() && y >= area.y && y <= area.GetBottom();
          continue;
        }
        const size_t line = static_cast<size_t>((y - area.y) / lineHeight);
        if (line < lines.size()) rightmost[line] = std::max(rightmost[line], x - area.x);
      }
    EXPECT_EQ(inkBeside, 0);
    for (size_t i = 0; i < lines.size(); ++i) {
      const int extent = label->GetTextExtent(lines[i]).x;
      // Each line's rightmost ink must reach within one character width of the line's measured
      // extent, and may go at most one pixel past it.
      EXPECT_GE(rightmost[i], extent - label->GetCharWidth()) << lines[i];
      EXPECT_LE(rightmost[i], extent + 1) << lines[i];
    }
    // The address box is the first recorded and the contest-page box the second.
    SaveScreenshot(ScreenPixels(), &shown == &boxes[0] ? "long-address-box" : "long-contest-url-box");
    box->Destroy();
  }
}

TEST_F(InternetFeaturesTest, TheWebPagesAreTheStoredAddressesOrTheirDefaults) {
  TInternetFeaturesDlg dialog(nullptr, launcherFolder);
  Press(dialog, TContestPage::kIdContests);
  plat::SettingsFile settings(registry);
  // Pressing Check for contests with nothing stored also writes the default address into the
  // settings.
  EXPECT_EQ(settings.ReadString(kLauncherKeyPath, kContestURLValue), kDefaultContestURL);
  auto runs = OpenerRuns(1);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0], std::vector<std::string>{kDefaultContestURL});

  // The address holds & and $(id); the opener must get it unchanged, as one argument.
  settings.WriteString(kLauncherKeyPath, kManualUpdateURLValue, "http://mirror.example/u?a=1&b=$(id)");
  Press(dialog, TUpdatesPage::kIdUpdatesPage);
  runs = OpenerRuns(2);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[1], std::vector<std::string>{"http://mirror.example/u?a=1&b=$(id)"});
  EXPECT_TRUE(boxes.empty());
}

TEST_F(InternetFeaturesTest, AStoredAddressThatIsNotAWebPageIsRefused) {
  TInternetFeaturesDlg dialog(nullptr, launcherFolder);
  plat::SettingsFile settings(registry);
  // Each value is refused: a file address, a word that looks like an option, a program path, a
  // script address, and a web address followed by a blank and an option.
  const char* const hostile[] = {"file:///etc/passwd", "--help", "/usr/bin/xterm", "javascript:alert(1)",
                                 "https://a.example/ --x"};
  for (const char* address : hostile) {
    boxes.clear();
    settings.WriteString(kLauncherKeyPath, kContestURLValue, address);
    Press(dialog, TContestPage::kIdContests);
    ASSERT_EQ(boxes.size(), 1u) << address;
    EXPECT_EQ(boxes[0].text, "\"" + std::string(address) + "\" is not a web address.");
    EXPECT_EQ(boxes[0].owner, &dialog);
  }
  RunFor(200ms);
  // The opener script creates the record on its first run, so a missing file shows the opener
  // never ran.
  EXPECT_FALSE(std::filesystem::exists(openRecord));
}

TEST_F(InternetFeaturesTest, AfterTheRefusalTheKeysAreBackOnTheButtonPressed) {
  plat::SettingsFile(registry).WriteString(kLauncherKeyPath, kContestURLValue, "file:///etc/passwd");
  SetMessageBoxHook({});  // the real box, closed with a real key
  wxUIActionSimulator input;
  int refusals = 0;
  TInternetFeaturesDlg dialog(nullptr, launcherFolder);
  // WhileModal queues the checks to run once RunModal has the dialog up. The checks close it with
  // EndModal, so RunModal returns.
  WhileModal([&] { return RunModal(dialog); },
             [&] {
               EXPECT_TRUE(RunUntil([&] { return dialog.IsActive(); }));
               dialog.SelectFeature(2);
               wxWindow* contests = dialog.FindWindow(TContestPage::kIdContests);
               // Stays armed for both refusals. It answers each Error box with Return, and if the
               // box is still modal when RunUntil gives up, EndModal closes it so the test cannot
               // hang.
               WhenModalOpens refused([](wxDialog& box) { return box.GetTitle() == "Error"; },
                                      [&](wxDialog& box) {
                                        ++refusals;
                                        EXPECT_TRUE(RunUntil([&] { return box.IsActive(); }));
                                        input.Char(WXK_RETURN);  // OK
                                        if (!RunUntil([&] { return !box.IsModal(); })) box.EndModal(wxID_OK);
                                      });
               ClickOn(input, *contests);
               EXPECT_TRUE(RunUntil([&] { return refusals == 1 && dialog.IsActive(); }));
               // After the box closes, the keyboard must be back on the Contests button, so that
               // the Return below presses it a second time.
               EXPECT_TRUE(KeysOn(contests));
               // Enter presses the button again.
               input.Char(WXK_RETURN);
               EXPECT_TRUE(RunUntil([&] { return refusals == 2 && dialog.IsActive(); }));
               EXPECT_TRUE(KeysOn(contests));
               dialog.EndModal(wxID_OK);
             });
  EXPECT_EQ(refusals, 2);
  RunFor(200ms);
  EXPECT_FALSE(std::filesystem::exists(openRecord));
}

TEST_F(InternetFeaturesTest, ChooseSnapshotWithoutAMailProgramWarnsAndOpensNothing) {
  NoMailProgram();
  TInternetFeaturesDlg dialog(nullptr, launcherFolder);
  Press(dialog, TContestPage::kIdChooseSnapshot);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "No MAPI");
  // No mechanic chooser appears when the mail check fails first.
  EXPECT_EQ(ShownDialog<TSelectMechanicDlg>(), nullptr);
}

TEST_F(InternetFeaturesTest, ChooseSnapshotOpensTheMechanicsWithSnapshots) {
  // A Shots_<name> folder under Data/SnapShots makes <name> one of the mechanics listed, here "Al
  // Bo".
  std::filesystem::create_directories(launcherFolder + "/Data/SnapShots/Shots_Al Bo");
  TInternetFeaturesDlg dialog(nullptr, launcherFolder);
  std::vector<std::string> listed;
  // The press runs the chooser modally, so the list is read and the chooser cancelled from inside
  // the chooser's own loop.
  WhileModal(
      [&] {
        Press(dialog, TContestPage::kIdChooseSnapshot);
        return 0;
      },
      [&] {
        TSelectMechanicDlg* select = ShownDialog<TSelectMechanicDlg>();
        ASSERT_NE(select, nullptr);
        for (unsigned i = 0; i < select->List()->GetCount(); ++i)
          listed.push_back(select->List()->GetString(i).ToStdString());
        select->EndModal(wxID_CANCEL);
      });
  EXPECT_EQ(listed, std::vector<std::string>{"Al Bo"});
  EXPECT_TRUE(boxes.empty());
}

TEST_F(InternetFeaturesTest, HelpOpensTheLaunchersOwnHelpFile) {
  std::filesystem::create_directories(launcherFolder + "/Help");
  WriteWholeFile(launcherFolder + "/Help/index.htm", "<html></html>");
  TInternetFeaturesDlg dialog(nullptr, launcherFolder);
  // A button event sent straight to the Help button's handler stands in for a click.
  wxCommandEvent click(wxEVT_BUTTON, wxID_HELP);
  dialog.FindWindow(wxID_HELP)->GetEventHandler()->ProcessEvent(click);
  const auto runs = OpenerRuns(1);
  ASSERT_EQ(runs.size(), 1u);
  // The opener gets the help page's full path as its only argument.
  EXPECT_EQ(runs[0], std::vector<std::string>{launcherFolder + "/Help/index.htm"});
}

TEST_F(InternetFeaturesTest, TheMainDialogOpensItAndDoneEndsIt) {
  TLauncherDlg main(App(), launcherFolder);
  ASSERT_TRUE(main.OnInitDialog());
  main.Show();
  EXPECT_TRUE(main.FindWindow(TLauncherDlg::kIdInternetFeatures)->IsEnabled());
  bool opened = false;
  // Clicking Internet Features runs the features dialog modally inside Click, so finding it and
  // pressing Done happen within that loop.
  WhileModal(
      [&] {
        Click(main, TLauncherDlg::kIdInternetFeatures);
        return 0;
      },
      [&] {
        TInternetFeaturesDlg* features = ShownDialog<TInternetFeaturesDlg>();
        ASSERT_NE(features, nullptr);
        // The features dialog must be owned by the main dialog.
        opened = features->GetParent() == &main;
        wxCommandEvent done(wxEVT_BUTTON, wxID_OK);
        features->FindWindow(wxID_OK)->GetEventHandler()->ProcessEvent(done);
      });
  EXPECT_TRUE(opened);
  // Once Done has been pressed, no features dialog remains shown.
  EXPECT_EQ(ShownDialog<TInternetFeaturesDlg>(), nullptr);
}

}  // namespace
