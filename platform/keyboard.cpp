/*
 * Keeps one process-wide table of which keys are down and the character each press carried, plus
 * the single callback. The public functions read this state or swap the callback; the feed
 * functions, run by the event pump, change it and report each change through the callback.
 */
#include "platform/keyboard.h"

#include <array>

#include "platform/inputfeed.h"
#include "platform/scancodes.h"

namespace plat {

namespace {

struct KeyboardState {
  std::array<bool, KeyTableSize> down{};
  std::array<int, KeyTableSize> pressedCharacter{};
  KeyCallback callback = nullptr;
  void* context = nullptr;
};

// A function-local static, so the state exists on first use whatever the order of static
// initialisation.
KeyboardState& State() {
  static KeyboardState state;
  return state;
}

// Code 0 is refused as well as codes from KeyTableSize up.
bool InTable(int scanCode) { return scanCode > 0 && scanCode < KeyTableSize; }

}  // namespace

bool IsKeyDown(int scanCode) { return InTable(scanCode) && State().down[static_cast<std::size_t>(scanCode)]; }

void InstallKeyCallback(KeyCallback callback, void* context) {
  State().callback = callback;
  State().context = context;
}

void RemoveKeyCallback(KeyCallback callback, void* context) {
  auto& state = State();
  if (state.callback == callback && state.context == context) {
    state.callback = nullptr;
    state.context = nullptr;
  }
}

namespace feed {

void ForgetKeys() {
  auto& state = State();
  state.down.fill(false);
  state.pressedCharacter.fill(0);
  state.callback = nullptr;
  state.context = nullptr;
}

bool Key(int scanCode, bool down, int character) {
  if (!InTable(scanCode)) return false;
  auto& state = State();
  auto index = static_cast<std::size_t>(scanCode);
  if (state.down[index] == down) return false;
  state.down[index] = down;
  if (down) {
    state.pressedCharacter[index] = character;
  } else {
    // A release reports the character stored at its press rather than the one passed in, then
    // clears the slot.
    character = state.pressedCharacter[index];
    state.pressedCharacter[index] = 0;
  }
  // The callback may install another one; take this one before calling it.
  KeyCallback callback = state.callback;
  // A release sets the top bit, so scan code 0x1E is reported as 0x9E.
  if (callback) callback(state.context, down ? scanCode : scanCode | 0x80, character);
  return true;
}

int PressedCharacter(int scanCode) {
  return InTable(scanCode) ? State().pressedCharacter[static_cast<std::size_t>(scanCode)] : 0;
}

}  // namespace feed

}  // namespace plat
