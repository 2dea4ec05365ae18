#include "platform/mouse.h"

#include <algorithm>

#include "platform/display.h"
#include "platform/displayfeed.h"
#include "platform/inputfeed.h"

namespace plat {

namespace {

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
  for (int button : {MouseLeft, MouseRight}) {
    // A change the last frame has not seen wins over the state now; a change
    // that undid it stays held for the next read.
    int& change = (state.seen & button) ? state.released : state.pressed;
    const bool down = (change & button) ? !(state.seen & button) : (state.buttons & button) != 0;
    change &= ~button;
    if (down && !(state.ignored & button)) result |= button;
  }
  state.seen = result;
  return result;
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
  state.pressed |= now & ~state.buttons;
  state.released |= state.buttons & ~now & ~ignoredUp;
  state.buttons = now;
}

void ForgetButtons() {
  MouseState& state = State();
  state.buttons = state.pressed = state.released = state.seen = state.ignored = 0;
}

}  // namespace feed

}  // namespace plat
