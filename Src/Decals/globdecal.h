#pragma once
// The decal types, loaded from every decal pack file on disk
// (DataFolder + "Decals\*.dpk"). A pack's root DECALFILE holds one
// DECALDATA record per type; other children are skipped.

#include "base/ptrarray.h"
#include "base/tstring.h"

class TDecalData;

// In load order; the list does not delete its types (DeleteAllDecalData
// does).
extern TPtrArray<TDecalData> AllDecalData;

// Loads every pack found; call it at start-up beside the car models.
void LoadAllDecalData();
// The type with the id, or the first type when no id matches. With no type
// loaded at all, the fatal line "Must have at least one decaldata loaded.".
TDecalData* FindDecalData(int id);
// The type with the id; null when no loaded type has it.
TDecalData* LookUpDecalData(int id);
// Deletes every type; called at shut-down.
void DeleteAllDecalData();
// The paths of the decal packs that could not be read whole (each named in
// the log as it was loaded), joined by ", "; empty when every pack was read.
TString UnreadableDecalPacks();
