#pragma once
// The process-wide message queue: posted messages, the quit request, and the
// peek/get/dispatch calls of the game's message pumps.
//
// Every peek and get first runs the event pump (platform/events.h), so input
// arrives in the keyboard and mouse state and as messages while any pump,
// nested or not, is running.
//
// The quit request is sticky. Once asked for (RequestQuit, or the player
// closing the window, which the event pump turns into RequestQuit(0)), every
// peek and get reports MsgQuit whenever no other message is waiting, for the
// rest of the run: a nested pump that takes it cannot keep it from the main
// loop. Pumps that drain the queue must therefore stop at MsgQuit
// (DispatchWaitingMessages does).

#include <cstddef>
#include <cstdint>

#include "platform/windowlist.h"

namespace plat {

// Message numbers of the system's own messages (the Windows values).
inline constexpr std::uint32_t MsgQuit = 0x0012;         // wParam: exit code
inline constexpr std::uint32_t MsgActivateApp = 0x001C;  // wParam: 1 gained focus, 0 lost it
inline constexpr std::uint32_t MsgKeyDown = 0x0100;      // wParam: scan code, lParam: character
inline constexpr std::uint32_t MsgKeyUp = 0x0101;        // wParam: scan code, lParam: character
inline constexpr std::uint32_t MsgMouseMove = 0x0200;    // wParam: button mask, lParam: x | y << 16
inline constexpr std::uint32_t MsgLButtonDown = 0x0201;  // mouse messages: as MsgMouseMove
inline constexpr std::uint32_t MsgLButtonUp = 0x0202;
inline constexpr std::uint32_t MsgRButtonDown = 0x0204;
inline constexpr std::uint32_t MsgRButtonUp = 0x0205;
// Numbers from here on are free for the program's private messages.
inline constexpr std::uint32_t MsgUser = 0x0400;

// The most messages the queue holds; posting beyond it fails.
inline constexpr std::size_t MaxQueuedMessages = 10000;

struct Message {
  WindowHandle window = nullptr;  // null: a message to the program, not to a window
  std::uint32_t message = 0;
  std::uintptr_t wParam = 0;
  std::intptr_t lParam = 0;
  std::uint32_t time = 0;  // NowMs when posted
};

// Packs a pointer position into a mouse message's lParam.
constexpr std::intptr_t PackPoint(int x, int y) {
  return static_cast<std::intptr_t>((static_cast<std::uint32_t>(y) & 0xFFFFu) << 16 |
                                    (static_cast<std::uint32_t>(x) & 0xFFFFu));
}

// Queues a message (to a window, or to none). A MsgMouseMove right behind
// another one for the same window replaces it, so that moving the mouse never
// floods the queue. False when the queue is full or the window is not live.
bool PostMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);

// Asks the program to end with the exit code; sticky (see above). A later
// request keeps the first code.
void RequestQuit(int exitCode);
bool QuitRequested();
int QuitExitCode();

// The next message, left in the queue or taken out of it. False when nothing
// is waiting (and no quit is requested).
bool PeekMessage(Message& message, bool remove);

// Takes the next message, waiting for one. False when it is MsgQuit (the
// message is filled in all the same). Under the virtual clock the wait moves
// the clock on to the next scripted input; when no scripted input is left
// nothing can arrive any more, and the wait ends as a quit request.
bool GetMessage(Message& message);

// Hands a message to its window's procedure; 0 for a message to no window.
std::intptr_t DispatchMessage(const Message& message);

// Takes and dispatches every waiting message. Returns false when it stopped
// at a quit request, true when the queue is empty.
bool DispatchWaitingMessages();

// Messages in the queue (the quit request not counted).
std::size_t QueuedMessageCount();

// Drops the queued messages for one window (done when it is destroyed).
void DropMessagesFor(WindowHandle window);

// For tests: forgets every queued message and the quit request.
void ResetMessageQueue();

}  // namespace plat
