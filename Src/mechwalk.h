#pragma once
// The one walk over the records of a mechanic's profile that loading it and
// looking it over beforehand (Src/mechcheck.h) both take: which children of
// a MECHANIC record are cars and parts banks, which car records are read at
// all, which children of a car or bank are parts, and what a part record
// says. So the look-over cannot pass what loading would not take, nor the
// other way round.
//
// Each step is handed the reader at a child's header; whatever of the child
// a step leaves unread is skipped after it.

#include <functional>

#include "Src/part.h"

class TTagReader;

// What a PART record says; a missing key keeps its value here.
struct TPartRecord {
  int modelNumber = 0;
  int partId = 0;
  int condition = kConditionPerfect;
  float wiggle = 0.0f;
};

using TRecordStep = std::function<void(TTagReader& reader)>;
using TPartStep = std::function<void(const TPartRecord& part)>;

// Reads the PART record at the reader.
TPartRecord ReadPartRecord(TTagReader& reader);

// Walks the CAR record at the reader. A car is read only with its model
// number, its first CAR_ID that holds an int wherever it stands among the
// car's keys: then begin gets the number, each CAR_PART goes to part and
// every other child to other. Without one the car is skipped whole.
void WalkCar(TTagReader& reader, const std::function<void(int modelNumber)>& begin, const TPartStep& part,
             const TRecordStep& other);

// Walks the PBANK record at the reader: each part of the bin or the yard goes
// to part, with whether it is in the bin; every other child to other.
void WalkBank(TTagReader& reader, const std::function<void(bool inBin, const TPartRecord& part)>& part,
              const TRecordStep& other);

// Walks the MECHANIC record at the reader: each car record goes to car (to
// be walked with WalkCar), each parts bank's record to bank (WalkBank),
// every other child to other.
void WalkMechanic(TTagReader& reader, const TRecordStep& car, const TRecordStep& bank,
                  const TRecordStep& other);
