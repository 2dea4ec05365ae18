#pragma once
// The money of a job, as the job engine carries it out. While a job runs,
// the mechanic's cash is the job's budget for parts and repairs; the cash
// the mechanic had before is put aside in whole dollars.

class TJob;
class TMechanic;

// Makes the job car (TJob::CreateCar), saves the mechanic as it is, makes
// the job car the current car with its parts bank, puts the cash aside
// (whole dollars, truncated) and gives the mechanic the fee as budget; the
// job becomes the current job. Giving up relies on that save, so when the
// profile cannot be saved the job does not start: the car is freed and the
// result is false.
bool BeginJob(TMechanic& mechanic, TJob& job, int& cashPutAside);
// Pays the mechanic: cash put aside + fee + the budget left. Marks the job
// completed, saves the mechanic, frees the job car and clears the current
// job, car and parts bank.
void CompleteJob(TMechanic& mechanic, TJob& job, int cashPutAside);
// Undoes everything since BeginJob by loading the mechanic back from the
// file saved then, whether the player goes on in the workshop or leaves it,
// so no later save can write the job's budget as the mechanic's cash. When
// that file cannot be read, the cash put aside is restored at least. Frees
// the job car and clears the current job, car and parts bank. False when
// the profile could not be loaded back.
bool GiveUpJob(TMechanic& mechanic, TJob& job, int cashPutAside);
