#pragma once
// "Select Mechanic": lists the mechanics that have a snapshot folder and
// opens the snapshot browser of the one chosen.

#include <wx/dialog.h>
#include <wx/listbox.h>

#include <string>
#include <vector>

class TIconButton;

// Which sending button the snapshot viewer offers.
enum : int {
  kSnapshotViewOnly = 0,
  kSnapshotMail = 1,
  kSnapshotContest = 2,  // and any other value
};

// The folder holding the mechanics' snapshot folders, below the game's
// folder `gameFolder`, as the disk spells it.
std::string SnapshotsFolder(const std::string& gameFolder);
// The disk path of one mechanic's snapshot folder, ending with '/'.
std::string MechanicSnapshotFolder(const std::string& gameFolder, const std::string& name);
// The mechanics with a snapshot folder, in the order the disk lists them.
std::vector<std::string> SnapshotMechanics(const std::string& gameFolder);

class TSelectMechanicDlg : public wxDialog {
 public:
  enum : int {
    kIdCancel = 2,
    kIdNext = 3,
    kIdList = 1006,
  };

  // `gameFolder` holds the game's "Data" folder.
  TSelectMechanicDlg(wxWindow* parent, std::string gameFolder);

  // Runs the dialog with the snapshot mode handed on to the viewer; returns
  // the dialog's result (0 when a mechanic's browser was opened).
  int Run(int mode);

  void OnInitDialog();
  // "Next" or a double click: ends this dialog and runs the browser of the
  // mechanic selected; nothing without a selection.
  void OpenSelected();

  wxListBox* List() const { return Names; }
  TIconButton* NextButton() const { return Next; }

 private:

  std::string Folder;
  int Mode = kSnapshotContest;
  wxListBox* Names = nullptr;
  TIconButton* Next = nullptr;
  TIconButton* Cancel = nullptr;
};
