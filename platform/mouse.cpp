#include "platform/mouse.h"

#include <algorithm>

#include "platform/display.h"
#include "platform/displayfeed.h"
#include "platform/inputfeed.h"

namespace plat {

namespace {

struct MouseState {
  int buttons = 0;
  int x = 0;
  int y = 0;
};

MouseState& State() {
  static MouseState state;
  return state;
}

}  // namespace

int MouseButtons() { return State().buttons; }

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

void Buttons(int mask) { State().buttons = mask & (MouseLeft | MouseRight); }

}  // namespace feed

}  // namespace plat
