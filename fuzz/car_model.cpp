// Feeds arbitrary bytes to the car-model reader as the file of a game model,
// then puts the model to work the way the game does: a car is filled at
// random, its regions are checked and shown, and every part comes off again
// with its dependants. A model whose dependencies never end must have been
// refused, so none of this may run forever.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "Src/auto.h"
#include "Src/cmdline.h"
#include "Src/globauto.h"
#include "base/debugger.h"
#include "platform/random.h"

namespace {

std::string ModelPath() {
  static const std::string path =
      (std::filesystem::temp_directory_path() / ("pellmoor-fuzz-car-" + std::to_string(::getpid()) + ".car"))
          .string();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SoundQuality = 0;
  const std::string path = ModelPath();
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  auto model = new TAutoData(path.c_str());
  AllAutoData.Add(model);
  // A model the game could not read is never made into a car.
  if (FindAutoData(model->modelNumber, true) == model) {
    plat::SeedRandom(1);
    TAuto car(model->modelNumber);
    car.PopulateRandom(1.5f, 1.0f, 1.0f);
    for (int region = 0; region < 4; ++region) {
      car.IsRegionComplete(region);
      car.GetWorstCondition(region);
      car.ShowRegion(region, true);
    }
    while (car.parts.GetCount() > 0) car.RemovePart(car.parts[0]);
  }
  DeleteAllAutoData();
  std::filesystem::remove(path);
  return 0;
}
