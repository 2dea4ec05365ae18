#pragma once
// The input event record of the UI element tree and its codes. The high 16
// bits of a code are its category, the low 16 bits the event within it.

#include <cstdint>

enum : std::int32_t {
  kEventCategoryMouse = 1,
  kEventCategoryKey = 2,
  kEventCategoryRefresh = 3,
};

enum : std::int32_t {
  kEventLeftHeld = 0x10001,       // every frame while the left button is down
  kEventLeftDown = 0x10002,       // the frame it goes down
  kEventLeftUp = 0x10003,         // released
  kEventRightHeld = 0x10004,      // every frame while the right button is down
  kEventRightDown = 0x10005,      // the frame it goes down
  kEventUnused = 0x10006,         // reaches no element operation
  kEventMouseMove = 0x10007,      // the pointer moved since the last frame
  kEventMouseReserved = 0x10008,  // never sent
  kEventFrame = 0x10009,          // every frame, with the pointer position
  kEventKeyDown = 0x20001,        // every frame while the key is held
  kEventKeyUp = 0x20002,          // released
  kEventRefresh = 0x30001,        // redraw yourself
};

// Mouse events: a, b = the pointer in screen pixels (640 x 480, origin top
// left). Key events: a = the scan code. c and d are 0 in every event the game
// sends. An event made from a code alone (refresh) carries zeros, which no
// receiver reads.
struct TUIEvent {
  std::int32_t code = 0;
  std::int32_t a = 0;
  std::int32_t b = 0;
  std::int32_t c = 0;
  std::int32_t d = 0;

  TUIEvent() = default;
  explicit TUIEvent(std::int32_t aCode) : code(aCode) {}
  TUIEvent(std::int32_t aCode, std::int32_t pa, std::int32_t pb, std::int32_t pc = 0, std::int32_t pd = 0)
      : code(aCode), a(pa), b(pb), c(pc), d(pd) {}

  int Category() const { return static_cast<int>(static_cast<std::uint32_t>(code) >> 16); }
};
