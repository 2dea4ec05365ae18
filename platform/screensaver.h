#pragma once
// Keeps the desktop's screen saver (and screen blanking) from starting while
// the game runs.
//
// The program gives the suppression back when it shuts down. However else it
// ends (a fatal error, a fault, the display gone, killed), the desktop ends
// the suppression itself when the program's connection to it closes: nothing
// at exit calls into SDL or X, which may be gone or held mid-change.

namespace plat {

// Switches the suppression on or off and returns the previous state. Switching
// it on starts the video subsystem when needed; when that fails, nothing
// changes.
bool SuppressScreenSaver(bool suppress);
bool IsScreenSaverSuppressed();

}  // namespace plat
