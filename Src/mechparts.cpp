// Parts, the junkyard's stock, decals and working time of the mechanic.

#include "Src/Decals/decal.h"
#include "Src/Decals/decaldata.h"
#include "Src/auto.h"
#include "Src/eventdispatcher.h"
#include "Src/frameclock.h"
#include "Src/mechanic.h"
#include "Src/partsbank.h"
#include "base/random.h"
#include "base/saturate.h"

namespace {

// SetAt at the index equal to the current count puts the part after the last element, so the list
// keeps its order and grows by one.
void Append(TPtrArray<TPart>& list, TPart* part) { list.SetAt(part, list.GetCount()); }

// The draw is truncated to a condition number: a draw of 2.7 gives condition 2.
int RandomCondition() { return int(RandomFloat(3.999f)); }

}  // namespace

// The car is asked before anything moves, so a refused removal leaves the car, the bin and the
// sound untouched; a removed part goes to the end of the current bank's bin.
bool TMechanic::RemovePart(TPart* part) {
  // Without a bin the part would have nowhere to go.
  if (!part || !currentCar || !currentPartsBank) return false;
  if (!currentCar->CanRemove(*part, partCheck)) return false;
  PlaySound(rattleSound);
  currentCar->TakePart(part);
  Append(currentPartsBank->binParts, part);
  return true;
}

// Like RemovePart the car checks the part first; it then goes to the end of the car's parts list.
bool TMechanic::AttachPart(TPart* part) {
  if (!part || !currentCar || !currentPartsBank) return false;
  if (!currentCar->CanAttachPart(*part, partCheck)) return false;
  // Only a part from the bin goes on, so that no two lists hold it.
  if (!currentPartsBank->TakeFromBin(part)) {
    // When the bin does not hold the part, partCheck is restarted with kCheckNone before the
    // refusal is returned.
    partCheck.Begin(kCheckNone);
    return false;
  }
  Append(currentCar->parts, part);
  return true;
}

// Costs nothing here, unlike RepairAll; a broken part is refused and a part of any other condition
// becomes perfect.
bool TMechanic::RepairPart(TPart* part) {
  if (!part || part->condition == kConditionBroken) return false;
  EventDispatcher.PlayToEnd(repairSound);
  part->condition = kConditionPerfect;
  return true;
}

// Region 0 takes every region. Each part is charged through Spend on its own, without the register
// sound, so when cash runs short the loop still goes on and a later, cheaper part can still be
// paid for.
void TMechanic::RepairAll(int region) {
  if (!currentCar) return;
  for (TPart* part : currentCar->parts) {
    if (!part || !part->partData) continue;
    if (region != 0 && part->partData->region != region) continue;
    if (part->condition == kConditionPerfect || part->condition == kConditionBroken) continue;
    // The cost is truncated to whole dollars: a repair cost of 12.75 is charged as 12.
    if (Spend(int(part->GetRepairCost()), false)) part->condition = kConditionPerfect;
  }
  currentCar->ShowForWorkshop();
}

// The full float value goes to cash, while the car's repair cost gets only the truncated value.
bool TMechanic::ScrapPart(TPart* part) {
  // Only a part in the bin can be sold: anything else would be paid for and
  // then still held where it was.
  if (!part || !currentPartsBank || !currentPartsBank->IsInBin(part)) return false;
  const float value = part->GetScrapValue();
  cash += value;
  AddRepairCost(int(value));
  EventDispatcher.PlayToEnd(flushSound);
  DrawCash();
  // Taken last, after cash and sound, so the part leaves the bin only once it has been paid for.
  MoveToYard(part);
  return true;
}

void TMechanic::MoveToYard(TPart* part) {
  // The part joins the yard only if the bin gave it up, so one part is never listed in both.
  if (currentPartsBank && currentPartsBank->TakeFromBin(part)) Append(currentPartsBank->yardParts, part);
}

bool TMechanic::BuyYardPart(TPart* part) {
  if (!part || !currentPartsBank || !currentPartsBank->IsInYard(part)) return false;
  // The price is the scrap value truncated: a part that ScrapPart paid 8.60 for costs 8 to buy
  // back.
  if (!Spend(int(part->GetScrapValue()), false)) return false;
  currentPartsBank->TakeFromYard(part);
  Append(currentPartsBank->binParts, part);
  return true;
}

// The yard first gets one part of every type the car lacks, then 15 more plus a truncated draw
// below 7 of random types (a draw of 3.4 gives 18). Types marked always perfect are never seeded.
// The yard list owns the new parts.
void TMechanic::SeedYard(TAuto* car) {
  if (!car || !car->model || !currentPartsBank) return;
  TAutoData& model = *car->model;
  TPtrArray<TPart>& yard = currentPartsBank->yardParts;
  for (TPartData* type : model.partTypes) {
    if (!type || car->FindPart(type->id) || type->special == kPartSpecialAlwaysPerfect) continue;
    const int condition = RandomCondition();
    Append(yard, new TPart(model.modelNumber, type->id, condition));
  }
  const int typeCount = int(model.partTypes.GetCount());
  const int draws = int(RandomFloat(7.0f)) + 15;
  for (int i = 0; i < draws && typeCount > 0; ++i) {
    int index = int(RandomFloat(float(typeCount)));
    // Clamps the index in case the draw reaches typeCount itself, which would index past the last
    // type.
    if (index > typeCount - 1) index = typeCount - 1;
    TPartData* type = model.partTypes[unsigned(index)];
    if (!type || type->special == kPartSpecialAlwaysPerfect) continue;
    const int condition = RandomCondition();
    Append(yard, new TPart(model.modelNumber, type->id, condition));
  }
}

// Broken yard parts first rise to barely working. Then each round either adds one new part of a
// random type or deletes one random yard part; a draw of 2.3 plus 1 gives 3 rounds.
void TMechanic::RefreshYard() {
  if (!currentPartsBank || !currentCar || !currentCar->model) return;
  TAutoData& model = *currentCar->model;
  TPtrArray<TPart>& yard = currentPartsBank->yardParts;
  for (TPart* part : yard) {
    if (part && part->condition == kConditionBroken) part->condition = kConditionBarely;
  }
  const int typeCount = int(model.partTypes.GetCount());
  const int rounds = int(RandomFloat(4.0f) + 1.0f);
  for (int round = 0; round < rounds; ++round) {
    // Truncation gives 0 (remove a part) or 1 (add a part).
    int choice = int(RandomFloat(1.999f));
    // An empty yard has nothing to remove, so the round adds instead.
    if (yard.GetCount() == 0) choice = 1;
    if (choice == 1) {
      // Up to 100 draws look for a type that is not always perfect; the first one found adds its
      // part and ends the search.
      for (int tries = 0; tries < 100 && typeCount > 0; ++tries) {
        int index = int(RandomFloat(float(typeCount) - 0.01f));
        if (index > typeCount - 1) index = typeCount - 1;
        TPartData* type = model.partTypes[unsigned(index)];
        if (!type || type->special == kPartSpecialAlwaysPerfect) continue;
        const int condition = RandomCondition();
        Append(yard, new TPart(model.modelNumber, type->id, condition));
        break;
      }
    } else {
      int index = int(RandomFloat(float(yard.GetCount()) - 0.01f));
      if (index > int(yard.GetCount()) - 1) index = int(yard.GetCount()) - 1;
      TPart* part = yard[unsigned(index)];
      // The part leaves the list before it is deleted, so the yard never holds a freed pointer.
      TakePartFromList(yard, part);
      delete part;
    }
  }
}

// True only while copies remain. False both when the decal is not held and when its last copy was
// used, and in the latter case the decal is deleted, so the caller must drop its pointer.
bool TMechanic::UseDecal(TDecal* decal) {
  unsigned int index = 0;
  while (index < decals.GetCount() && decals[index] != decal) ++index;
  if (!decal || index == decals.GetCount()) return false;
  if (--decal->copies > 0) return true;
  // Later decals move down by one, keeping their order, before the now-duplicated last slot is
  // cleared and the list shortened.
  for (unsigned int i = index; i + 1 < decals.GetCount(); ++i) decals[i] = decals[i + 1];
  decals[decals.GetCount() - 1] = nullptr;
  decals.SetSize(decals.GetCount() - 1);
  delete decal;
  return false;
}

bool TMechanic::BuyDecal(TDecalData* decalType) {
  // Spend charges the cost once for the whole batch of copiesPerPurchase copies and plays the
  // register sound.
  if (!decalType || !Spend(int(decalType->cost), true)) return false;
  // A decal already held with the same type id only gains copies, capped by AddSaturated, so no
  // type is listed twice.
  for (TDecal* decal : decals) {
    if (decal && decal->type && decal->type->id == decalType->id) {
      decal->copies = AddSaturated(decal->copies, decalType->copiesPerPurchase);
      return true;
    }
  }
  auto* decal = new TDecal;
  decal->type = decalType;
  decal->copies = decalType->copiesPerPurchase;
  decals.Add(decal);
  return true;
}

void TMechanic::UpdateWorkTime() {
  // Seconds are added only once more than 1000 clock units have passed: exactly 1000 waits, while
  // 2500 adds 2.
  const int elapsed = GameClock - lastWorkTimeTick;
  if (elapsed > 1000) {
    // The fraction of a second is dropped at each step.
    totalWorkTime = AddSaturated(totalWorkTime, elapsed / 1000);
    lastWorkTimeTick = GameClock;
  }
  AddCarWorkTime();
}

void TMechanic::AddCarWorkTime() {
  // The car gets the raw clock units of the last frame, GameClock minus GameClockBefore, not whole
  // seconds, and only while it is unfinished.
  if (currentCar && !currentCar->finished)
    currentCar->repairTime = AddSaturated(currentCar->repairTime, GameClock - GameClockBefore);
}
