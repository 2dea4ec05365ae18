// The mechanic's profile file: record MECHANIC inside a MECHANICFILE.

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "Src/Decals/decal.h"
#include "Src/auto.h"
#include "Src/mechanic.h"
#include "Src/mechcheck.h"
#include "Src/mechwalk.h"
#include "Src/partsbank.h"
#include "Src/resourcer.h"
#include "Src/skills.h"
#include "base/debugger.h"
#include "base/tagreader.h"
#include "base/tagwriter.h"
#include "platform/files.h"

namespace {

TDebugger& Info(int line) {
  // Lines written before the program's log objects exist still go out.
  static TDebugger fallback(0, false);
  return (InfoLog ? *InfoLog : fallback).Begin("Src\\mechanic", line);
}

// Never more than the 64 ints, and never more than the chunk holds.
void ReadCompletedJobWords(TTagReader& reader, std::uint32_t (&words)[CompletedJobWords]) {
  std::uint8_t bytes[CompletedJobWords * 4] = {};
  const std::uint32_t n = std::min<std::uint32_t>(reader.GetLength(), sizeof bytes) / 4 * 4;
  if (!reader.Read(bytes, n)) return;
  for (std::uint32_t i = 0; i < n / 4; ++i) {
    words[i] = std::uint32_t(bytes[4 * i]) | std::uint32_t(bytes[4 * i + 1]) << 8 |
               std::uint32_t(bytes[4 * i + 2]) << 16 | std::uint32_t(bytes[4 * i + 3]) << 24;
  }
}

// A record that announces no children is empty: stepping into it would read
// its sibling as its first child.
template <class T>
std::unique_ptr<T> LoadRecord(TTagReader& reader) {
  auto record = std::make_unique<T>();
  if (reader.HasChildren()) {
    record->Load(reader);
  } else {
    reader.Skip();
  }
  return record;
}

bool HoldsOnlyNumbers(const TMechanic& mechanic) {
  if (!std::isfinite(mechanic.cash)) return false;
  for (const TAuto* car : mechanic.cars)
    if (car && !(std::isfinite(car->purchaseCost) && std::isfinite(car->repairCost))) return false;
  return true;
}

}  // namespace

bool TMechanic::Save() {
  const TString path = MechanicFilePath(id);
  if (unreadable) {
    // Whatever is on disk may still be the player's profile; a default one
    // must not take its place.
    Info(__LINE__).Append("Not saving Mechanic over unreadable profile: ").Append(path).End();
    return false;
  }
  Info(__LINE__).Append("Saving Mechanic \"").Append(name).Append("\" to Disk: ").Append(path).End();
  TTagWriter writer;
  writer.Open(path, MECHANICFILE.GetId());
  Save(writer);
  TString why;
  if (writer.Close(&why)) return true;
  Info(__LINE__).Append("Couldn't save Mechanic \"").Append(name).Append("\" to Disk: ").Append(why).End();
  ShowMessage("Not Saved",
              TString("Your mechanic could not be saved (") + why + "). Nothing on disk was changed.");
  return false;
}

void RemoveStaleSaveFiles() {
  TString folder = DataFolder + "Mechanics\\";
  for (const std::string& path : plat::RemoveStaleReplacements(folder.GetText()))
    Info(__LINE__).Append("Removed the temporary file of an unfinished save: ").Append(path.c_str()).End();
}

void TMechanic::Save(TTagWriter& writer) {
  writer.BeginChunk(std::uint32_t(MECHANIC.GetId()));
  writer.WriteString(MECH_NAME.GetId(), name);
  writer.WriteInt(MECH_ID.GetId(), id);
  writer.WriteFloat(MECH_CASH.GetId(), cash);
  writer.WriteInt(MECH_SKILLINDEX.GetId(), skillLevel->index);
  writer.WriteInt(MECH_NUMCURAUTOS.GetId(), CarCount());
  writer.WriteInt(MECH_TOTALCAREERAUTOS.GetId(), careerCarCounter);
  writer.WriteInt(MECH_TOTALWORKTIME.GetId(), totalWorkTime);
  // A job car is never remembered as the current car.
  if (currentCar && !currentJob) writer.WriteInt(MECH_LASTAUTONUM.GetId(), currentCar->careerNumber);
  for (TPartsBank* bank : partsBanks) {
    if (bank) bank->Save(MECH_PARTSBANK.GetId(), writer);
  }
  for (TAuto* car : cars) {
    if (car) car->Save(MECH_AUTO.GetId(), writer);
  }
  for (TDecal* decal : decals) {
    if (decal) decal->Save(MECH_DECAL.GetId(), writer);
  }
  writer.BeginChunk(std::uint32_t(MECH_COMPLETEDJOBS.GetId()) | TagTypeRaw);
  for (std::uint32_t word : completedJobs) writer.AppendInt(std::int32_t(word));
  writer.EndChunk();
  writer.WriteInt(MECH_AUTOJOBREQUEST.GetId(), autoJobRequest ? 1 : 0);
  writer.EndChunk();
}

bool TMechanic::Load() {
  Clear();
  const int requestedId = id;
  const TString path = MechanicFilePath(id);
  Info(__LINE__).Append("Loading Mechanic from Disk: ").Append(path).End();
  TTagReader reader;
  bool read = reader.Open(path, MECHANICFILE.GetId()) == 1 && reader.FindFromStart(MECHANIC.GetId()) == 1;
  // A car or part the game does not know would end the game halfway through
  // building the profile.
  const TString missing = read ? FindMissingContent(reader) : TString();
  if (read && missing.IsEmpty()) {
    Load(reader);
    // Cash or costs that are not numbers cannot come from a profile the game
    // wrote.
    read = !reader.IsDamaged() && HoldsOnlyNumbers(*this);
  }
  reader.Close();
  if (!missing.IsEmpty()) {
    Info(__LINE__)
        .Append("Couldn't load Mechanic from Disk: ")
        .Append(path)
        .Append(": it holds ")
        .Append(missing)
        .End();
  } else if (!read) {
    Info(__LINE__).Append("Couldn't read Mechanic from Disk: ").Append(path).End();
  }
  if (!read || !missing.IsEmpty()) {
    Clear();
    Reset("Mechanic", requestedId, 0.0f, 0);
    unreadable = true;
    missingContent = missing;
    return false;
  }
  // The file belongs to the row it was asked for: a profile saved again goes
  // back to the same file, whatever id the file itself holds.
  id = requestedId;
  return true;
}

void TMechanic::Load(TTagReader& reader) {
  Reset("Mechanic", 0, 0.0f, 0);
  int skillIndex = 0;
  int lastCarNumber = 0;
  bool hasLastCar = false;
  WalkMechanic(
      reader,
      [this](TTagReader& record) {
        std::unique_ptr<TAuto> car = LoadRecord<TAuto>(record);
        if (car->model) {
          cars.Add(car.release());
        } else {
          Info(__LINE__).Append("Skipping car without CAR_ID in Mechanic file").End();
        }
      },
      [this](TTagReader& bank) {
        partsBanks.SetAt(LoadRecord<TPartsBank>(bank).release(), partsBanks.GetCount());
      },
      [&](TTagReader& child) {
        const int key = child.GetChunkId();
        if (key == MECH_ID.GetId()) {
          child.ReadInt(id);
        } else if (key == MECH_NAME.GetId()) {
          child.ReadString(name);
        } else if (key == MECH_CASH.GetId()) {
          child.ReadFloat(cash);
        } else if (key == MECH_TOTALCAREERAUTOS.GetId()) {
          child.ReadInt(careerCarCounter);
        } else if (key == MECH_TOTALWORKTIME.GetId()) {
          child.ReadInt(totalWorkTime);
        } else if (key == MECH_AUTOJOBREQUEST.GetId()) {
          child.ReadBool(autoJobRequest);
        } else if (key == MECH_SKILLINDEX.GetId()) {
          child.ReadInt(skillIndex);
        } else if (key == MECH_LASTAUTONUM.GetId()) {
          hasLastCar = child.ReadInt(lastCarNumber);
        } else if (key == MECH_DECAL.GetId()) {
          decals.Add(LoadRecord<TDecal>(child).release());
        } else if (key == MECH_COMPLETEDJOBS.GetId()) {
          ReadCompletedJobWords(child, completedJobs);
        }
      });
  skillLevel = GetSkillLevel(skillIndex);
  currentCar = nullptr;
  currentPartsBank = nullptr;
  // Saves from before cars kept their own numbers may hold two with the
  // counter's largest value; the later is the last car.
  SeparateCarNumbers();
  if (!hasLastCar) return;
  for (TAuto* car : cars) {
    if (car && car->careerNumber == lastCarNumber) {
      currentCar = car;
      break;
    }
  }
  // A bank of the car's model is made when the file has none, so the parts
  // taken off the current car always have a bin to go to.
  if (currentCar) SelectPartsBank(currentCar);
}
