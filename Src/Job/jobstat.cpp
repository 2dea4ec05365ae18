// A job's conditions against its car. They live in the engine's record type
// (engine/jobrecords.h) because the engine reads them from job files.
#include "Src/auto.h"
#include "Src/autodata.h"
#include "Src/partdata.h"
#include "engine/jobrecords.h"

namespace {

// The limits AddPart is given: far above any car, so the limit never stops
// a condition from being met.
constexpr int kPartLimit = 999999;
constexpr int kRegionPartLimit = 99999;

}  // namespace

bool TJobStat::Evaluate(TAuto& car) const {
  switch (type) {
    case PartCondition: {
      const TPart* part = car.FindPart(subject);
      return part && (condition < 0 || part->condition >= condition);
    }
    case RegionCondition:
      return car.IsRegionComplete(subject) && car.GetWorstCondition(subject) >= condition;
    default:
      return false;
  }
}

void TJobStat::Apply(TAuto& car) const {
  switch (type) {
    case PartCondition: {
      TPart* part = car.FindPart(subject);
      if (!part) {
        if (condition >= 0) car.AddPart(subject, static_cast<float>(condition), 0.0f, kPartLimit, true);
      } else if (condition < 0) {
        car.RemovePart(part);
      } else {
        part->condition = condition;
      }
      break;
    }
    case RegionCondition:
      for (const TPartData* partType : car.model->partTypes) {
        if (!partType || (subject != 0 && partType->region != subject)) continue;
        if (partType->special == kPartSpecialAlwaysPerfect || partType->custom) continue;
        car.AddPart(partType->id, static_cast<float>(condition), 0.0f, kRegionPartLimit, false);
        if (car.IsRegionComplete(subject)) break;
      }
      break;
    default:
      break;
  }
}
