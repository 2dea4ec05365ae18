/*
 * Makes a new, uniquely named temporary folder when built and removes it with all its contents
 * when destroyed, building paths inside it with operator/.
 */
#pragma once
// A fresh temporary folder for one engine test, removed with its contents.
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

class TEngineTempFolder {
 public:
  TEngineTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pellmoor-engine-XXXXXX").string();
    // mkdtemp rewrites the X's in place in the string's buffer; if no folder can be made the test
    // run stops.
    if (!mkdtemp(pattern.data())) std::abort();
    path_ = pattern;
  }
  // Not copyable, so only one object removes the folder.
  TEngineTempFolder(const TEngineTempFolder&) = delete;
  TEngineTempFolder& operator=(const TEngineTempFolder&) = delete;
  ~TEngineTempFolder() {
    // An error while removing is ignored so the destructor never throws.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }

  // Joins with a plain slash; the file itself is not created.
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};
