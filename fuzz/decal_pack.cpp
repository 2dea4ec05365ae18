// The decal pack reader over arbitrary bytes: the pack is loaded as the game
// loads its decal packs, and every type is then placed as the spray can
// would: a decal of it, its picture mirrored, turned, recoloured and made
// into a drag picture.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "Src/Decals/decal.h"
#include "Src/Decals/decaldata.h"
#include "Src/Decals/decalimage.h"
#include "Src/Decals/globdecal.h"
#include "engine/vector.h"
#include "fuzz/game_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TInGameFolder inside("decals");
  std::filesystem::create_directories("Data/Decals");
  std::ofstream("Data/Decals/fuzz.dpk", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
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
