// The numbers of the mechanic's cars: each car's own, whatever the career
// counter holds.

#include <climits>

#include "Src/auto.h"
#include "Src/mechanic.h"
#include "base/saturate.h"

namespace {

// Null slots and the car itself are ignored, so a car never blocks its own number.
bool OtherCarHolds(const TPtrArray<TAuto>& cars, const TAuto* car, int number) {
  for (const TAuto* other : cars)
    if (other && other != car && other->careerNumber == number) return true;
  return false;
}

}  // namespace

int TMechanic::FreeCarNumber(const TAuto* car) const {
  int number = careerCarCounter;
  while (number < INT_MAX && OtherCarHolds(cars, car, number)) ++number;
  if (!OtherCarHolds(cars, car, number)) return number;
  // Only when every number from the counter up to INT_MAX is held does the search go down from the
  // counter.
  number = careerCarCounter;
  while (OtherCarHolds(cars, car, number)) --number;
  return number;
}

void TMechanic::NumberNewCar(TAuto* car) {
  car->careerNumber = FreeCarNumber(car);
  // The counter rises by one whatever number the car got, and stops at its largest value instead
  // of wrapping.
  careerCarCounter = AddSaturated(careerCarCounter, 1);
}

void TMechanic::SeparateCarNumbers() {
  for (unsigned int i = 0; i < cars.GetCount(); ++i) {
    TAuto* car = cars[i];
    if (!car) continue;
    for (unsigned int later = i + 1; later < cars.GetCount(); ++later) {
      if (!cars[later] || cars[later]->careerNumber != car->careerNumber) continue;
      // Only the earlier car of a pair is renumbered. The later car still holds the number, so
      // FreeCarNumber skips it.
      car->careerNumber = FreeCarNumber(car);
      break;
    }
  }
}
