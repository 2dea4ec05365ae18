/*
 * Mails one snapshot to an address the player types or picks. Run stores the mechanic name and
 * snapshot path, refreshes the glyphs and the address list from the recent addresses, and then
 * runs the dialog modally. Sending checks the address, records it among the recent ones, and
 * builds the mail from the subject and body templates in the settings, with "%n" in the body
 * replaced by the mechanic name and the snapshot attached. Send ends the dialog with wxID_OK;
 * Cancel, closing and Escape end it with wxID_CANCEL.
 */
#include "launcher/mailsnapshotdlg.h"

#include <wx/stattext.h>

#include "launcher/dialogend.h"
#include "launcher/iconbutton.h"
#include "launcher/launcherapp.h"
#include "launcher/launcherdlg.h"
#include "launcher/mapimail.h"
#include "launcher/messagebox.h"
#include "launcher/programfolder.h"
#include "launcher/regvalues.h"
#include "launcher/resources.h"

namespace {

TLauncherApp& App() { return *static_cast<TLauncherApp*>(wxTheApp); }

}  // namespace

TMailSnapshotDlg::TMailSnapshotDlg(wxWindow* parent) {
  Create(parent, wxID_ANY, "E-mail Snapshot to a Friend", wxDefaultPosition, wxDefaultSize,
         wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
  auto at = [this](int x, int y) { return ConvertDialogToPixels(wxPoint(x, y)); };
  auto size = [this](int w, int h) { return ConvertDialogToPixels(wxSize(w, h)); };

  auto* note =
      new wxStaticText(this, wxID_ANY,
                       "Your e-mail program must have MAPI support in order to use this feature. Check "
                       "the Help files for more information.",
                       at(7, 7), size(180, 26));
  note->Wrap(size(180, 0).x);
  HelpButton = new TIconButton(this, kIdHelp, "Help", at(67, 38), size(60, 14));
  new wxStaticText(this, wxID_ANY, "Who do you want to mail this snapshot to?", at(7, 64), size(180, 8));
  // wxCB_SORT keeps the items in alphabetical order, so item 0 is the first recent address by that
  // order, not the latest.
  Address = new wxComboBox(this, kIdAddress, wxString(), at(7, 76), wxSize(size(180, 0).x, -1), 0, nullptr,
                           wxCB_DROPDOWN | wxCB_SORT);
  SendButton = new TIconButton(this, kIdSend, "Send", at(7, 115), size(80, 14));
  CancelButton = new TIconButton(this, wxID_CANCEL, "Cancel", at(107, 115), size(80, 14));
  SetClientSize(size(194, 137));
  CentreOnParent();

  Bind(
      wxEVT_BUTTON, [](wxCommandEvent&) { OpenHelpFile(ProgramFolder()); }, kIdHelp);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { OnSend(); }, kIdSend);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { FinishDialog(this, wxID_CANCEL); }, wxID_CANCEL);
  CancelOnCloseOrEscape(this);
  SetDefaultItem(Address);
  // The address takes the keys once the dialog shows, not while it is set
  // up: until then they belong to the control that opened it, which gets
  // them back when it closes.
  Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& event) {
    Address->SetFocus();
    event.Skip();
  });
}

int TMailSnapshotDlg::Run(const std::string& name, const std::string& path) {
  MechanicName = name;
  SnapshotPath = path;
  // The set-up runs on each call to Run, before the modal loop starts, so the list reflects
  // addresses added by earlier sends.
  OnInitDialog();
  return RunModal(*this);
}

void TMailSnapshotDlg::OnInitDialog() {
  HelpButton->SetGlyph(kIdGlyphHelp);
  SendButton->SetGlyph(kIdGlyphSend);
  CancelButton->SetGlyph(kIdGlyphQuit);

  Address->Clear();
  const TRecentAddresses& recent = App().RecentAddresses();
  for (int i = 0; i < TRecentAddresses::kCount; ++i)
    if (recent[i].size() > 2) Address->Append(wxString::FromUTF8(recent[i]));
  if (Address->GetCount() > 0) {
    // The first item is both selected and placed in the edit field, so Send works without touching
    // the box.
    Address->SetSelection(0);
    Address->SetValue(Address->GetString(0));
  } else {
    Address->SetValue(wxString());
  }
}

std::string TMailSnapshotDlg::BodyFor(const std::string& body, const std::string& name) {
  std::string out;
  for (size_t i = 0; i < body.size(); ++i) {
    // A '%' followed by anything else, or at the end, is copied as it is; for example "Meet %n!"
    // with the name "Bolt" becomes "Meet Bolt!".
    if (body[i] == '%' && i + 1 < body.size() && body[i + 1] == 'n') {
      out += name;
      ++i;
    } else {
      out += body[i];
    }
  }
  return out;
}

void TMailSnapshotDlg::OnSend() {
  const std::string address = Address->GetValue().ToStdString(wxConvUTF8);
  // An address that fails the check returns here with the dialog still open, so the player can
  // correct it.
  if (!IsValidEmailAddress(address, true)) return;
  // The address is recorded before the mail is set up, so it is kept even when sending then fails.
  App().RecentAddresses().Add(address);

  TMapiMail mail;
  // When the mail cannot be set up, nothing is sent and the dialog stays open after the message.
  if (mail.TakeError() != TMapiMail::kErrorNone) {
    LauncherMessageBox("Unable to send e-mail!", "MAPI Error", wxOK | wxICON_ERROR, this);
    return;
  }
  mail.AddRecipient(address);
  mail.SetBody(BodyFor(App().GetRegString(kMsgBodyValue, kDefaultMsgBody), MechanicName));
  mail.SetSubject(App().GetRegString(kMsgSubjectValue, kDefaultMsgSubject));
  mail.AddAttachment(SnapshotPath);
  // A failure has been shown by the mail; the dialog is done either way.
  mail.Send();
  FinishDialog(this, wxID_OK);
}
