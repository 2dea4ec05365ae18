// The assembly rules of a car: what may go on and come off, the filling of
// a new car, and the completeness of its regions.
#include <vector>

#include "Src/auto.h"
#include "base/random.h"

// The first part whose type has this id, or null when none does.
TPart* TAuto::FindPart(int partDataId) const {
  for (TPart* part : parts) {
    if (part && part->partData && part->partData->id == partDataId) return part;
  }
  return nullptr;
}

// Two types conflict when their mutexBits share a bit, for example 0b0110 and 0b0100. A type with
// no bits conflicts with nothing. An installed part of the same type also matches when its bits
// are nonzero.
TPart* TAuto::FindConflictingPart(int partDataId) const {
  const TPartData* type = model ? model->FindPartData(partDataId) : nullptr;
  if (!type || type->mutexBits == 0) return nullptr;
  for (TPart* part : parts) {
    if (part && part->partData && (part->partData->mutexBits & type->mutexBits) != 0) return part;
  }
  return nullptr;
}

// Refuses in order: already on, then a conflicting part, then each attach dependency that is
// missing. With amea set, a dependency also counts as met when some part that conflicts with it is
// on. An unknown id is fatal inside FindPartData.
bool TAuto::CanAttach(int partDataId, TPartCheck& check) const {
  check.Begin(kCheckMissingAttachDeps);
  if (const TPart* on = FindPart(partDataId)) {
    check.code = kCheckAlreadyOn;
    check.List(on->partData->id);
    return false;
  }
  if (const TPart* conflict = FindConflictingPart(partDataId)) {
    check.code = kCheckConflict;
    check.List(conflict->partData->id);
    return false;
  }
  const TPartData* type = model->FindPartData(partDataId);
  const int n = TPartData::DependencyCount(type->attachDeps);
  for (int i = 0; i < n; ++i) {
    const int dep = type->attachDeps[i];
    if (FindPart(dep)) continue;
    if (type->amea && FindConflictingPart(dep)) continue;
    check.List(dep);
  }
  return check.count == 0;
}

// A broken part is refused before any assembly rule is checked.
bool TAuto::CanAttachPart(const TPart& part, TPartCheck& check) const {
  if (part.condition == kConditionBroken) {
    check.Begin(kCheckBroken);
    check.List(part.partData->id);
    return false;
  }
  return CanAttach(part.partData->id, check);
}

// Returns false, with nothing listed, when this part's type is not on the car. Each remove
// dependency that is installed, or that conflicts with an installed part, is listed; one
// dependency can be listed twice.
bool TAuto::CanRemove(const TPart& part, TPartCheck& check) const {
  check.Begin(kCheckHasDependants);
  if (!FindPart(part.partData->id)) return false;
  const TPartData* type = part.partData;
  const int n = TPartData::DependencyCount(type->removeDeps);
  for (int i = 0; i < n; ++i) {
    const int dep = type->removeDeps[i];
    if (FindPart(dep)) check.List(dep);
    if (FindConflictingPart(dep)) check.List(dep);
  }
  return check.count == 0;
}

// The condition is drawn from [lo, hi), cut to an int. For centre 1 and spread 0.5, lo is 0.5, hi
// is 2.5 and the range is 2. hi is capped at 3.99, so the condition stays below 4. A part that is
// already on counts as success. Missing dependencies are added first, and the same centre and
// spread apply to them.
bool TAuto::AddPart(int partDataId, float centre, float spread, int limit, bool allowCustom) {
  float lo = centre - spread;
  if (lo < 0.0f) lo = 0.0f;
  float hi = centre + spread + 1.0f;
  if (hi > 3.99f) hi = 3.99f;
  const float range = hi - lo;
  const TPartData* type = model->FindPartData(partDataId);
  if (!allowCustom && type->custom) return false;
  TPartCheck check;
  if (!CanAttach(partDataId, check)) {
    if (check.code == kCheckAlreadyOn) return true;
    if (check.code != kCheckMissingAttachDeps) return false;
    // The model's dependencies were checked for cycles when it loaded, so
    // this always comes to an end.
    const int n = TPartData::DependencyCount(type->attachDeps);
    for (int i = 0; i < n; ++i) {
      if (!AddPart(type->attachDeps[i], centre, spread, limit, allowCustom)) return false;
    }
  }
  // The return value tells whether the car is still under limit. A false result from a dependency
  // stops the parent from being added.
  parts.Add(new TPart(model->modelNumber, partDataId, static_cast<int>(lo + RandomFloat(range))));
  return static_cast<int>(parts.GetCount()) < limit;
}

void TAuto::PopulateRandom(float centre, float spread, float fraction) {
  if (!model || model->partTypes.GetCount() == 0) return;
  std::vector<TPartData*> remaining(model->partTypes.begin(), model->partTypes.end());
  std::vector<TPartData*> shuffled;
  while (!remaining.empty()) {
    const std::size_t k = remaining.size();
    // Picks a random remaining index. The clamp below catches the case where the draw reaches k.
    std::size_t i = static_cast<std::size_t>(RandomFloat(static_cast<float>(k) - 0.001f));
    if (i >= k) i = k - 1;
    shuffled.push_back(remaining[i]);
    remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(i));
  }
  int nonCustom = 0;
  for (const TPartData* type : shuffled) {
    if (type && !type->custom) ++nonCustom;
  }
  // For example, 20 non-custom types with fraction 0.5 give a target of 10. Parts already on, and
  // dependencies pulled in by AddPart, all count toward it.
  const int target = static_cast<int>(fraction * static_cast<float>(nonCustom));
  for (const TPartData* type : shuffled) {
    if (!type || type->custom) continue;
    AddPart(type->id, centre, spread, target, false);
    if (static_cast<int>(parts.GetCount()) >= target) break;
  }
}

// Parts in the way are removed first, recursively, before this one.
void TAuto::RemovePart(TPart* part) {
  // A part that is not on this car belongs to someone else.
  if (FindPartInList(parts, part) < 0) return;
  TPartCheck check;
  if (!CanRemove(*part, check)) {
    const TPartData* type = part->partData;
    const int n = TPartData::DependencyCount(type->removeDeps);
    for (int i = 0; i < n; ++i) {
      // Acyclic: checked when the model loaded.
      RemovePart(FindPart(type->removeDeps[i]));
    }
  }
  // The part leaves the list before it is deleted, so parts never holds a freed pointer.
  TakePartFromList(parts, part);
  delete part;
}

bool TAuto::TakePart(const TPart* part) { return TakePartFromList(parts, part); }

// Region 0 means every region. A region is incomplete only when some non-custom type is absent and
// could be attached right now, so types blocked by a conflict or by missing dependencies do not
// count against it.
bool TAuto::IsRegionComplete(int region) const {
  for (const TPartData* type : model->partTypes) {
    if (!type || type->custom) continue;
    if (region != 0 && type->region != region) continue;
    TPartCheck check;
    if (!FindPart(type->id) && CanAttach(type->id, check)) return false;
  }
  return true;
}

// Starts at kConditionPerfect, so a region with no parts reports perfect; lower values are worse.
int TAuto::GetWorstCondition(int region) const {
  int worst = kConditionPerfect;
  for (const TPart* part : parts) {
    if (!part || (region != 0 && part->partData->region != region)) continue;
    if (part->condition < worst) worst = part->condition;
  }
  return worst;
}
