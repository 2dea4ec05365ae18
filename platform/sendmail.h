#pragma once
// Handing a message to the desktop's e-mail program, which opens it for the
// user to check and send. Runs `xdg-email` with an argument vector, never
// through a shell, and reports the outcome as a Simple MAPI result code.

#include <chrono>
#include <string>
#include <vector>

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

// The full path of the mail program on $PATH; empty when there is none.
std::string FindMailProgram();

// A plain address: a local part of letters, digits and ". _ % + -", an "@",
// and two or more dot-separated labels of letters, digits and "-". Nothing
// an e-mail program could read as an option, a header or a second address.
bool IsStrictMailAddress(const std::string& address);

// The name a copy of an attachment gets: only letters, digits and ". _ -",
// never starting with "." or "-", at most 100 bytes; "attachment" when
// nothing is left.
std::string SafeAttachmentName(const std::string& name);

// Hands the message to `program` (FindMailProgram's answer). Every attachment
// is first copied under SafeAttachmentName into a new private folder below
// $TMPDIR (else /tmp), which stays for the mail program to read. Waits at
// most `wait` for the program: one still running then (the mail program
// itself, without a desktop session to pass the message to) counts as a
// message handed over.
int SendMail(const std::string& program, const MailMessage& message, std::chrono::milliseconds wait);

}  // namespace plat
