// The pack reader over arbitrary bytes: the header test, the directory chain,
// the listing and every entry the directory names, read through lstream.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "base/lstream.h"
#include "fuzz/input_file.h"

namespace {

// One folder for the whole run and the pack beside it, named after it,
// removed at exit. Entries are looked up under the folder's own name: the
// folder exists and the pack is found at the first name tried there, so no
// lookup falls back to searching the (large, shared) temporary folder for a
// name in another case.
struct TFuzzDir {
  std::filesystem::path path;

  TFuzzDir() {
    std::random_device rd;
    for (int attempt = 0; attempt < 100 && path.empty(); ++attempt) {
      std::filesystem::path candidate =
          std::filesystem::temp_directory_path() / ("pm-fuzz-pack-" + std::to_string(rd()));
      if (std::filesystem::create_directory(candidate)) path = candidate;
    }
  }
  ~TFuzzDir() {
    std::error_code ec;
    if (path.empty()) return;
    std::filesystem::remove_all(path, ec);
    std::filesystem::remove(Pack(), ec);
  }
  std::string Pack() const { return path.string() + ".dat"; }
};

// Everything the stream gives, with a seek back and forth on the way.
void Drain(lstream& s) {
  char buf[512];
  s.seek(0, 2);
  s.tell();
  s.seek(0, 0);
  while (s.is_open()) {
    s.read(buf, sizeof buf);
    if (s.gcount() <= 0) break;
  }
  s.seek(-1, 1);
  s.tell();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static TFuzzDir dir;
  if (dir.path.empty()) return 0;
  const std::string packFile = dir.Pack();
  WriteInputFile(packFile, data, size);
  // The open pack is remembered by path; the file under it just changed.
  ClosePack();
  IsPackFile(packFile.c_str());

  const std::string inPack = dir.path.string() + "\\";
  {
    // Opening any name reads the directory.
    lstream probe((inPack + "no such entry").c_str());
    Drain(probe);
  }
  std::vector<std::string> names;
  {
    // The listing needs an open stream; the pack file itself is one on disk.
    lstream disk(packFile.c_str());
    if (const TPackListing* listing = disk.ListPackEntries()) {
      for (const TPackListEntry& e : *listing) {
        if (names.size() >= 64) break;
        names.emplace_back(e.name.get());
      }
    }
  }
  names.emplace_back("the lstream header");
  for (const std::string& name : names) {
    lstream s((inPack + name).c_str());
    Drain(s);
  }
  ClosePack();
  return 0;
}
