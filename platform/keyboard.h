#pragma once
// The process-wide keyboard state: which keys are down, by set-1 scan code
// (platform/scancodes.h), and the one key callback of the process.
//
// The state changes only inside the event pump (platform/events.h), which
// every peek and get of the message queue runs, so it is steady between pumps.

namespace plat {

// True while the key is down; false for codes outside 0..127.
bool IsKeyDown(int scanCode);

// Called inside the event pump for every key press and release (not for the
// system's auto-repeat): scanCode is the set-1 code, with the top bit 0x80 set
// on a release; character is what the key gives (as UsCharacterForKey
// describes, in the player's keyboard layout for real keys), 0 for none. A
// release carries the character of its press, so a Shift let go in between
// does not change it.
using KeyCallback = void (*)(void* context, int scanCode, int character);

// There is one callback per process: installing one replaces the previous.
void InstallKeyCallback(KeyCallback callback, void* context);
// Removes the callback, only when it is the one installed with this context.
void RemoveKeyCallback(KeyCallback callback, void* context);

}  // namespace plat
