#pragma once
// The jobs of the game, loaded once at start-up from the job files
// (DataFolder + "Jobs\" + name), and the choice of the job offered next.
//
// A job file's root JOBFILE holds one JOBDATA record per job and the
// JOBPHASEIMAGE bitmaps its phases show; other root children are skipped.

#include <vector>

#include "base/ptrarray.h"
#include "base/tstring.h"

class TJob;
class TKitImage;
class TMechanic;

// In load order; the list does not delete its jobs (DeleteAllJobs does).
extern TPtrArray<TJob> AllJobs;
// The full path of each job file loaded; a job's file index points here.
extern TPtrArray<TString> JobFileNames;
// The pictures shared by all jobs: slot n holds the picture of the n-th
// phase of the job whose pictures were loaded last. The list owns them.
extern TPtrArray<TKitImage> JobPhaseImages;

// Appends the file to JobFileNames and every job in it to AllJobs. A file
// that cannot be read whole (missing, damaged, not a job file, or holding no
// job) adds its name and no jobs, and is named in the log.
void LoadJobFile(const TString& name);
// "tutorial.jpk", then "cab.jpk". Called at start-up after the car models.
void LoadAllJobs();
// Deletes every job, file name and phase picture.
void DeleteAllJobs();

// The first job with the id, when its car model can be used (loading the
// model); null when it cannot or there is no such job. A job passed over
// for its model is named in the log.
TJob* FindJob(int id);
// The cheapest job the mechanic has not completed and is skilled for (the
// later one among equal fees), its model looked up without loading; null
// when none qualifies.
TJob* ChooseNextJob(TMechanic& mechanic);
// Some job the mechanic has not completed waits for its car: its model
// cannot be used while a car file cannot be read. Once every car file was
// read, a job of an unknown model is simply never offered.
bool JobsWaitForCarFiles(const TMechanic& mechanic);
// The paths of the job files that could not be read, joined by ", "; empty
// when every job file was read.
TString UnreadableJobFiles();
// What holds jobs back from the mechanic. The files: the job files that
// could not be read and, when jobs wait for their cars, the car files. The
// jobs the mechanic has not completed that their own records keep from
// being offered: an id outside the completed-job bits, or, once every car
// file was read, a car model no file has, each as "job 7 in <file>: <what
// is wrong>". Both empty when running out of jobs is the real end of them.
struct THeldJobs {
  std::vector<TString> files;
  std::vector<TString> jobs;
};
THeldJobs FindWhatHoldsTheJobs(const TMechanic& mechanic);
// The held files and jobs, each joined by ", ".
TString FilesTheJobsWaitFor(const TMechanic& mechanic);
TString JobsHeldByTheirRecords(const TMechanic& mechanic);
// Why no job can be offered although the jobs have not all been completed,
// naming each file and job; empty when nothing holds them.
TString WhatHoldsTheJobs(const THeldJobs& held);
// The same, counting the files and jobs instead of naming them.
TString CountWhatHoldsTheJobs(const THeldJobs& held);
