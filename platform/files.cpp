/*
 * Maps game paths, which may use either slash and any letter case, onto a case-sensitive file
 * system, and wraps the file operations the game needs. ResolvePath walks a path component by
 * component, taking the exact name when it exists and otherwise the byte-smallest case-insensitive
 * match in the folder; the openers, searches, makers and removers all go through it. Wildcard
 * searches resolve only the folder part and match the last component against each directory entry.
 * ReplaceFile writes a temporary file beside the target and renames it over the target.
 * RemoveStaleReplacements deletes such temporaries left by processes that no longer run.
 */
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

namespace plat {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Only ASCII letters fold; bytes of other encodings compare as they are.
char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FoldCase(a[i]) != FoldCase(b[i])) return false;
  }
  return true;
}

// Case-folded order first, byte order to break ties, so listings come out the
// same on every file system.
bool NameBefore(const std::string& a, const std::string& b) {
  std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    char fa = FoldCase(a[i]);
    char fb = FoldCase(b[i]);
    if (fa != fb) return static_cast<unsigned char>(fa) < static_cast<unsigned char>(fb);
  }
  // When the folded bytes agree, the shorter name sorts first; only equal-length names that fold
  // alike fall through to byte order, e.g. "B" before "b".
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

bool HasWildcard(std::string_view s) { return s.find_first_of("*?") != std::string_view::npos; }

std::string ErrorText(const std::string& path, int error) {
  return path + ": " + std::strerror(error);
}

// Components of a game path, without empty ones.
std::vector<std::string_view> SplitComponents(std::string_view path) {
  // Runs of separators collapse, so "a//b\\c/" gives a, b, c; a leading separator yields no empty
  // first part.
  std::vector<std::string_view> parts;
  std::size_t i = 0;
  while (i < path.size()) {
    while (i < path.size() && IsSeparator(path[i])) ++i;
    std::size_t start = i;
    while (i < path.size() && !IsSeparator(path[i])) ++i;
    if (i > start) parts.push_back(path.substr(start, i - start));
  }
  return parts;
}

std::string Join(const std::string& folder, std::string_view name) {
  std::string joined = folder;
  // A separator is added only to a non-empty folder that lacks one: "" and "x" give "x", "/" and
  // "x" give "/x".
  if (!joined.empty() && joined.back() != '/') joined += '/';
  joined += name;
  return joined;
}

bool StatPath(const std::string& path, struct stat* st) { return ::stat(path.c_str(), st) == 0; }

bool IsFolderOnDisk(const std::string& path) {
  struct stat st;
  return StatPath(path, &st) && S_ISDIR(st.st_mode);
}

// Whether a directory entry is a folder; the entry type is used when the file
// system gives it, else the entry is looked up (links are followed).
bool EntryIsFolder(const std::string& folder, const struct dirent* entry) {
#ifdef _DIRENT_HAVE_D_TYPE
  // A link must be followed to know its target, so DT_LNK falls through to the stat below, as
  // DT_UNKNOWN does.
  if (entry->d_type == DT_DIR) return true;
  if (entry->d_type != DT_UNKNOWN && entry->d_type != DT_LNK) return false;
#endif
  return IsFolderOnDisk(Join(folder, entry->d_name));
}

class DirReader {
 public:
  explicit DirReader(const std::string& folder)
      : dir(::opendir(folder.empty() ? "." : folder.c_str())) {}
  ~DirReader() {
    if (dir) ::closedir(dir);
  }
  DirReader(const DirReader&) = delete;
  DirReader& operator=(const DirReader&) = delete;

  // The next entry other than "." and ".."; null at the end.
  const struct dirent* Next() {
    // A folder that failed to open reads as empty.
    if (!dir) return nullptr;
    while (const struct dirent* entry = ::readdir(dir)) {
      if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
        return entry;
      }
    }
    return nullptr;
  }

 private:
  DIR* dir;
};

// The name on disk of one component inside an already resolved folder, or an
// empty string when nothing matches.
std::string FindComponent(const std::string& folder, std::string_view name, bool mustBeFolder) {
  // The exact spelling is tried first, so a name that exists as given costs one stat and no
  // directory scan.
  std::string exact = Join(folder, name);
  struct stat st;
  if (StatPath(exact, &st) && (!mustBeFolder || S_ISDIR(st.st_mode))) return std::string(name);

  std::string best;
  DirReader reader(folder);
  while (const struct dirent* entry = reader.Next()) {
    if (!EqualIgnoringCase(entry->d_name, name)) continue;
    // Among several case-insensitive matches the byte-smallest wins, so the choice does not depend
    // on readdir's order; the folder check runs only for a candidate that would win.
    if (!best.empty() && std::strcmp(entry->d_name, best.c_str()) >= 0) continue;
    if (mustBeFolder && !EntryIsFolder(folder, entry)) continue;
    best = entry->d_name;
  }
  return best;
}

// '*' and '?' as in a Windows search, ignoring ASCII case; backtracks only to
// the last '*', which is enough for these two wildcards.
bool MatchWildcard(std::string_view pattern, std::string_view name) {
  // starP and starN remember the last '*' and the name position it started absorbing at. On a
  // mismatch the star takes one more character and matching restarts after it. Example: "a*c"
  // against "abc": 'a' matches, the star is saved at n=1, 'c' fails on 'b', the star absorbs 'b',
  // then 'c' matches at n=2.
  std::size_t p = 0;
  std::size_t n = 0;
  std::size_t starP = std::string_view::npos;
  std::size_t starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || FoldCase(pattern[p]) == FoldCase(name[n]))) {
      ++p;
      ++n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // Leftover pattern is allowed only if it was all stars, skipped just above; so "ab*" matches
  // "ab".
  return p == pattern.size();
}

bool MatchSearchName(std::string_view pattern, std::string_view name) {
  if (MatchWildcard(pattern, name)) return true;
  // "name.*" also finds "name", so "*.*" finds every entry.
  if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*") {
    // The retry drops the ".*", so "readme.*" also matches "readme".
    return MatchWildcard(pattern.substr(0, pattern.size() - 2), name);
  }
  return false;
}

struct SplitPattern {
  std::string_view folder;  // everything before the last component
  std::string_view last;    // the last component
  bool folderOnly = false;  // the pattern ended with a separator
};

// Trailing separators are stripped and recorded as folderOnly; folder keeps its own trailing
// separator. Example: "data\\saves\\*.sav" gives folder "data\\saves\\" and last "*.sav".
SplitPattern SplitLast(std::string_view pattern) {
  SplitPattern split;
  while (!pattern.empty() && IsSeparator(pattern.back())) {
    pattern.remove_suffix(1);
    split.folderOnly = true;
  }
  std::size_t cut = pattern.size();
  while (cut > 0 && !IsSeparator(pattern[cut - 1])) --cut;
  split.folder = pattern.substr(0, cut);
  split.last = pattern.substr(cut);
  return split;
}

// Calls visit(name, isFolder) for each entry the pattern finds, until visit
// returns false.
template <class Visit>
void VisitMatches(std::string_view pattern, Visit visit) {
  SplitPattern split = SplitLast(pattern);
  // Wildcards count only in the last component. A pattern with one in the folder part, or one that
  // is empty or only separators, finds nothing.
  if (split.last.empty() || HasWildcard(split.folder)) return;

  // Without a wildcard the whole pattern is resolved and checked with one stat; the name passed on
  // is the on-disk spelling of its last component.
  if (!HasWildcard(split.last)) {
    std::string resolved = ResolvePath(pattern);
    struct stat st;
    if (!StatPath(resolved, &st)) return;
    bool folder = S_ISDIR(st.st_mode);
    if (split.folderOnly && !folder) return;
    std::string name = resolved;
    while (!name.empty() && name.back() == '/') name.pop_back();
    visit(name.substr(name.find_last_of('/') + 1), folder);
    return;
  }

  // An empty folder part lists the current directory.
  std::string folder = split.folder.empty() ? std::string() : ResolvePath(split.folder);
  DirReader reader(folder);
  while (const struct dirent* entry = reader.Next()) {
    if (!MatchSearchName(split.last, entry->d_name)) continue;
    bool isFolder = EntryIsFolder(folder, entry);
    if (split.folderOnly && !isFolder) continue;
    // A false from visit stops the scan; PathExists relies on this to stop at the first hit.
    if (!visit(std::string(entry->d_name), isFolder)) return;
  }
}

// write may take fewer bytes than asked, so it loops on the rest; EINTR retries, any other error
// fails.
bool WriteAll(int fd, const void* data, std::size_t n) {
  const char* p = static_cast<const char*>(data);
  while (n > 0) {
    ssize_t done = ::write(fd, p, n);
    if (done < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += done;
    n -= static_cast<std::size_t>(done);
  }
  return true;
}

// A null why means the caller wants no reason.
void SetWhy(std::string* why, std::string text) {
  if (why) *why = std::move(text);
}

// A replacement's temporary file is the target's name, this mark, the
// process id, '-' and a serial number.
constexpr std::string_view TemporaryMark = ".tmp-";

// The process id in a replacement's temporary name; 0 for any other name.
pid_t TemporaryOwner(std::string_view name) {
  // The last mark is used, and it may not start the name, since a temporary has the target's name
  // before it. Example: "save.dat.tmp-4321-7" gives 4321; "save.dat.tmp-4321" and
  // "save.dat.tmp-x-7" give 0.
  const std::size_t mark = name.rfind(TemporaryMark);
  if (mark == std::string_view::npos || mark == 0) return 0;
  std::string_view rest = name.substr(mark + TemporaryMark.size());
  const std::size_t dash = rest.find('-');
  if (dash == std::string_view::npos || dash == 0 || dash + 1 == rest.size()) return 0;
  auto digits = [](std::string_view s) {
    return s.find_first_not_of("0123456789") == std::string_view::npos;
  };
  // At most nine digits, which always fit in a 32-bit pid_t, so stol cannot overflow.
  if (!digits(rest.substr(0, dash)) || !digits(rest.substr(dash + 1)) || dash > 9) return 0;
  return static_cast<pid_t>(std::stol(std::string(rest.substr(0, dash))));
}

// Signal 0 only probes: EPERM means the process exists but belongs to another user.
bool ProcessRuns(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

}  // namespace

std::string ResolvePath(std::string_view path) {
  std::vector<std::string_view> parts = SplitComponents(path);
  // A leading separator makes the result absolute; otherwise it stays relative to the current
  // directory.
  std::string resolved = (!path.empty() && IsSeparator(path.front())) ? "/" : "";
  bool searching = true;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    std::string_view part = parts[i];
    std::string name(part);
    // Every component but the last must be a folder; "." and ".." are never looked up. Once one
    // component is missing, the rest are appended as given, since nothing under a missing folder
    // can match.
    if (searching && part != "." && part != "..") {
      bool last = i + 1 == parts.size();
      name = FindComponent(resolved, part, !last);
      if (name.empty()) {
        searching = false;
        name = part;
      }
    }
    resolved = Join(resolved, name);
  }
  // A trailing separator on the input is kept on the result.
  if (!parts.empty() && IsSeparator(path.back())) resolved += '/';
  return resolved;
}

InputFile::~InputFile() { Close(); }

// The moved-from file is left with fd -1, so its destructor closes nothing.
InputFile::InputFile(InputFile&& other) noexcept : fd(std::exchange(other.fd, -1)) {}

InputFile& InputFile::operator=(InputFile&& other) noexcept {
  // A self-move changes nothing; otherwise the old descriptor is closed before taking the other's.
  if (this != &other) {
    Close();
    fd = std::exchange(other.fd, -1);
  }
  return *this;
}

bool InputFile::Open(std::string_view path) {
  Close();
  // Non-blocking, so that a pipe put where a file should be is refused below
  // instead of hanging the program in open() until a writer comes.
  int opened = ::open(ResolvePath(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (opened < 0) return false;
  struct stat st;
  // Anything but a regular file is refused, and blocking mode is restored so that later reads wait
  // for data as usual.
  if (::fstat(opened, &st) != 0 || !S_ISREG(st.st_mode) ||
      ::fcntl(opened, F_SETFL, ::fcntl(opened, F_GETFL) & ~O_NONBLOCK) != 0) {
    ::close(opened);
    return false;
  }
  fd = opened;
  return true;
}

void InputFile::Close() {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// Keeps reading until n bytes, end of file, or an error other than EINTR; a short count is the
// only sign of an error.
std::size_t InputFile::Read(void* buffer, std::size_t n) {
  if (fd < 0) return 0;
  char* p = static_cast<char*>(buffer);
  std::size_t total = 0;
  while (total < n) {
    ssize_t got = ::read(fd, p + total, n - total);
    if (got < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (got == 0) break;
    total += static_cast<std::size_t>(got);
  }
  return total;
}

bool InputFile::Seek(std::int64_t offset, SeekFrom from) {
  if (fd < 0) return false;
  int whence = from == SeekFrom::Start ? SEEK_SET : from == SeekFrom::Current ? SEEK_CUR : SEEK_END;
  return ::lseek(fd, static_cast<off_t>(offset), whence) >= 0;
}

std::int64_t InputFile::Tell() const {
  if (fd < 0) return -1;
  // -1 when closed; a failing lseek's own -1 passes through.
  return static_cast<std::int64_t>(::lseek(fd, 0, SEEK_CUR));
}

// Asked of fstat on each call, so it follows the file as it grows.
std::int64_t InputFile::Size() const {
  struct stat st;
  if (fd < 0 || ::fstat(fd, &st) != 0) return -1;
  return static_cast<std::int64_t>(st.st_size);
}

OutputFile::~OutputFile() { Close(); }

OutputFile::OutputFile(OutputFile&& other) noexcept
    : fd(std::exchange(other.fd, -1)), failed(std::exchange(other.failed, false)) {}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
  if (this != &other) {
    Close();
    fd = std::exchange(other.fd, -1);
    failed = std::exchange(other.failed, false);
  }
  return *this;
}

bool OutputFile::Open(std::string_view path, OutputMode mode) {
  Close();
  // Append keeps the content and writes at the end; otherwise the file is emptied. New files get
  // 0644, less the umask.
  int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (mode == OutputMode::Append ? O_APPEND : O_TRUNC);
  fd = ::open(ResolvePath(path).c_str(), flags, 0644);
  failed = false;
  return fd >= 0;
}

// Reports failure when close fails or any earlier Write failed, so a caller that checks only Close
// still learns of a lost write. Closing a file that is not open returns false.
bool OutputFile::Close() {
  if (fd < 0) return false;
  bool ok = ::close(fd) == 0 && !failed;
  fd = -1;
  failed = false;
  return ok;
}

bool OutputFile::Write(const void* data, std::size_t n) {
  if (fd < 0) return false;
  // failed is sticky: after one failed write, every later Write and Sync reports false until the
  // file is opened again.
  if (!WriteAll(fd, data, n)) failed = true;
  return !failed;
}

bool OutputFile::Sync() { return fd >= 0 && ::fsync(fd) == 0 && !failed; }

std::vector<DirEntry> FindEntries(std::string_view pattern) {
  std::vector<DirEntry> entries;
  VisitMatches(pattern, [&](std::string name, bool isFolder) {
    entries.push_back(DirEntry{std::move(name), isFolder});
    return true;
  });
  // Sorted with NameBefore, so the order does not follow the directory's.
  std::sort(entries.begin(), entries.end(),
            [](const DirEntry& a, const DirEntry& b) { return NameBefore(a.name, b.name); });
  return entries;
}

bool PathExists(std::string_view pattern) {
  bool found = false;
  VisitMatches(pattern, [&](const std::string&, bool) {
    found = true;
    return false;
  });
  return found;
}

// Resolved first, so a folder named in another case is still found; links are followed.
bool IsDirectory(std::string_view path) { return IsFolderOnDisk(ResolvePath(path)); }

MakeDirResult MakeDirectory(std::string_view path, std::string* why) {
  std::string resolved = ResolvePath(path);
  if (resolved.empty()) {
    SetWhy(why, "empty folder name");
    return MakeDirResult::Failed;
  }
  // Only the last component is created; a missing parent makes mkdir fail.
  if (::mkdir(resolved.c_str(), 0755) == 0) return MakeDirResult::Created;
  int error = errno;
  // An existing folder counts as AlreadyExists, while a file of that name is a failure with its
  // own reason.
  if (error == EEXIST) {
    if (IsFolderOnDisk(resolved)) return MakeDirResult::AlreadyExists;
    SetWhy(why, resolved + ": a file of that name is in the way");
    return MakeDirResult::Failed;
  }
  SetWhy(why, ErrorText(resolved, error));
  return MakeDirResult::Failed;
}

bool ReplaceFile(std::string_view path, const void* data, std::size_t size, std::string* why) {
  std::string target = ResolvePath(path);
  // A resolved name ending in '/' came from a path ending in a separator, so there is no file name
  // to write.
  if (target.empty() || target.back() == '/') {
    SetWhy(why, "no file name in \"" + std::string(path) + "\"");
    return false;
  }
  if (IsFolderOnDisk(target)) {
    SetWhy(why, target + ": is a folder");
    return false;
  }

  // A name of our own beside the target: the rename then stays within one
  // file system, and concurrent replacements never share a temporary file.
  static std::atomic<unsigned> serial{0};
  std::string temp;
  int fd = -1;
  // O_EXCL refuses an existing name, so a leftover temporary moves the loop on to the next serial.
  // Any other open error, or 100 names all taken, fails the replace.
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = target + std::string(TemporaryMark) + std::to_string(::getpid()) + "-" + std::to_string(serial++);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    // The temporary name is ours; the reason concerns the file asked for.
    SetWhy(why, ErrorText(target, errno));
    return false;
  }

  // The data is synced before the rename, so the target name is never pointed at content not yet
  // on disk.
  bool ok = WriteAll(fd, data, size) && ::fsync(fd) == 0;
  // errno is saved at once because close may change it; it names the failure only when ok is
  // false.
  int error = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  // On any failure the temporary is removed and the target is left untouched.
  if (!ok) {
    ::unlink(temp.c_str());
    SetWhy(why, ErrorText(target, error));
    return false;
  }

  // Commit the rename itself. Some file systems refuse fsync on a folder; the
  // file is already in place then, so that is not a failure of the replace.
  std::size_t slash = target.find_last_of('/');
  // Example: "/a/b" syncs "/a", "/b" syncs "/", and a bare "b" syncs ".".
  std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
  int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

std::vector<std::string> RemoveStaleReplacements(std::string_view folder) {
  std::vector<std::string> removed;
  const std::string named = ResolvePath(folder);
  // Entry names are appended to resolved directly, so it must end in '/'; an empty path scans
  // "./".
  const std::string resolved = named.empty() ? std::string("./") : named.back() == '/' ? named : named + '/';
  DIR* dir = ::opendir(resolved.c_str());
  if (!dir) return removed;
  while (const dirent* entry = ::readdir(dir)) {
    const pid_t owner = TemporaryOwner(entry->d_name);
    // Skips names that are not temporaries, and temporaries of other processes that still run;
    // this process's own temporaries are removed.
    if (owner <= 0 || (owner != ::getpid() && ProcessRuns(owner))) continue;
    const std::string path = resolved + entry->d_name;
    struct stat info {};
    // lstat does not follow links, so a link with a temporary's name is kept; only regular files
    // are unlinked.
    if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::unlink(path.c_str()) == 0)
      removed.push_back(path);
  }
  ::closedir(dir);
  // Sorted so that the list does not follow readdir's order.
  std::sort(removed.begin(), removed.end());
  return removed;
}

bool RemoveFile(std::string_view path, std::string* why) {
  std::string resolved = ResolvePath(path);
  // A folder is refused with its own reason instead of unlink's error.
  if (IsFolderOnDisk(resolved)) {
    SetWhy(why, resolved + ": is a folder");
    return false;
  }
  if (::unlink(resolved.c_str()) == 0) return true;
  SetWhy(why, ErrorText(resolved, errno));
  return false;
}

}  // namespace plat
