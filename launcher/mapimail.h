#pragma once
// Mailing snapshots through the user's own e-mail program: the message
// builder, the test whether mailing is possible at all, and the address
// check of the mail dialogs.

#include <string>

#include "platform/sendmail.h"

class TMapiMail {
 public:
  enum : int {
    kErrorNone = 0,
    kErrorNoLibrary = 1,         // no mail program: "Unable to load mail system support."
    kErrorRecipientMemory = 3,   // a recipient could not be added
    kErrorAttachmentMemory = 5,  // an attachment could not be added
  };

  // Takes the mail program IsMapiAvailable found, asking the desktop
  // (plat::FindMailProgram) only when none was found; without one, shows
  // "Unable to load mail system support." and sets kErrorNoLibrary.
  TMapiMail();

  // The error state, cleared by taking it.
  int TakeError();

  bool AddRecipient(const std::string& address);
  // `title`, when not empty, is the file name the recipient sees.
  bool AddAttachment(const std::string& path, const std::string& title = {});
  void SetSubject(const std::string& subject) { Message.subject = subject; }
  void SetBody(const std::string& body) { Body = body; }

  // Hands the message to the mail program with the launcher's windows
  // disabled, and waits for its verdict (WaitForMailProgram); shows
  // MapiErrorText and returns false when that is a failure. The recipients
  // and attachments are given up either way.
  bool Send();

  // The message as the last Send handed it over (its note text with one
  // blank per attachment).
  const plat::MailMessage& SentMessage() const { return Sent; }

 private:
  std::string Program;
  int Error = kErrorNone;
  // Set when a recipient or an attachment was lost: such a message is not
  // sent as though it were whole.
  bool Incomplete = false;
  std::string Body;
  plat::MailMessage Message;
  plat::MailMessage Sent;
};

// The message box text for a Simple MAPI result code.
std::string MapiErrorText(int code);

// Whether there is a mail program (plat::FindMailProgram); asked again only
// when the settings it is found through change. A message built afterwards
// takes the same answer, so a send asks once.
bool IsMapiAvailable();

enum : int {
  kCheckMapiWarn = 1,     // warn when there is none
  kCheckMapiConfirm = 2,  // confirm when there is one
};
bool CheckMapi(int flags);

// The dialogs' check: an "@" after the first character, and a "." with
// something both before it after the "@" and after it. With `show`, a
// failure is reported in a message box.
bool IsValidEmailAddress(const std::string& address, bool show);
