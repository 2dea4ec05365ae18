#include "platform/mouse.h"

#include <algorithm>

#include "platform/display.h"
#include "platform/displayfeed.h"
#include "platform/inputfeed.h"

namespace plat {

namespace {

// Where a button's press or release was made; later changes have higher
// orders.
struct Spot {
  int x = 0;
  int y = 0;
  unsigned order = 0;
};

constexpr int ButtonBits[] = {MouseLeft, MouseRight};

struct MouseState {
  int buttons = 0;
  // Presses and releases not yet read by a frame, and what the last frame saw.
  int pressed = 0;
  int released = 0;
  int seen = 0;
  // Pressed during a wait: up for the frames until released.
  int ignored = 0;
  int x = 0;
  int y = 0;
  // The latest press and release of each button (index as in ButtonBits).
  Spot pressedAt[2];
  Spot releasedAt[2];
  unsigned changes = 0;
  // The change the last read reported, if any.
  bool readChanged = false;
  Spot readChange;
};

MouseState& State() {
  static MouseState state;
  return state;
}

}  // namespace

int MouseButtons() { return State().buttons; }

int ReadFrameButtons() {
  MouseState& state = State();
  int result = 0;
  state.readChanged = false;
  for (int i = 0; i < 2; ++i) {
    const int button = ButtonBits[i];
    const bool wasDown = (state.seen & button) != 0;
    // A change the last frame has not seen wins over the state now; a change
    // that undid it stays held for the next read.
    int& change = wasDown ? state.released : state.pressed;
    const bool held = (change & button) != 0;
    const bool down = held ? !wasDown : (state.buttons & button) != 0;
    change &= ~button;
    if (down && !(state.ignored & button)) result |= button;
    if (((result & button) != 0) == wasDown) continue;
    // A change with no press or release held for it is as new as it gets.
    Spot spot = held ? (wasDown ? state.releasedAt[i] : state.pressedAt[i]) : Spot{state.x, state.y, ~0u};
    if (!state.readChanged || spot.order >= state.readChange.order) state.readChange = spot;
    state.readChanged = true;
  }
  state.seen = result;
  return result;
}

bool LastReadChangeAt(int& x, int& y) {
  const MouseState& state = State();
  if (!state.readChanged) return false;
  x = state.readChange.x;
  y = state.readChange.y;
  return true;
}

void DropButtonChanges() {
  MouseState& state = State();
  state.ignored = state.buttons & (~state.seen | state.pressed);
  state.pressed = state.released = 0;
}

void GetCursorPosition(int& x, int& y) {
  x = State().x;
  y = State().y;
}

void SetCursorPosition(int x, int y) {
  feed::Position(x, y);
  displayfeed::WarpCursor(State().x, State().y);
}

namespace feed {

void Position(int x, int y) {
  int width = 0, height = 0;
  GetDisplaySize(width, height);
  State().x = std::clamp(x, 0, width - 1);
  State().y = std::clamp(y, 0, height - 1);
}

void Buttons(int mask) {
  MouseState& state = State();
  const int now = mask & (MouseLeft | MouseRight);
  // No frame saw an ignored button go down, so none is told it went up.
  const int ignoredUp = state.ignored & ~now;
  state.ignored &= now;
  const int pressedNow = now & ~state.buttons;
  const int releasedNow = state.buttons & ~now & ~ignoredUp;
  for (int i = 0; i < 2; ++i) {
    if (pressedNow & ButtonBits[i]) state.pressedAt[i] = Spot{state.x, state.y, ++state.changes};
    if (releasedNow & ButtonBits[i]) state.releasedAt[i] = Spot{state.x, state.y, ++state.changes};
  }
  state.pressed |= pressedNow;
  state.released |= releasedNow;
  state.buttons = now;
}

void ForgetButtons() {
  MouseState& state = State();
  state.buttons = state.pressed = state.released = state.seen = state.ignored = 0;
  state.readChanged = false;
}

}  // namespace feed

}  // namespace plat
