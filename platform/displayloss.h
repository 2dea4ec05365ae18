#pragma once
// The display going away under the program (the X server ends, a remote
// session drops), and letting go of it after a processor fault.
//
// From the moment either happens, the platform makes no further call into
// SDL's video or X: the window is forgotten (it closes with the process),
// the event pump sees no system events, the screen-saver switch only keeps
// its flag, and no display mode can be set again.

namespace plat {

using DisplayLostHandler = void (*)();

// What the program does when the display is lost. The handler runs inside
// the display call that found the loss, with the display already forgotten,
// and ends the process (EndProcessNow); it must show nothing and wait for
// nobody. Without one, or when it returns, the process ends with exit code 1,
// as X's own handler would end it.
void SetDisplayLostHandler(DisplayLostHandler handler);
bool IsDisplayLost();

// After a processor fault: SDL's and X's state may be mid-change with their
// locks held, so the display is let go of without a call into them.
void AbandonDisplay();

}  // namespace plat
