/*
 * Keeps the bank's two lists of owned parts in step with its tagged record. Load builds a new part
 * for each part record and files it in the bin or the yard. Save writes the model number, then
 * every bin part, then every yard part, each list under its own chunk id so that Load can sort
 * them back.
 */
#include "Src/partsbank.h"

#include "Src/mechwalk.h"
#include "base/tagkey.h"
#include "base/tagreader.h"
#include "base/tagwriter.h"

namespace {

// Deletes each part and nulls its slot before emptying the list.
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
  WalkBank(
      reader,
      [this](bool inBin, const TPartRecord& record) {
        auto part = new TPart;
        part->Bind(record);
        (inBin ? binParts : yardParts).Add(part);
      },
      [this](TTagReader& child) {
        std::int32_t value = 0;
        if (child.GetChunkId() == PBANK_AUTOID.GetId() && child.ReadInt(value)) modelNumber = value;
      });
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
