#include "base/fileutil.h"

#include <cctype>
#include <string>

#include "platform/files.h"

bool IsPathSeparator(char c) { return c == '\\' || c == '/'; }

bool FileExists(TString path) { return plat::PathExists(path.GetText()); }

// Walks the path one folder at a time and makes each one in turn, the first
// included, so that "a\b\c" leaves a, a\b and a\b\c behind. White space around
// a folder name is dropped (a name cannot end in a space on the original
// system), white space inside a name is kept. A leading separator or drive
// ("C:") is the root and is not made.
bool MakePath(TString path) {
  const char* text = path.GetText();
  std::string built;
  bool first = true;
  while (*text) {
    if (IsPathSeparator(*text)) {
      built += *text++;
      continue;
    }
    const char* end = text;
    while (*end && !IsPathSeparator(*end)) ++end;
    const char* nameEnd = end;
    while (text < nameEnd && std::isspace(static_cast<unsigned char>(*text))) ++text;
    while (nameEnd > text && std::isspace(static_cast<unsigned char>(nameEnd[-1]))) --nameEnd;
    std::string name(text, nameEnd);
    text = end;
    if (name.empty()) continue;
    built += name;
    bool drive = first && built.size() == 2 && built[1] == ':';
    first = false;
    if (drive) continue;
    if (plat::MakeDirectory(built) == plat::MakeDirResult::Failed) return false;
  }
  return true;
}
