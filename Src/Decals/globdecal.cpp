/*
 * Loads decal types from every .dpk pack in the data folder into AllDecalData and answers look-ups
 * by id. LoadDecalFile reads each DECALDATA record into a new TDecalData and keeps it only if it
 * has a readable picture. It records the pack's path in a function-local list when the pack cannot
 * be opened or turns out damaged, and UnreadableDecalPacks joins that list. DeleteAllDecalData
 * frees every type and empties both lists.
 */
#include "Src/Decals/globdecal.h"

#include <memory>
#include <vector>

#include "Src/Decals/decaldata.h"
#include "Src/resourcer.h"
#include "base/debugger.h"
#include "base/tagkey.h"
#include "base/tagreader.h"
#include "platform/files.h"

namespace {

constexpr const char* kSource = "Src\\Decals\\globdecal";

// The decal packs that could not be read, in load order.
std::vector<TString>& UnreadablePacks() {
  static std::vector<TString> packs;
  return packs;
}

void LogUnreadablePack(const TString& path) {
  UnreadablePacks().push_back(path);
  BeginInfoLine(kSource, __LINE__).Append("Couldn't read decal pack \"").Append(path).Append("\"").End();
}

void LoadDecalFile(const TString& path) {
  TTagReader reader;
  if (!reader.Open(path, DECALFILE.GetId())) {
    LogUnreadablePack(path);
    return;
  }
  while (reader.Next()) {
    if (reader.GetChunkId() != DECALDATA.GetId() || !reader.HasChildren()) {
      reader.Skip();
      continue;
    }
    // Held in a unique_ptr, so a type refused below is freed when the loop continues.
    auto type = std::make_unique<TDecalData>();
    type->Load(reader);
    if (!type->HasPicture()) {
      // Owned copies of it are kept as decals whose pack is damaged.
      if (InfoLog)
        InfoLog->Begin(kSource, __LINE__)
            .Append("DecalData ")
            .Append(type->id)
            .Append(" in \"")
            .Append(path)
            .Append("\" has no picture that can be read: left out")
            .End();
      continue;
    }
    AllDecalData.Add(type.release());
  }
  // The types read before the damage are kept.
  if (reader.IsDamaged()) LogUnreadablePack(path);
  reader.Close();
}

}  // namespace

TPtrArray<TDecalData> AllDecalData;

void LoadAllDecalData() {
  if (InfoLog) InfoLog->Begin(kSource, __LINE__).Append("Loading all DecalData..").End();
  const TString folder = DataFolder + "Decals\\";
  const std::vector<plat::DirEntry> entries = plat::FindEntries((folder + "*.dpk").GetText());
  for (const plat::DirEntry& entry : entries) {
    if (!entry.isDirectory) LoadDecalFile(folder + entry.name.c_str());
  }
  // The "..Done" line is logged only when some pack entry was found.
  if (!entries.empty() && InfoLog) InfoLog->Begin(kSource, __LINE__).Append("..Done").End();
}

TDecalData* FindDecalData(int id) {
  // Example: with types 3 and 7 loaded, id 99 gives type 3.
  if (TDecalData* type = LookUpDecalData(id)) return type;
  for (TDecalData* type : AllDecalData) {
    if (type) return type;
  }
  FatalLog->Begin(kSource, __LINE__).Append("Must have at least one decaldata loaded.").End();
  return nullptr;
}

TDecalData* LookUpDecalData(int id) {
  for (TDecalData* type : AllDecalData) {
    if (type && type->id == id) return type;
  }
  return nullptr;
}

void DeleteAllDecalData() {
  if (InfoLog) InfoLog->Begin(kSource, __LINE__).Append("Deleting all DecalData..").End();
  // Taken by reference, so each slot is set to null before Clear empties the list.
  for (TDecalData*& type : AllDecalData) {
    delete type;
    type = nullptr;
  }
  AllDecalData.Clear();
  UnreadablePacks().clear();
  if (InfoLog) InfoLog->Begin(kSource, __LINE__).Append("..Done").End();
}

TString UnreadableDecalPacks() {
  TString packs;
  for (const TString& path : UnreadablePacks()) AppendListed(packs, path);
  return packs;
}
