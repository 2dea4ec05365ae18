/*
 * Holds the table of car models. InitAllAutoData loads the shared default sounds and registers
 * each car file. FindAutoData looks up a usable model by number and, when asked, loads it fully
 * the first time and fills in the default sounds. DeleteAllAutoData frees the models and hands the
 * sounds back to the resourcer.
 */
#include "Src/globauto.h"

#include <vector>

#include "Src/resourcer.h"
#include "base/debugger.h"
#include "base/random.h"

TPtrArray<TAutoData> AllAutoData;
TAutoSounds DefaultAutoSounds;

namespace {

TVSound* LoadDefaultSound(const char* name) { return Resourcer.LoadSound(name, true, true); }

void Info(int line, const char* text) {
  if (InfoLog) InfoLog->Begin("Src\\globauto", line).Append(text).End();
}

}  // namespace

void InitAllAutoData() {
  Info(__LINE__, "Initing all AutoData..");
  DefaultAutoSounds.noStarter = LoadDefaultSound("engine\\false2.wav");
  DefaultAutoSounds.falseStart = LoadDefaultSound("engine\\false1.wav");
  DefaultAutoSounds.ignition = LoadDefaultSound("misc\\carstart.wav");
  AllAutoData.Add(new TAutoData(DataFolder + "Cars\\mustang.car"));
  AllAutoData.Add(new TAutoData(DataFolder + "Cars\\cab.car"));
  Info(__LINE__, "..Done");
}

TAutoData* FindAutoData(int modelNumber, bool load) {
  for (TAutoData* model : AllAutoData) {
    if (!model || !model->usable || model->modelNumber != modelNumber) continue;
    // The model's usable flag is checked again after LoadFull, since the load can leave it
    // unusable. In that case null is returned, and a later entry with the same number is not
    // tried.
    if (load && !model->loaded) {
      model->LoadFull();
      model->FillDefaultSounds(DefaultAutoSounds);
    }
    return model->usable ? model : nullptr;
  }
  return nullptr;
}

int GetRandomModelNumber() {
  std::vector<const TAutoData*> usable;
  for (const TAutoData* model : AllAutoData)
    if (model && model->usable) usable.push_back(model);
  const auto count = static_cast<unsigned int>(usable.size());
  // With no usable model, 0 is returned.
  if (count == 0) return 0;
  // Truncating the random float gives an index, and the clamp keeps it below count whatever value
  // the float takes: with count 2, the index is 0 or 1.
  const unsigned int i = static_cast<unsigned int>(RandomFloat(static_cast<float>(count) - 0.001f));
  return usable[i < count ? i : count - 1]->modelNumber;
}

void DeleteAllAutoData() {
  Info(__LINE__, "Deleting all AutoData..");
  for (TAutoData*& model : AllAutoData) {
    delete model;
    model = nullptr;
  }
  AllAutoData.Clear();
  // The defaults are shared sounds: given back, they go with the next
  // DetachUnused.
  for (TVSound** sound :
       {&DefaultAutoSounds.noStarter, &DefaultAutoSounds.falseStart, &DefaultAutoSounds.ignition}) {
    Resourcer.Unref(*sound);
    *sound = nullptr;
  }
  Info(__LINE__, "..Done");
}

std::vector<TString> UnusableCarFileList() {
  std::vector<TString> files;
  // Lists the path of every registered car file whose model is unusable, in table order.
  for (const TAutoData* model : AllAutoData) {
    if (model && !model->usable) files.push_back(model->path);
  }
  return files;
}

TString UnusableCarFiles() {
  TString files;
  for (const TString& path : UnusableCarFileList()) AppendListed(files, path);
  return files;
}
