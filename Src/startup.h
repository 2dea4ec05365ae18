#pragma once
// The order in which the game's subsystems are created and loaded before the
// main loop, and deleted again after it.

#include "base/rect.h"

class TLoadBar;

// The start-up's load bar: its rect, its steps and its picture.
extern const TRect LoadBarRect;
constexpr int LoadBarSteps = 13;
constexpr const char* LoadBarPicture = "Splash\\Loading2.tga";

// Runs the start-up steps in order, counting the loading on the entry's load
// bar. False when the Direct3D mode was asked for and did not open: the entry
// then ends with exit code 2 at once.
bool RunStartUp(TLoadBar& loadBar);

// Chooses and activates the first screen after loading; in a normal start
// the splash first runs to its end.
void StartFirstScreen();

// Runs the shut-down steps in order.
void RunShutDown();

// Undoes what start-up changed outside the program (the screen saver), for
// the path on which the shut-down sequence cannot run.
void RestoreSystemSettings();
