#include "launcher/mapimail.h"

#include <wx/app.h>
#include <wx/utils.h>

#include <cstdlib>
#include <new>
#include <optional>

#include "launcher/dialogend.h"
#include "launcher/mailwait.h"
#include "launcher/messagebox.h"
#include "launcher/resources.h"

namespace {

// Framework messages are owned by the main window and carry its title.
void FrameworkMessage(const char* text) {
  LauncherMessageBox(text, kAppTitle, wxOK | wxICON_EXCLAMATION,
                     wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
}

// The one answer to "where is the mail program", shared by the presence
// test and every message, so a send asks the desktop once: the contest page
// asks before its dialog, and the message it then builds takes that answer.
// Like a mail library that stays loaded once found, a program found is kept;
// the desktop is asked again when the settings it is found through change
// ($PATH for the helper, the XDG settings for the desktop's mail program),
// and, for a message, when none was found last time.
enum MailLookup { kKeepTheAnswer, kAskAgainWhenNone };

const std::string& MailProgram(MailLookup lookup) {
  static const char* const kSettings[] = {
      "PATH",          "HOME",          "XDG_CONFIG_HOME",    "XDG_CONFIG_DIRS",
      "XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CURRENT_DESKTOP"};
  static std::optional<std::string> askedWith;
  static std::string program;
  std::string now;
  for (const char* name : kSettings) {
    const char* value = std::getenv(name);
    now += value ? value : "";
    now += '\0';
  }
  if (askedWith != now || (lookup == kAskAgainWhenNone && program.empty())) {
    wxBusyCursor wait;
    askedWith = now;
    program = plat::FindMailProgram();
  }
  return program;
}

}  // namespace

TMapiMail::TMapiMail() {
  Program = MailProgram(kAskAgainWhenNone);
  if (Program.empty()) {
    FrameworkMessage("Unable to load mail system support.");
    Error = kErrorNoLibrary;
  }
}

int TMapiMail::TakeError() {
  const int error = Error;
  Error = kErrorNone;
  return error;
}

bool TMapiMail::AddRecipient(const std::string& address) {
  try {
    Message.recipients.push_back(address);
  } catch (const std::bad_alloc&) {
    Error = kErrorRecipientMemory;
    Incomplete = true;
    return false;
  }
  return true;
}

bool TMapiMail::AddAttachment(const std::string& path, const std::string& title) {
  try {
    Message.attachments.push_back({path, title});
  } catch (const std::bad_alloc&) {
    Error = kErrorAttachmentMemory;
    Incomplete = true;
    return false;
  }
  return true;
}

bool TMapiMail::Send() {
  int result;
  Sent = Message;
  // One blank per attachment, where Simple MAPI would place it in the text.
  Sent.body = Body + std::string(Sent.attachments.size(), ' ');
  if (Program.empty())
    result = plat::kMailFailure;
  else if (Incomplete)
    result = plat::kMailInsufficientMemory;
  else {
    // The launcher's windows take no input while the mail program has the
    // message, as they would not under a modal mail dialog, but they paint;
    // then the window the message was sent from has the keyboard again.
    TFocusReturn focus;
    wxWindowDisabler disabled;
    plat::MailSend send(Program, Sent);
    result = WaitForMailProgram(send);
  }
  Message.recipients.clear();
  Message.attachments.clear();
  Incomplete = false;
  if (result == plat::kMailSuccess) return true;
  LauncherMessageBox(MapiErrorText(result), kAppTitle, wxOK | wxICON_EXCLAMATION,
                     wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
  return false;
}

std::string MapiErrorText(int code) {
  const char* reason;
  switch (code) {
    case 1:
      reason = "The user canceled one of the dialog boxes. No message was sent.";
      break;
    case 2:
      reason = "One or more unspecified errors occurred. No message was sent.";
      break;
    case 3:
      reason =
          "There was no default logon, and the user failed to log on successfully when the logon dialog box "
          "was "
          "displayed. No message was sent.";
      break;
    case 5:
      reason = "There was insufficient memory to proceed. No message was sent.";
      break;
    case 9:
      reason = "There were too many file attachments. No message was sent.";
      break;
    case 10:
      reason = "There were too many recipients. No message was sent.";
      break;
    case 11:
      reason = "The specified attachment was not found. No message was sent.";
      break;
    case 12:
      reason = "The specified attachment could not be opened. No message was sent.";
      break;
    case 14:
      reason = "A recipient did not appear in the address list. No message was sent.";
      break;
    case 15:
      reason = "The type of a recipient was not MAPI_TO, MAPI_CC, or MAPI_BCC. No message was sent.";
      break;
    case 18:
      reason = "The text in the message was too large. No message was sent.";
      break;
    case 21:
      reason =
          "A recipient matched more than one of the recipient descriptor structures and MAPI_DIALOG was not "
          "set. "
          "No message was sent.";
      break;
    case 25:
      reason = "One or more recipients were invalid or did not resolve to any address.";
      break;
    default:
      reason = "Unspecified error";
      break;
  }
  return std::string("MAPI was unable to deliver your e-mail message:\n") + reason;
}

bool IsMapiAvailable() { return !MailProgram(kKeepTheAnswer).empty(); }

bool CheckMapi(int flags) {
  const bool present = IsMapiAvailable();
  if ((flags & kCheckMapiWarn) && !present)
    LauncherMessageBox(
        "MAPI support was NOT detected. Quillfen's e-mail features will not be available. See the Help files "
        "for "
        "information on enabling MAPI on your computer.",
        "No MAPI", wxOK | wxICON_WARNING, nullptr);
  if ((flags & kCheckMapiConfirm) && present)
    LauncherMessageBox("MAPI is properly configured! You can now access Quillfen's e-mail features.",
                       "MAPI Installed", wxOK, nullptr);
  return present;
}

bool IsValidEmailAddress(const std::string& address, bool show) {
  const size_t at = address.find('@');
  if (at != std::string::npos && at > 0) {
    const size_t dot = address.find('.', at);
    if (dot != std::string::npos && at + 1 < dot && dot + 1 < address.size()) return true;
  }
  if (show)
    LauncherMessageBox(wxString::Format("\"%s\" is not a valid e-mail address.", wxString::FromUTF8(address)),
                       "Error", wxOK, nullptr);
  return false;
}
