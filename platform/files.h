#pragma once
// The file layer: the one place where the program touches the disk.
//
// Paths arrive the way the game writes them ("Data\GfxDemo\Pal.bmp"): '\' and
// '/' both separate components. Every path is first resolved to the name on
// disk:
//  - '\' becomes '/'; repeated separators collapse into one; a leading '/'
//    keeps the path absolute and a trailing one is kept.
//  - Each component is looked up in the folder resolved so far. When an entry
//    of exactly that name exists it is used. Otherwise the entries are
//    compared ignoring ASCII case; among those that match, the
//    lexicographically smallest name (plain byte order) is taken, so the
//    choice does not depend on the order in which the folder lists its
//    entries. Components before the last one only match folders.
//  - "." and ".." are kept as they are. From the first component that has no
//    match at all, the rest of the path is kept as written (with '/'), so a
//    file or folder that is about to be created gets the name the game gave
//    it, inside the existing folders as they are spelled on disk.
// Relative paths are relative to the working directory.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// The disk path for a game path, by the rules above.
std::string ResolvePath(std::string_view path);

enum class SeekFrom { Start, Current, End };

// A file opened for reading. Only regular files open; a folder, a pipe or a
// device does not, and opening one never waits.
class InputFile {
 public:
  InputFile() = default;
  explicit InputFile(std::string_view path) { Open(path); }
  ~InputFile();
  InputFile(InputFile&& other) noexcept;
  InputFile& operator=(InputFile&& other) noexcept;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // Closes any file already open first. False when the file cannot be read.
  bool Open(std::string_view path);
  void Close();
  bool IsOpen() const { return fd >= 0; }

  // Reads up to n bytes; fewer only at the end of the file or on an error.
  // Returns the number of bytes read (0 when closed).
  std::size_t Read(void* buffer, std::size_t n);
  // False (position unchanged) when closed or when the new position would lie
  // before the start of the file.
  bool Seek(std::int64_t offset, SeekFrom from);
  // The read position; -1 when closed.
  std::int64_t Tell() const;
  // The size of the file in bytes; -1 when closed.
  std::int64_t Size() const;

 private:
  int fd = -1;
};

enum class OutputMode {
  Truncate,  // create the file or empty it
  Append,    // create the file or write behind its contents
};

// A file opened for writing, created with permissions 0644 (less the umask).
// Nothing is buffered here: each Write goes to the system at once.
class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(std::string_view path, OutputMode mode) { Open(path, mode); }
  ~OutputFile();
  OutputFile(OutputFile&& other) noexcept;
  OutputFile& operator=(OutputFile&& other) noexcept;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Closes any file already open first. False when the file cannot be opened.
  bool Open(std::string_view path, OutputMode mode);
  // False when nothing was open, when a write failed at some point, or when
  // the system reports an error on closing.
  bool Close();
  bool IsOpen() const { return fd >= 0; }

  // Writes all n bytes; false when the file is closed or the write failed.
  bool Write(const void* data, std::size_t n);
  bool Write(std::string_view text) { return Write(text.data(), text.size()); }
  // Commits what was written to the storage device (fsync).
  bool Sync();

 private:
  int fd = -1;
  bool failed = false;
};

struct DirEntry {
  std::string name;
  bool isDirectory = false;
};

// The entries that match a path whose last component may hold the wildcards
// '*' (any run of characters, also none) and '?' (exactly one character).
// Names are compared ignoring ASCII case, and a pattern that ends in ".*" also
// matches names without that extension, so "*.*" matches every name. "." and
// ".." are never listed. Wildcards in an earlier component match nothing.
// A path without wildcards gives its one entry when it exists. The entries
// come sorted by name, ignoring case first and then in byte order.
std::vector<DirEntry> FindEntries(std::string_view pattern);

// True when FindEntries would find at least one entry (files and folders).
bool PathExists(std::string_view pattern);

// True when the path names an existing folder.
bool IsDirectory(std::string_view path);

enum class MakeDirResult { Created, AlreadyExists, Failed };

// Creates one folder (permissions 0755 less the umask); its parent must exist.
// A folder already there gives AlreadyExists; anything else in the way, or a
// refusal of the system, gives Failed with the reason in *why when given.
MakeDirResult MakeDirectory(std::string_view path, std::string* why = nullptr);

// Replaces the whole file with data, never leaving a half-written file behind:
// the data goes to a new temporary file in the same folder, is committed to
// the device, and then takes the place of the target in one rename. On any
// failure the previous file stays as it was, the temporary file is removed,
// false is returned and the reason is put in *why when given.
bool ReplaceFile(std::string_view path, const void* data, std::size_t size,
                 std::string* why = nullptr);

// Removes the temporary files that a replacement left in the folder when its
// process was killed before it could remove them: those of a process that no
// longer runs, and this process's own, so call it while this process replaces
// nothing in that folder. Returns the disk paths of the files removed.
std::vector<std::string> RemoveStaleReplacements(std::string_view folder);

// Deletes a file (not a folder). False with the reason in *why on failure.
bool RemoveFile(std::string_view path, std::string* why = nullptr);

}  // namespace plat
