#include "Src/partsbank.h"

#include "base/tagkey.h"
#include "base/tagreader.h"
#include "base/tagwriter.h"

namespace {

void DeleteParts(TPtrArray<TPart>& list) {
  for (TPart*& part : list) {
    delete part;
    part = nullptr;
  }
  list.Clear();
}

}  // namespace

TPartsBank::~TPartsBank() {
  DeleteParts(yardParts);
  DeleteParts(binParts);
}

bool TPartsBank::TakeFromBin(const TPart* part) { return TakePartFromList(binParts, part); }

bool TPartsBank::TakeFromYard(const TPart* part) { return TakePartFromList(yardParts, part); }

void TPartsBank::Load(TTagReader& reader) {
  if (!reader.HasChildren()) {
    reader.Skip();
    return;
  }
  while (reader.Next()) {
    const int key = reader.GetChunkId();
    if (key == PBANK_AUTOID.GetId()) {
      std::int32_t value = 0;
      if (reader.ReadInt(value)) modelNumber = value;
      reader.Skip();
    } else if (key == PBANK_INBINPART.GetId() || key == PBANK_INYARDPART.GetId()) {
      auto part = new TPart;
      part->Load(reader);
      (key == PBANK_INBINPART.GetId() ? binParts : yardParts).Add(part);
    } else {
      reader.Skip();
    }
  }
}

void TPartsBank::Save(int chunkId, TTagWriter& writer) {
  writer.BeginChunk(static_cast<std::uint32_t>(chunkId) | TagTypeRaw);
  writer.WriteInt(PBANK_AUTOID.GetId(), modelNumber);
  for (TPart* part : binParts) {
    if (part) part->Save(PBANK_INBINPART.GetId(), writer);
  }
  for (TPart* part : yardParts) {
    if (part) part->Save(PBANK_INYARDPART.GetId(), writer);
  }
  writer.EndChunk();
}
