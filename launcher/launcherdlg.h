#pragma once
// The launcher's main dialog: the display mode, "Go!" to start the game
// beside the launcher, and the reason when the game could not run.

#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/evtloopsrc.h>
#include <wx/iconbndl.h>
#include <wx/timer.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "launcher/dialogend.h"
#include "launcher/programfolder.h"

class TLauncherApp;
class TIconButton;
class TPictureStatic;

class TLauncherDlg : public wxDialog {
 public:
  enum : int {
    kIdQuit = 4,
    kIdViewSnapshots = 5,
    kIdInternetFeatures = 6,
    kIdGo = 1001,
    kIdDisplayMode = 1021,
    kIdArtwork = 1022,
    kIdBanner = 1023,
    kIdLogo = 1024,
    // wx window ids stop below 32767, so Help takes wx's own help id.
    kIdHelp = wxID_HELP,
  };

  static constexpr int kGamePollMs = 1500;

  // `programFolder` is where the game and the help files are looked for.
  explicit TLauncherDlg(TLauncherApp& app, std::string programFolder = ProgramFolder());
  ~TLauncherDlg() override;

  // The set-up before the dialog is shown. False when another launcher is
  // running: it has been asked to come to the front, and this dialog must
  // not be shown.
  bool OnInitDialog();

  // The handler of "Go!": starts the game and waits for it without holding
  // up the dialog, which stays disabled until the game ends.
  void SpawnGame();
  bool IsWaitingForGame() const { return GamePid >= 0; }

  // Stores the item chosen, also when it is the one already shown: the list
  // shows "Auto" for a stored mode it does not know, and choosing "Auto"
  // then stores 2.
  void OnDisplayModeChanged(wxCommandEvent& event);

  // Restores and raises this dialog (and a message box it shows).
  void BringToFront();

  // The argument vector the game gets for a display mode.
  static std::vector<std::string> GameArguments(const std::string& gamePath, int displayMode);

  const std::string& GameFolder() const { return Folder; }

 private:
  class TKnockHandler;

  void EndDialog(int result);
  void OnGameTimer(wxTimerEvent& event);
  void OnClose(wxCloseEvent& event);
  void OnCharHook(wxKeyEvent& event);
  void OnKnock();

  TLauncherApp& App;
  std::string Folder;
  wxIconBundle Icon;

  TPictureStatic* Artwork = nullptr;
  TPictureStatic* Banner = nullptr;
  TPictureStatic* Logo = nullptr;
  TIconButton* GoButton = nullptr;
  TIconButton* SnapshotsButton = nullptr;
  TIconButton* HelpButton = nullptr;
  TIconButton* InternetButton = nullptr;
  TIconButton* QuitButton = nullptr;
  wxComboBox* DisplayModeCombo = nullptr;

  wxTimer GameTimer;
  int GamePid = -1;
  // The control the game was started from gets the keys back once the
  // dialog, disabled while the game runs, takes them again.
  std::optional<TFocusReturn> GameFocus;

  std::unique_ptr<TKnockHandler> KnockHandler;
  wxEventLoopSource* KnockSource = nullptr;
};

// The message box for a game that ended with `exitCode`; nothing for codes
// that are not failures the player can act on.
void ShowGameExitMessage(int exitCode);

// Opens "Help\index.htm" of the folder with the desktop's viewer.
void OpenHelpFile(const std::string& folder);
