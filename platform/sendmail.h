#pragma once
// Handing a message to the desktop's e-mail program, which opens it for the
// user to check and send. Runs `xdg-email` with an argument vector, never
// through a shell, and reports the outcome as a Simple MAPI result code.

#include <optional>
#include <string>
#include <vector>

#include "platform/mailfolder.h"
#include "platform/spawn.h"

namespace plat {

// The Simple MAPI result codes a send can end with.
enum : int {
  kMailSuccess = 0,
  kMailFailure = 2,                 // MAPI_E_FAILURE
  kMailInsufficientMemory = 5,      // MAPI_E_INSUFFICIENT_MEMORY
  kMailAttachmentNotFound = 11,     // MAPI_E_ATTACHMENT_NOT_FOUND
  kMailAttachmentOpenFailure = 12,  // MAPI_E_ATTACHMENT_OPEN_FAILURE
  kMailInvalidRecipients = 25,      // MAPI_E_INVALID_RECIPS
};

struct MailAttachment {
  std::string path;  // the file to attach
  std::string name;  // the name the recipient sees; empty: the file's own
};

struct MailMessage {
  std::vector<std::string> recipients;
  std::string subject;
  std::string body;
  std::vector<MailAttachment> attachments;
};

// The desktop's default program for mailto addresses (the name of its
// desktop entry) as `xdg-mime` reports it; empty when none is set.
std::string DefaultMailHandler();

// The full path of the mail helper `xdg-email` on $PATH when the desktop also
// has a mail program behind it (DefaultMailHandler); empty otherwise.
std::string FindMailProgram();

// A plain address: a local part of letters, digits and ". _ % + -", an "@",
// and two or more dot-separated labels of letters, digits and "-". Nothing
// an e-mail program could read as an option, a header or a second address.
bool IsStrictMailAddress(const std::string& address);

// The name a copy of an attachment gets: only letters, digits and ". _ -",
// never starting with "." or "-", at most 100 bytes; "attachment" when
// nothing is left.
std::string SafeAttachmentName(const std::string& name);

// A message handed to the mail program (`program`, FindMailProgram's
// answer), whose verdict may be some time in coming: without a desktop
// session the helper runs the mail program itself until it is closed.
// Every attachment is first copied under SafeAttachmentName into a new
// private mail folder (MakeMailFolder), removed at once when the send
// fails, when the mail program ends after nobody waits for it any more, or
// else, since a mail program reached through the desktop may read it at any
// time, at the next start (RemoveStaleMailFolders).
class MailSend {
 public:
  // Checks the recipients, copies the attachments and starts the mail
  // program; a message that cannot be handed over has its result at once.
  MailSend(const std::string& program, const MailMessage& message);
  MailSend(const MailSend&) = delete;
  MailSend& operator=(const MailSend&) = delete;
  ~MailSend() { StopWaiting(); }

  // The result, once known: the mail program's exit code decides, however
  // long it took to end. Nothing while it runs.
  std::optional<int> Result();

  // Whether the result is known, waiting at most `wait` for the mail
  // program's verdict; it stays for Result to take.
  bool ResultIn(std::chrono::milliseconds wait) const { return Code || Program.VerdictIn(wait); }

  // Stops waiting for a mail program that is still running, and gives the
  // result: the message counts as handed over, as the mail program has it
  // open in front of the user.
  int StopWaiting();

 private:
  std::optional<int> Code;
  DetachedProgram Program;
  MailFolder Folder;
};

}  // namespace plat
