// The software driver's palette cache file as a start of the game finds it.
//
// A file is only looked at past its size, key and pair averages, which
// random bytes never match; so a valid cache of one fixed palette is made
// once, and the input says how to spoil it: the first byte picks the file's
// length (whole, cut short, run long, or no file), the next two by how much,
// and every four bytes after that XOR one byte (24-bit offset, then the
// value) into it. Whatever the file, a load either takes all three tables
// from it or leaves the tables to be built.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <system_error>
#include <vector>

#include "drivers/software/palettetables.h"
#include "fuzz/game_folder.h"
#include "fuzz/input_file.h"

namespace {

constexpr const char* kTarget = "palette_cache";

// A colour cube of 6 x 7 x 6 steps and a run of greys: every search of the
// tables has near and far colours to tell apart.
void TakeFixedPalette(TPaletteTables& t) {
  for (int k = 0; k < 256; ++k) {
    std::uint8_t* bgr = t.palette[k];
    if (k < 252) {
      bgr[2] = static_cast<std::uint8_t>(k / 42 * 51);
      bgr[1] = static_cast<std::uint8_t>(k / 6 % 7 * 42);
      bgr[0] = static_cast<std::uint8_t>(k % 6 * 51);
    } else {
      bgr[0] = bgr[1] = bgr[2] = static_cast<std::uint8_t>((k - 251) * 50);
    }
    TPaletteTables::RgbToHls(bgr, t.hlsPalette[k]);
  }
}

// The cache file the fixed palette's tables make, built on the first call.
const std::vector<std::uint8_t>& ValidCache() {
  static const std::vector<std::uint8_t> bytes = [] {
    auto t = std::make_unique<TPaletteTables>(nullptr);
    TakeFixedPalette(*t);
    t->BuildPaletteTables();
    std::ifstream in(TPaletteTables::kCacheFileName, std::ios::binary);
    std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (file.size() != TPaletteTables::kCacheFileSize) std::abort();
    return file;
  }();
  return bytes;
}

std::vector<std::uint8_t> SpoiltCache(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> file = ValidCache();
  const int choice = size > 0 ? data[0] % 4 : 0;
  const std::size_t by = 1 + (size > 2 ? data[1] | data[2] << 8 : 0);
  if (choice == 1) file.resize(file.size() - by);
  if (choice == 2) file.resize(file.size() + by, 0);
  if (file.empty()) return file;
  for (std::size_t at = 3; at + 4 <= size; at += 4) {
    const std::size_t offset = data[at] | data[at + 1] << 8 | data[at + 2] << 16;
    file[offset % file.size()] ^= data[at + 3];
  }
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TInGameFolder inside(kTarget);
  const std::vector<std::uint8_t>& valid = ValidCache();
  const std::vector<std::uint8_t> file = SpoiltCache(data, size);
  std::error_code ignored;
  std::filesystem::remove(TPaletteTables::kCacheFileName, ignored);
  const bool written = size == 0 || data[0] % 4 != 3;
  if (written) WriteInputFile(TPaletteTables::kCacheFileName, file.data(), file.size());

  // The palette is set directly: SetPaletteFromSource would build and save
  // the tables over a file it refused.
  auto tables = std::make_unique<TPaletteTables>(nullptr);
  TakeFixedPalette(*tables);
  const bool loaded = tables->LoadPaletteCache();
  const bool intact = written && file.size() == valid.size() &&
                      std::memcmp(file.data(), valid.data(), 4 + TPaletteTables::kPairAverageBytes) == 0;
  if (loaded != intact) std::abort();
  if (!loaded) return 0;

  const std::uint8_t* tail = file.data() + 4 + TPaletteTables::kPairAverageBytes;
  if (std::memcmp(tables->LightenTable(), tail, TPaletteTables::kShadeTableBytes) != 0 ||
      std::memcmp(tables->DarkenTable(), tail + TPaletteTables::kShadeTableBytes,
                  TPaletteTables::kShadeTableBytes) != 0 ||
      std::memcmp(tables->BlendTable(), tail + 2 * TPaletteTables::kShadeTableBytes,
                  TPaletteTables::kBlendTableBytes) != 0)
    std::abort();
  for (std::size_t at = 0; at + 3 <= size && at < 48; at += 3) {
    tables->FindDitherPair(data + at);
    tables->FindNearestColour(data + at);
  }
  return 0;
}
