#pragma once
// The game's car models, made at start-up and kept to shut-down.

#include <vector>

#include "Src/autodata.h"
#include "base/ptrarray.h"

// Its deleter does nothing; DeleteAllAutoData deletes the models.
extern TPtrArray<TAutoData> AllAutoData;
// The three shared sounds every model falls back on.
extern TAutoSounds DefaultAutoSounds;

// Loads the default sounds and makes the models (headers only).
void InitAllAutoData();
// The usable model with that number, or null; with load set a model not yet
// loaded is loaded fully and given the default sounds first, and null comes
// back when that load made it unusable.
TAutoData* FindAutoData(int modelNumber, bool load);
// The number of a usable model drawn at random, each equally likely; 0 when
// there is none.
int GetRandomModelNumber();
void DeleteAllAutoData();
// The paths of the car files no model could be read from, in load order.
std::vector<TString> UnusableCarFileList();
// The same joined by ", "; empty when every model is usable.
TString UnusableCarFiles();
