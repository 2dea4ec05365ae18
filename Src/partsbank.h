#pragma once
// The parts of one car model that a mechanic holds off the cars: the
// workshop's parts bin and the junkyard's stock.

#include "Src/part.h"
#include "base/ptrarray.h"
#include "base/serializable.h"

class TPartsBank : public TSerializable {
 public:
  explicit TPartsBank(int aModelNumber) : modelNumber(aModelNumber) {}
  // For Load.
  TPartsBank() = default;
  TPartsBank(const TPartsBank&) = delete;
  TPartsBank& operator=(const TPartsBank&) = delete;
  // Deletes every part of both lists.
  ~TPartsBank() override;

  // Each takes the part out of its list, closing the gap; false, nothing
  // changed, when the part is not there, so a part never ends up in two
  // lists.
  bool TakeFromBin(const TPart* part);
  bool TakeFromYard(const TPart* part);
  bool IsInBin(const TPart* part) const { return FindPartInList(binParts, part) >= 0; }
  bool IsInYard(const TPart* part) const { return FindPartInList(yardParts, part) >= 0; }

  // Record PBANK.
  void Load(TTagReader& reader) override;
  void Save(int chunkId, TTagWriter& writer) override;
  using TSerializable::Save;

  int modelNumber = 0;
  TPtrArray<TPart> yardParts;
  TPtrArray<TPart> binParts;
};
