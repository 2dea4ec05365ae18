// Feeds arbitrary bytes to the mechanic's profile reader as the profile file
// of a signed-in mechanic, with two car models and two decal types in place,
// then uses what was read the way the game does: the summary row, a save and
// a load of the saved file, the parts' prices, the regions of every car and
// a turn of the junkyard stock.
//
// A part or car of a model or part id the game does not know ends the
// program with a fatal line, as it should. Here the fatal line throws
// instead, and what such an input had allocated is not counted as a leak;
// every other input is read a second time with leak checking on.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "Src/Decals/decaldata.h"
#include "Src/Decals/globdecal.h"
#include "Src/auto.h"
#include "Src/cmdline.h"
#include "Src/globauto.h"
#include "Src/mechanic.h"
#include "Src/mechsummary.h"
#include "Src/partsbank.h"
#include "Src/resourcer.h"
#include "base/debugger.h"
#include "base/tagkey.h"
#include "base/tagwriter.h"
#include "fuzz/fatal_line.h"
#include "fuzz/game_folder.h"

#if defined(__SANITIZE_ADDRESS__)
#define PROFILE_FUZZ_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PROFILE_FUZZ_LSAN 1
#endif
#endif
#ifdef PROFILE_FUZZ_LSAN
#include <sanitizer/lsan_interface.h>
#endif

namespace {

struct TPartType {
  int id;
  int region;
  int attach;
  int remove;
  int special;
};

void WriteDeps(TTagWriter& writer, int id, int dep) {
  writer.BeginChunk(std::uint32_t(id) | TagTypeRaw);
  if (dep >= 0) writer.AppendInt(dep);
  writer.EndChunk();
}

void WriteModel(const char* path, int number, const char* name, std::initializer_list<TPartType> types) {
  TTagWriter writer;
  writer.Open(path, CARFILE.GetId());
  writer.BeginChunk(std::uint32_t(CARDATA.GetId()));
  writer.WriteInt(CD_ID.GetId(), number);
  writer.WriteString(CD_NAME.GetId(), name);
  for (const TPartType& type : types) {
    writer.BeginChunk(std::uint32_t(CD_PARTDATA.GetId()));
    writer.WriteInt(PD_ID.GetId(), type.id);
    writer.WriteString(PD_NAME.GetId(), "Part");
    writer.WriteInt(PD_REGION.GetId(), type.region);
    writer.WriteFloat(PD_COSTMIN.GetId(), 10.0f);
    writer.WriteFloat(PD_COSTMAX.GetId(), 100.0f);
    WriteDeps(writer, PD_ATTACHDEP.GetId(), type.attach);
    WriteDeps(writer, PD_REMOVEDEP.GetId(), type.remove);
    writer.WriteInt(PD_SPECIAL.GetId(), type.special);
    writer.EndChunk();
  }
  writer.EndChunk();
  writer.Close();
}

// What the game folder holds, made once from inside it: the two models and
// two decal types.
void MakeWorld() {
  static bool made = false;
  if (made) return;
  made = true;
  std::filesystem::create_directories("Data/Cars");
  std::filesystem::create_directories("Data/Mechanics");
  // Before the lists themselves go, so that nothing is left unreachable.
  std::atexit([] {
    DeleteAllDecalData();
    DeleteAllAutoData();
    Resourcer.UnrefAll();
    Resourcer.DetachUnused();
  });
  SoundQuality = 0;
  CreateDebugger(ThrowOnFatal);
  WriteModel("Data/Cars/mustang.car", 1, "Mustang",
             {{1, 1, -1, 2, 0}, {2, 1, 1, -1, 2}, {3, 2, -1, -1, 0}, {4, 3, -1, -1, 4}});
  WriteModel("Data/Cars/cab.car", 2, "Cab", {{1, 2, -1, -1, 0}, {2, 3, 1, -1, 0}});
  InitAllAutoData();
  FindAutoData(1, true);
  FindAutoData(2, true);
  for (int id : {4, 9}) {
    auto* type = new TDecalData;
    type->id = id;
    AllDecalData.Add(type);
  }
}

void UseProfile(TMechanic& mechanic) {
  mechanic.CompletedJobCount();
  for (TAuto* car : mechanic.cars) {
    if (!car || !car->model) continue;
    for (int region = 0; region < 4; ++region) {
      car->IsRegionComplete(region);
      car->GetWorstCondition(region);
    }
  }
  for (TPartsBank* bank : mechanic.partsBanks) {
    if (!bank) continue;
    for (TPart* part : bank->binParts) {
      if (part && part->partData) part->GetRepairCost();
    }
    for (TPart* part : bank->yardParts) {
      if (part && part->partData) part->GetScrapValue();
    }
  }
  mechanic.RefreshYard();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TInGameFolder inside("mek");
  MakeWorld();
  std::ofstream("Data/Mechanics/1.mek", std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  bool fatal = false;
#ifdef PROFILE_FUZZ_LSAN
  __lsan_disable();
#endif
  try {
    TMechanic first("Mechanic", 1, 0.0f, 0);
    first.Load();
  } catch (const TFatalLine&) {
    fatal = true;
  }
#ifdef PROFILE_FUZZ_LSAN
  __lsan_enable();
#endif
  if (!fatal) {
    TMechanicSummary summary;
    summary.Load("Data\\Mechanics\\1.mek");
    TMechanic mechanic("Mechanic", 1, 0.0f, 0);
    if (mechanic.Load()) {
      UseProfile(mechanic);
      mechanic.id = 2;
      mechanic.Save();
      TMechanic again("Mechanic", 2, 0.0f, 0);
      again.Load();
      UseProfile(again);
    }
  }
  return 0;
}
