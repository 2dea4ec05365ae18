#pragma once
// Inside the platform layer only: how the event pump changes the input state.

#include "platform/scriptedinput.h"

namespace plat::feed {

// Records a key going down or up and calls the key callback; false when
// nothing changed (a press of a key already down, a release of a key that is
// up, or a code outside the table).
bool Key(int scanCode, bool down, int character);
// The character recorded for the key's press.
int PressedCharacter(int scanCode);
// Lets go of every key and removes the key callback, telling no one.
void ForgetKeys();

// Sets the pointer position (clamped to the logical screen) and the buttons.
void Position(int x, int y);
void Buttons(int mask);
// Lets go of every button and forgets the presses and releases no frame has
// read, telling no one.
void ForgetButtons();

// Lets go of every key and button that is down, as if the player had (the
// program lost the focus): callback and messages included.
void ReleaseEverything();

// Applies one input event: state, key callback, and the messages to the
// focus window.
void Apply(const InputEvent& event);

}  // namespace plat::feed
