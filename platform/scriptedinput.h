#pragma once
// Scripted input, a test seam: a queue of timed key and mouse events that the
// event pump hands out as if the player had made them. Every pump, nested or
// not, applies each event whose time has come, oldest first, so a whole screen
// can be played headlessly. Together with the virtual clock (platform/clock.h)
// the run is deterministic.

#include <cstddef>
#include <cstdint>

namespace plat {

enum class InputKind { KeyDown, KeyUp, MouseMove, ButtonDown, ButtonUp };

struct InputEvent {
  InputKind kind = InputKind::MouseMove;
  int scanCode = 0;   // keys: set-1 code
  int character = 0;  // key presses: the character the key gives
  int x = 0, y = 0;   // MouseMove: logical position
  int buttons = 0;    // ButtonDown/ButtonUp: the buttons (MouseLeft, MouseRight) that change
};

// Queues an event for the time atMs of NowMs. Events of the same time keep the
// order in which they were queued.
void ScriptInput(std::uint32_t atMs, const InputEvent& event);

// Shorthands. A key press without a character gets the one of the US layout,
// shifted while a Shift key is down when it is applied.
void ScriptKeyDown(std::uint32_t atMs, int scanCode, int character = -1);
void ScriptKeyUp(std::uint32_t atMs, int scanCode);
void ScriptMouseMove(std::uint32_t atMs, int x, int y);
void ScriptButtonDown(std::uint32_t atMs, int buttons);
void ScriptButtonUp(std::uint32_t atMs, int buttons);

std::size_t ScriptedInputPending();
// The time of the next queued event; false when none is left.
bool NextScriptedInputTime(std::uint32_t& atMs);
void ClearScriptedInput();

// Takes the oldest event whose time has come by nowMs; false when none is due.
bool TakeDueScriptedInput(std::uint32_t nowMs, InputEvent& event);

// A player that plays a whole run through the program's own entry: every
// pump calls it first, before it applies the due input, so that it can move
// the virtual clock on, look at what the program shows and script its next
// moves. Null removes it. It must not pump itself.
using PumpHook = void (*)();
void SetPumpHook(PumpHook hook);
void RunPumpHook();

}  // namespace plat
