#pragma once
// The order in which the game's subsystems are created and loaded before the
// main loop, and deleted again after it.

// Runs the start-up steps in order. False when the Direct3D mode was asked
// for and did not open: the entry then ends with exit code 2 at once.
bool RunStartUp();

// Runs the shut-down steps in order.
void RunShutDown();

// Undoes what start-up changed outside the program (the screen saver), for
// the path on which the shut-down sequence cannot run.
void RestoreSystemSettings();
