// The decal pack reader over arbitrary bytes: the pack is loaded as the game
// loads its decal packs, and every type is then placed as the spray can
// would: a decal of it, its picture mirrored, turned, recoloured and made
// into a drag picture.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>

#include "Src/Decals/decal.h"
#include "Src/Decals/decaldata.h"
#include "Src/Decals/decalimage.h"
#include "Src/Decals/globdecal.h"
#include "engine/vector.h"

namespace {

// A data folder of our own for the whole run, made the working folder so
// that the game's relative "Data\Decals\" paths land in it; removed at exit.
struct TFuzzDataFolder {
  std::filesystem::path path;
  std::filesystem::path previous;

  TFuzzDataFolder() {
    std::random_device rd;
    for (int attempt = 0; attempt < 100 && path.empty(); ++attempt) {
      std::filesystem::path candidate =
          std::filesystem::temp_directory_path() / ("pm-fuzz-decals-" + std::to_string(rd()));
      if (std::filesystem::create_directory(candidate)) path = candidate;
    }
    if (path.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(path / "Data" / "Decals", ec);
    previous = std::filesystem::current_path(ec);
    std::filesystem::current_path(path, ec);
  }
  ~TFuzzDataFolder() {
    std::error_code ec;
    if (path.empty()) return;
    std::filesystem::current_path(previous, ec);
    std::filesystem::remove_all(path, ec);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static TFuzzDataFolder folder;
  if (folder.path.empty()) return 0;
  {
    std::ofstream out(folder.path / "Data" / "Decals" / "fuzz.dpk", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  }
  LoadAllDecalData();
  for (unsigned int i = 0; i < AllDecalData.GetCount() && i < 16; ++i) {
    const TDecalData* type = AllDecalData[i];
    if (!type) continue;
    TDecal decal(type->id);
    TDecalImage image;
    image.Init(&decal);
    image.Mirror(true);
    image.Turn(false);
    image.Mirror(false);
    image.Recolor(TVector3(0.3f, 0.6f, 0.9f));
    image.scale = 0.5f;
    image.MakeDragImage();
  }
  DeleteAllDecalData();
  return 0;
}
