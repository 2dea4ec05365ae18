#pragma once
// Keeps the desktop's screen saver (and screen blanking) from starting while
// the game runs.
//
// The suppression is given back when the program ends by any normal path:
// returning from main, exit() (a fatal log line), or this library being
// unloaded. If the process is killed, the desktop ends the suppression itself
// when the program's connection to it closes.

namespace plat {

// Switches the suppression on or off and returns the previous state. Switching
// it on starts the video subsystem when needed; when that fails, nothing
// changes.
bool SuppressScreenSaver(bool suppress);
bool IsScreenSaverSuppressed();

}  // namespace plat
