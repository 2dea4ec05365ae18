/*
 * Exercises the launcher's main dialog through the shared GUI fixture: layout and drawing, the
 * display mode list and how a choice is stored, Go starting the game with its arguments, exit-code
 * messages, behaviour while the game runs, Help, Quit and real keys. Most tests build a dialog on
 * the app and launcher folder, call OnInitDialog directly, then press buttons and pump events with
 * RunUntil. The game writes its folder and arguments to the record file that GameRecord reads.
 * Loops release the app's instance block after each run, before the next dialog starts the game.
 */
#include "launcher/launcherdlg.h"

#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/statbox.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "launcher/dialogunits.h"
#include "launcher/gui/launcher_fixture.h"
#include "launcher/iconbutton.h"
#include "launcher/instancecheck.h"
#include "launcher/picturestatic.h"
#include "platform/settingsfile.h"
#include "platform/spawn.h"

namespace {

using namespace std::chrono_literals;

// The exact texts expected for exit codes 1 and 2.
const char kInvalidConfiguration[] = "Invalid configuration. Cannot run.";
const char kNoDirect3D[] = "Direct3D support was not detected. Try Software display mode.";

// Resolves links and relative parts; the recorded working folder is compared in this form, while
// the program path is compared as given.
std::string Canonical(const std::string& path) { return std::filesystem::canonical(path).string(); }

class LauncherDlgTest : public LauncherGuiTest {
 protected:
  // Reads straight from the settings file rather than the app's value, so it shows what a later
  // start would load; nullopt when nothing was written.
  std::optional<std::uint32_t> StoredMode() const {
    return plat::SettingsFile(registry).ReadDword(kLauncherKeyPath, kDisplayModeValue);
  }
  static wxComboBox* Combo(TLauncherDlg& dialog) {
    auto* combo = dynamic_cast<wxComboBox*>(dialog.FindWindow(TLauncherDlg::kIdDisplayMode));
    // EXPECT rather than ASSERT, because a GoogleTest ASSERT can only be used in a function
    // returning void.
    EXPECT_NE(combo, nullptr);
    return combo;
  }
  // Picks an item as the player does: the selection, then the list's event.
  static void Choose(TLauncherDlg& dialog, int item, wxEventType type) {
    wxComboBox* combo = Combo(dialog);
    // SetSelection raises no event by itself, so the event the list would send is built and passed
    // through the combo's own handlers.
    combo->SetSelection(item);
    wxCommandEvent event(type, TLauncherDlg::kIdDisplayMode);
    event.SetInt(item);
    event.SetEventObject(combo);
    combo->ProcessWindowEvent(event);
  }
  // Presses "Go!" and waits until the launcher has seen the game end.
  void Go(TLauncherDlg& dialog) {
    // Waits until the dialog stops waiting, so the game has ended and been reported before the
    // test reads the record.
    Click(dialog, TLauncherDlg::kIdGo);
    EXPECT_TRUE(RunUntil([&] { return !dialog.IsWaitingForGame(); }));
  }
};

// InitInstance runs the whole start, including the modal main dialog, and returns only when that
// dialog ends. The one-shot timer fires inside the modal loop after 300 ms to inspect the dialog
// and end it with OK. Afterwards the mode is 2 both in the app and in the settings file.
TEST_F(LauncherDlgTest, AFirstStartStoresAutoAndShowsTheMainDialog) {
  bool inspected = false;
  wxTimer timer;
  timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    auto* dialog = dynamic_cast<TLauncherDlg*>(wxTheApp->GetTopWindow());
    // An ASSERT here leaves only the lambda; `inspected` then stays false, which the test checks
    // afterwards.
    ASSERT_NE(dialog, nullptr);
    inspected = true;
    EXPECT_TRUE(dialog->IsModal());
    EXPECT_EQ(dialog->GetTitle(), "Quillfen");

    auto* combo = dynamic_cast<wxChoice*>(dialog->FindWindow(TLauncherDlg::kIdDisplayMode));
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->GetCount(), 3u);
    EXPECT_EQ(combo->GetString(0), "Software - Requires DirectX 7");
    EXPECT_EQ(combo->GetString(1), "Direct3D - Requires DirectX 7 and 3D video card");
    EXPECT_EQ(combo->GetString(2), "Auto - Attempts to find the best display mode");
    EXPECT_EQ(combo->GetSelection(), 2);

    const std::pair<int, const char*> buttons[] = {
        {TLauncherDlg::kIdGo, "Go!"},    {TLauncherDlg::kIdViewSnapshots, "View Snapshots"},
        {TLauncherDlg::kIdHelp, "Help"}, {TLauncherDlg::kIdInternetFeatures, "Internet Features"},
        {TLauncherDlg::kIdQuit, "Quit"},
    };
    for (const auto& [id, label] : buttons) {
      auto* button = dynamic_cast<TIconButton*>(dialog->FindWindow(id));
      ASSERT_NE(button, nullptr) << label;
      EXPECT_EQ(button->GetLabel(), label);
      EXPECT_TRUE(button->HasGlyph()) << label;
      // Glyphs are 16×16 half dialog units, so their pixel size follows the dialog font.
      EXPECT_EQ(button->GlyphDisplaySize(), HalfDialogUnitsToPixels(dialog, 16, 16));
      EXPECT_TRUE(button->IsEnabled()) << label;
    }

    const std::pair<int, wxSize> pictures[] = {
        {TLauncherDlg::kIdArtwork, {240, 285}},
        {TLauncherDlg::kIdBanner, {133, 48}},
        {TLauncherDlg::kIdLogo, {50, 48}},
    };
    for (const auto& [id, pixels] : pictures) {
      auto* picture = dynamic_cast<TPictureStatic*>(dialog->FindWindow(id));
      ASSERT_NE(picture, nullptr) << id;
      EXPECT_EQ(picture->BitmapSize(), pixels);
      // Each picture keeps its bitmap size in pixels but is laid out at that many half dialog
      // units.
      EXPECT_EQ(picture->GetSize(), HalfDialogUnitsToPixels(dialog, pixels.x, pixels.y));
    }
    EXPECT_EQ(dialog->GetIcons().GetIconCount(), 3u);
    // Ends the modal loop so InitInstance can return.
    dialog->EndModal(wxID_OK);
  });
  timer.StartOnce(300);

  EXPECT_FALSE(App().InitInstance());
  EXPECT_TRUE(inspected);
  EXPECT_EQ(App().DisplayMode, 2);
  EXPECT_EQ(StoredMode(), 2u);
}

// Modes 0, 1 and 2 map to their own words, and any other value, high or negative, sends the word
// for mode 2. The record holds the canonical launcher folder, then the program path as given,
// -Vid, the word and -MustBeHere.
TEST_F(LauncherDlgTest, GoStartsTheGameBesideTheLauncherWithTheChosenMode) {
  const std::pair<int, const char*> cases[] = {
      {0, "soft"}, {1, "d3d"}, {2, "auto"}, {7, "auto"}, {-1, "auto"}};
  for (const auto& [mode, word] : cases) {
    SCOPED_TRACE(mode);
    // Removed so that a record left by the previous case cannot pass for this one.
    std::filesystem::remove(gameRecord);
    App().DisplayMode = mode;
    TLauncherDlg dialog(App(), launcherFolder);
    ASSERT_TRUE(dialog.OnInitDialog());
    dialog.Show();
    Go(dialog);
    const std::vector<std::string> expected = {Canonical(launcherFolder), launcherFolder + "/Pellmoor",
                                               "-Vid", word, "-MustBeHere"};
    EXPECT_EQ(GameRecord(), expected);
    // Released before the next case, as TearDown does at the end of a test.
    App().InstanceBlock().Release();
  }
  EXPECT_TRUE(boxes.empty());
}

TEST_F(LauncherDlgTest, TheGameIsFoundBesideTheLauncherNotInTheCurrentFolder) {
  const auto saved = std::filesystem::current_path();
  std::filesystem::create_directories(dir / "elsewhere");
  // The current folder is empty during Go; the game must still be found under launcherFolder and
  // run with that folder as its working folder.
  std::filesystem::current_path(dir / "elsewhere");
  TLauncherDlg dialog(App(), launcherFolder);
  ASSERT_TRUE(dialog.OnInitDialog());
  Go(dialog);
  // Restored before the asserts, so a failing ASSERT does not leave the process in the other
  // folder.
  std::filesystem::current_path(saved);
  ASSERT_EQ(GameRecord().size(), 5u);
  EXPECT_EQ(GameRecord()[0], Canonical(launcherFolder));
}

// Calls the message function directly. Only 1 and 2 bring a box, each with the Error caption, an
// error icon and no owner. Every other code, including 0, negatives and values above 255, shows
// nothing.
TEST_F(LauncherDlgTest, ExitCodeMessages) {
  struct Case {
    int code;
    const char* text;
  } cases[] = {{1, kInvalidConfiguration},
               {2, kNoDirect3D},
               {0, nullptr},
               {3, nullptr},
               {4, nullptr},
               {5, nullptr},
               {-1, nullptr},
               {137, nullptr},
               {259, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // Cleared so the count belongs to this case alone.
    boxes.clear();
    ShowGameExitMessage(c.code);
    if (!c.text) {
      EXPECT_TRUE(boxes.empty());
      continue;
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, c.text);
    EXPECT_EQ(boxes[0].caption, "Error");
    EXPECT_TRUE(boxes[0].style & wxICON_ERROR);
    EXPECT_EQ(boxes[0].owner, nullptr);
  }
}

// The game ends at once with each code. Once the launcher has seen it end, the dialog is enabled
// and no longer busy, and only codes 1 and 2 bring a box; -SIGSEGV also shows nothing.
TEST_F(LauncherDlgTest, TheGamesEndIsReportedAtTheNextPoll) {
  struct Case {
    int code;
    const char* text;
  } cases[] = {{2, kNoDirect3D}, {1, kInvalidConfiguration}, {4, nullptr}, {-SIGSEGV, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    boxes.clear();
    GameEnds(c.code);
    TLauncherDlg dialog(App(), launcherFolder);
    ASSERT_TRUE(dialog.OnInitDialog());
    dialog.Show();
    Go(dialog);
    EXPECT_TRUE(dialog.IsEnabled());
    EXPECT_FALSE(wxIsBusy());
    if (c.text) {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].text, c.text);
    } else {
      EXPECT_TRUE(boxes.empty());
    }
    App().InstanceBlock().Release();
  }
}

TEST_F(LauncherDlgTest, WhileTheGameRunsTheDialogIsDisabledButStillAnswers) {
  // A 2.5 s run, long enough for the checks below to happen while the dialog waits.
  GameEnds(0, 2500);
  TLauncherDlg dialog(App(), launcherFolder);
  ASSERT_TRUE(dialog.OnInitDialog());
  dialog.Show();
  Click(dialog, TLauncherDlg::kIdGo);
  ASSERT_TRUE(dialog.IsWaitingForGame());
  EXPECT_FALSE(dialog.IsEnabled());
  EXPECT_TRUE(wxIsBusy());

  // Closing is refused until the game has ended and been reported.
  dialog.Close();
  // Time for the close request to be handled; the dialog must still be shown afterwards.
  RunFor(100ms);
  EXPECT_TRUE(dialog.IsShown());

  // A second launcher knocks; the dialog takes the knock while it waits.
  TInstanceBlock second;
  // A checker on the same runtime folder must find the running launcher and ask it to come
  // forward.
  TInstanceChecker checker(second, runtime);
  ASSERT_TRUE(checker.PreviousInstanceRunning());
  checker.ActivatePreviousInstance();
  RunFor(300ms);
  EXPECT_TRUE(dialog.IsWaitingForGame());
  EXPECT_FALSE(App().InstanceBlock().TakeActivation());  // already taken

  // Default 10 s limit, against a game that ends after 2.5 s.
  EXPECT_TRUE(RunUntil([&] { return !dialog.IsWaitingForGame(); }));
  EXPECT_TRUE(dialog.IsEnabled());
  EXPECT_FALSE(wxIsBusy());
  EXPECT_TRUE(dialog.FindWindow(TLauncherDlg::kIdViewSnapshots)->IsEnabled());
  EXPECT_TRUE(dialog.FindWindow(TLauncherDlg::kIdInternetFeatures)->IsEnabled());
}

TEST_F(LauncherDlgTest, AfterAGameRunTheKeysReachTheDialogAgain) {
  // Real keys, to whichever window has the keyboard: "Go!" has it at the
  // start, and has it again once the game has ended.
  struct Case {
    int key;
    bool startsTheGame;  // else it ends the dialog
  } cases[] = {{WXK_RETURN, true}, {WXK_SPACE, true}, {WXK_ESCAPE, false}};
  // Sends real key presses through the display to whichever window has focus.
  wxUIActionSimulator keys;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // A short run of 300 ms, so each case waits through a real game end before the key under test.
    GameEnds(0, 300);
    TLauncherDlg dialog(App(), launcherFolder);
    ASSERT_TRUE(dialog.OnInitDialog());
    dialog.Show();
    wxWindow* go = dialog.FindWindow(TLauncherDlg::kIdGo);
    // Keys go to the focused window, so Enter is sent only once the dialog is active and Go has
    // focus.
    ASSERT_TRUE(RunUntil([&] { return dialog.IsActive() && wxWindow::FindFocus() == go; }));
    keys.Char(WXK_RETURN);
    ASSERT_TRUE(RunUntil([&] { return dialog.IsWaitingForGame(); }));
    ASSERT_TRUE(RunUntil([&] { return !dialog.IsWaitingForGame(); }));
    // Focus must come back to Go after the game ends, or the key under test would go elsewhere.
    EXPECT_TRUE(RunUntil([&] { return wxWindow::FindFocus() == go; }, 2000ms));

    // Removed so that a new record proves the key started the game again.
    std::filesystem::remove(gameRecord);
    keys.Char(c.key);
    if (c.startsTheGame) {
      EXPECT_TRUE(RunUntil([&] { return std::filesystem::exists(gameRecord); }, 3000ms));
      EXPECT_TRUE(RunUntil([&] { return !dialog.IsWaitingForGame(); }));
      EXPECT_TRUE(dialog.IsShown());
    } else {
      // Escape ends the dialog with Cancel instead of starting the game.
      EXPECT_TRUE(RunUntil([&] { return !dialog.IsShown(); }, 3000ms));
      EXPECT_EQ(dialog.GetReturnCode(), wxID_CANCEL);
    }
    App().InstanceBlock().Release();
  }
}

TEST_F(LauncherDlgTest, AGameThatCannotStartIsReportedAndTheDialogStaysUsable) {
  // With the game link gone, spawning fails. Each press shows one box owned by the dialog and
  // leaves it enabled and not waiting, and a second press behaves the same.
  std::filesystem::remove(launcherFolder + "/Pellmoor");
  TLauncherDlg dialog(App(), launcherFolder);
  ASSERT_TRUE(dialog.OnInitDialog());
  dialog.Show();
  for (int attempt = 0; attempt < 2; ++attempt) {
    Click(dialog, TLauncherDlg::kIdGo);
    EXPECT_FALSE(dialog.IsWaitingForGame());
    EXPECT_TRUE(dialog.IsEnabled());
    EXPECT_FALSE(wxIsBusy());
  }
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "Error spawning Quillfen.\n\nError ID: 2.");
  EXPECT_EQ(boxes[0].caption, "Error");
  EXPECT_TRUE(boxes[0].style & wxICON_ERROR);
  EXPECT_EQ(boxes[0].owner, &dialog);
}

TEST_F(LauncherDlgTest, AnUnknownStoredModeShowsAutoWhichIsWhatGoSends) {
  // Stored values outside 0 to 2 are loaded as they are: the list shows item 2, Go sends the word
  // for mode 2, and the stored value stays unchanged.
  for (const std::uint32_t stored : {7u, 3u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(stored);
    std::filesystem::remove(gameRecord);
    App().RegistryKey().SetRegDword(kDisplayModeValue, stored);
    // Reloads the mode as a start would, with 2 when nothing is stored. 0xFFFFFFFF becomes -1
    // through the cast, so a negative mode is covered too.
    App().DisplayMode = static_cast<int>(App().GetRegDword(kDisplayModeValue, 2));
    TLauncherDlg dialog(App(), launcherFolder);
    ASSERT_TRUE(dialog.OnInitDialog());
    EXPECT_EQ(Combo(dialog)->GetSelection(), 2);
    EXPECT_EQ(StoredMode(), stored);  // not rewritten while the dialog starts
    Go(dialog);
    EXPECT_EQ(GameRecord().at(3), "auto");
    App().InstanceBlock().Release();
  }
}

TEST_F(LauncherDlgTest, ChoosingAModeStoresItAtOnceForTheNextStart) {
  {
    TLauncherDlg dialog(App(), launcherFolder);
    ASSERT_TRUE(dialog.OnInitDialog());
    EXPECT_EQ(StoredMode(), std::nullopt);  // nothing is stored while the dialog starts
    Choose(dialog, 1, wxEVT_COMBOBOX);
    EXPECT_EQ(App().DisplayMode, 1);
    EXPECT_EQ(StoredMode(), 1u);
    Go(dialog);
    EXPECT_EQ(GameRecord().at(3), "d3d");
  }
  // Released after the first dialog was destroyed at the brace and before the second one is built.
  App().InstanceBlock().Release();
  App().DisplayMode = static_cast<int>(App().GetRegDword(kDisplayModeValue, 2));
  TLauncherDlg next(App(), launcherFolder);
  ASSERT_TRUE(next.OnInitDialog());
  EXPECT_EQ(Combo(next)->GetSelection(), 1);
}

TEST_F(LauncherDlgTest, ChoosingTheItemAlreadyShownStoresItToo) {
  // The list closing with the shown item chosen brings no selection change.
  const std::pair<int, const char*> cases[] = {{0, "soft"}, {1, "d3d"}, {2, "auto"}};
  for (const auto& [item, word] : cases) {
    SCOPED_TRACE(item);
    std::filesystem::remove(gameRecord);
    // A stored 7 shows item 2, so choosing item 2 picks what is already shown; the close-up event
    // alone must still store it.
    App().RegistryKey().SetRegDword(kDisplayModeValue, 7);
    App().DisplayMode = 7;
    TLauncherDlg dialog(App(), launcherFolder);
    ASSERT_TRUE(dialog.OnInitDialog());
    Choose(dialog, item, wxEVT_COMBOBOX_CLOSEUP);
    EXPECT_EQ(App().DisplayMode, item);
    EXPECT_EQ(StoredMode(), static_cast<std::uint32_t>(item));
    Go(dialog);
    EXPECT_EQ(GameRecord().at(3), word);
    App().InstanceBlock().Release();
  }
}

TEST_F(LauncherDlgTest, TheDisplayModeListShowsEveryItemWhole) {
  TLauncherDlg dialog(App(), launcherFolder);
  ASSERT_TRUE(dialog.OnInitDialog());
  wxComboBox* combo = Combo(dialog);
  ASSERT_EQ(combo->GetCount(), 3u);
  // The toolkit's own measure of what the longest item needs.
  EXPECT_GE(combo->GetSize().x, combo->GetBestSize().x);
  int longest = 0;
  for (unsigned i = 0; i < combo->GetCount(); ++i)
    longest = std::max(longest, combo->GetTextExtent(combo->GetString(i)).x);
  EXPECT_GE(combo->GetSize().x, combo->GetSizeFromTextSize(longest).x);

  // It stays inside its frame, and the frame inside the dialog.
  const wxRect client(dialog.GetClientSize());
  const wxRect comboRect = combo->GetRect();
  EXPECT_TRUE(client.Contains(comboRect));
  bool framed = false;
  for (wxWindow* child : dialog.GetChildren())
    if (auto* box = dynamic_cast<wxStaticBox*>(child); box && box->GetRect().Contains(comboRect)) {
      framed = true;
      EXPECT_TRUE(client.Contains(box->GetRect()));
    }
  EXPECT_TRUE(framed);
  // The client area must be no narrower than 233 dialog units.
  EXPECT_GE(dialog.GetClientSize().x, dialog.ConvertDialogToPixels(wxSize(233, 188)).x);
}

TEST_F(LauncherDlgTest, TheButtonColumnFillsWhatTheWiderListAdds) {
  // Finds the frames holding Go and the list by containment among the dialog's static boxes, then
  // compares their edges with the client area and the buttons.
  TLauncherDlg dialog(App(), launcherFolder);
  ASSERT_TRUE(dialog.OnInitDialog());
  auto rectOf = [&](int id) { return dialog.FindWindow(id)->GetRect(); };
  auto units = [&](int x) { return dialog.ConvertDialogToPixels(wxSize(x, 0)).x; };
  const wxRect go = rectOf(TLauncherDlg::kIdGo), combo = rectOf(TLauncherDlg::kIdDisplayMode);
  wxRect buttonFrame, modeFrame;
  for (wxWindow* child : dialog.GetChildren())
    if (auto* box = dynamic_cast<wxStaticBox*>(child)) {
      if (box->GetRect().Contains(go)) buttonFrame = box->GetRect();
      if (box->GetRect().Contains(combo)) modeFrame = box->GetRect();
    }
  ASSERT_FALSE(buttonFrame.IsEmpty());
  ASSERT_FALSE(modeFrame.IsEmpty());

  // Both frames end at the dialog's right margin: nothing empty beside them.
  EXPECT_EQ(buttonFrame.GetRight(), modeFrame.GetRight());
  // GetRight is x+width-1, so a 400 px client with the frame ending at 389 leaves a 10 px margin,
  // checked against units(5)+1.
  EXPECT_LE(dialog.GetClientSize().x - 1 - buttonFrame.GetRight(), units(5) + 1);
  // Every button spans its frame as "Go!" does.
  for (int id : {TLauncherDlg::kIdViewSnapshots, TLauncherDlg::kIdHelp, TLauncherDlg::kIdInternetFeatures,
                 TLauncherDlg::kIdQuit}) {
    const wxRect button = rectOf(id);
    EXPECT_EQ(button.x, go.x) << id;
    EXPECT_EQ(button.width, go.width) << id;
  }
  // Go must end within 6 dialog units, plus a pixel of rounding, of its frame's right edge.
  EXPECT_LE(buttonFrame.GetRight() - go.GetRight(), units(6) + 1);
  // The two pictures below stay centred under the column.
  const int leftGap = rectOf(TLauncherDlg::kIdBanner).x - buttonFrame.x;
  const int rightGap = buttonFrame.GetRight() - rectOf(TLauncherDlg::kIdLogo).GetRight();
  // The banner's gap to the frame's left and the logo's gap to its right may differ by at most
  // units(2)+1; gaps of 12 and 15 pass when that is 3 or more.
  EXPECT_LE(std::abs(leftGap - rightGap), units(2) + 1) << leftGap << " " << rightGap;
}

TEST_F(LauncherDlgTest, HelpOpensTheHelpFileBesideTheLauncher) {
  // A script at bin/xdg-open, put first on PATH, appends its arguments to a file, so the test sees
  // what the dialog asks to open.
  std::filesystem::create_directories(dir / "bin");
  const std::string opened = dir / "opened";
  WriteScript(dir / "bin/xdg-open", "echo \"$@\" >> '" + opened + "'\n");
  SetEnv("PATH", (dir / "bin:/usr/bin:/bin").c_str());

  TLauncherDlg dialog(App(), launcherFolder);
  ASSERT_TRUE(dialog.OnInitDialog());
  Click(dialog, TLauncherDlg::kIdHelp);  // no help file yet: nothing happens
  RunFor(200ms);
  EXPECT_FALSE(std::filesystem::exists(opened));

  std::filesystem::create_directories(launcherFolder + "/Help");
  WriteWholeFile(launcherFolder + "/Help/index.htm", "<html></html>");
  Click(dialog, TLauncherDlg::kIdHelp);
  // Waits up to 30 s for the file, then 100 ms more so the line is complete before it is read.
  EXPECT_TRUE(RunUntil([&] { return std::filesystem::exists(opened); }, 30000ms));
  RunFor(100ms);
  EXPECT_EQ(ReadWholeFile(opened), launcherFolder + "/Help/index.htm\n");
  EXPECT_TRUE(boxes.empty());
}

TEST_F(LauncherDlgTest, QuitEndsWithOkAndEscapeOrClosingWithCancel) {
  // Quit ends with OK, while Escape and Close both end with Cancel. The return code is reset
  // before Close, so the Cancel seen there comes from Close and not from Escape.
  TLauncherDlg dialog(App(), launcherFolder);
  ASSERT_TRUE(dialog.OnInitDialog());
  dialog.Show();
  Click(dialog, TLauncherDlg::kIdQuit);
  EXPECT_FALSE(dialog.IsShown());
  EXPECT_EQ(dialog.GetReturnCode(), wxID_OK);

  dialog.Show();
  // A char hook event sent straight to the dialog reaches its Escape handling without real key
  // input.
  wxKeyEvent escape(wxEVT_CHAR_HOOK);
  escape.m_keyCode = WXK_ESCAPE;
  dialog.ProcessWindowEvent(escape);
  EXPECT_FALSE(dialog.IsShown());
  EXPECT_EQ(dialog.GetReturnCode(), wxID_CANCEL);

  dialog.SetReturnCode(0);
  dialog.Show();
  dialog.Close();
  EXPECT_FALSE(dialog.IsShown());
  EXPECT_EQ(dialog.GetReturnCode(), wxID_CANCEL);
}

TEST_F(LauncherDlgTest, TheDialogIsDrawn) {
  // Reads the real screen until the window is mapped and painted. It then compares one point of
  // the artwork with the picture scaled to the control's size, requiring red and green to match.
  TLauncherDlg dialog(App(), launcherFolder);
  ASSERT_TRUE(dialog.OnInitDialog());
  dialog.Show();
  dialog.Raise();
  // The artwork sits at the top left, as painted.
  const wxPoint at = dialog.FindWindow(TLauncherDlg::kIdArtwork)->GetPosition();
  const wxSize size = dialog.FindWindow(TLauncherDlg::kIdArtwork)->GetSize();
  const wxImage art = dynamic_cast<TPictureStatic*>(dialog.FindWindow(TLauncherDlg::kIdArtwork))
                          ->Picture()
                          .ToImage()
                          .Scale(size.x, size.y, wxIMAGE_QUALITY_NEAREST);
  // Half across and three quarters down; for a control 300 px wide and 200 high the probe is (150,
  // 150).
  const wxPoint probe(size.x / 2, size.y * 3 / 4);

  // The X server maps and paints the window in its own time: look until the
  // picture is there, or the time is up.
  wxImage shot;
  std::set<std::uint32_t> colours;
  auto artworkShown = [&] {
    return shot.GetRed(at.x + probe.x, at.y + probe.y) == art.GetRed(probe.x, probe.y) &&
           shot.GetGreen(at.x + probe.x, at.y + probe.y) == art.GetGreen(probe.x, probe.y);
  };
  // The result is ignored; the checks below report which condition failed.
  RunUntil([&] {
    shot = Screenshot(dialog);
    colours.clear();
    // Samples every second pixel each way and packs each as 0xRRGGBB into a set, so its size
    // counts distinct colours.
    for (int y = 0; shot.IsOk() && y < shot.GetHeight(); y += 2)
      for (int x = 0; x < shot.GetWidth(); x += 2)
        colours.insert(static_cast<std::uint32_t>(shot.GetRed(x, y)) << 16 | shot.GetGreen(x, y) << 8 |
                       shot.GetBlue(x, y));
    return colours.size() > 100 && artworkShown();
  });
  ASSERT_TRUE(shot.IsOk());
  // Artwork, banner, logo, glyphs and text: far more than a blank window.
  EXPECT_GT(colours.size(), 100u);
  EXPECT_TRUE(artworkShown());
}

}  // namespace
