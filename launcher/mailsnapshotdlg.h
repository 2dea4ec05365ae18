#pragma once
// "E-mail Snapshot to a Friend": asks for an address and mails one snapshot
// with the stored subject and message.

#include <wx/combobox.h>
#include <wx/dialog.h>

#include <string>

class TIconButton;

class TMailSnapshotDlg : public wxDialog {
 public:
  enum : int {
    kIdAddress = 1034,
    kIdSend = 1071,
    kIdHelp = wxID_HELP,
  };

  explicit TMailSnapshotDlg(wxWindow* parent);

  // Mails the snapshot at `path` for the mechanic `name`; returns the
  // dialog's result.
  int Run(const std::string& name, const std::string& path);

  // The set-up before the dialog is shown: glyphs and the recent addresses.
  void OnInitDialog();
  // "Send": keeps the dialog open for an address that is not valid or when
  // there is no mail program; otherwise mails and ends the dialog.
  void OnSend();

  wxComboBox* AddressBox() const { return Address; }

  // The message text for the mechanic `name`: every "%n" is the name.
  static std::string BodyFor(const std::string& body, const std::string& name);

 private:
  std::string MechanicName;
  std::string SnapshotPath;
  wxComboBox* Address = nullptr;
  TIconButton* HelpButton = nullptr;
  TIconButton* SendButton = nullptr;
  TIconButton* CancelButton = nullptr;
};
