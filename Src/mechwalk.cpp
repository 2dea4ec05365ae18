/*
 * Steps through the tag records of a mechanic's profile and hands each child to a callback chosen
 * by its chunk id. ForEachChild is the common loop: it skips whatever a step leaves unread and
 * treats a record without children as empty. A car is first scanned ahead for its model number
 * with a bookmark, and only then walked. Part records become TPartRecord values whose fields keep
 * their defaults for missing or unreadable keys.
 */
#include "Src/mechwalk.h"

#include "base/tagkey.h"
#include "base/tagreader.h"

namespace {

// The record's children one by one, each consumed after its step; nothing
// of a record that announces none, as stepping into it would read its
// sibling as its first child.
void ForEachChild(TTagReader& reader, const TRecordStep& step) {
  if (!reader.HasChildren()) {
    reader.Skip();
    return;
  }
  while (reader.Next()) {
    step(reader);
    reader.Skip();
  }
}

void ReadIntChild(TTagReader& reader, int& out) {
  // out is changed only when the read succeeds, so a key holding no int keeps the default.
  std::int32_t value = 0;
  if (reader.ReadInt(value)) out = value;
}

// The car's model number; the reader is left where it was.
bool PeekCarModel(TTagReader& reader, int& modelNumber) {
  if (!reader.HasChildren()) return false;
  TTagReader bookmark;
  // The bookmark holds the reader's place so the scan ahead can run through every child and then
  // return to the car's first child.
  reader.SaveBookmark(bookmark);
  bool found = false;
  while (reader.Next()) {
    std::int32_t value = 0;
    // Once a model number is found, later CAR_ID keys are not even read; one that holds no int
    // does not count.
    if (!found && reader.GetChunkId() == CAR_ID.GetId() && reader.ReadInt(value)) {
      found = true;
      modelNumber = value;
    }
    reader.Skip();
  }
  reader.RestoreBookmark(bookmark);
  return found;
}

}  // namespace

TPartRecord ReadPartRecord(TTagReader& reader) {
  TPartRecord part;
  ForEachChild(reader, [&part](TTagReader& child) {
    const int key = child.GetChunkId();
    if (key == PART_ID.GetId()) {
      ReadIntChild(child, part.partId);
    } else if (key == PART_AUTOID.GetId()) {
      ReadIntChild(child, part.modelNumber);
    } else if (key == PART_CONDITION.GetId()) {
      ReadIntChild(child, part.condition);
    } else if (key == PART_VALUEWIGGLE.GetId()) {
      child.ReadFloat(part.wiggle);
    }
  });
  return part;
}

void WalkCar(TTagReader& reader, const std::function<void(int modelNumber)>& begin, const TPartStep& part,
             const TRecordStep& other) {
  int modelNumber = 0;
  if (!PeekCarModel(reader, modelNumber)) {
    // A car without a model number has its children stepped over with no step, so no callback sees
    // any of them.
    ForEachChild(reader, [](TTagReader&) {});
    return;
  }
  begin(modelNumber);
  ForEachChild(reader, [&](TTagReader& child) {
    if (child.GetChunkId() == CAR_PART.GetId()) {
      part(ReadPartRecord(child));
    } else {
      other(child);
    }
  });
}

void WalkBank(TTagReader& reader, const std::function<void(bool inBin, const TPartRecord& part)>& part,
              const TRecordStep& other) {
  ForEachChild(reader, [&](TTagReader& child) {
    const int key = child.GetChunkId();
    if (key == PBANK_INBINPART.GetId() || key == PBANK_INYARDPART.GetId()) {
      // inBin is true only for a bin part; a yard part passes false.
      part(key == PBANK_INBINPART.GetId(), ReadPartRecord(child));
    } else {
      other(child);
    }
  });
}

void WalkMechanic(TTagReader& reader, const TRecordStep& car, const TRecordStep& bank,
                  const TRecordStep& other) {
  ForEachChild(reader, [&](TTagReader& child) {
    const int key = child.GetChunkId();
    if (key == MECH_AUTO.GetId()) {
      car(child);
    } else if (key == MECH_PARTSBANK.GetId()) {
      bank(child);
    } else {
      other(child);
    }
  });
}
