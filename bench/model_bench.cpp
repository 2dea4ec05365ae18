// The game model's file work: loading a whole car model (textures,
// materials, part types, meshes) the first time it is asked for, and saving
// and loading a mechanic's profile with a full car lot of 12 cars.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "Src/Decals/decaldata.h"
#include "Src/Decals/globdecal.h"
#include "Src/auto.h"
#include "Src/cmdline.h"
#include "Src/globauto.h"
#include "Src/mechanic.h"
#include "Src/partdata.h"
#include "Src/partsbank.h"
#include "Src/resourcer.h"
#include "base/debugger.h"
#include "base/tagkey.h"
#include "base/tagwriter.h"
#include "engine/material.h"
#include "engine/meshnode.h"
#include "engine/records.h"
#include "engine/texture.h"
#include "platform/random.h"

namespace {

// A model the size of a real one: 64 part types in chains of dependencies,
// one mesh of 512 triangles per part, six fixed pieces and four textures.
constexpr int kPartTypes = 64;
// A side of 16 cells gives 17 x 17 = 289 vertices and 16 x 16 x 2 = 512 triangles in each mesh,
// part meshes and fixed pieces alike.
constexpr int kGridSide = 16;
constexpr int kTextures = 4;

// A debugger callback that drops every message.
void Quiet(int, TDebugger*) {}

// Builds a flat grid in the z = 0 plane, with vertices at whole x and y from 0 to kGridSide. Each
// cell is split along one diagonal into two triangles that share the one material. For cell (0, 0)
// with side 17, the two halves are vertices 0, 1, 18 and 0, 18, 17. When the loops end, p equals
// the polygon count given to the constructor.
std::unique_ptr<TMeshNode> MakeGridMesh(const std::string& name, TMaterial* material) {
  const int side = kGridSide + 1;
  auto node = std::make_unique<TMeshNode>(side * side, kGridSide * kGridSide * 2);
  node->name = name.c_str();
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) node->mesh->vertices[y * side + x].position.Set(float(x), float(y), 0.0f);
  }
  int p = 0;
  for (int y = 0; y < kGridSide; ++y) {
    for (int x = 0; x < kGridSide; ++x) {
      const int corner = y * side + x;
      for (int half = 0; half < 2; ++half) {
        TPolygon& polygon = node->mesh->polygons[p++];
        polygon.corners[0] = &node->mesh->vertices[corner];
        polygon.corners[1] = &node->mesh->vertices[half ? corner + side + 1 : corner + 1];
        polygon.corners[2] = &node->mesh->vertices[half ? corner + side : corner + side + 1];
        polygon.material = material;
      }
    }
  }
  return node;
}

void WriteModel(const std::string& path, int number, const char* name) {
  // Both arrays delete their items when the function returns, which is after the writer has closed
  // the file.
  TPtrArray<TTexture> textures{0, TPtrArray<TTexture>::DeleteItem, 16};
  TPtrArray<TMaterial> materials{0, TPtrArray<TMaterial>::DeleteItem, 16};
  for (int t = 0; t < kTextures; ++t) {
    auto* texture = new TTexture(("tex" + std::to_string(t)).c_str(), 256, 256, 16, 0);
    textures.Add(texture);
    auto* material = new TMaterial(("mat" + std::to_string(t)).c_str(), TVector3(0.5f, 0.5f, 0.5f));
    material->texture = texture;
    materials.Add(material);
  }
  TTagWriter writer;
  writer.Open(path.c_str(), CARFILE.GetId());
  writer.BeginChunk(std::uint32_t(CARDATA.GetId()));
  writer.WriteInt(CD_ID.GetId(), number);
  writer.WriteString(CD_NAME.GetId(), name);
  // Textures are written first, then materials with the texture array, then parts and meshes with
  // the material array.
  for (TTexture* texture : textures) WriteTexture(writer, CD_TEXTURE.GetId(), *texture);
  for (TMaterial* material : materials) WriteMaterial(writer, CD_MATERIAL.GetId(), *material, textures);
  for (int i = 0; i < kPartTypes; ++i) {
    TPartData data;
    data.id = i;
    data.name = ("Part " + std::to_string(i)).c_str();
    data.region = 1 + i % 3;
    data.meshName = ("part" + std::to_string(i)).c_str();
    // Parts form eight chains of eight. Within a group, each part after the first takes its
    // predecessor as attach dependency, and each part before the last takes its successor as
    // remove dependency. For example, part 8 gets only remove dependency 9, and part 15 gets only
    // attach dependency 14.
    if (i % 8 != 0) data.attachDeps[0] = i - 1;
    if (i % 8 != 7) data.removeDeps[0] = i + 1;
    data.special = i == 1 ? kPartSpecialStarter : 0;
    data.costMin = 10.0f;
    data.costMax = 100.0f + float(i);
    WritePartData(writer, CD_PARTDATA.GetId(), data, materials);
  }
  // One index runs through both loops, so the part meshes take 0 to 63 and the six fixed meshes
  // take 64 to 69.
  int index = 0;
  for (int i = 0; i < kPartTypes; ++i) {
    std::unique_ptr<TMeshNode> node =
        MakeGridMesh("part" + std::to_string(i), materials[unsigned(i % kTextures)]);
    WriteMesh(writer, CD_AUTOMESH.GetId(), *node, index++, materials);
  }
  for (const char* fixed : {"#0frame", "$0body", "$0doors", "^0trunk", "^0seats", "model"}) {
    std::unique_ptr<TMeshNode> node = MakeGridMesh(fixed, materials[0]);
    WriteMesh(writer, CD_AUTOMESH.GetId(), *node, index++, materials);
  }
  // Closes the CARDATA chunk before the file itself is closed.
  writer.EndChunk();
  writer.Close();
}

// A game folder of its own with the two models and a decal type, made once.
void MakeGameFolder() {
  // Every benchmark calls this function. The flag makes the folder, the files and the exit handler
  // happen once per process.
  static bool made = false;
  if (made) return;
  made = true;
  // The path is static so that the capture-free lambda given to std::atexit can reach it. The
  // process id in the name keeps concurrent runs in separate folders.
  static const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("pellmoor-model-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder / "Data" / "Cars");
  // From here on, relative paths resolve inside this folder: the model files below and the saved
  // profile.
  std::filesystem::current_path(folder);
  // At exit, the game data is released before the folder is left and removed. The error_code
  // overloads keep a failure from throwing during exit.
  std::atexit([] {
    DeleteAllDecalData();
    DeleteAllAutoData();
    Resourcer.UnrefAll();
    Resourcer.DetachUnused();
    std::error_code ignored;
    std::filesystem::current_path(folder.parent_path(), ignored);
    std::filesystem::remove_all(folder, ignored);
  });
  CreateDebugger(Quiet);
  SoundQuality = 0;
  // Model numbers 1 and 2 are the ones that FindAutoData and AddNewCar ask for below.
  WriteModel("Data/Cars/mustang.car", 1, "Mustang");
  WriteModel("Data/Cars/cab.car", 2, "Cab");
  // The only decal type, which MakeFullLot later buys as AllDecalData[0].
  auto* decal = new TDecalData;
  decal->id = 1;
  AllDecalData.Add(decal);
}

void BM_LoadFullCarModel(benchmark::State& state) {
  MakeGameFolder();
  for (auto _ : state) {
    // Clearing and re-initialising the model list is untimed, so each timed FindAutoData call
    // finds model 1 not yet loaded.
    state.PauseTiming();
    DeleteAllAutoData();
    InitAllAutoData();
    state.ResumeTiming();
    benchmark::DoNotOptimize(FindAutoData(1, true));
  }
  // Read after the loop, from the model loaded in the last iteration.
  state.counters["parts"] = double(FindAutoData(1, true)->partTypes.GetCount());
  state.counters["meshes"] = double(FindAutoData(1, true)->mainMeshes.GetCount());
}
BENCHMARK(BM_LoadFullCarModel)->Unit(benchmark::kMillisecond);

// A Vantrel mechanic's car lot: 12 cars of both models, their banks with
// seeded yards, and some parts in the bins.
std::unique_ptr<TMechanic> MakeFullLot() {
  MakeGameFolder();
  // The model list is initialised only when empty, because the load benchmark may already have
  // done it in this process.
  if (AllAutoData.GetCount() == 0) InitAllAutoData();
  // A fixed seed makes every call build the same lot.
  plat::SeedRandom(1);
  auto mechanic = std::make_unique<TMechanic>("Bench", 1, 250000.0f, 2);
  for (int i = 0; i < MaxCarLotCars; ++i) {
    // Cars alternate between models: i = 0 gives model 1 and i = 1 gives model 2.
    TAuto* car = mechanic->AddNewCar(1 + i % 2);
    // Makes up to three attempts to remove the car's current last part, and stops early once the
    // car has no parts left.
    for (int k = 0; k < 3 && car->parts.GetCount() > 0; ++k) {
      TPart* part = car->parts[car->parts.GetCount() - 1];
      if (mechanic->RemovePart(part)) continue;
    }
  }
  mechanic->BuyDecal(AllDecalData[0]);
  return mechanic;
}

void BM_SaveProfileWith12Cars(benchmark::State& state) {
  std::unique_ptr<TMechanic> mechanic = MakeFullLot();
  for (auto _ : state) benchmark::DoNotOptimize(mechanic->Save());
  // The file size is read after the loop, from the last save.
  state.counters["bytes"] = double(std::filesystem::file_size("Data/Mechanics/1.mek"));
}
BENCHMARK(BM_SaveProfileWith12Cars)->Unit(benchmark::kMillisecond);

void BM_LoadProfileWith12Cars(benchmark::State& state) {
  // A full lot is built and saved once, outside the loop, and its mechanic is destroyed at the end
  // of this statement. A fresh mechanic with the same number 1 then loads on every iteration.
  MakeFullLot()->Save();
  TMechanic mechanic("Mechanic", 1, 0.0f, 0);
  for (auto _ : state) benchmark::DoNotOptimize(mechanic.Load());
  state.counters["cars"] = double(mechanic.CarCount());
}
BENCHMARK(BM_LoadProfileWith12Cars)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
