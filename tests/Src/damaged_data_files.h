#pragma once
// The ways a data file (a car file, a job file) is found damaged, in one
// table for every test that meets one, and the count of log lines that hold
// a text.

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "Src/globauto.h"
#include "common/temp_folder.h"

struct TDataFileDamage {
  const char* what;
  void (*damage)(const std::string& file);
};

inline const TDataFileDamage DataFileDamages[] = {
    {"cut to 100 bytes", [](const std::string& file) { std::filesystem::resize_file(file, 100); }},
    {"cut to nothing", [](const std::string& file) { std::filesystem::resize_file(file, 0); }},
    {"cut short by one byte",
     [](const std::string& file) {
       std::filesystem::resize_file(file, std::filesystem::file_size(file) - 1);
     }},
    {"missing", [](const std::string& file) { std::filesystem::remove(file); }},
    {"not a tagged file", [](const std::string& file) { WriteWholeFile(file, "not a tagged file at all"); }},
    {"garbled past its root header",
     [](const std::string& file) {
       std::string bytes = ReadWholeFile(file);
       for (std::size_t i = 8; i < 72 && i < bytes.size(); ++i) bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
       WriteWholeFile(file, bytes);
     }},
};

// A data file of the working folder, damaged afresh for each case and
// mended again.
class TDataFileUnderTest {
 public:
  explicit TDataFileUnderTest(std::string aFile) : file(std::move(aFile)), intact(ReadWholeFile(file)) {}

  void Damage(const TDataFileDamage& damage) const {
    Mend();
    damage.damage(file);
  }
  void Mend() const { WriteWholeFile(file, intact); }
  // Mended and read as the game starts, then damaged: the game knows the
  // model by the file's header and has yet to load the rest.
  void DamageAfterStart(const TDataFileDamage& damage) const {
    Mend();
    DeleteAllAutoData();
    InitAllAutoData();
    damage.damage(file);
  }
  bool IsIntact() const { return intact.size() > 100; }

 private:
  std::string file;
  std::string intact;
};

inline int CountLines(const std::vector<std::string>& lines, const std::string& text) {
  return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&text](const std::string& line) {
    return line.find(text) != std::string::npos;
  }));
}
