/*
 * Lists the subfolders named "Shots_" plus a mechanic's name below the game's snapshot folder and
 * offers those names in a sorted, single-choice list. Run stores the mode, refills the list
 * through OnInitDialog and then shows the dialog modally. "Next" stays disabled until a name is
 * selected. Choosing a name ends this dialog with 0 and runs that mechanic's snapshot browser with
 * the same mode.
 */
#include "launcher/selectmechanicdlg.h"

#include <wx/stattext.h>

#include "launcher/dialogend.h"
#include "launcher/iconbutton.h"
#include "launcher/resources.h"
#include "launcher/snapshotbrowserdlg.h"
#include "platform/files.h"

namespace {

constexpr char kShotsPrefix[] = "Shots_";
// sizeof counts the terminating null, so this is 6, the number of characters in "Shots_".
constexpr size_t kShotsPrefixLength = sizeof kShotsPrefix - 1;

}  // namespace

std::string SnapshotsFolder(const std::string& gameFolder) {
  return plat::ResolvePath(gameFolder + "/Data/SnapShots");
}

// The trailing '/' lets callers append a file pattern such as "*.jpg" directly.
std::string MechanicSnapshotFolder(const std::string& gameFolder, const std::string& name) {
  return SnapshotsFolder(gameFolder) + "/" + kShotsPrefix + name + "/";
}

std::vector<std::string> SnapshotMechanics(const std::string& gameFolder) {
  std::vector<std::string> names;
  for (const plat::DirEntry& entry :
       plat::FindEntries(SnapshotsFolder(gameFolder) + "/" + kShotsPrefix + "*")) {
    // Any folder counts, whatever other attributes it has. A name with '\'
    // or a wildcard cannot be listed into: paths take '\' as a separator and
    // wildcards only in their last part. The game never makes such a folder.
    if (!entry.isDirectory || entry.name.size() < kShotsPrefixLength) continue;
    if (entry.name.find_first_of("\\*?") != std::string::npos) continue;
    // Strips the prefix, so "Shots_Ann" lists as "Ann", and a folder named exactly "Shots_" lists
    // as an empty name.
    names.push_back(entry.name.substr(kShotsPrefixLength));
  }
  return names;
}

TSelectMechanicDlg::TSelectMechanicDlg(wxWindow* parent, std::string gameFolder)
    : wxDialog(parent, wxID_ANY, "Select Mechanic", wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      Folder(std::move(gameFolder)) {
  auto at = [this](int x, int y) { return ConvertDialogToPixels(wxPoint(x, y)); };
  auto size = [this](int w, int h) { return ConvertDialogToPixels(wxSize(w, h)); };

  new wxStaticText(this, wxID_ANY, "Whose Snapshots would you like to view?:", at(7, 7));
  // wxLB_SORT shows the names alphabetically, not in the order SnapshotMechanics returns them.
  Names = new wxListBox(this, kIdList, at(7, 19), size(176, 70), 0, nullptr, wxLB_SINGLE | wxLB_SORT);
  Next = new TIconButton(this, kIdNext, "Next", at(71, 95), size(54, 14));
  Cancel = new TIconButton(this, kIdCancel, "Cancel", at(129, 95), size(54, 14));
  SetClientSize(size(190, 116));
  Centre();

  Bind(
      wxEVT_LISTBOX, [this](wxCommandEvent&) { Next->Enable(Names->GetSelection() != wxNOT_FOUND); },
      kIdList);
  Bind(
      wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { OpenSelected(); }, kIdList);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { OpenSelected(); }, kIdNext);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { FinishDialog(this, wxID_CANCEL); }, kIdCancel);
  CancelOnCloseOrEscape(this);
}

int TSelectMechanicDlg::Run(int mode) {
  Mode = mode;
  // Clear in OnInitDialog keeps a repeated Run from listing names twice.
  OnInitDialog();
  return RunModal(*this);
}

void TSelectMechanicDlg::OnInitDialog() {
  Next->SetGlyph(kIdGlyphNext);
  Cancel->SetGlyph(kIdGlyphQuit);
  Next->Disable();
  Names->Clear();
  for (const std::string& name : SnapshotMechanics(Folder)) Names->Append(wxString::FromUTF8(name));
}

void TSelectMechanicDlg::OpenSelected() {
  const int selected = Names->GetSelection();
  if (selected == wxNOT_FOUND) return;
  // The name is read before FinishDialog ends this dialog.
  const std::string name = Names->GetString(static_cast<unsigned>(selected)).utf8_string();
  FinishDialog(this, 0);
  // The browser takes this dialog's parent, not the dialog that has just been ended.
  TSnapshotBrowserDlg browser(GetParent(), Folder);
  browser.Run(name, Mode);
}
