/*
 * Keeps one process-wide deque of messages together with a sticky quit flag and exit code.
 * PeekMessage runs the event pump, then hands out queued messages first and a built MsgQuit only
 * once the deque is empty, so quitting never hides messages already posted. GetMessage loops over
 * PeekMessage, sleeping in short slices or, under the virtual clock, jumping to the next scripted
 * input.
 */
#include "platform/messagequeue.h"

#include <deque>

#include "platform/clock.h"
#include "platform/events.h"
#include "platform/scriptedinput.h"

namespace plat {

namespace {

struct Queue {
  std::deque<Message> messages;
  bool quit = false;
  int quitCode = 0;
};

Queue& TheQueue() {
  static Queue queue;
  return queue;
}

Message QuitMessage() {
  Message m;
  m.message = MsgQuit;
  m.wParam = static_cast<std::uintptr_t>(TheQueue().quitCode);
  // The time is stamped when this message is built, not when the quit was requested.
  m.time = NowMs();
  return m;
}

// How long a real wait for input sleeps between looks at the queue.
constexpr std::uint32_t WaitSliceMs = 10;

}  // namespace

bool PostMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
  if (window && !IsWindow(window)) return false;
  auto& messages = TheQueue().messages;
  // Only the newest queued message is merged, so a move that follows a click stays separate and
  // the order of events is kept.
  if (message == MsgMouseMove && !messages.empty() && messages.back().message == MsgMouseMove &&
      messages.back().window == window) {
    messages.back() = Message{window, message, wParam, lParam, NowMs()};
    return true;
  }
  // Merging comes before this size check, so a full queue still takes the latest mouse move.
  if (messages.size() >= MaxQueuedMessages) return false;
  messages.push_back(Message{window, message, wParam, lParam, NowMs()});
  return true;
}

void RequestQuit(int exitCode) {
  auto& queue = TheQueue();
  if (queue.quit) return;
  queue.quit = true;
  queue.quitCode = exitCode;
}

bool QuitRequested() { return TheQueue().quit; }

int QuitExitCode() { return TheQueue().quitCode; }

bool PeekMessage(Message& message, bool remove) {
  PumpEvents();
  auto& queue = TheQueue();
  if (!queue.messages.empty()) {
    message = queue.messages.front();
    if (remove) queue.messages.pop_front();
    return true;
  }
  if (queue.quit) {
    message = QuitMessage();
    return true;
  }
  return false;
}

bool GetMessage(Message& message) {
  for (;;) {
    if (PeekMessage(message, true)) return message.message != MsgQuit;
    if (IsClockVirtual()) {
      std::uint32_t next = 0;
      if (NextScriptedInputTime(next)) {
        std::uint32_t now = NowMs();
        // The signed cast turns a scripted time already past, even across wraparound of the 32-bit
        // clock, into a wait of zero.
        AdvanceClock(static_cast<std::int32_t>(next - now) > 0 ? next - now : 0);
      } else {
        // With no scripted input left, nothing can arrive, and the next PeekMessage returns
        // MsgQuit.
        RequestQuit(0);
      }
      continue;
    }
    WaitForEvents(WaitSliceMs);
  }
}

std::intptr_t DispatchMessage(const Message& message) {
  if (!message.window) return 0;
  return SendMessage(message.window, message.message, message.wParam, message.lParam);
}

bool DispatchWaitingMessages() {
  Message message;
  while (PeekMessage(message, true)) {
    if (message.message == MsgQuit) return false;
    DispatchMessage(message);
  }
  return true;
}

std::size_t QueuedMessageCount() { return TheQueue().messages.size(); }

void DropMessagesFor(WindowHandle window) {
  std::erase_if(TheQueue().messages, [&](const Message& m) { return m.window == window; });
}

void ResetMessageQueue() {
  auto& queue = TheQueue();
  queue.messages.clear();
  queue.quit = false;
  queue.quitCode = 0;
}

}  // namespace plat
