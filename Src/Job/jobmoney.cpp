/*
 * Moves the mechanic's cash in and out of a job. BeginJob saves the profile, sets the cash aside
 * and hands over the fee as the job's budget. The job then ends through exactly one of two paths:
 * CompleteJob pays out and saves again, while GiveUpJob loads the profile saved at the start. Both
 * end through EndJob, and both need the cashPutAside value that BeginJob filled in.
 */
#include "Src/Job/jobmoney.h"

#include "Src/Job/job.h"
#include "Src/auto.h"
#include "Src/mechanic.h"
#include "base/debugger.h"

namespace {

constexpr const char* kSource = "Src\\Job\\jobmoney";

// However the job ends: the job car goes, and nothing is current any more.
void EndJob(TMechanic& mechanic, TJob& job) {
  job.FreeCar();
  mechanic.currentJob = nullptr;
  mechanic.currentCar = nullptr;
  mechanic.currentPartsBank = nullptr;
}

}  // namespace

bool BeginJob(TMechanic& mechanic, TJob& job, int& cashPutAside) {
  job.CreateCar();
  // The save comes before any cash moves, so the file holds the mechanic's own cash for GiveUpJob
  // to load back.
  if (!mechanic.Save()) {
    if (InfoLog) {
      InfoLog->Begin(kSource, __LINE__)
          .Append("Job ")
          .Append(job.id)
          .Append(" not started: the mechanic could not be saved")
          .End();
    }
    job.FreeCar();
    return false;
  }
  mechanic.currentCar = job.car.get();
  mechanic.SelectPartsBank(job.car.get());
  // Truncated to whole dollars: cash of 1234.75 is put aside as 1234, and the 0.75 is not restored
  // at either end.
  cashPutAside = static_cast<int>(mechanic.cash);
  mechanic.cash = job.fee;
  mechanic.currentJob = &job;
  return true;
}

void CompleteJob(TMechanic& mechanic, TJob& job, int cashPutAside) {
  // Example: 1000 put aside, a 500 fee and 120 of budget left pay out 1620.
  mechanic.cash = static_cast<float>(cashPutAside) + job.fee + mechanic.cash;
  mechanic.MarkJobCompleted(job.id);
  mechanic.Save();
  EndJob(mechanic, job);
}

bool GiveUpJob(TMechanic& mechanic, TJob& job, int cashPutAside) {
  const bool reloaded = mechanic.Load();
  if (!reloaded) {
    if (InfoLog) {
      InfoLog->Begin(kSource, __LINE__)
          .Append("Job ")
          .Append(job.id)
          .Append(" given up: the mechanic could not be loaded back, cash restored")
          .End();
    }
    mechanic.cash = static_cast<float>(cashPutAside);
  }
  EndJob(mechanic, job);
  return reloaded;
}
