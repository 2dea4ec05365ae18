/*
 * Every call loads the whole file again and finds a value by scanning for a header whose name
 * matches the key (ignoring ASCII case), then for a value line with a matching name under it. A
 * write either replaces that line, inserts a new entry after the key's last non-blank line, or
 * appends a new header and entry. Texts are escaped so that each value stays on one line. Each
 * save goes to a temporary file in the same folder, which is synced and then renamed over the old
 * file.
 */
#include "platform/settingsfile.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>
#include <vector>

namespace plat {

namespace {

// A settings file is a few hundred bytes; anything far larger is not one of
// ours, and is neither read nor overwritten.
constexpr off_t kMaxFileSize = 1 << 20;

// Each stored value begins with one of these kind tags; `sizeof tag - 1` skips a tag without its
// terminating null.
const char kDwordTag[] = "dword:";
const char kStringTag[] = "sz:";

// Folds only ASCII letters, so bytes above 127 must match exactly: "É" and "é" are different
// names.
bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// A trailing '\r' is also stripped, so a file with CRLF line ends reads the same as one with LF.
std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
  return s.substr(b, e - b);
}

bool StartsWith(const std::string& s, const char* prefix) {
  return s.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

// Backslashes are doubled as well: a text holding a backslash followed by 'n' is written "\\n" and
// reads back as those two characters, not as a line feed.
std::string Escape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Only "\\", "\n" and "\r" are decoded. Any other escape, such as "\t", and a lone backslash at
// the end are kept as they stand.
std::string Unescape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size()) {
      char n = text[i + 1];
      if (n == '\\' || n == 'n' || n == 'r') {
        out += n == 'n' ? '\n' : n == 'r' ? '\r' : '\\';
        ++i;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

// The section name of a header line "[...]", if the line is one.
std::optional<std::string> SectionOf(const std::string& line) {
  std::string t = Trim(line);
  if (t.size() >= 2 && t.front() == '[' && t.back() == ']') return t.substr(1, t.size() - 2);
  return std::nullopt;
}

// Splits a value line "name=rest"; comment lines and lines without '=' are
// not value lines.
std::optional<std::pair<std::string, std::string>> ValueOf(const std::string& line) {
  std::string t = Trim(line);
  if (t.empty() || t[0] == '#' || t[0] == ';') return std::nullopt;
  // Searching the untrimmed line is fine here: the Trim above removes only blanks, so it cannot
  // take away an '='.
  size_t eq = line.find('=');
  if (eq == std::string::npos) return std::nullopt;
  std::string rest = line.substr(eq + 1);
  if (!rest.empty() && rest.back() == '\r') rest.pop_back();
  // Blanks around '=' are layout, as around the name; a text's own blanks
  // after its "sz:" stay, since the writer puts them there.
  const size_t start = rest.find_first_not_of(" \t");
  rest.erase(0, start == std::string::npos ? rest.size() : start);
  return std::make_pair(Trim(line.substr(0, eq)), rest);
}

// The file's lines; empty when the file does not exist, nothing when it
// exists but cannot be read whole.
std::optional<std::vector<std::string>> LoadLines(const std::string& path) {
  std::vector<std::string> lines;
  // Non-blocking, so that a pipe or device put where the file should be is
  // refused below instead of hanging the program in open().
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    // A missing file counts as empty, so reads find nothing and the first write creates the file.
    if (errno == ENOENT) return lines;
    return std::nullopt;
  }
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxFileSize) {
    close(fd);
    return std::nullopt;
  }
  std::string data;
  char buf[4096];
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    data.append(buf, static_cast<size_t>(n));
    // The size is checked again while reading, since the file may have grown after fstat.
    if (data.size() > static_cast<size_t>(kMaxFileSize)) {
      close(fd);
      return std::nullopt;
    }
  }
  close(fd);
  // A last line without '\n' is kept, and a final '\n' adds no empty line: "a\nb\n" gives two
  // lines. SaveLines writes a '\n' after each line, so the file keeps its shape.
  size_t start = 0;
  while (start < data.size()) {
    size_t nl = data.find('\n', start);
    if (nl == std::string::npos) nl = data.size();
    lines.push_back(data.substr(start, nl - start));
    start = nl + 1;
  }
  return lines;
}

bool MakeFolders(const std::string& folder) {
  if (folder.empty()) return true;
  // Makes each prefix that ends before a '/', then the whole path. For "/home/u/app" it tries
  // "/home", "/home/u" and then "/home/u/app". Starting at 1 skips the root, and EEXIST is
  // accepted at every level.
  for (size_t pos = 1; pos <= folder.size(); ++pos) {
    if (pos != folder.size() && folder[pos] != '/') continue;
    std::string part = folder.substr(0, pos);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

bool WriteAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A write returning 0 counts as a failure; otherwise the loop could spin forever.
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

bool SaveLines(const std::string& path, const std::vector<std::string>& lines) {
  size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
  if (!MakeFolders(folder)) return false;

  std::string data;
  for (const std::string& line : lines) data += line + "\n";

  // The temporary file sits in the target's folder so that rename stays on one file system and
  // swaps the file whole. mkostemp creates it with mode 0600.
  std::string temp = path + ".XXXXXX";
  int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, data) && fsync(fd) == 0;
  // The file is always closed, and a failed close also fails the save, since a delayed write error
  // may first surface at close.
  ok = close(fd) == 0 && ok;
  if (ok && rename(temp.c_str(), path.c_str()) == 0) return true;
  unlink(temp.c_str());
  return false;
}

// A ']' would end the header early, a line break would split the line, and blanks at either end
// would be trimmed when reading, so the key could never match itself.
bool StorableKey(const std::string& key) {
  return key.find_first_of("]\r\n") == std::string::npos && Trim(key) == key;
}

// An '=' would split the name, and a leading '[', '#' or ';' would make the line read as a header
// or a comment. An empty name is allowed.
bool StorableName(const std::string& name) {
  return name.find_first_of("=\r\n") == std::string::npos && Trim(name) == name &&
         (name.empty() || (name[0] != '[' && name[0] != '#' && name[0] != ';'));
}

// The text after '=' of a value, when the key and the value exist.
std::optional<std::string> FindRaw(const std::vector<std::string>& lines, const std::string& key,
                                   const std::string& name) {
  // A later header with the same name resumes the key, so repeated sections are searched as one,
  // and the first matching value wins.
  bool inKey = false;
  for (const std::string& line : lines) {
    if (auto section = SectionOf(line)) {
      inKey = SameName(*section, key);
      continue;
    }
    if (!inKey) continue;
    auto value = ValueOf(line);
    if (value && SameName(value->first, name)) return value->second;
  }
  return std::nullopt;
}

}  // namespace

SettingsFile::SettingsFile(std::string path) : path_(std::move(path)) {}

std::optional<std::uint32_t> SettingsFile::ReadDword(const std::string& key, const std::string& name) const {
  auto lines = LoadLines(path_);
  if (!lines) return std::nullopt;
  auto raw = FindRaw(*lines, key, name);
  if (!raw || !StartsWith(*raw, kDwordTag)) return std::nullopt;
  // Up to ten digits are summed in 64 bits, so "9999999999" cannot overflow before the range
  // check. "4294967295" is accepted and "4294967296" is refused; a sign or hex digits fail the
  // digit test.
  std::string digits = Trim(raw->substr(sizeof kDwordTag - 1));
  if (digits.empty() || digits.size() > 10) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  if (value > 0xFFFFFFFFull) return std::nullopt;
  return static_cast<std::uint32_t>(value);
}

std::optional<std::string> SettingsFile::ReadString(const std::string& key, const std::string& name) const {
  auto lines = LoadLines(path_);
  if (!lines) return std::nullopt;
  auto raw = FindRaw(*lines, key, name);
  if (!raw || !StartsWith(*raw, kStringTag)) return std::nullopt;
  // Blanks right after "sz:" belong to the text and are kept.
  return Unescape(raw->substr(sizeof kStringTag - 1));
}

bool SettingsFile::WriteDword(const std::string& key, const std::string& name, std::uint32_t value) {
  return WriteRaw(key, name, kDwordTag + std::to_string(value));
}

bool SettingsFile::WriteString(const std::string& key, const std::string& name, const std::string& value) {
  return WriteRaw(key, name, kStringTag + Escape(value));
}

bool SettingsFile::WriteRaw(const std::string& key, const std::string& name, const std::string& raw) {
  if (!StorableKey(key) || !StorableName(name)) return false;
  auto loaded = LoadLines(path_);
  if (!loaded) return false;
  std::vector<std::string>& lines = *loaded;
  const std::string entry = name + "=" + raw;

  bool inKey = false;
  // Example: with lines "[K]", "a=1", "", "[L]", keyEnd ends at 2, so a new entry for K goes in
  // before the blank line. A header with no values gives header index + 1.
  std::optional<size_t> keyEnd;  // one past the last non-blank line of the key
  for (size_t i = 0; i < lines.size(); ++i) {
    if (auto section = SectionOf(lines[i])) {
      inKey = SameName(*section, key);
      if (inKey && !keyEnd) keyEnd = i + 1;
      continue;
    }
    if (!inKey) continue;
    if (!Trim(lines[i]).empty()) keyEnd = i + 1;
    auto value = ValueOf(lines[i]);
    if (value && SameName(value->first, name)) {
      // Only this line is rewritten, losing its old layout; every other line is saved unchanged.
      lines[i] = entry;
      return SaveLines(path_, lines);
    }
  }
  if (keyEnd) {
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(*keyEnd), entry);
  } else {
    // Separates the new section from the one before it with a blank line, unless the file is empty
    // or already ends in a blank line.
    if (!lines.empty() && !Trim(lines.back()).empty()) lines.emplace_back();
    lines.push_back("[" + key + "]");
    lines.push_back(entry);
  }
  return SaveLines(path_, lines);
}

// A relative XDG_CONFIG_HOME or HOME is ignored. The home folder from the password entry is the
// last resort.
std::string UserConfigFolder() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && xdg[0] == '/') return xdg;
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.config";
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/')
    return std::string(pw->pw_dir) + "/.config";
  return {};
}

}  // namespace plat
