#pragma once
// The two small records of a job file: one phase of the job's story, and one
// condition on the customer's car. The engine reads and writes them
// (ReadJobPhase, ReadJobStat and their writers in records.h); the game checks
// a condition against a car and applies it to one (Src/Job/jobstat.cpp).

#include "base/tstring.h"

class TAuto;
class TKitImage;

struct TJobPhase {
  enum { Request = 0, Update = 1, Completion = 2 };

  int type = Request;
  TString text;
  // A slot of JobPhaseImages, set by TJob::LoadPhaseImages; not owned.
  TKitImage* image = nullptr;
  // Which JOBPHASEIMAGE of the job's file, counted from 0.
  int imageIndex = 0;
};

struct TJobStat {
  enum { PartCondition = 0, RegionCondition = 1 };

  int type = PartCondition;
  // A part-type id, or a region (0 meaning every region).
  int subject = 0;
  // The condition 0..3 required or given; -1 for an absent part, or any
  // condition.
  int condition = -1;

  // Whether the car meets the condition.
  bool Evaluate(TAuto& car) const;
  // Prepares the customer's car: adds, removes or sets parts.
  void Apply(TAuto& car) const;
};
