/*
 * Loads job records from two fixed job files into AllJobs, and chooses and explains which jobs can
 * be offered. LoadJobFile adds a file's jobs only when the whole file reads without damage and
 * holds at least one job with a usable id. Refused jobs and unreadable files go into
 * function-local lists. FindJob and ChooseNextJob look up each job's car model through JobModel,
 * which logs why a job without one is left out. FindWhatHoldsTheJobs gathers unreadable job files,
 * the car files that open jobs wait for, and the jobs refused as written; the list and count
 * functions turn that into text.
 */
#include "Src/Job/globjob.h"

#include <memory>
#include <vector>

#include "Src/Job/job.h"
#include "Src/globauto.h"
#include "Src/mechanic.h"
#include "Src/resourcer.h"
#include "Src/skills.h"
#include "base/debugger.h"
#include "base/tagkey.h"
#include "base/tagreader.h"
#include "platform/kit/kitimage.h"

namespace {

constexpr const char* kSource = "Src\\Job\\globjob";

// A job's id is its bit among the mechanic's completed-job bits.
bool IsUsableJobId(int id) { return id >= 0 && id < CompletedJobBits; }

// The job files that could not be read, in load order.
std::vector<TString>& UnreadableFiles() {
  static std::vector<TString> files;
  return files;
}

// The jobs a file holds that were refused as they were read, each told as
// the player reads it.
std::vector<TString>& RefusedJobs() {
  static std::vector<TString> jobs;
  return jobs;
}

TString FileOf(const TJob& job) {
  // A fileIndex out of range, or a null name, reads as "no file".
  return job.fileIndex >= 0 && unsigned(job.fileIndex) < JobFileNames.GetCount() &&
                 JobFileNames[job.fileIndex]
             ? *JobFileNames[job.fileIndex]
             : TString("no file");
}

// "job 7 in Data\Jobs\cab.jpk: what is wrong"
TString DescribeJob(int id, const TString& file, const TString& fault) {
  TString text;
  text.Format("job %i in ", id);
  return text + file + ": " + fault;
}

// With every car file read, a model no car file has is the job's own fault:
// waiting for a mended car file would not bring it.
bool NamesNoModel(const TJob& job) {
  // While some car file is unusable, a missing model may be in it, so the job is not blamed.
  return UnusableCarFiles().IsEmpty() && !FindAutoData(job.modelNumber, false);
}

TString NoModelFault(const TJob& job) {
  TString fault;
  fault.Format("car model %i does not exist", job.modelNumber);
  return fault;
}

// The job's car model; a job without one is never offered, and the log says
// why.
const TAutoData* JobModel(const TJob& job, bool load) {
  // FindJob passes load as true and ChooseNextJob as false; each failed call logs another line.
  const TAutoData* model = FindAutoData(job.modelNumber, load);
  if (model) return model;
  TDebugger& line = BeginInfoLine(kSource, __LINE__).Append("Job ").Append(job.id);
  if (NamesNoModel(job))
    line.Append(" of \"").Append(FileOf(job)).Append("\" not offered: ").Append(NoModelFault(job));
  else
    line.Append(" not offered: its car model ").Append(job.modelNumber).Append(" cannot be loaded");
  line.End();
  return model;
}

TString Listed(const std::vector<TString>& items) {
  TString list;
  for (const TString& item : items) AppendListed(list, item);
  return list;
}

}  // namespace

TPtrArray<TJob> AllJobs;
TPtrArray<TString> JobFileNames{0, TPtrArray<TString>::DeleteItem, 16};
TPtrArray<TKitImage> JobPhaseImages{0, TPtrArray<TKitImage>::DeleteItem, 16};

void LoadJobFile(const TString& name) {
  const TString path = DataFolder + "Jobs\\" + name;
  // The path takes the next index before reading, so indexes follow the order of LoadJobFile
  // calls: tutorial.jpk gets 0 and cab.jpk gets 1 under LoadAllJobs.
  const int fileIndex = static_cast<int>(JobFileNames.Add(new TString(path)));
  if (InfoLog)
    InfoLog->Begin(kSource, __LINE__).Append("Loading jobs from \"").Append(path).Append("\"..").End();
  // The file's jobs join the others only once all of it was read: a file
  // that breaks off halfway gives none.
  std::vector<std::unique_ptr<TJob>> jobs;
  std::vector<TString> refused;
  TTagReader reader;
  // Only a return of exactly 1 counts as opened.
  bool read = reader.Open(path, JOBFILE.GetId()) == 1;
  if (read) {
    while (reader.Next()) {
      if (reader.GetChunkId() != JOBDATA.GetId() || !reader.HasChildren()) {
        reader.Skip();
        continue;
      }
      auto job = std::make_unique<TJob>();
      job->Load(reader);
      job->fileIndex = fileIndex;
      if (!IsUsableJobId(job->id)) {
        TString fault;
        fault.Format("its id is outside 0..%i", CompletedJobBits - 1);
        refused.push_back(DescribeJob(job->id, path, fault));
        if (InfoLog) {
          InfoLog->Begin(kSource, __LINE__)
              .Append("Job with id ")
              .Append(job->id)
              .Append(" outside 0..")
              .Append(CompletedJobBits - 1)
              .Append(" skipped")
              .End();
        }
        continue;
      }
      jobs.push_back(std::move(job));
    }
    // A job file is there to hold jobs: one without any is damaged too.
    read = !reader.IsDamaged() && !jobs.empty();
    reader.Close();
  }
  if (!read) {
    UnreadableFiles().push_back(path);
    if (InfoLog)
      InfoLog->Begin(kSource, __LINE__).Append("Couldn't read job file \"").Append(path).Append("\"").End();
    return;
  }
  for (std::unique_ptr<TJob>& job : jobs) AllJobs.Add(job.release());
  RefusedJobs().insert(RefusedJobs().end(), refused.begin(), refused.end());
  if (InfoLog) InfoLog->Begin(kSource, __LINE__).Append("..Done").End();
}

void LoadAllJobs() {
  LoadJobFile("tutorial.jpk");
  LoadJobFile("cab.jpk");
}

void DeleteAllJobs() {
  for (TJob*& job : AllJobs) {
    delete job;
    job = nullptr;
  }
  AllJobs.Clear();
  JobFileNames.Clear();
  UnreadableFiles().clear();
  RefusedJobs().clear();
  JobPhaseImages.Clear();
}

TJob* FindJob(int id) {
  for (TJob* job : AllJobs) {
    // Only the first job with the id is tried: if its model cannot be loaded, the result is null
    // even when a later job shares the id.
    if (job && job->id == id) return JobModel(*job, true) ? job : nullptr;
  }
  return nullptr;
}

TJob* ChooseNextJob(TMechanic& mechanic) {
  // Held as a single-precision float, as the fees are.
  float best = 1e13f;
  TJob* result = nullptr;
  // A mechanic without a skill level counts as skill 0.
  const int skill = mechanic.skillLevel ? mechanic.skillLevel->index : 0;
  for (TJob* job : AllJobs) {
    if (!job || job->fee > best || mechanic.IsJobCompleted(job->id)) continue;
    const TAutoData* model = JobModel(*job, false);
    if (model && skill >= model->minSkill) {
      result = job;
      best = job->fee;
    }
  }
  return result;
}

bool JobsWaitForCarFiles(const TMechanic& mechanic) {
  // With every car file usable, no job can be waiting on one.
  if (UnusableCarFiles().IsEmpty()) return false;
  for (const TJob* job : AllJobs) {
    if (job && !mechanic.IsJobCompleted(job->id) && !FindAutoData(job->modelNumber, false)) return true;
  }
  return false;
}

TString UnreadableJobFiles() {
  TString files;
  for (const TString& path : UnreadableFiles()) AppendListed(files, path);
  return files;
}

THeldJobs FindWhatHoldsTheJobs(const TMechanic& mechanic) {
  THeldJobs held;
  held.files = UnreadableFiles();
  // Car file paths are added only when an open job lacks its model while some car file is
  // unusable.
  if (JobsWaitForCarFiles(mechanic))
    for (const TString& path : UnusableCarFileList()) held.files.push_back(path);
  held.jobs = RefusedJobs();
  for (const TJob* job : AllJobs) {
    // NamesNoModel needs every car file to be usable, while the car file paths above need one to
    // be unusable, so a job that lacks its model appears in only one of the two lists.
    if (job && !mechanic.IsJobCompleted(job->id) && NamesNoModel(*job))
      held.jobs.push_back(DescribeJob(job->id, FileOf(*job), NoModelFault(*job)));
  }
  return held;
}

TString FilesTheJobsWaitFor(const TMechanic& mechanic) {
  return Listed(FindWhatHoldsTheJobs(mechanic).files);
}

TString JobsHeldByTheirRecords(const TMechanic& mechanic) {
  return Listed(FindWhatHoldsTheJobs(mechanic).jobs);
}

TString WhatHoldsTheJobs(const THeldJobs& held) {
  const TString files = Listed(held.files);
  const TString jobs = Listed(held.jobs);
  TString reasons;
  // Example: files alone give "files the jobs need cannot be read" with the joined paths in
  // brackets; both give that part, then "; ", then the jobs part; nothing held gives an empty
  // string.
  if (!files.IsEmpty()) reasons = TString("files the jobs need cannot be read (") + files + ")";
  if (!files.IsEmpty() && !jobs.IsEmpty()) reasons += "; ";
  if (!jobs.IsEmpty()) reasons += TString("jobs cannot be offered as written (") + jobs + ")";
  return reasons;
}

TString CountWhatHoldsTheJobs(const THeldJobs& held) {
  TString reasons;
  const auto count = [](std::size_t n, const char* one, const char* many) {
    TString text;
    // Example: 2 files and 1 job give "2 files the jobs need cannot be read; 1 job cannot be
    // offered as written".
    text.Format("%zu %s", n, n == 1 ? one : many);
    return text;
  };
  if (!held.files.empty())
    reasons =
        count(held.files.size(), "file the jobs need cannot be read", "files the jobs need cannot be read");
  if (!held.files.empty() && !held.jobs.empty()) reasons += "; ";
  if (!held.jobs.empty())
    reasons +=
        count(held.jobs.size(), "job cannot be offered as written", "jobs cannot be offered as written");
  return reasons;
}
