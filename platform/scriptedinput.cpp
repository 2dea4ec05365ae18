/*
 * Keeps scripted events in one deque sorted by due time; the pump takes the front event once its
 * time has come, and key presses queued without a character get theirs when taken.
 */
#include "platform/scriptedinput.h"

#include <deque>

#include "platform/keyboard.h"
#include "platform/scancodes.h"

namespace plat {

namespace {

struct Timed {
  std::uint32_t at;
  InputEvent event;
  bool usCharacter;  // the character is the US layout's, chosen when applied
};

PumpHook pumpHook = nullptr;

std::deque<Timed>& Script() {
  static std::deque<Timed> script;
  return script;
}

// Times wrap around like the clock, so order them by their difference.
bool Before(std::uint32_t a, std::uint32_t b) { return static_cast<std::int32_t>(a - b) < 0; }

// Walks back from the end past every later event, so equal times keep queueing order; Before
// compares by the signed difference, so 0xFFFFFFF0 counts as before 0x10 across a clock wrap.
void Queue(std::uint32_t at, const InputEvent& event, bool usCharacter) {
  auto& script = Script();
  auto it = script.end();
  while (it != script.begin() && Before(at, std::prev(it)->at)) --it;
  script.insert(it, Timed{at, event, usCharacter});
}

}  // namespace

void ScriptInput(std::uint32_t atMs, const InputEvent& event) { Queue(atMs, event, false); }

void ScriptKeyDown(std::uint32_t atMs, int scanCode, int character) {
  // A negative character means choose later; it is stored as 0 and the event is marked.
  InputEvent event{InputKind::KeyDown, scanCode, character < 0 ? 0 : character, 0, 0, 0};
  Queue(atMs, event, character < 0);
}

void ScriptKeyUp(std::uint32_t atMs, int scanCode) {
  Queue(atMs, InputEvent{InputKind::KeyUp, scanCode, 0, 0, 0, 0}, false);
}

void ScriptMouseMove(std::uint32_t atMs, int x, int y) {
  Queue(atMs, InputEvent{InputKind::MouseMove, 0, 0, x, y, 0}, false);
}

void ScriptButtonDown(std::uint32_t atMs, int buttons) {
  Queue(atMs, InputEvent{InputKind::ButtonDown, 0, 0, 0, 0, buttons}, false);
}

void ScriptButtonUp(std::uint32_t atMs, int buttons) {
  Queue(atMs, InputEvent{InputKind::ButtonUp, 0, 0, 0, 0, buttons}, false);
}

std::size_t ScriptedInputPending() { return Script().size(); }

bool NextScriptedInputTime(std::uint32_t& atMs) {
  if (Script().empty()) return false;
  atMs = Script().front().at;
  return true;
}

void ClearScriptedInput() { Script().clear(); }

bool TakeDueScriptedInput(std::uint32_t nowMs, InputEvent& event) {
  auto& script = Script();
  // Due once nowMs is not before the front's time.
  if (script.empty() || Before(nowMs, script.front().at)) return false;
  event = script.front().event;
  // Shift is read at taking time, so a scripted Shift press taken earlier changes the character.
  if (script.front().usCharacter)
    event.character =
        UsCharacterForKey(event.scanCode, IsKeyDown(ScanLeftShift) || IsKeyDown(ScanRightShift));
  script.pop_front();
  return true;
}

void SetPumpHook(PumpHook hook) { pumpHook = hook; }

// Does nothing while no hook is set.
void RunPumpHook() {
  if (pumpHook) pumpHook();
}

}  // namespace plat
