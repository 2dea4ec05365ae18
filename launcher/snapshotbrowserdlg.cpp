#include "launcher/snapshotbrowserdlg.h"

#include <wx/dcclient.h>
#include <wx/utils.h>

#include "launcher/dialogend.h"
#include "launcher/iconbutton.h"
#include "launcher/resources.h"
#include "launcher/selectmechanicdlg.h"
#include "launcher/snapshotviewdlg.h"
#include "launcher/thumbgrid.h"
#include "platform/files.h"

TSnapshotBrowserDlg::TSnapshotBrowserDlg(wxWindow* parent, std::string gameFolder)
    : wxDialog(parent, wxID_ANY, "Quillfen SnapShot Browser", wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      GameFolder(std::move(gameFolder)) {
  auto at = [this](int x, int y) { return ConvertDialogToPixels(wxPoint(x, y)); };
  auto size = [this](int w, int h) { return ConvertDialogToPixels(wxSize(w, h)); };

  LabelControl = new wxStaticText(this, kIdLabel, wxString(), at(8, 4), size(184, 10), wxST_NO_AUTORESIZE);
  ThumbGrid = new TThumbGrid(this, kIdGrid, at(8, 16), size(184, 132));
  View = new TIconButton(this, kIdView, "View", at(84, 155), size(52, 15));
  Done = new TIconButton(this, kIdDone, "Done", at(140, 155), size(52, 15));
  SetClientSize(size(202, 177));
  Centre();

  // The toolkit's own edge of the grid is too faint to see where the grid
  // ends: the browser draws a sunken one around it.
  Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
    wxPaintDC dc(this);
    DrawSunkenEdge(dc, ThumbGrid->GetRect().Inflate(2), SystemEdgeColours());
  });
  Bind(WM_THUMB_CLICK, &TSnapshotBrowserDlg::OnThumbClick, this);
  Bind(WM_THUMB_DBLCLK, [this](wxCommandEvent&) { OpenViewer(); });
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { OpenViewer(); }, kIdView);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { FinishDialog(this, wxID_CANCEL); }, kIdDone);
  CancelOnCloseOrEscape(this);
  SetDefaultItem(Done);
}

int TSnapshotBrowserDlg::Run(const std::string& name, int mode) {
  Prepare(name, mode);
  return RunModal(*this);
}

void TSnapshotBrowserDlg::Prepare(const std::string& name, int mode) {
  MechanicName = name;
  Mode = mode;
  Label = "Snapshots for " + name + ":";
  Folder = MechanicSnapshotFolder(GameFolder, name);
  OnInitDialog();
}

void TSnapshotBrowserDlg::OnInitDialog() {
  wxBusyCursor wait;
  // The name is the player's: an '&' in it is shown, not taken as a
  // mnemonic.
  LabelControl->SetLabelText(wxString::FromUTF8(Label));
  View->SetGlyph(kIdGlyphSnapshots);
  Done->SetGlyph(kIdGlyphQuit);
  LoadThumbnails();
}

void TSnapshotBrowserDlg::LoadThumbnails() {
  ThumbGrid->Clear();
  ThumbGrid->SetSelected(nullptr);
  SnapshotPaths.clear();
  for (const plat::DirEntry& entry : plat::FindEntries(Folder + "*.jpg")) {
    // A name with '\' would be read as a path of folders.
    if (entry.isDirectory || entry.name.find('\\') != std::string::npos) continue;
    const std::string snapshot = Folder + entry.name;
    const std::string base = snapshot.substr(0, snapshot.size() - 3);
    const std::string thumbnail = plat::ResolvePath(base + "bmp");
    ThumbGrid->AddItem(plat::InputFile(thumbnail).IsOpen() ? thumbnail : snapshot);
    SnapshotPaths.push_back(snapshot);
  }
  ThumbGrid->RefreshItems();
  // The grid selects nothing after a reload: there is nothing to view.
  View->Disable();
}

void TSnapshotBrowserDlg::OnThumbClick(wxCommandEvent&) {
  const bool selected = ThumbGrid->Selected() >= 0;
  View->Show(selected);
  View->Enable(selected);
}

void TSnapshotBrowserDlg::OpenViewer() {
  const int selected = ThumbGrid->Selected();
  if (selected < 0 || static_cast<size_t>(selected) >= SnapshotPaths.size()) return;
  // The snapshot as found on disk: a thumbnail's name says nothing about how
  // the picture's own extension is spelled.
  TSnapshotViewDlg viewer(this);
  if (viewer.Run(MechanicName, SnapshotPaths[static_cast<size_t>(selected)], Mode) != wxID_CANCEL) return;
  LoadThumbnails();
  ThumbGrid->Hide();
  ThumbGrid->Show();
}
