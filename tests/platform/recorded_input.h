#pragma once
// The key presses a key callback hears and the messages the focus window
// gets, as the input tests record them; each test clears both first.

#include <cstdint>
#include <vector>

#include "platform/messagequeue.h"

struct KeyCall {
  int scanCode;
  int character;
  bool operator==(const KeyCall&) const = default;
};

inline std::vector<KeyCall> keyCalls;
inline std::vector<plat::Message> focusMessages;

// A key callback that records into the std::vector<KeyCall> it was
// installed with.
inline void RecordKey(void* context, int scanCode, int character) {
  static_cast<std::vector<KeyCall>*>(context)->push_back({scanCode, character});
}

inline std::intptr_t FocusProc(plat::WindowHandle, std::uint32_t message, std::uintptr_t wParam,
                               std::intptr_t lParam) {
  focusMessages.push_back(plat::Message{nullptr, message, wParam, lParam, 0});
  return 0;
}
