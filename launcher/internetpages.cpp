/*
 * Builds the three pages of the "Internet Features" dialog and the web-page opener they share.
 * Each page lays out wrapped labels, a dividing line and glyph buttons in dialog units through the
 * helpers of TInternetPage, then binds its buttons by id to their handlers. The updates and
 * contests pages open addresses read from the launcher's settings through OpenWebPage, and the
 * contests page checks for a mail program before it opens the snapshot selector in contest mode.
 */
#include "launcher/internetpages.h"

#include <wx/app.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include "launcher/iconbutton.h"
#include "launcher/launcherapp.h"
#include "launcher/mapimail.h"
#include "launcher/messagebox.h"
#include "launcher/regvalues.h"
#include "launcher/resources.h"
#include "launcher/selectmechanicdlg.h"
#include "platform/openweb.h"

namespace {

// The static_cast is valid only because these pages exist inside the launcher, whose application
// object is a TLauncherApp.
TLauncherApp& App() { return *static_cast<TLauncherApp*>(wxTheApp); }

}  // namespace

TInternetPage::TInternetPage(wxWindow* parent, const wxString& caption)
    : wxPanel(parent, wxID_ANY), Title(caption) {}

// Both convert through this panel's ConvertDialogToPixels, so every x, y, w and h the pages pass,
// such as the width 164, is in dialog units.
wxPoint TInternetPage::At(int x, int y) const { return ConvertDialogToPixels(wxPoint(x, y)); }
wxSize TInternetPage::Size(int w, int h) const { return ConvertDialogToPixels(wxSize(w, h)); }

void TInternetPage::AddLabel(const wxString& text, int x, int y, int w, int h, long style) {
  // wxST_NO_AUTORESIZE keeps the label at the box given instead of shrinking it to its text, and
  // Wrap breaks the text at that box's pixel width so that a long sentence fills the height given.
  auto* label = new wxStaticText(this, wxID_ANY, text, At(x, y), Size(w, h), style | wxST_NO_AUTORESIZE);
  label->Wrap(Size(w, h).x);
}

void TInternetPage::AddLine(int x, int y, int w) {
  // Only the width is converted; a height of -1 lets the line take the toolkit's own thickness.
  new wxStaticLine(this, wxID_ANY, At(x, y), wxSize(Size(w, 0).x, -1), wxLI_HORIZONTAL);
}

TNetSetPage::TNetSetPage(wxWindow* parent) : TInternetPage(parent, "Internet Setup") {
  AddLabel("IMPORTANT!", 0, 0, 164, 10, wxALIGN_CENTRE_HORIZONTAL | wxBORDER_SUNKEN);
  AddLabel(
      "You must have a working internet connection and a properly configured e-mail program in order to "
      "access "
      "Quillfen's internet features.",
      0, 15, 164, 30);
  // All three pages put their divider at y 58, so the split stays at the same height when the list
  // switches pages.
  AddLine(1, 58, 164);
  AddLabel(
      "Quillfen's e-mail features use a Windows technology called \"MAPI\". You may need to manually "
      "configure "
      "your e-mail program for MAPI support. Click on the HELP button for full details.",
      0, 68, 164, 40);
  auto* test = new TIconButton(this, kIdTestMapi, "Test MAPI support.", At(72, 114), Size(92, 14));
  test->SetGlyph(kIdGlyphSend);
  // The result of CheckMapi is not used here, since the button only tests; OnChooseSnapshot passes
  // kCheckMapiWarn alone.
  Bind(
      wxEVT_BUTTON, [](wxCommandEvent&) { CheckMapi(kCheckMapiWarn | kCheckMapiConfirm); }, kIdTestMapi);
}

TUpdatesPage::TUpdatesPage(wxWindow* parent) : TInternetPage(parent, "Updates") {
  AddLabel(
      "Use this button to install already-downloaded updates or to attempt to download updates automatically "
      "from "
      "the internet.",
      0, 0, 164, 28);
  auto* download = new TIconButton(this, kIdDownload, "Download/Install Updates", At(29, 34), Size(112, 14));
  download->SetGlyph(kIdGlyphDownload);
  // There is no updater to run: the button is shown greyed rather than left
  // to be clicked in vain.
  download->Disable();
  AddLine(1, 58, 164);
  AddLabel(
      "If you are having problems with the Auto-Updater, you can manually download the updates from the "
      "Quillfen "
      "webpage.",
      0, 65, 164, 31);
  auto* page =
      new TIconButton(this, kIdUpdatesPage, "Go to the Updates web page.", At(16, 106), Size(132, 14));
  page->SetGlyph(kIdGlyphSnapshots);
  // GetParent() is the book; OpenWebPage climbs from it to the top-level dialog to own its error
  // box.
  Bind(
      wxEVT_BUTTON,
      [this](wxCommandEvent&) { OpenWebPage(kManualUpdateURLValue, kDefaultManualUpdateURL, GetParent()); },
      kIdUpdatesPage);
}

TContestPage::TContestPage(wxWindow* parent, std::string gameFolder)
    : TInternetPage(parent, "Contests"), Folder(std::move(gameFolder)) {
  AddLabel("Check out the Quillfen web page to see what kind of contests are currently running.", 0, 0, 164,
           24);
  auto* contests = new TIconButton(this, kIdContests, "Check for contests..", At(36, 31), Size(92, 14));
  contests->SetGlyph(kIdGlyphSnapshots);
  AddLine(1, 58, 164);
  AddLabel("If you have a snapshot of one of your cars that matches the current contest, send it in!", 0, 75,
           164, 20);
  auto* choose = new TIconButton(this, kIdChooseSnapshot, "Choose Snapshot...", At(36, 103), Size(92, 14));
  choose->SetGlyph(kIdGlyphSend);
  Bind(
      wxEVT_BUTTON,
      [this](wxCommandEvent&) { OpenWebPage(kContestURLValue, kDefaultContestURL, GetParent()); },
      kIdContests);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { OnChooseSnapshot(); }, kIdChooseSnapshot);
}

void TContestPage::OnChooseSnapshot() {
  // Nothing opens unless CheckMapi returns true.
  if (!CheckMapi(kCheckMapiWarn)) return;
  // The selector is owned by the top-level dialog rather than the page and runs with
  // kSnapshotContest, where the main dialog uses kSnapshotMail.
  TSelectMechanicDlg select(wxGetTopLevelParent(this), Folder);
  select.Run(kSnapshotContest);
}

void OpenWebPage(const char* value, const char* def, wxWindow* owner) {
  const std::string address = App().GetRegString(value, def);
  // The address is a setting anyone can change: only a web page is opened,
  // never a file or another program.
  if (!plat::IsWebAddress(address)) {
    LauncherMessageBox(wxString::Format("\"%s\" is not a web address.", wxString::FromUTF8(address)), "Error",
                       wxOK | wxICON_ERROR, owner ? wxGetTopLevelParent(owner) : nullptr);
    return;
  }
  // As with the help file, a browser that does not open shows nothing.
  plat::OpenWebAddress(address);
}
