#pragma once
// The snapshot viewer: one snapshot at 640 x 480 (480 x 360 on small
// screens) with Delete, Print..., a sending button by mode, and Done.

#include <wx/dialog.h>
#include <wx/print.h>

#include <string>

#include "launcher/image.h"

class TIconButton;

// Where everything of the viewer goes on a screen `screenWidth` pixels wide.
struct TSnapshotViewLayout {
  int Width = 0, Height = 0, Margin = 0;  // the picture area and its margin
  wxRect Done, Email, Print, Delete;      // client coordinates
  wxSize Window;
};
// `widths` are the buttons' own widths: Done, E-Mail, Print, Delete.
TSnapshotViewLayout SnapshotViewLayout(int screenWidth, const int (&widths)[4]);

// Prints a snapshot at the top of the page with a margin all round: laid out
// in the printer units of a 2666 x 2000 picture at (200, 200), and scaled so
// that this layout fits the printable page.
class TSnapshotPrintout : public wxPrintout {
 public:
  explicit TSnapshotPrintout(const TImage& image);
  bool OnPrintPage(int page) override;
  bool HasPage(int page) override { return page == 1; }
  void GetPageInfo(int* minPage, int* maxPage, int* selFrom, int* selTo) override;

  // Where the picture goes on a printable page of `page` pixels.
  static wxRect PictureOnPage(const wxSize& page);

 private:
  const TImage& Image;
};

class TSnapshotViewDlg : public wxDialog {
 public:
  enum : int {
    kIdDone = 1,
    kIdEmail = 1015,
    kIdContest = 1016,
    kIdPrint = 1017,
    kIdDelete = 1018,
  };

  explicit TSnapshotViewDlg(wxWindow* parent);

  // Shows the snapshot at `path` of the mechanic `name`; `mode` picks the
  // sending button. wxID_CANCEL when the snapshot was deleted (or on Esc).
  int Run(const std::string& name, const std::string& path, int mode);

  // Everything Run does before the dialog is shown.
  void Prepare(const std::string& name, const std::string& path, int mode);

  void OnEmail();
  void OnContest();
  void OnPrint();
  // Prints through the printer's own dialog, which starts from `data`;
  // false when nothing was printed (cancelled, failed, or no picture).
  bool PrintSnapshot(const wxPrintDialogData& data);
  void OnDelete();

  // The print dialog's settings: all pages, no page numbers, no selection,
  // no printing to a file (where the desktop's dialog lets that be hidden).
  static wxPrintDialogData PrintDialogData();

  // Paints the picture area: the whole picture stretched into it, or words
  // saying that it cannot be read.
  void DrawPicture(wxDC& dc) const;

  bool ImageLoaded() const { return Loaded; }
  const TImage& Image() const { return Picture; }
  const TSnapshotViewLayout& Layout() const { return Place; }
  TIconButton* Button(int id) const;

 private:
  void OnPaint(wxPaintEvent& event);

  TImage Picture;
  std::string MechanicName;
  std::string SnapshotPath;
  int Mode = 0;
  bool Loaded = false;
  TSnapshotViewLayout Place;

  TIconButton* DeleteButton = nullptr;
  TIconButton* PrintButton = nullptr;
  TIconButton* ContestButton = nullptr;
  TIconButton* EmailButton = nullptr;
  TIconButton* DoneButton = nullptr;
};
