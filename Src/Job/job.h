#pragma once
// A customer's job: a car model and a fee, a short story told in phases (the
// request, updates while the player works, the completion), start conditions
// that prepare the customer's car, and complete conditions that decide when
// the work is done. Jobs come from job files (".jpk"; see globjob.h).

#include <memory>

#include "base/ptrarray.h"
#include "engine/jobrecords.h"
#include "engine/vector.h"

class TAuto;
class TKitImage;
class TTagReader;
class TPartData;

class TJob {
 public:
  // The region views 0..3 of the workshop that LegalModes covers.
  static constexpr int kLegalModeCount = 4;

  // The car colour is drawn at random from the paint colours.
  TJob();
  // Deletes the job car, the phases and the conditions.
  ~TJob();
  TJob(const TJob&) = delete;
  TJob& operator=(const TJob&) = delete;

  // Reads the children of the current JOBDATA chunk.
  void Load(TTagReader& reader);

  // The customer's car: a new car of the job's model, painted with the
  // job's bitmap or colour, then prepared by every start condition in order.
  void CreateCar();
  void FreeCar();
  // Reads the phases' pictures from the job's file into JobPhaseImages (slot
  // i for phase i) and points each phase at its slot.
  void LoadPhaseImages();
  // Every complete condition holds for the job car (true without any).
  bool IsComplete() const;
  // The next phase of the type from the cursor on, wrapping around; null,
  // with the cursor back at 0, when there is none.
  TJobPhase* NextPhase(int type);
  bool IsPartAllowed(const TPartData& partType) const;

  // The bit of the job in the mechanic's completed-job bits (0..2047).
  int id = 2047;
  int modelNumber = 0;
  // The job's file in JobFileNames; -1 for a job not loaded from a file.
  int fileIndex = -1;
  std::unique_ptr<TAuto> car;
  // Read and kept; nothing uses it.
  int anxiety = 0;
  // Dollars.
  float fee = 0.0f;
  TVector3 carColor;
  // The job car's paint picture, when the job has one.
  std::unique_ptr<TKitImage> carBitmap;
  // By the workshop's region view: the region buttons whose entry is false
  // are disabled during the job.
  bool legalModes[kLegalModeCount] = {true, true, true, true};
  bool allowCustomParts = true;
  int phaseCursor = 0;
  TPtrArray<TJobPhase> phases{0, TPtrArray<TJobPhase>::DeleteItem, 16};
  TPtrArray<TJobStat> startConditions{0, TPtrArray<TJobStat>::DeleteItem, 16};
  TPtrArray<TJobStat> completeConditions{0, TPtrArray<TJobStat>::DeleteItem, 16};
};
