#include "platform/sendmail.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <set>

#include "platform/files.h"
#include "platform/programoutput.h"

namespace plat {

namespace {

// How long the desktop may take to name its mail program.
constexpr std::chrono::milliseconds kQueryLimit{10000};

bool IsAsciiAlnum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool IsDomainLabel(const std::string& label) {
  if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
  for (char c : label)
    if (!IsAsciiAlnum(c) && c != '-') return false;
  return true;
}

// Copies `from` to the new file `to`; the source is read through the file
// layer's path rules. Returns the MAPI code for the attachment.
int CopyAttachment(const std::string& from, const std::string& to) {
  const std::string source = ResolvePath(from);
  struct stat st;
  if (source.empty() || stat(source.c_str(), &st) != 0) return kMailAttachmentNotFound;
  if (!S_ISREG(st.st_mode)) return kMailAttachmentOpenFailure;
  int in = open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return kMailAttachmentOpenFailure;
  int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (out < 0) {
    close(in);
    return kMailAttachmentOpenFailure;
  }
  int result = kMailSuccess;
  char buffer[65536];
  for (;;) {
    ssize_t n = read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      result = kMailAttachmentOpenFailure;
      break;
    }
    if (n == 0) break;
    for (ssize_t done = 0; done < n;) {
      ssize_t w = write(out, buffer + done, static_cast<size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) {
        result = kMailFailure;
        break;
      }
      done += w;
    }
    if (result != kMailSuccess) break;
  }
  close(in);
  if (close(out) != 0 && result == kMailSuccess) result = kMailFailure;
  return result;
}

std::string BaseName(const std::string& path) {
  const size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// The MAPI code for the mail program's exit code.
int CodeForExit(int exitCode) {
  switch (exitCode) {
    case 0:
      return kMailSuccess;
    case 2:  // a file named did not exist
      return kMailAttachmentNotFound;
    case 5:  // a file named could not be read
      return kMailAttachmentOpenFailure;
    default:
      return kMailFailure;
  }
}

}  // namespace

std::string DefaultMailHandler() {
  const std::string query = FindProgramOnPath("xdg-mime");
  if (query.empty()) return {};
  const std::optional<std::string> answer =
      ProgramOutput({query, "query", "default", "x-scheme-handler/mailto"}, kQueryLimit);
  if (!answer) return {};
  std::string handler = answer->substr(0, answer->find('\n'));
  while (!handler.empty() && (handler.back() == ' ' || handler.back() == '\t' || handler.back() == '\r'))
    handler.pop_back();
  return handler;
}

std::string FindMailProgram() {
  const std::string helper = FindProgramOnPath("xdg-email");
  if (helper.empty() || DefaultMailHandler().empty()) return {};
  return helper;
}

bool IsStrictMailAddress(const std::string& address) {
  const size_t at = address.find('@');
  if (at == std::string::npos || address.size() > 254) return false;
  const std::string local = address.substr(0, at);
  const std::string domain = address.substr(at + 1);
  if (local.empty() || local.size() > 64 || local.front() == '.' || local.back() == '.' ||
      local.front() == '-' || local.find("..") != std::string::npos)
    return false;
  for (char c : local)
    if (!IsAsciiAlnum(c) && c != '.' && c != '_' && c != '%' && c != '+' && c != '-') return false;
  int labels = 0;
  size_t start = 0;
  for (;;) {
    const size_t dot = domain.find('.', start);
    const std::string label =
        domain.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    if (!IsDomainLabel(label)) return false;
    ++labels;
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return labels >= 2;
}

std::string SafeAttachmentName(const std::string& name) {
  std::string safe;
  for (char c : name) {
    if (safe.size() >= 100) break;
    const bool plain = IsAsciiAlnum(c) || c == '.' || c == '_' || c == '-';
    if (safe.empty() && (c == '.' || c == '-')) continue;
    safe += plain ? c : '_';
  }
  return safe.empty() ? "attachment" : safe;
}

MailSend::MailSend(const std::string& program, const MailMessage& message) {
  if (program.empty() || program[0] != '/') {
    Code = kMailFailure;
    return;
  }
  for (const std::string& to : message.recipients)
    if (!IsStrictMailAddress(to)) {
      Code = kMailInvalidRecipients;
      return;
    }

  std::vector<std::string> args = {program, "--utf8", "--subject", message.subject, "--body", message.body};
  AfterLateExit after;
  if (!message.attachments.empty()) {
    Folder = MakeMailFolder();
    if (Folder.path.empty()) {
      Code = kMailFailure;
      return;
    }
    std::set<std::string> used;
    for (const MailAttachment& attachment : message.attachments) {
      const std::string base =
          SafeAttachmentName(attachment.name.empty() ? BaseName(attachment.path) : attachment.name);
      std::string name = base;
      for (int n = 2; used.count(name); ++n) name = std::to_string(n) + "_" + base;
      used.insert(name);
      const std::string copy = Folder.path + "/" + name;
      after.remove.push_back(copy);
      if (int code = CopyAttachment(attachment.path, copy); code != kMailSuccess) {
        RemoveMailFolder(Folder);
        Code = code;
        return;
      }
      args.push_back("--attach");
      args.push_back(copy);
    }
    after.remove.push_back(Folder.path);
    after.heldFd = Folder.lock;
  }
  for (const std::string& to : message.recipients) args.push_back(to);
  Program = StartDetached(args, &after);
  Result();
}

std::optional<int> MailSend::Result() {
  if (Code) return Code;
  int exitCode = -1;
  const std::optional<LaunchOutcome> outcome = Program.Poll(&exitCode);
  if (!outcome) return std::nullopt;
  switch (*outcome) {
    case LaunchOutcome::Succeeded:
      // The mail program has the message and may read the copies until it
      // is closed, which cannot be seen from here.
      KeepMailFolder(Folder);
      Code = kMailSuccess;
      break;
    case LaunchOutcome::StillRunning:
      // Nobody waits for it: its watcher removes the copies when it ends.
      LeaveMailFolder(Folder);
      Code = kMailSuccess;
      break;
    case LaunchOutcome::Failed:
      RemoveMailFolder(Folder);
      Code = exitCode < 0 ? kMailFailure : CodeForExit(exitCode);
      break;
  }
  return Code;
}

int MailSend::StopWaiting() {
  // A mail program still running has the message open in front of the
  // user, who sends it or not there: it counts as handed over, and a
  // failure it reports later is its own to show.
  Program.StopListening();
  return *Result();
}

}  // namespace plat
