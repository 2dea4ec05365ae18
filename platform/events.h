#pragma once
// The event pump: turns what the system reports (SDL events) and the due
// scripted input into the keyboard and mouse state, the key callback and
// messages, and shows the display when something in it changed.
//
// Messages go to the focus window (platform/windowlist.h):
//   key press / release       MsgKeyDown / MsgKeyUp
//   pointer moved             MsgMouseMove
//   button pressed / released MsgLButtonDown, MsgLButtonUp, MsgRButtonDown, MsgRButtonUp
//   focus gained / lost       MsgActivateApp (1 / 0); losing it also lets go of keys and buttons
// The player closing the window, or the session asking the program to end
// (SDL's quit, or a terminate signal: platform/terminaterequests.h),
// becomes RequestQuit(0).
//
// Every peek and get of the message queue runs it. Long work that does not
// pump (loading) should call it now and then, so that the window stays
// responsive and what was drawn into the front buffer is shown.

#include <cstdint>

namespace plat {

void PumpEvents();

// Waits until the system has an event or the time is up (a plain sleep when
// no display was ever opened).
void WaitForEvents(std::uint32_t timeoutMs);

// For tests: lets go of every key and button, removes the key callback, and
// forgets the scripted input, the pump hook and the queued messages (and the
// quit request).
void ResetInput();

}  // namespace plat
