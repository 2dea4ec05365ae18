#include "launcher/snapshotviewdlg.h"

#include <wx/dcbuffer.h>
#include <wx/utils.h>

#include <algorithm>
#include <cmath>

#include "launcher/dialogend.h"
#include "launcher/iconbutton.h"
#include "launcher/launcherapp.h"
#include "launcher/mailsnapshotdlg.h"
#include "launcher/mapimail.h"
#include "launcher/messagebox.h"
#include "launcher/printerpaper.h"
#include "launcher/regvalues.h"
#include "launcher/resources.h"
#include "launcher/selectmechanicdlg.h"
#include "launcher/unreadable.h"
#include "platform/files.h"

namespace {

constexpr int kButtonHeight = 28;
constexpr char kDocumentName[] = "Quillfen Snapshot";
// Where a printed snapshot goes, in the units of a page laid out for it.
const wxRect kPrintedPicture(200, 200, 2666, 2000);

// The buttons' own widths in dialog units: Done, E-Mail, Print, Delete.
constexpr int kButtonUnits[4] = {44, 84, 48, 48};

}  // namespace

TSnapshotViewLayout SnapshotViewLayout(int screenWidth, const int (&widths)[4]) {
  TSnapshotViewLayout place;
  const bool large = screenWidth > 799;
  place.Width = large ? 640 : 480;
  place.Height = large ? 480 : 360;
  place.Margin = large ? 5 : 2;
  const int m = place.Margin;
  const int bottom = place.Height + 2 * m + 31;
  int right = place.Width + m;
  wxRect* rects[4] = {&place.Done, &place.Email, &place.Print, &place.Delete};
  for (int i = 0; i < 4; ++i) {
    *rects[i] = wxRect(right - widths[i], bottom - kButtonHeight, widths[i], kButtonHeight);
    right = rects[i]->x - 2 * m;
  }
  place.Window = wxSize(place.Width + 2 * m + 7, place.Height + 3 * m + 38);
  return place;
}

TSnapshotPrintout::TSnapshotPrintout(const TImage& image) : wxPrintout(kDocumentName), Image(image) {}

void TSnapshotPrintout::GetPageInfo(int* minPage, int* maxPage, int* selFrom, int* selTo) {
  *minPage = *maxPage = *selFrom = *selTo = 1;
}

wxRect TSnapshotPrintout::PictureOnPage(const wxSize& page) {
  // The layout's picture with the same margin on its right and below it.
  const wxSize layout(kPrintedPicture.GetRight() + 1 + kPrintedPicture.x,
                      kPrintedPicture.GetBottom() + 1 + kPrintedPicture.y);
  if (page.x <= 0 || page.y <= 0) return wxRect();
  const double scale =
      std::min(static_cast<double>(page.x) / layout.x, static_cast<double>(page.y) / layout.y);
  auto scaled = [scale](int v) { return static_cast<int>(std::lround(v * scale)); };
  return wxRect(scaled(kPrintedPicture.x), scaled(kPrintedPicture.y), scaled(kPrintedPicture.width),
                scaled(kPrintedPicture.height));
}

bool TSnapshotPrintout::OnPrintPage(int page) {
  wxDC* dc = GetDC();
  if (!dc || page != 1 || !Image.IsValid()) return false;
  int pageW = 0, pageH = 0;
  GetPageSizePixels(&pageW, &pageH);
  const wxRect place = PictureOnPage(wxSize(pageW, pageH));
  if (place.IsEmpty()) return false;
  // Drawn at its own size and scaled by the device, so that a printer's
  // resolution does not make a picture of the page's size in memory.
  const wxSize picture(Image.Width(), Image.Height());
  dc->SetUserScale(static_cast<double>(place.width) / picture.x,
                   static_cast<double>(place.height) / picture.y);
  const wxPoint paper = PaperCornerOnDC(*dc);
  dc->SetDeviceOrigin(paper.x + place.x, paper.y + place.y);
  return Image.StretchDraw(dc, 0, 0, picture.x, picture.y, 0, 0, picture.x, picture.y);
}

// The viewer draws its own raised frame: a window manager then has no frame
// of its own to add, whose size it would learn only after the first viewer
// of a run was placed.
TSnapshotViewDlg::TSnapshotViewDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxBORDER_NONE) {
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  DeleteButton = new TIconButton(this, kIdDelete, "Delete", wxDefaultPosition, wxDefaultSize);
  PrintButton = new TIconButton(this, kIdPrint, "Print...", wxDefaultPosition, wxDefaultSize);
  ContestButton = new TIconButton(this, kIdContest, "Send to contest", wxDefaultPosition, wxDefaultSize);
  EmailButton = new TIconButton(this, kIdEmail, "E-Mail to a Friend...", wxDefaultPosition, wxDefaultSize);
  DoneButton = new TIconButton(this, kIdDone, "Done", wxDefaultPosition, wxDefaultSize);

  Bind(wxEVT_PAINT, &TSnapshotViewDlg::OnPaint, this);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { FinishDialog(this, wxID_OK); }, kIdDone);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { OnEmail(); }, kIdEmail);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { OnContest(); }, kIdContest);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { OnPrint(); }, kIdPrint);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { OnDelete(); }, kIdDelete);
  CancelOnCloseOrEscape(this);
  SetDefaultItem(DoneButton);
}

TIconButton* TSnapshotViewDlg::Button(int id) const {
  switch (id) {
    case kIdDone:
      return DoneButton;
    case kIdEmail:
      return EmailButton;
    case kIdContest:
      return ContestButton;
    case kIdPrint:
      return PrintButton;
    case kIdDelete:
      return DeleteButton;
    default:
      return nullptr;
  }
}

int TSnapshotViewDlg::Run(const std::string& name, const std::string& path, int mode) {
  Prepare(name, path, mode);
  return RunModal(*this, TPlacement::AsPlaced);
}

void TSnapshotViewDlg::Prepare(const std::string& name, const std::string& path, int mode) {
  wxBusyCursor wait;
  MechanicName = name;
  SnapshotPath = path;
  Mode = mode;

  // Each button is at least as wide as its caption and glyph need, in case
  // the desktop's font runs wider than dialog units allow for.
  TIconButton* ordered[4] = {DoneButton, EmailButton, PrintButton, DeleteButton};
  int widths[4];
  for (int i = 0; i < 4; ++i) {
    const int own = ConvertDialogToPixels(wxSize(kButtonUnits[i], 0)).x;
    widths[i] = std::max(own, ordered[i]->GetTextExtent(ordered[i]->GetLabel()).x + 40);
  }
  Place = SnapshotViewLayout(wxGetDisplaySize().x, widths);
  DoneButton->SetSize(Place.Done);
  EmailButton->SetSize(Place.Email);
  PrintButton->SetSize(Place.Print);
  DeleteButton->SetSize(Place.Delete);
  ContestButton->SetSize(Place.Email);
  ContestButton->Show();
  // The client size, not the outer one: wx keeps a client size it was given
  // when the window manager's decorations turn out other than it guessed,
  // but would shrink the client area to keep an outer size.
  SetClientSize(Place.Window);
  const wxSize screen = wxGetDisplaySize();
  Move(static_cast<int>(screen.x * 0.5 - Place.Window.x * 0.5),
       static_cast<int>(screen.y * 0.5 - Place.Window.y * 0.5));

  Loaded = Picture.Load(path, ImageKindFromPath(path));
  if (Loaded) {
    DoneButton->SetGlyph(kIdGlyphQuit);
    EmailButton->SetGlyph(kIdGlyphSend);
    ContestButton->SetGlyph(kIdGlyphSend);
    PrintButton->SetGlyph(kIdGlyphPrint);
    DeleteButton->SetGlyph(kIdGlyphDelete);
  }
  EmailButton->Show(mode == kSnapshotMail);
  ContestButton->Show(mode != kSnapshotViewOnly && mode != kSnapshotMail);
  // Nothing can be sent or printed from a picture that cannot be read; it
  // can still be deleted.
  EmailButton->Enable(Loaded);
  ContestButton->Enable(Loaded);
  PrintButton->Enable(Loaded);
  Refresh();
}

void TSnapshotViewDlg::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  dc.SetBackground(wxBrush(GetBackgroundColour()));
  dc.Clear();
  DrawRaisedEdge(dc, wxRect(GetClientSize()), SystemEdgeColours());
  DrawPicture(dc);
}

void TSnapshotViewDlg::DrawPicture(wxDC& dc) const {
  // The whole picture goes into the picture area, whatever its size.
  if (Loaded)
    Picture.StretchDraw(&dc, Place.Margin, Place.Margin, Place.Width, Place.Height, 0, 0, -1, -1);
  else
    DrawUnreadableNotice(dc, wxRect(Place.Margin, Place.Margin, Place.Width, Place.Height));
}

void TSnapshotViewDlg::OnEmail() {
  TMailSnapshotDlg mail(this);
  mail.Run(MechanicName, SnapshotPath);
}

void TSnapshotViewDlg::OnContest() {
  TMapiMail mail;
  if (mail.TakeError() != TMapiMail::kErrorNone) return;
  auto& app = *static_cast<TLauncherApp*>(wxTheApp);
  mail.AddRecipient(app.GetRegString(kContestMailValue, kDefaultContestMail));
  mail.SetSubject("Contest Entry");
  mail.AddAttachment(SnapshotPath);
  mail.Send();
}

wxPrintDialogData TSnapshotViewDlg::PrintDialogData() {
  wxPrintDialogData data;
  data.SetAllPages(true);
  data.EnablePageNumbers(false);
  data.EnableSelection(false);
  data.EnablePrintToFile(false);
  data.SetMinPage(1);
  data.SetMaxPage(1);
  return data;
}

void TSnapshotViewDlg::OnPrint() { PrintSnapshot(PrintDialogData()); }

bool TSnapshotViewDlg::PrintSnapshot(const wxPrintDialogData& data) {
  TImage image;
  if (!image.Load(SnapshotPath, ImageKindFromPath(SnapshotPath))) return false;
  wxPrintDialogData chosen(data);
  wxPrinter printer(&chosen);
  TSnapshotPrintout printout(image);
  // The printer shows its own dialog: the desktop's print dialog prints
  // only as part of the printer's run, and alone returns Cancel.
  if (printer.Print(this, &printout, true)) return true;
  if (wxPrinter::GetLastError() == wxPRINTER_ERROR)
    LauncherMessageBox("The Snapshot could not be printed.", "Error", wxOK | wxICON_ERROR, this);
  return false;
}

void TSnapshotViewDlg::OnDelete() {
  if (LauncherMessageBox("Are you sure you want to delete this Snapshot forever?", "Verify Delete",
                         wxYES_NO | wxICON_QUESTION, this) != wxYES)
    return;
  // The picture first: its thumbnail goes only with it, so a snapshot that
  // stays is never left without one.
  std::string why;
  if (!plat::RemoveFile(SnapshotPath, &why)) {
    LauncherMessageBox(wxString::FromUTF8("Unable to delete this Snapshot.\n\n" + why), "Error",
                       wxOK | wxICON_ERROR, this);
    return;
  }
  const size_t dot = SnapshotPath.rfind('.');
  const std::string thumbnail = plat::ResolvePath(
      SnapshotPath.substr(0, dot == std::string::npos ? SnapshotPath.size() : dot) + ".bmp");
  if (plat::InputFile(thumbnail).IsOpen() && !plat::RemoveFile(thumbnail, &why))
    LauncherMessageBox(wxString::FromUTF8("The Snapshot was deleted, but not its thumbnail.\n\n" + why),
                       "Error", wxOK | wxICON_ERROR, this);
  FinishDialog(this, wxID_CANCEL);
}
