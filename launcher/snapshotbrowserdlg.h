#pragma once
// "Quillfen SnapShot Browser": one mechanic's snapshots as thumbnails; a
// thumbnail opens in the snapshot viewer.

#include <wx/dialog.h>
#include <wx/stattext.h>

#include <string>
#include <vector>

class TIconButton;
class TThumbGrid;

class TSnapshotBrowserDlg : public wxDialog {
 public:
  enum : int {
    kIdDone = 2,
    kIdView = 3,
    kIdLabel = 1008,
    kIdGrid = 1638,
  };

  // `gameFolder` holds the game's "Data" folder.
  TSnapshotBrowserDlg(wxWindow* parent, std::string gameFolder);

  // Shows the snapshots of the mechanic `name`; `mode` goes on to the
  // viewer. Returns the dialog's result.
  int Run(const std::string& name, int mode);

  // Everything Run does before the dialog is shown.
  void Prepare(const std::string& name, int mode);
  void LoadThumbnails();
  // Opens the selected snapshot; nothing without a selection.
  void OpenViewer();

  TThumbGrid* Grid() const { return ThumbGrid; }
  TIconButton* ViewButton() const { return View; }
  const std::string& LabelText() const { return Label; }
  const std::string& SnapshotFolder() const { return Folder; }
  // The snapshot of each thumbnail, with its name as the disk spells it.
  const std::vector<std::string>& Snapshots() const { return SnapshotPaths; }

 private:
  void OnInitDialog();
  void OnThumbClick(wxCommandEvent& event);

  std::string GameFolder;
  std::string MechanicName;
  int Mode = 0;
  std::string Folder;
  std::string Label;
  std::vector<std::string> SnapshotPaths;

  wxStaticText* LabelControl = nullptr;
  TThumbGrid* ThumbGrid = nullptr;
  TIconButton* View = nullptr;
  TIconButton* Done = nullptr;
};
