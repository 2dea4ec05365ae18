#pragma once
// The job files of the game: "Jobs\tutorial.jpk" (job 0, a first repair on
// the Mustang) and "Jobs\cab.jpk" (two jobs for the cab company), each job
// with its story in phases, its phase pictures and the conditions that set
// up the customer's car and decide when the work is done.

#include <string>

namespace sampledata {

bool MakeJobs(const std::string& dataFolder, const std::string& fontFolder);

}  // namespace sampledata
