#include "launcher/launcherdlg.h"

#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>

#include "launcher/dialogend.h"
#include "launcher/iconbutton.h"
#include "launcher/instancecheck.h"
#include "launcher/internetfeaturesdlg.h"
#include "launcher/launcherapp.h"
#include "launcher/messagebox.h"
#include "launcher/picturestatic.h"
#include "launcher/regvalues.h"
#include "launcher/resources.h"
#include "launcher/selectmechanicdlg.h"
#include "platform/shellopen.h"
#include "platform/spawn.h"

namespace {

constexpr char kGameProgram[] = "Pellmoor";

const char* const kDisplayModeItems[] = {
    "Software - Requires DirectX 7",
    "Direct3D - Requires DirectX 7 and 3D video card",
    "Auto - Attempts to find the best display mode",
};
constexpr int kDisplayModeCount = 3;
constexpr int kDisplayModeAuto = 2;

}  // namespace

// Hands a knock on the instance socket to the dialog, on the user-interface
// thread, whatever loop (the dialog's own, a message box's) is running.
class TLauncherDlg::TKnockHandler : public wxEventLoopSourceHandler {
 public:
  explicit TKnockHandler(TLauncherDlg& dialog) : Dialog(dialog) {}
  void OnReadWaiting() override { Dialog.OnKnock(); }
  void OnWriteWaiting() override {}
  void OnExceptionWaiting() override {}

 private:
  TLauncherDlg& Dialog;
};

TLauncherDlg::TLauncherDlg(TLauncherApp& app, std::string programFolder)
    : App(app), Folder(std::move(programFolder)), Icon(LoadAppIcon()), GameTimer(this) {
  Create(nullptr, wxID_ANY, kAppTitle, wxDefaultPosition, wxDefaultSize,
         wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);

  // Laid out in dialog units, so that everything scales with the font.
  auto at = [this](int x, int y) { return ConvertDialogToPixels(wxPoint(x, y)); };
  auto size = [this](int w, int h) { return ConvertDialogToPixels(wxSize(w, h)); };

  Artwork = new TPictureStatic(this, kIdArtwork, at(4, 6), size(124, 112));
  auto* buttonFrame = new wxStaticBox(this, wxID_ANY, wxString(), at(130, 2), size(98, 118));
  GoButton = new TIconButton(this, kIdGo, "Go!", at(135, 13), size(87, 18));
  SnapshotsButton = new TIconButton(this, kIdViewSnapshots, "View Snapshots", at(135, 39), size(87, 14));
  HelpButton = new TIconButton(this, kIdHelp, "Help", at(135, 59), size(87, 14));
  InternetButton = new TIconButton(this, kIdInternetFeatures, "Internet Features", at(135, 79), size(87, 14));
  QuitButton = new TIconButton(this, kIdQuit, "Quit", at(135, 99), size(87, 14));
  Banner = new TPictureStatic(this, kIdBanner, at(129, 125), size(68, 25));
  Logo = new TPictureStatic(this, kIdLogo, at(202, 125), size(26, 25));
  auto* modeFrame = new wxStaticBox(this, wxID_ANY, wxString(), at(4, 151), size(224, 32));
  auto* label = new wxStaticText(this, wxID_ANY, "Display Mode:", at(8, 165));
  // Desktop fonts run wider than dialog units allow for: the label keeps its
  // whole text, the combo box starts after it and is wide enough for its
  // longest item, and the label is centred on the combo box's own height.
  // A combo box that outgrows its place widens its frame and the dialog,
  // and the column above it with them, so that no strip is left empty.
  const int comboLeft = std::max(at(56, 0).x, label->GetPosition().x + label->GetSize().x + size(3, 0).x);
  // A read-only combo box is the drop-down list that reports the list
  // closing, so that choosing the item already shown can be stored too.
  DisplayModeCombo = new wxComboBox(this, kIdDisplayMode, wxString(), wxPoint(comboLeft, at(0, 163).y),
                                    wxDefaultSize, 0, nullptr, wxCB_READONLY | wxCB_DROPDOWN);
  int longest = 0;
  for (const char* item : kDisplayModeItems)
    longest = std::max(longest, DisplayModeCombo->GetTextExtent(item).x);
  const int comboWidth = std::max(at(220, 0).x - comboLeft, DisplayModeCombo->GetSizeFromTextSize(longest).x);
  DisplayModeCombo->SetSize(comboWidth, -1);
  const int overflow = std::max(0, comboLeft + comboWidth - at(220, 0).x);
  modeFrame->SetSize(modeFrame->GetSize() + wxSize(overflow, 0));
  buttonFrame->SetSize(buttonFrame->GetSize() + wxSize(overflow, 0));
  for (TIconButton* button : {GoButton, SnapshotsButton, HelpButton, InternetButton, QuitButton})
    button->SetSize(button->GetSize() + wxSize(overflow, 0));
  // The two pictures keep their own size: they stay centred under the column.
  for (TPictureStatic* picture : {Banner, Logo})
    picture->Move(picture->GetPosition() + wxPoint(overflow / 2, 0));
  label->Move(label->GetPosition().x,
              DisplayModeCombo->GetPosition().y + (DisplayModeCombo->GetSize().y - label->GetSize().y) / 2);
  SetClientSize(size(233, 188) + wxSize(overflow, 0));
  // Where the keys go when the control that had them cannot take them back.
  SetDefaultItem(GoButton);

  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { SpawnGame(); }, kIdGo);
  // The snapshots can be viewed, printed, deleted and mailed to a friend;
  // contest entries go through Internet Features.
  Bind(
      wxEVT_BUTTON,
      [this](wxCommandEvent&) {
        TSelectMechanicDlg select(this, Folder);
        select.Run(kSnapshotMail);
      },
      kIdViewSnapshots);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { OpenHelpFile(Folder); }, kIdHelp);
  Bind(
      wxEVT_BUTTON,
      [this](wxCommandEvent&) {
        TInternetFeaturesDlg features(this, Folder);
        RunModal(features);
      },
      kIdInternetFeatures);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { EndDialog(wxID_OK); }, kIdQuit);
  Bind(wxEVT_COMBOBOX, &TLauncherDlg::OnDisplayModeChanged, this, kIdDisplayMode);
  Bind(wxEVT_COMBOBOX_CLOSEUP, &TLauncherDlg::OnDisplayModeChanged, this, kIdDisplayMode);
  Bind(wxEVT_TIMER, &TLauncherDlg::OnGameTimer, this, GameTimer.GetId());
  Bind(wxEVT_CLOSE_WINDOW, &TLauncherDlg::OnClose, this);
  Bind(wxEVT_CHAR_HOOK, &TLauncherDlg::OnCharHook, this);
}

TLauncherDlg::~TLauncherDlg() {
  delete KnockSource;
  GameTimer.Stop();
  // A game still running is left to run; only the wait for it ends.
  if (GamePid >= 0) wxEndBusyCursor();
}

bool TLauncherDlg::OnInitDialog() {
  TInstanceChecker checker(App.InstanceBlock());
  if (checker.PreviousInstanceRunning()) {
    SetReturnCode(wxID_CANCEL);
    checker.ActivatePreviousInstance();
    return false;
  }
  if (int fd = App.InstanceBlock().ListenSocket(); fd >= 0) {
    KnockHandler = std::make_unique<TKnockHandler>(*this);
    KnockSource = wxEventLoopBase::AddSourceForFD(fd, KnockHandler.get(), wxEVENT_SOURCE_INPUT);
  }

  SetIcons(Icon);

  GoButton->SetGlyph(kIdGlyphGo);
  HelpButton->SetGlyph(kIdGlyphHelp);
  InternetButton->SetGlyph(kIdGlyphInternet);
  SnapshotsButton->SetGlyph(kIdGlyphSnapshots);
  QuitButton->SetGlyph(kIdGlyphQuit);

  Artwork->SetBitmap(kIdPictureArtwork);
  Banner->SetBitmap(kIdPictureBanner);
  Logo->SetBitmap(kIdPictureLogo);

  for (const char* item : kDisplayModeItems) DisplayModeCombo->Append(item);
  // An unknown stored mode shows "Auto", which is what "Go!" sends for it; it
  // is not rewritten until the player picks an item.
  const int mode = App.DisplayMode;
  DisplayModeCombo->SetSelection(mode >= 0 && mode < kDisplayModeCount ? mode : kDisplayModeAuto);

  GoButton->SetFocus();
  return true;
}

std::vector<std::string> TLauncherDlg::GameArguments(const std::string& gamePath, int displayMode) {
  const char* word = displayMode == 0 ? "soft" : displayMode == 1 ? "d3d" : "auto";
  return {gamePath, "-Vid", word, "-MustBeHere"};
}

void TLauncherDlg::SpawnGame() {
  if (IsWaitingForGame()) return;
  const std::string program = Folder.empty() ? std::string() : Folder + "/" + kGameProgram;

  wxBeginBusyCursor();
  const plat::SpawnResult started =
      plat::SpawnProcess(program, GameArguments(program, App.DisplayMode), Folder);
  if (started.pid < 0) {
    wxEndBusyCursor();
    LauncherMessageBox(wxString::Format("Error spawning Quillfen.\n\nError ID: %i.", started.error), "Error",
                       wxOK | wxICON_ERROR, this);
    return;
  }
  GamePid = started.pid;
  GameFocus.emplace(this);
  Enable(false);
  GameTimer.Start(kGamePollMs);
}

void TLauncherDlg::OnGameTimer(wxTimerEvent&) {
  if (!IsWaitingForGame()) return;
  const std::optional<int> exitCode = plat::PollExitCode(GamePid);
  if (!exitCode) return;
  GameTimer.Stop();
  GamePid = -1;
  Enable(true);
  wxEndBusyCursor();
  ShowGameExitMessage(*exitCode);
  GameFocus.reset();
}

void TLauncherDlg::OnDisplayModeChanged(wxCommandEvent&) {
  const int index = DisplayModeCombo->GetSelection();
  if (index < 0) return;
  App.DisplayMode = index;
  App.SetRegDword(kDisplayModeValue, static_cast<std::uint32_t>(index));
}

void TLauncherDlg::EndDialog(int result) {
  if (IsModal())
    EndModal(result);
  else {
    SetReturnCode(result);
    Hide();
  }
}

void TLauncherDlg::OnClose(wxCloseEvent& event) {
  // While the game runs, the dialog waits for its end to report it.
  if (IsWaitingForGame() && event.CanVeto()) {
    event.Veto();
    return;
  }
  EndDialog(wxID_CANCEL);
}

void TLauncherDlg::OnCharHook(wxKeyEvent& event) {
  if (event.GetKeyCode() == WXK_ESCAPE) {
    if (!IsWaitingForGame()) EndDialog(wxID_CANCEL);
    return;
  }
  event.Skip();
}

void TLauncherDlg::OnKnock() {
  if (App.InstanceBlock().TakeActivation()) BringToFront();
}

void TLauncherDlg::BringToFront() {
  if (IsIconized()) Iconize(false);
  Raise();
  for (wxWindow* window : wxTopLevelWindows) {
    auto* dialog = wxDynamicCast(window, wxDialog);
    if (dialog && dialog != this && dialog->IsShown() && dialog->IsModal()) dialog->Raise();
  }
}

void ShowGameExitMessage(int exitCode) {
  const char* text = nullptr;
  switch (exitCode) {
    case 1:
      text = "Invalid configuration. Cannot run.";
      break;
    case 2:
      text = "Direct3D support was not detected. Try Software display mode.";
      break;
    default:
      return;
  }
  LauncherMessageBox(text, "Error", wxOK | wxICON_ERROR | wxSTAY_ON_TOP, nullptr);
}

void OpenHelpFile(const std::string& folder) {
  // The launcher does not wait for a verdict: a help file that cannot be
  // opened shows nothing.
  plat::ShellOpenFile(folder + "/Help/index.htm", std::chrono::milliseconds(0));
}
