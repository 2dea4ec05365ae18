#pragma once
// The last word of a program that cannot go on: a modal error box on the
// desktop, titled "<program> cannot go on".
//
// The box is shown by a fresh process (the same program, started again,
// which shows the box before any of its own start-up runs and ends when the
// player closes it), so that the program itself can end at once with its
// exit code: its own SDL or X state may be held by a fault or its display
// gone, and nobody need answer the box for the program to end.
//
// No box is shown where nobody would answer it:
// - in an unattended run: the environment variable PELLMOOR_UNATTENDED set
//   to anything but "" or "0" (the tour and the tests set it);
// - where there is nothing to show it on: SDL's headless video drivers (the
//   one SDL uses or is told to use), no desktop (neither DISPLAY nor
//   WAYLAND_DISPLAY set, or none that answers), or a display that was lost.

namespace plat {

// Starts the box process for the text (at most 1000 bytes of it) and
// returns at once. It allocates nothing, so that it works after a fault.
void ShowFatalMessage(const char* text);

// True in an unattended run (above).
bool IsUnattendedRun();

}  // namespace plat
