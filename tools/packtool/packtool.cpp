// packtool: builds a ".dat" pack from files.
//
//   packtool [-C FOLDER] PACK.dat [FLAGS] PATH... [FLAGS] PATH...
//
// Each PATH is a file or a folder (every file below it, in name order),
// relative to FOLDER (default: the current folder); its entry name is that
// relative path with '/' between folders. The flags apply to the paths after
// them:
//   -z, --compress      deflate the entries        -Z, --no-compress
//   -e, --encipher      encipher them with ICE     -E, --no-encipher
// Entries are always scrambled. The pack settings come from the built-in
// values or the file named in PELLMOOR_PACK_SETTINGS, as in the game.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "base/packwriter.h"

namespace fs = std::filesystem;

namespace {

void Usage() {
  std::fprintf(stderr,
               "usage: packtool [-C FOLDER] PACK.dat [FLAGS] PATH...\n"
               "  FLAGS apply to the paths after them:\n"
               "  -z, --compress / -Z, --no-compress   deflate the entries or not\n"
               "  -e, --encipher / -E, --no-encipher   encipher the entries with ICE or not\n");
}

std::uint64_t FileTimeOf(const fs::path& path) {
  std::error_code ec;
  auto written = fs::last_write_time(path, ec);
  if (ec) return 0;
  auto sys = std::chrono::file_clock::to_sys(written);
  auto seconds = std::chrono::duration_cast<std::chrono::seconds>(sys.time_since_epoch()).count();
  return UnixTimeToFileTime(seconds);
}

bool ReadWhole(const fs::path& path, std::vector<std::uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

struct TTool {
  fs::path base = ".";
  fs::path packFile;
  std::uint32_t flags = 0;
  TPackWriter writer;

  bool AddFile(const fs::path& file) {
    std::error_code ec;
    // A pack written into the folder it packs must not swallow its old self.
    if (fs::equivalent(file, packFile, ec)) return true;
    fs::path relative = fs::relative(file, base, ec);
    std::string name = relative.generic_string();
    if (ec || name.empty() || *relative.begin() == "..") {
      std::fprintf(stderr, "packtool: %s lies outside %s\n", file.c_str(), base.c_str());
      return false;
    }
    std::vector<std::uint8_t> bytes;
    if (!ReadWhole(file, bytes)) {
      std::fprintf(stderr, "packtool: cannot read %s\n", file.c_str());
      return false;
    }
    std::string why;
    if (!writer.Add(name, std::move(bytes), flags, FileTimeOf(file), &why)) {
      std::fprintf(stderr, "packtool: %s\n", why.c_str());
      return false;
    }
    return true;
  }

  bool AddPath(const std::string& arg) {
    fs::path path = base / arg;
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
      std::vector<fs::path> files;
      for (auto it = fs::recursive_directory_iterator(path, ec); !ec && it != fs::recursive_directory_iterator();
           it.increment(ec)) {
        if (it->is_regular_file(ec)) files.push_back(it->path());
      }
      if (ec) {
        std::fprintf(stderr, "packtool: cannot list %s: %s\n", path.c_str(), ec.message().c_str());
        return false;
      }
      std::sort(files.begin(), files.end());
      for (const auto& f : files)
        if (!AddFile(f)) return false;
      return true;
    }
    if (!fs::is_regular_file(path, ec)) {
      std::fprintf(stderr, "packtool: no such file: %s\n", path.c_str());
      return false;
    }
    return AddFile(path);
  }
};

}  // namespace

int main(int argc, char** argv) {
  const std::string& settingsError = PackSettingsError();
  if (!settingsError.empty()) {
    std::fprintf(stderr, "packtool: pack settings: %s\n", settingsError.c_str());
    return 1;
  }
  TTool tool;
  int i = 1;
  if (i + 1 < argc && std::string(argv[i]) == "-C") {
    tool.base = argv[i + 1];
    i += 2;
  }
  if (i >= argc) {
    Usage();
    return 2;
  }
  tool.packFile = argv[i++];
  int paths = 0;
  for (; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "-z" || arg == "--compress") {
      tool.flags |= PackCompressed;
    } else if (arg == "-Z" || arg == "--no-compress") {
      tool.flags &= ~PackCompressed;
    } else if (arg == "-e" || arg == "--encipher") {
      tool.flags |= PackEnciphered;
    } else if (arg == "-E" || arg == "--no-encipher") {
      tool.flags &= ~PackEnciphered;
    } else if (!arg.empty() && arg[0] == '-') {
      std::fprintf(stderr, "packtool: unknown option %s\n", arg.c_str());
      Usage();
      return 2;
    } else {
      if (!tool.AddPath(arg)) return 1;
      ++paths;
    }
  }
  if (paths == 0) {
    Usage();
    return 2;
  }
  std::string why;
  if (!tool.writer.Write(tool.packFile.string(), &why)) {
    std::fprintf(stderr, "packtool: cannot write %s: %s\n", tool.packFile.c_str(), why.c_str());
    return 1;
  }
  std::printf("packtool: %zu entries written to %s\n", tool.writer.GetCount(), tool.packFile.c_str());
  return 0;
}
