#include "Src/globauto.h"

#include <memory>

#include "Src/resourcer.h"
#include "Src/vsound.h"
#include "base/debugger.h"
#include "base/random.h"

TPtrArray<TAutoData> AllAutoData;
TAutoSounds DefaultAutoSounds;

namespace {

// The three default sounds, held here for the run; DefaultAutoSounds points
// at them.
std::unique_ptr<TVSound> defaultSounds[3];

TVSound* LoadDefaultSound(int slot, const char* name) {
  defaultSounds[slot] = std::make_unique<TVSound>();
  defaultSounds[slot]->Load(TResourcer::SoundPath(name));
  return defaultSounds[slot].get();
}

void Info(int line, const char* text) {
  if (InfoLog) InfoLog->Begin("Src\\globauto", line).Append(text).End();
}

}  // namespace

void InitAllAutoData() {
  Info(__LINE__, "Initing all AutoData..");
  DefaultAutoSounds.noStarter = LoadDefaultSound(0, "engine\\false2.wav");
  DefaultAutoSounds.falseStart = LoadDefaultSound(1, "engine\\false1.wav");
  DefaultAutoSounds.ignition = LoadDefaultSound(2, "misc\\carstart.wav");
  AllAutoData.Add(new TAutoData(DataFolder + "Cars\\mustang.car"));
  AllAutoData.Add(new TAutoData(DataFolder + "Cars\\cab.car"));
  Info(__LINE__, "..Done");
}

TAutoData* FindAutoData(int modelNumber, bool load) {
  for (TAutoData* model : AllAutoData) {
    if (!model || model->modelNumber != modelNumber) continue;
    if (load && !model->loaded) {
      model->LoadFull();
      model->FillDefaultSounds(DefaultAutoSounds);
    }
    return model;
  }
  return nullptr;
}

int GetRandomModelNumber() {
  const unsigned int count = AllAutoData.GetCount();
  if (count == 0) return 0;
  const unsigned int i = static_cast<unsigned int>(RandomFloat(static_cast<float>(count) - 0.001f));
  TAutoData* model = AllAutoData[i < count ? i : count - 1];
  return model ? model->modelNumber : 0;
}

void DeleteAllAutoData() {
  Info(__LINE__, "Deleting all AutoData..");
  for (TAutoData*& model : AllAutoData) {
    delete model;
    model = nullptr;
  }
  AllAutoData.Clear();
  DefaultAutoSounds.noStarter = DefaultAutoSounds.falseStart = DefaultAutoSounds.ignition = nullptr;
  for (auto& sound : defaultSounds) sound.reset();
  Info(__LINE__, "..Done");
}
