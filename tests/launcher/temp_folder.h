/*
 * Gives each test a unique folder made with mkdtemp under the system temporary directory, and
 * deletes it with all its contents on destruction. The free functions read, write and create
 * scripts at paths usually built with the folder's operator/.
 */
#pragma once
// A fresh temporary folder for one test, removed with everything in it.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pellmoor-test-XXXXXX").string();
    // mkdtemp fills in the trailing XXXXXX in place, so the writable buffer holds the real name
    // afterwards. If it fails, the whole test process aborts.
    if (!mkdtemp(pattern.data())) std::abort();
    path_ = pattern;
  }
  // Not copyable, so only one object ever removes the folder.
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder() {
    // The error_code overload keeps the destructor from throwing if removal fails.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }

  const std::string& Path() const { return path_; }
  // A plain join with "/": name may hold subfolders such as "plain/registry".
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  // A file that cannot be opened reads as an empty string.
  return s.str();
}

inline void WriteWholeFile(const std::string& path, const std::string& data) {
  // The temporary stream is flushed and closed at the end of the statement.
  std::ofstream(path, std::ios::binary) << data;
}

// Writes an executable shell script (the tests' stand-ins for other programs).
inline void WriteScript(const std::string& path, const std::string& body) {
  WriteWholeFile(path, "#!/bin/sh\n" + body);
  // owner_all replaces all permission bits, leaving read, write and execute for the owner only.
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}
